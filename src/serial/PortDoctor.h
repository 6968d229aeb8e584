#pragma once
// What stands between this user and the serial ports on Linux: ports that are missing, closed to
// their group or to a group the user is not in (yet), processes that hold a port, and the
// programs that grab USB-serial adapters (ModemManager, brltty). The findings are data; the
// command line and the desktop each word them in their own way. Everything looked at comes
// through DoctorEnv, so that it can be checked against a made-up system.

#include <sys/types.h>

#include <string>
#include <vector>

namespace serial {

struct DoctorEnv {
  std::string devDir = "/dev";
  std::string sysTtyDir = "/sys/class/tty";
  std::string groupFile = "/etc/group";
  std::string procDir = "/proc";
  // Where a brltty installation leaves its program.
  std::vector<std::string> brlttyPaths = {"/usr/bin/brltty", "/bin/brltty", "/usr/sbin/brltty",
                                          "/sbin/brltty"};
  std::string userName;
  uid_t uid = 0;
  gid_t gid = 0;
  // The groups this session has (the login's groups; a group added since counts only after the
  // next log-in).
  std::vector<gid_t> groups;

  // The running process's user and groups, the real system's folders.
  static DoctorEnv System();
};

// A process that has the port open.
struct PortHolder {
  int pid = 0;
  std::string name;  // its command name
};

struct PortFinding {
  enum class Kind {
    Ok,               // this user may open it
    Missing,          // no such device
    ClosedToGroup,    // not even its group may use it (a udev rule must open it)
    NotInGroup,       // the user is not in the port's group: usermod adds them
    NotLoggedInAgain  // the user was added to the group after this session began
  };
  std::string port;
  Kind kind = Kind::Ok;
  std::string mode;   // "0660"
  std::string group;  // the group's name (its number when the group data lacks it)
  // Processes of this user that have the port open (other users' processes cannot be seen).
  std::vector<PortHolder> holders;
};

struct DoctorFindings {
  std::string userName;
  std::vector<PortFinding> ports;     // the ports checked, in order
  std::vector<std::string> existing;  // the serial ports this machine has
  bool modemManager = false;          // ModemManager runs (it probes ports with AT commands)
  bool brltty = false;                // brltty is installed (it takes USB-serial adapters)
  // Nothing stands in the way: ports to check, each one open to this user, nothing grabbing them.
  bool Clear() const;
};

// Checks the ports given (paths), or every port found when none is given.
DoctorFindings Diagnose(const DoctorEnv& env, const std::vector<std::string>& ports);

}  // namespace serial
