/*
 * Runs the kx2ctl command line. Run separates the global options, answers --help by cutting the
 * command's lines out of the usage text, installs the serial log for the whole run, and dispatches
 * on the command name. Each command parses its options, builds a Session whose main form does the
 * work headlessly, and returns its exit code. Usage thrown anywhere ends with exit 2 and the usage
 * text; any other exception ends with exit 1. Read and write connect, transfer, always disconnect,
 * and record the result.
 */
#include "cli/Cli.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>

#include "app/BoundValues.h"
#include "app/Dialogs.h"
#include "app/FormMain.h"
#include "app/Program.h"
#include "app/Record.h"
#include "base/Cp1250.h"
#include "base/LangText.h"
#include "base/Paths.h"
#include "base/Qelutils.h"
#include "cli/Commands.h"
#include "cli/FlatJson.h"
#include "cli/Session.h"
#include "components/VQelTerminal.h"
#include "components/VQelTerminalView.h"
#include "device/KXADCdect.h"
#include "eeprom/VConfigByteArray.h"
#include "lang/LanguageRecord.h"
#include "lang/VQelLanguage.h"
#include "protocol/VScriptConnect.h"
#include "protocol/VScriptReset.h"
#include "protocol/VScriptSyncEEPROM.h"
#include "serial/CommsLog.h"
#include "serial/PortNames.h"
#include "serial/TQlsComm32.h"
#include "ui/HeadlessLoop.h"

namespace cli {
namespace {

// Run's per-command help relies on this layout. A command's line starts with exactly two spaces
// and its name, and its continuation lines start with more than two spaces.
const char* const kUsage =
    "usage: kx2ctl [--lang NAME] [--verbose] [--comms-log FILE] COMMAND [ARGS]\n"
    "\n"
    "global options (before or after the command):\n"
    "  --lang NAME        the program's texts in this language (its display name, e.g. English)\n"
    "  -v, --verbose      the terminal's lines of the traffic on stderr\n"
    "  --comms-log FILE   append the serial component's debug log to FILE\n"
    "\n"
    "commands:\n"
    "  ports                                   list the serial ports found (path, adapter)\n"
    "  probe [PORT...] [--timeout SEC] [--yes]\n"
    "                                          look for a unit on each port given, or on every\n"
    "                                          port found (2 s each): 'PORT: TYPE, firmware\n"
    "                                          MAJ.MIN, BYTES bytes' or 'PORT: no unit'; exit 0\n"
    "                                          when at least one unit answered, 1 when none did\n"
    "  identify --port PORT [--timeout SEC] [--yes]\n"
    "                                          connect, print type, firmware and memory size\n"
    "  reset --port PORT [--timeout SEC] [--yes]\n"
    "                                          connect, reset the unit, close the port\n"
    "  doctor [PORT]                           check what stands between this user and the\n"
    "                                          serial ports (permissions, group, ModemManager,\n"
    "                                          brltty) and say how to mend it; exit 0 when\n"
    "                                          nothing does, 1 when something does\n"
    "  new --output FILE.eep                   save the configuration a fresh start shows\n"
    "  show FILE.eep [--json]                  print the settings of a configuration file\n"
    "  set FILE.eep [NAME=VALUE...] [--from-json JSON] [--output OUT.eep]\n"
    "                                          edit settings as a user would, then save;\n"
    "                                          --from-json applies what show --json prints\n"
    "                                          (JSON a file, - for stdin), leaving values that\n"
    "                                          already match alone, then the assignments\n"
    "  diff A.eep B.eep | diff --port PORT [--timeout SEC] [--no-verify] [--yes] FILE.eep\n"
    "                                          one line 'NAME: A -> B' per setting that differs\n"
    "                                          (with --port the unit, read as read reads it, is\n"
    "                                          A); exit 0 when nothing differs, 1 when something\n"
    "                                          does, 2 on trouble, as diff(1)\n"
    "  read --port PORT --output FILE.eep [--no-verify] [--timeout SEC] [--yes]\n"
    "       [--record FILE.csv] [--no-archive]\n"
    "                                          read the unit's configuration into a file; one\n"
    "                                          whose checksums do not match is saved only\n"
    "                                          with --yes\n"
    "  write --port PORT FILE.eep [--set NAME=VALUE...] [--backup OLD.eep] [--no-verify]\n"
    "        [--bad-crc] [--timeout SEC] [--yes] [--record FILE.csv] [--no-archive]\n"
    "                                          write a configuration file to the unit; --set\n"
    "                                          changes settings as set does for this write only\n"
    "                                          (the file stays as it is); --backup first reads\n"
    "                                          the unit into OLD.eep and writes nothing when that\n"
    "                                          read fails; a file whose checksums do not\n"
    "                                          match is written only with --yes\n"
    "  report FILE.eep --output REPORT.html    the HTML report of a configuration file\n"
    "  history [--station TEXT] [--limit N] [--json] [--csv]\n"
    "                                          the archive of reads and writes, newest first:\n"
    "                                          'ID TIME OPERATION RESULT TYPE FIRMWARE PORT\n"
    "                                          STATION' separated by tabs; --station matches a\n"
    "                                          part of the name; --csv the lines of --record\n"
    "  history export ID --output FILE.eep     an archive entry's configuration as a file\n"
    "  commission --port PORT TEMPLATE.eep PLAN.csv [--from ROW] [--wait] [--record FILE.csv]\n"
    "             [--no-verify] [--timeout SEC] [--yes] [--no-archive]\n"
    "                                          one unit per row of PLAN (CSV: a header of\n"
    "                                          setting names, an optional column 'unit' with a\n"
    "                                          label; an empty cell keeps the template's value):\n"
    "                                          every row is checked first (exit 2, nothing\n"
    "                                          written, on a fault); then for each row wait for\n"
    "                                          the unit (Enter, or with --wait the link test\n"
    "                                          every 500 ms once the previous unit has left),\n"
    "                                          read it as a backup, write TEMPLATE with the\n"
    "                                          row's values, verify; prints 'ROW LABEL: ok' or\n"
    "                                          'ROW LABEL: failed: MESSAGE'; exit 0 when every\n"
    "                                          row succeeded, 1 otherwise\n"
    "\n";

// Printed with the full usage, and with the help of read and write.
const char* const kRecordNote =
    "--record FILE.csv appends one line per run (UTC time, port, type, firmware, memory,\n"
    "station, operation, result, message), with a header line when the file is new.\n"
    "Every read and write is kept in the archive (${XDG_DATA_HOME:-~/.local/share}/Qel/KX2\n"
    "Init/archive.sqlite, or KX2_ARCHIVE) unless --no-archive; @ID stands for an archive\n"
    "entry's configuration wherever a configuration file is read (show, set, diff, write,\n"
    "report).\n";

const char* const kExitCodes =
    "\n"
    "SIGINT, SIGTERM and SIGHUP stop a read or write at its next exchange (exit 1).\n"
    "Exit codes: 0 success, 1 the operation failed (the program's message on stderr), 2 usage;\n"
    "diff: 0 same, 1 different, 2 trouble.\n"
    "Run 'kx2ctl COMMAND --help' for a command's options.\n";

// One port per line, with the adapter description after two spaces when there is one.
int CmdPorts(const Args& a, std::ostream& out) {
  Options o(a.rest, {}, {});
  if (!o.Positional().empty()) throw Usage{"ports takes no arguments"};
  // The path first and alone when there is nothing to add, so that a script may take the first
  // word of each line (or the whole line) as the port.
  for (const serial::Port& p : serial::FindPorts()) {
    out << p.path;
    if (!p.description.empty()) out << "  " << p.description;
    out << "\n";
  }
  return 0;
}

// Identify and reset share this path. reset skips the printing, and both end by disconnecting.
int CmdIdentify(const Args& a, std::ostream& out, std::ostream& err, bool reset) {
  Options o(a.rest, {"--port", "--timeout"}, {"--yes"});
  const auto port = o.Value("--port");
  if (!port) throw Usage{"--port is required"};
  if (!o.Positional().empty()) throw Usage{"unexpected argument " + o.Positional().front()};
  const uint32_t timeout = TimeoutMs(o, 10);
  Session s(err, FlagsOf(o, a));
  if (!s.Connect(*port, timeout)) return 1;
  if (!reset) {
    VUniModule& m = s.Module();
    // TypeName returns Windows-1250 text, converted here like every text written to the streams.
    out << "type: " << Cp1250ToUtf8(m.TypeName(m.devTypeC, m.devTypeB, m.devTypeA)) << "\n";
    out << "firmware: " << int(m.verMajor) << "." << int(m.verMinor) << "\n";
    out << "memory: " << m.Image().capacity() << "\n";
    out.flush();
  }
  // Disconnecting can fail, or the session can hold a failure message, after the details were
  // printed; either one makes the exit code 1.
  if (!s.Disconnect() || s.MessageFailed()) return 1;
  return 0;
}

// ---- configuration files ----

int CmdNew(const Args& a, std::ostream&, std::ostream& err) {
  // The form of a fresh session is saved untouched, which is the configuration a fresh start
  // shows.
  Options o(a.rest, {"--output"}, {});
  const auto output = o.Value("--output");
  if (!output) throw Usage{"--output is required"};
  if (!o.Positional().empty()) throw Usage{"unexpected argument " + o.Positional().front()};
  Session s(err, FlagsOf(o, a));
  return s.Main().SaveConfigFile(std::filesystem::absolute(*output).string()) ? 0 : 1;
}

int CmdShow(const Args& a, std::ostream& out, std::ostream& err) {
  Options o(a.rest, {}, {"--json"});
  if (o.Positional().size() != 1) throw Usage{"show takes one configuration file"};
  Session s(err, FlagsOf(o, a));
  if (!LoadInto(s, o.Positional()[0])) return 1;
  // Whatever the load left pending on the headless loop runs before the controls are read.
  s.Loop().RunPending();
  const auto controls = BoundControls(s.Main());
  // As JSON, boxes become true or false (value "1" is true), boxes in the mixed state become the
  // string "mixed", and everything else becomes a JSON string. The separators put one member per
  // line.
  if (o.Flag("--json")) {
    out << "{";
    bool first = true;
    for (ui::Control* c : controls) {
      bool isBool, isMixed;
      const std::string v = ValueOf(*c, isBool, isMixed);
      out << (first ? "\n  " : ",\n  ") << JsonString(c->Name()) << ": ";
      if (isMixed)
        out << "\"mixed\"";
      else if (isBool)
        out << (v == "1" ? "true" : "false");
      else
        out << JsonString(v);
      first = false;
    }
    out << "\n}\n";
  } else {
    for (ui::Control* c : controls) {
      bool isBool, isMixed;
      // Escaped, so that every line is one control whatever a text holds.
      out << c->Name() << "=" << EscapeControls(ValueOf(*c, isBool, isMixed), false) << "\n";
    }
  }
  return 0;
}

// The JSON of --from-json: the object show --json prints is a few kilobytes, so anything beyond
// this is not one (and /dev/zero must not fill the memory).
constexpr size_t kMaxJson = 1 << 20;

// Reads one byte past kMaxJson, so input of exactly 1 MiB passes and anything longer is refused.
// "-" means stdin, and an unopenable file is a usage error (exit 2).
std::string ReadAll(const std::string& path) {
  std::ifstream file;
  if (path != "-") {
    file.open(path, std::ios::binary);
    if (!file) throw Usage{"cannot read " + path};
  }
  std::istream& in = path == "-" ? std::cin : file;
  std::string text(kMaxJson + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > kMaxJson) throw Usage{path + ": longer than 1 MiB"};
  return text;
}

// --from-json: the object show --json prints, applied in creation order. A value that equals the
// control's current one is left alone, so greyed or disabled controls that already match are no
// error, and a show --json of the same file applies as nothing at all.
bool ApplyJson(Session& s, const std::string& jsonPath, std::ostream& err) {
  std::vector<JsonMember> members;
  try {
    members = ParseFlatJson(ReadAll(jsonPath));
  } catch (const JsonError& e) {
    throw Usage{jsonPath + ": " + e.what()};
  }
  const auto controls = BoundControls(s.Main());
  // Every name is checked before anything is assigned, so one unknown setting changes nothing.
  for (const JsonMember& m : members) {
    bool known = false;
    for (ui::Control* c : controls) known = known || ui::SameName(c->Name(), m.name);
    if (!known) throw Usage{"unknown setting " + m.name};
  }
  // An all-bits box reads "mixed" because of the boxes of its row, which come after it: it is
  // checked once they are done.
  std::vector<std::pair<ui::Control*, const JsonMember*>> mixed;
  // The outer loop over the controls gives the controls' order, not the JSON's order.
  for (ui::Control* c : controls) {
    for (const JsonMember& m : members) {
      if (!ui::SameName(c->Name(), m.name)) continue;
      bool isBool, isMixed;
      const std::string now = ValueOf(*c, isBool, isMixed);
      // A box given the text "mixed" is deferred until the boxes of its row have their values.
      if (isBool && !m.isBool && m.value == "mixed") {
        mixed.push_back({c, &m});
        continue;
      }
      // A JSON boolean for a text control is a usage error. A text for a box goes on to Assign.
      if (m.isBool && !isBool)
        throw Usage{m.name + " takes a text, not " + (m.value == "1" ? "true" : "false")};
      if (now == m.value) continue;
      if (!Assign(s, *c, m.value, err)) return false;
    }
  }
  // A deferred box that still reads mixed matches already and is left alone; otherwise its JSON
  // value goes to Assign.
  for (auto& [c, m] : mixed) {
    bool isBool, isMixed;
    ValueOf(*c, isBool, isMixed);
    if (!isMixed && !Assign(s, *c, m->value, err)) return false;
  }
  return true;
}

int CmdSet(const Args& a, std::ostream&, std::ostream& err) {
  Options o(a.rest, {"--output", "--from-json"}, {});
  const auto& pos = o.Positional();
  const auto json = o.Value("--from-json");
  // set needs a file plus at least one assignment, or --from-json.
  if (pos.empty() || (pos.size() < 2 && !json))
    throw Usage{"set takes a configuration file and NAME=VALUE assignments or --from-json"};
  const std::string file = pos[0];
  // An archive entry has no file to save back to, so it needs an explicit output.
  if (ArchiveRef(file) && !o.Value("--output")) throw Usage{"set @ID needs --output"};
  // Without --output the input file is overwritten.
  const std::string output = o.Value("--output").value_or(file);
  Session s(err, FlagsOf(o, a));
  if (!LoadInto(s, file)) return 1;
  s.Loop().RunPending();
  // The assignments are checked before anything is applied: a usage error changes nothing.
  const std::vector<std::string> assignments(pos.begin() + 1, pos.end());
  ResolveAssignments(s, assignments);
  // The JSON goes first and the assignments after it, so an assignment wins for a setting both
  // name.
  if (json && !ApplyJson(s, *json, err)) return 1;
  if (!ApplyAssignments(s, assignments, err)) return 1;
  return s.Main().SaveConfigFile(std::filesystem::absolute(output).string()) ? 0 : 1;
}

// A configuration whose checksums do not match has been warned about; the command goes on with
// it only with --yes.
bool TakeDamaged(Session& s, const Options& o) {
  if (!s.Module().Image().configDamaged()) return true;
  if (!o.Flag("--yes")) return false;
  s.ForgetFailure();
  return true;
}

// A stop before the transfer began: nothing was read or written.
void StoppedWhileConnecting(Session& s, std::ostream& err, bool writing) {
  const std::string text = Cp1250ToUtf8(BreakText(writing));
  s.NoteMessage(text);
  err << text << "\n";
}

// --record FILE.csv: the line of this run, whatever its end.
class Recorder {
 public:
  // The path is made absolute here; without --record, path_ stays empty and Finish records
  // nothing.
  Recorder(const Options& o, std::string port, std::string operation) {
    if (const auto path = o.Value("--record")) path_ = std::filesystem::absolute(*path).string();
    line_.port = std::move(port);
    line_.operation = std::move(operation);
  }
  // The unit as identified; called once connected.
  void Identified(Session& s) {
    VUniModule& m = s.Module();
    line_.type = Cp1250ToUtf8(m.TypeName(m.devTypeC, m.devTypeB, m.devTypeA));
    line_.firmware = std::to_string(m.verMajor) + "." + std::to_string(m.verMinor);
    line_.memory = std::to_string(m.Image().capacity());
  }
  // The result; false when the record could not be written (which fails the run: a
  // technician relies on the list being complete).
  bool Finish(Session& s, bool ok, std::ostream& err) {
    if (path_.empty()) return true;
    // The station name is taken at the end, from the form as it stands after the transfer.
    line_.station = Cp1250ToUtf8(s.Main().EditStationName->Text());
    line_.result = ok ? "ok" : "failed";
    line_.message = s.LastMessage();
    std::string error;
    if (AppendRecord(path_, line_, error)) return true;
    err << "kx2ctl: " << path_ << ": " << error << "\n";
    return false;
  }

 private:
  std::string path_;
  RecordLine line_;
};

int CmdRead(const Args& a, std::ostream&, std::ostream& err) {
  Options o(a.rest, {"--port", "--output", "--timeout", "--record"},
            {"--no-verify", "--yes", "--no-archive"});
  const auto port = o.Value("--port");
  const auto output = o.Value("--output");
  if (!port || !output) throw Usage{"--port and --output are required"};
  if (!o.Positional().empty()) throw Usage{"unexpected argument " + o.Positional().front()};
  const uint32_t timeout = TimeoutMs(o, 10);
  Session s(err, FlagsOf(o, a));
  // Lives for the whole command so that StopSignals::Received can report a signal at any point.
  const StopSignals stopSignals;
  Recorder record(o, *port, "read");
  if (!s.Connect(*port, timeout)) {
    // The port is still released after a failed connection, and the attempt goes into the archive
    // as an unreached unit. Finish's result is not needed because the run fails anyway.
    s.Disconnect();
    if (StopSignals::Received()) StoppedWhileConnecting(s, err, false);
    s.ArchiveUnreached("read");
    record.Finish(s, false, err);
    return 1;
  }
  record.Identified(s);
  // A failed read writes no file; nor does a damaged configuration (the warning was printed),
  // unless --yes asks for what the unit holds all the same.
  const bool ok = s.Transfer(false) && TakeDamaged(s, o) && !StopSignals::Received();
  const bool saved = ok && s.Main().SaveConfigFile(std::filesystem::absolute(*output).string());
  // Disconnect runs whether or not the read and the save succeeded, so the port is always
  // released.
  const bool released = s.Disconnect();
  const bool done = ok && saved && released;
  const bool recorded = record.Finish(s, done, err);
  return done && recorded ? 0 : 1;
}

int CmdWrite(const Args& a, std::ostream&, std::ostream& err) {
  std::vector<std::string> rest = a.rest;
  // --set may repeat, so its values are taken out of the arguments before Options sees them.
  const std::vector<std::string> assignments = TakeList(rest, "--set");
  Options o(rest, {"--port", "--timeout", "--record", "--backup"},
            {"--no-verify", "--bad-crc", "--yes", "--no-archive"});
  const auto port = o.Value("--port");
  if (!port) throw Usage{"--port is required"};
  if (o.Positional().size() != 1) throw Usage{"write takes one configuration file"};
  const std::string file = o.Positional()[0];
  const auto backup = o.Value("--backup");
  // A backup over the file would write the unit's old settings back to it.
  if (backup && std::filesystem::weakly_canonical(std::filesystem::absolute(*backup)) ==
                    std::filesystem::weakly_canonical(std::filesystem::absolute(file)))
    throw Usage{"--backup must not name the file being written"};
  const uint32_t timeout = TimeoutMs(o, 10);
  Session s(err, FlagsOf(o, a));
  Recorder record(o, *port, "write");
  // The file with its assignments, as the window shows it before the write.
  auto prepare = [&] {
    if (!LoadInto(s, file)) return false;
    s.Loop().RunPending();
    return ApplyAssignments(s, assignments, err) && !RefuseFaults(s, err, false);
  };
  // Checked before the unit is touched; the file itself is never saved, so one file serves
  // many units.
  // A damaged file is not sent unless --yes: its bytes may not be the settings it was saved with.
  if (!prepare() || !TakeDamaged(s, o)) {
    record.Finish(s, false, err);
    return 1;
  }
  const StopSignals stopSignals;
  if (!s.Connect(*port, timeout)) {
    s.Disconnect();
    if (StopSignals::Received()) StoppedWhileConnecting(s, err, true);
    s.ArchiveUnreached("write");
    record.Finish(s, false, err);
    return 1;
  }
  record.Identified(s);
  if (backup) {
    // What the unit held, read as read reads it; without it nothing is written. A damaged
    // configuration is backed up all the same (the warning was printed): the write mends it.
    s.Main().MarkNextReadAsBackup();
    const bool read = s.Transfer(false);
    // A damaged configuration on the unit does not fail the backup, so ForgetFailure clears the
    // failure that read left behind.
    if (read && s.Module().Image().configDamaged()) s.ForgetFailure();
    const bool saved = read && !StopSignals::Received() &&
                       s.Main().SaveConfigFile(std::filesystem::absolute(*backup).string());
    // The backup read loaded the unit's configuration into the form. The file and its assignments
    // are loaded again, and checked again, before anything is written.
    if (!saved || !prepare() || !TakeDamaged(s, o)) {
      s.Disconnect();
      record.Finish(s, false, err);
      return 1;
    }
  }
  const bool ok = s.Transfer(true);
  // The port is released even when the write failed; the exit code needs both to succeed.
  const bool released = s.Disconnect();
  const bool recorded = record.Finish(s, ok && released, err);
  return ok && released && recorded ? 0 : 1;
}

int CmdReport(const Args& a, std::ostream&, std::ostream& err) {
  Options o(a.rest, {"--output"}, {});
  const auto output = o.Value("--output");
  if (!output) throw Usage{"--output is required"};
  if (o.Positional().size() != 1) throw Usage{"report takes one configuration file"};
  Session s(err, FlagsOf(o, a));
  if (!LoadInto(s, o.Positional()[0])) return 1;
  s.Loop().RunPending();
  return s.Main().SaveReport(std::filesystem::absolute(*output).string()) ? 0 : 1;
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    const Args a = SplitGlobal(args);
    if (a.command.empty()) {
      (a.help ? out : err) << kUsage << kRecordNote << kExitCodes;
      return a.help ? 0 : 2;
    }
    if (a.help) {
      // The command's own lines of the usage text.
      const std::string usage = kUsage;
      // For "read", head is "  read ". end skips every "\n  " followed by a further space, which
      // marks a continuation line, and stops at the next command's line. substr starts at " read",
      // so the text appends after the fixed prefix. For the last command, end is npos and substr
      // takes the rest of the text.
      const std::string head = "  " + a.command + " ";
      size_t at = usage.find(head);
      // Accepts a command whose line ends right after its name.
      if (at == std::string::npos) at = usage.find("  " + a.command + "\n");
      if (at == std::string::npos) throw Usage{"unknown command " + a.command};
      size_t end = usage.find("\n  ", at + 1);
      while (end != std::string::npos && usage.compare(end + 3, 1, " ") == 0)
        end = usage.find("\n  ", end + 1);
      out << "usage: kx2ctl [--lang NAME] [--verbose] [--comms-log FILE]"
          << usage.substr(at + 1, end - at) << "\n";
      if (a.command == "read" || a.command == "write") out << kRecordNote;
      // diff, probe and doctor state their own exit codes in their usage lines.
      if (a.command != "diff" && a.command != "probe" && a.command != "doctor")
        out << "Exit codes: 0 success, 1 the operation failed (the program's message on stderr), "
               "2 usage.\n";
      return 0;
    }
    // The optional scope keeps the serial log open for the whole command and closes it when Run
    // returns.
    std::optional<serial::CommsLogScope> commsLog;
    if (!a.commsLog.empty()) commsLog.emplace(std::filesystem::absolute(a.commsLog).string());
    if (a.command == "ports") return CmdPorts(a, out);
    if (a.command == "probe") return CmdProbe(a, out, err);
    if (a.command == "doctor") return CmdDoctor(a, out, err);
    if (a.command == "diff") return CmdDiff(a, out, err);
    if (a.command == "identify") return CmdIdentify(a, out, err, false);
    if (a.command == "reset") return CmdIdentify(a, out, err, true);
    if (a.command == "new") return CmdNew(a, out, err);
    if (a.command == "show") return CmdShow(a, out, err);
    if (a.command == "set") return CmdSet(a, out, err);
    if (a.command == "read") return CmdRead(a, out, err);
    if (a.command == "write") return CmdWrite(a, out, err);
    if (a.command == "report") return CmdReport(a, out, err);
    if (a.command == "history") return CmdHistory(a, out, err);
    if (a.command == "commission") return CmdCommission(a, out, err);
    throw Usage{"unknown command " + a.command};
  } catch (const Usage& u) {
    err << "kx2ctl: " << EscapeControls(u.message, false) << "\n"
        << kUsage << kRecordNote << kExitCodes;
    return 2;
  } catch (const std::exception& e) {
    err << "kx2ctl: " << EscapeControls(e.what(), false) << "\n";
    return 1;
  }
}

}  // namespace cli
