/*
 * Prints what stands between the user and the serial ports, with a remedy for each finding.
 * RunDoctor takes its findings from serial::Diagnose over the given ports and prints one line per
 * port, adding a remedy line when the port cannot be opened. It then reports ModemManager and
 * brltty, and returns what the findings' Clear() says. CmdDoctor accepts at most one port, turns
 * it into a device path and maps that result to exit code 0 or 1.
 */
#include "cli/Doctor.h"

#include "cli/Commands.h"
#include "serial/PortNames.h"

namespace cli {

using serial::PortFinding;

bool RunDoctor(const serial::DoctorEnv& env, const std::vector<std::string>& ports,
               std::ostream& out) {
  const serial::DoctorFindings f = serial::Diagnose(env, ports);
  if (f.ports.empty()) out << "no serial ports found (is the adapter plugged in?)\n";
  for (const PortFinding& p : f.ports) {
    switch (p.kind) {
      case PortFinding::Kind::Missing:
        out << p.port << ": does not exist\n";
        continue;
      case PortFinding::Kind::Ok:
        out << p.port << ": ok\n";
        continue;
      // Every kind other than Missing and Ok means the user cannot open the port, so it falls out
      // of the switch to the shared line with the port's mode and group.
      default:
        break;
    }
    out << p.port << ": " << f.userName << " cannot open it (mode " << p.mode << ", group "
        << p.group << ")\n";
    if (p.kind == PortFinding::Kind::ClosedToGroup) {
      out << "  the port is not open to its group; a udev rule giving it mode 0660 mends it\n";
    } else if (p.kind == PortFinding::Kind::NotLoggedInAgain) {
      out << "  " << f.userName << " is in the group " << p.group
          << ", but this session started before; log out and in again (or: newgrp " << p.group
          << ")\n";
    } else {
      out << "  " << f.userName << " is not in the group " << p.group
          << "; add the user, then log out and in again:\n"
          << "    sudo usermod -aG " << p.group << " " << f.userName << "\n";
    }
  }
  if (f.modemManager) {
    out << "ModemManager is running: it probes serial ports with AT commands, which a GSM unit "
           "answers\n"
        << "  stop it: sudo systemctl stop ModemManager (for good: sudo systemctl disable "
           "ModemManager)\n";
  }
  if (f.brltty) {
    out << "brltty is installed: it takes common USB-serial adapters for braille displays\n"
        << "  remove it: sudo apt remove brltty\n";
  }
  const bool clear = f.Clear();
  if (clear) out << "nothing stands in the way\n";
  return clear;
}

int CmdDoctor(const Args& a, std::ostream& out, std::ostream&) {
  Options o(a.rest, {}, {});
  if (o.Positional().size() > 1) throw Usage{"doctor takes at most one port"};
  std::vector<std::string> ports;
  // The port given is passed through serial::DevicePathOf before diagnosis; with no port the list
  // stays empty.
  if (!o.Positional().empty()) ports.push_back(serial::DevicePathOf(o.Positional()[0]));
  return RunDoctor(serial::DoctorEnv::System(), ports, out) ? 0 : 1;
}

}  // namespace cli
