#include "cli/Session.h"

#include <atomic>
#include <csignal>
#include <filesystem>

#include "app/BoundValues.h"
#include "app/Dialogs.h"
#include "app/SetLikeAUser.h"
#include "archive/Archive.h"
#include "base/Cp1250.h"
#include "base/Paths.h"
#include "settings/VSVBA2TEdit.h"

namespace cli {

namespace {

// Lock-free, so the handler may set it; atomic, as the handler may run on another thread.
std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previousActions[3];

extern "C" void OnStopSignal(int signo) {
  int none = 0;
  stopSignal.compare_exchange_strong(none, signo);
}

}  // namespace

StopSignals::StopSignals() {
  stopSignal.store(0);
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < 3; ++i) sigaction(kStopSignals[i], &action, &previousActions[i]);
}

StopSignals::~StopSignals() {
  for (int i = 0; i < 3; ++i) sigaction(kStopSignals[i], &previousActions[i], nullptr);
}

int StopSignals::Received() {
  return stopSignal.load();
}

std::string EscapeControls(const std::string& utf8, bool keepNewlines) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto ch = static_cast<unsigned char>(utf8[i]);
    // U+0080 to U+009F: the terminal's 8-bit control characters, in UTF-8.
    const bool c1 = ch == 0xC2 && i + 1 < utf8.size() &&
                    static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(utf8[i + 1]) <= 0x9F;
    if (ch == '\n' && keepNewlines) {
      out += '\n';
    } else if (ch == '\n') {
      out += "\\n";
    } else if (ch == '\r') {
      out += "\\r";
    } else if (ch == '\t') {
      out += "\\t";
    } else if (ch < 0x20 || ch == 0x7F || c1) {
      const unsigned value = c1 ? static_cast<unsigned char>(utf8[++i]) : ch;
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", value);
      out += buf;
    } else {
      out += static_cast<char>(ch);
    }
  }
  return out;
}

Args SplitGlobal(const std::vector<std::string>& args) {
  Args a;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& s = args[i];
    if (s == "--lang") {
      if (i + 1 >= args.size()) throw Usage{"--lang needs a language name"};
      a.language = args[++i];
    } else if (s == "--comms-log") {
      if (i + 1 >= args.size()) throw Usage{"--comms-log needs a file name"};
      a.commsLog = args[++i];
    } else if (s == "-v" || s == "--verbose") {
      a.verbose = true;
    } else if (s == "-h" || s == "--help") {
      a.help = true;
    } else if (a.command.empty() && !s.empty() && s[0] != '-') {
      a.command = s;
    } else {
      a.rest.push_back(s);
    }
  }
  return a;
}

uint32_t TimeoutMs(const Options& o, uint32_t defaultSec) {
  const auto v = o.Value("--timeout");
  if (!v) return defaultSec * 1000;
  char* end = nullptr;
  const double sec = std::strtod(v->c_str(), &end);
  if (end == v->c_str() || *end != 0 || sec <= 0 || sec > 86400) throw Usage{"bad --timeout"};
  return static_cast<uint32_t>(sec * 1000);
}

// kx2ctl reads and writes none of the desktop's stored options; it takes the shipped system
// files from beside its own folder.
ProgramEnv Env() {
  ProgramEnv env;
  env.sysConfDir = SysConfDir();
  env.loadLastFile = false;
  env.userLanguageId = 0x0405;  // the program's own language unless --lang names another
  env.archivePath = archive::ArchivePath();
  return env;
}

Session::Flags FlagsOf(const Options& o, const Args& a) {
  Session::Flags f;
  f.yes = o.Flag("--yes");
  f.verify = !o.Flag("--no-verify");
  f.badCrc = o.Flag("--bad-crc");
  f.archive = !o.Flag("--no-archive");
  f.verbose = a.verbose;
  f.language = a.language;
  return f;
}

// A control's value as show prints it: text in UTF-8 for edits and combo boxes, 1/0 for check
// boxes and radio buttons, "mixed" for a greyed all-bits box.
std::string ValueOf(const ui::Control& c, bool& isBool, bool& isMixed) {
  const BoundValue v = ValueOfControl(c);
  isBool = v.kind != BoundValue::Kind::Text;
  isMixed = v.kind == BoundValue::Kind::Mixed;
  return isBool ? v.value : Cp1250ToUtf8(v.value);
}

std::string JsonString(const std::string& utf8) {
  std::string out = "\"";
  for (unsigned char ch : utf8) {
    switch (ch) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (ch < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", ch);
          out += buf;
        } else {
          out += static_cast<char>(ch);
        }
    }
  }
  return out + "\"";
}

// Loads the file and lets the window do what its next poll does (the memory figures, the
// settings' constraints), so what follows sees the window as a user would after the load.
bool LoadInto(Session& s, const std::string& file) {
  if (const auto id = ArchiveRef(file)) {
    const auto entry = ArchiveEntry(s.Main().Archive(), *id, s.Err());
    if (!entry || !s.Main().LoadConfigBytes(entry->config, "@" + std::to_string(*id))) return false;
  } else if (!s.Main().LoadConfigFile(std::filesystem::absolute(file).string(), true)) {
    return false;
  }
  s.Main().PollStep();
  s.Loop().RunPending();
  return true;
}

// One assignment done as a user does it; false (with a message) when a user could not do it.
bool Assign(Session& s, ui::Control& c, const std::string& value, std::ostream& err) {
  const SetOutcome r = SetLikeAUser(s.Main(), c, value);
  if (r.kind == SetOutcome::Malformed) throw Usage{r.reason};
  err << r.reason;
  return r.kind == SetOutcome::Done;
}

bool RefuseFaults(Session& s, std::ostream& err, bool typedOnly) {
  const std::string faults = FaultLines(s.Main(), typedOnly);
  err << faults;
  return !faults.empty();
}

std::vector<std::pair<ui::Control*, std::string>> ResolveAssignments(
    Session& s, const std::vector<std::string>& assignments) {
  std::vector<std::pair<ui::Control*, std::string>> work;
  for (const std::string& assignment : assignments) {
    const size_t eq = assignment.find('=');
    if (eq == std::string::npos || eq == 0) throw Usage{"expected NAME=VALUE, got " + assignment};
    const std::string name = assignment.substr(0, eq);
    ui::Control* found = FindSetting(s.Main(), name);
    if (found == nullptr) throw Usage{"unknown setting " + name};
    work.push_back({found, assignment.substr(eq + 1)});
  }
  return work;
}

bool ApplyAssignments(Session& s, const std::vector<std::string>& assignments, std::ostream& err) {
  for (auto& [control, value] : ResolveAssignments(s, assignments))
    if (!Assign(s, *control, value, err)) return false;
  return true;
}

std::vector<std::string> TakeList(std::vector<std::string>& rest, const std::string& option) {
  std::vector<std::string> list;
  std::vector<std::string> kept;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] != option) {
      kept.push_back(rest[i]);
      continue;
    }
    const size_t first = i + 1;
    while (i + 1 < rest.size() && rest[i + 1].find('=') != std::string::npos &&
           rest[i + 1][0] != '-')
      list.push_back(rest[++i]);
    if (i + 1 == first) throw Usage{option + " needs NAME=VALUE assignments"};
  }
  rest = std::move(kept);
  return list;
}

}  // namespace cli
