// links: kx2_sim kx2_base
// runs: kx2ctl

// The speed of a day's commissioning: the built kx2ctl runs `commission --wait` over a plan of
// a few rows (the template from `kx2ctl new`, a station name and a check box per row) against
// units paced at 19200 baud, each holding etc/sample-unit.bin, and the bench swaps the units as
// a technician does: once a unit has been reset and let go it is unplugged, and 2 s later the
// next one is plugged in on the same line. A unit with a small configuration is the hard case:
// its backup is short, so the fixed costs of each unit weigh the most (an erased unit's backup
// reads the whole memory, verified, and leaves them nothing to show).
//
// Every figure comes from the unit's traffic log. A command counts from its arrival at the unit
// (it starts crossing the wire then); a reply ends with its last byte, its start plus its length
// in byte times. Per unit:
//   read wire, write wire  bytes of the commands and replies of the backup read (from the first
//                          command after the connect's memory question up to the first write
//                          command) and of the verified write (from there up to the reset
//                          command), both ways, at 10 bits per byte;
//   measured               from the last byte of the link-test reply that told the waiting probe
//                          the unit is there, to the last byte of the reset's reply. The time
//                          before that answer is the technician's (plugging the unit in, and the
//                          probe's look at the line that found it); everything after it counts;
//   ratio                  measured / (read wire + write wire), to be at most 1.15.
// The measured time in parts: the probe letting go of the port and kx2ctl starting its session up
// to the connect's first command, the connect (link test, identity, memory), the gap to the
// read, the read, the gap to the write (backup archived, template loaded, the row's values set),
// the write, the gap to the reset, the reset. Not counted, shown for what they cost: how long
// after being plugged in the unit was noticed (the first unit: after the bench started), and how
// long after the reset's reply the port was closed.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "sim/PtyUnit.h"

extern char** environ;

namespace {

constexpr int kBaud = 19200;
constexpr double kByteSeconds = 10.0 / kBaud;
constexpr double kLimit = 1.15;
const std::string kImage = KX2_SOURCE_DIR "/etc/sample-unit.bin";
const std::vector<std::string> kRows = {"North;Vrt 1;1", "South;Vrt 2;0", "East;Vrt 3;1",
                                        "West;Vrt 4;0"};

using Entry = sim::TrafficEntry;
using Kind = sim::TrafficEntry::Kind;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// kx2ctl with its output in files; its exit status, or -1 when it could not start or had to be
// stopped after the time limit.
int RunCtl(const std::vector<std::string>& args, const std::string& out, const std::string& err,
           int limitSeconds) {
  std::vector<std::string> words = {KX2CTL};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) return -1;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      kill(pid, SIGTERM);
      waitpid(pid, &status, 0);
      return -1;
    }
    usleep(50'000);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The technician's hands: each unit, once reset and let go (the port closed), is unplugged,
// and the next one plugged in 2 s later.
void SwapUnits(sim::PtyUnit& line, const sim::UnitConfig& config, size_t units,
               const std::atomic<bool>& done) {
  for (size_t k = 0; k < units && !done; ++k) {
    while (!done && line.withUnit([](sim::Kx2Simulator& u) { return u.resets(); }) == 0)
      usleep(5'000);
    while (!done && !line.waitForTraffic(
                        [](const std::vector<Entry>& t) {
                          return !t.empty() && t.back().note == "port closed";
                        },
                        100)) {
    }
    if (done || k + 1 == units) return;
    line.unplug();
    for (int i = 0; i < 40 && !done; ++i) usleep(50'000);
    line.plugIn(config, kImage);
  }
}

double End(const Entry& e) {
  return e.ms / 1000.0 + static_cast<double>(e.bytes.size()) * kByteSeconds;
}

uint8_t Code(const Entry& e) {
  return e.bytes.empty() ? 0 : e.bytes[0];
}

struct UnitFigures {
  double plugged = 0;  // the unit came on the line
  double noticed = 0;  // the probe's link test was answered
  double probeClosed = 0;
  double connectFrom = 0, connectTo = 0;
  double readFrom = 0, readTo = 0, writeFrom = 0, writeTo = 0;
  double resetFrom = 0, resetTo = 0;
  double closed = -1;  // the port closed after the reset
  size_t readBytes = 0, writeBytes = 0;

  double Measured() const { return resetTo - noticed; }
  double Wire() const { return static_cast<double>(readBytes + writeBytes) * kByteSeconds; }
  double Ratio() const { return Measured() / Wire(); }
};

// The figures of the unit whose traffic is t[begin, end); none when it does not hold a whole
// commissioning.
std::optional<UnitFigures> Figures(const std::vector<Entry>& t, size_t begin, size_t end,
                                   double plugged) {
  const auto find = [&](size_t from, size_t to, Kind kind, uint8_t code) -> std::optional<size_t> {
    for (size_t i = from; i < to; ++i)
      if (t[i].kind == kind && (code == 0 || Code(t[i]) == code)) return i;
    return std::nullopt;
  };
  const auto findLast = [&](size_t from, size_t to, auto&& pred) -> std::optional<size_t> {
    for (size_t i = to; i-- > from;)
      if (pred(t[i])) return i;
    return std::nullopt;
  };
  const auto bytes = [&](size_t from, size_t to) {
    size_t n = 0;
    for (size_t i = from; i < to; ++i)
      if (t[i].kind != Kind::Event) n += t[i].bytes.size();
    return n;
  };
  const auto reply = [&](const Entry& e) { return e.kind == Kind::Sent; };

  const auto reset = findLast(
      begin, end, [](const Entry& e) { return e.kind == Kind::Received && Code(e) == 0x06; });
  if (!reset) return std::nullopt;
  const auto resetReply = find(*reset, end, Kind::Sent, 0x86);
  // The session's port was opened after the probe's was closed.
  const auto probeClosed = findLast(begin, *reset, [](const Entry& e) {
    return e.kind == Kind::Event && e.note == "port closed";
  });
  if (!resetReply || !probeClosed) return std::nullopt;
  const auto connect = find(*probeClosed, *reset, Kind::Received, 0);
  const auto answer = findLast(
      begin, *probeClosed, [](const Entry& e) { return e.kind == Kind::Sent && Code(e) == 0x81; });
  if (!connect || !answer) return std::nullopt;
  const auto memory = find(*connect, *reset, Kind::Sent, 0x83);
  const auto write = find(*connect, *reset, Kind::Received, 0x05);
  if (!memory || !write) return std::nullopt;
  const auto read = find(*memory, *write, Kind::Received, 0x04);
  const auto readEnd = findLast(*memory, *write, reply);
  const auto writeEnd = findLast(*write, *reset, reply);
  if (!read || !readEnd || !writeEnd) return std::nullopt;

  UnitFigures f;
  f.plugged = plugged;
  f.noticed = End(t[*answer]);
  f.connectFrom = t[*connect].ms / 1000.0;
  f.connectTo = End(t[*memory]);
  f.readFrom = t[*read].ms / 1000.0;
  f.readTo = End(t[*readEnd]);
  f.writeFrom = t[*write].ms / 1000.0;
  f.writeTo = End(t[*writeEnd]);
  f.resetFrom = t[*reset].ms / 1000.0;
  f.resetTo = End(t[*resetReply]);
  f.readBytes = bytes(*read, *write);
  f.writeBytes = bytes(*write, *reset);
  f.probeClosed = t[*probeClosed].ms / 1000.0;
  for (size_t i = *resetReply; i < end && f.closed < 0; ++i)
    if (t[i].kind == Kind::Event && t[i].note == "port closed") f.closed = t[i].ms / 1000.0;
  return f;
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  char folderName[] = "/tmp/kx2-bench-XXXXXX";
  if (mkdtemp(folderName) == nullptr) return 1;
  const std::string folder = folderName;
  const auto file = [&](const char* name) { return folder + "/" + name; };
  // The run's archive is its own, not the user's.
  setenv("KX2_ARCHIVE", file("archive.sqlite").c_str(), 1);

  int status = 1;
  if (RunCtl({"new", "--output", file("template.eep")}, file("out"), file("err"), 60) != 0) {
    std::fprintf(stderr, "kx2ctl new failed: %s", ReadText(file("err")).c_str());
  } else {
    std::string plan = "unit;EditStationName;CheckDinMessLH2\r\n";
    for (const std::string& row : kRows) plan += row + "\r\n";
    std::ofstream(file("plan.csv"), std::ios::binary) << plan;

    sim::UnitConfig config;
    config.baud = kBaud;
    sim::PtyUnit line(config);
    line.loadImage(kImage);
    if (!line.start()) return 1;
    std::atomic<bool> done{false};
    std::thread hands([&] { SwapUnits(line, config, kRows.size(), done); });
    const int code = RunCtl({"commission", "--port", line.slavePath(), "--wait", "--record",
                             file("day.csv"), file("template.eep"), file("plan.csv")},
                            file("out"), file("err"), 60 * static_cast<int>(kRows.size()));
    done = true;
    hands.join();
    // The last unit's port closes after kx2ctl has ended; the unit's thread saw it by now.
    usleep(100'000);
    const std::vector<Entry> traffic = line.traffic();
    line.stop();

    std::printf("kx2ctl commission --wait, %zu units at %d baud (exit %d):\n%s", kRows.size(),
                kBaud, code, ReadText(file("out")).c_str());
    // Each unit's traffic runs from its plugging in to the next unit's.
    std::vector<size_t> starts = {0};
    std::vector<double> plugged = {0};
    for (size_t i = 0; i < traffic.size(); ++i) {
      if (traffic[i].kind == Kind::Event && traffic[i].note.starts_with("unit plugged in")) {
        starts.push_back(i);
        plugged.push_back(traffic[i].ms / 1000.0);
      }
    }
    starts.push_back(traffic.size());
    double worst = 0;
    size_t worstUnit = 0;
    bool complete = code == 0 && starts.size() == kRows.size() + 1;
    std::vector<UnitFigures> units;
    for (size_t k = 0; k + 1 < starts.size(); ++k) {
      if (const auto f = Figures(traffic, starts[k], starts[k + 1], plugged[k])) {
        units.push_back(*f);
      } else {
        std::printf("unit %zu: no whole commissioning in its traffic\n", k + 1);
        complete = false;
      }
    }
    std::printf("\nunit  read wire  write wire  measured  ratio   (s)\n");
    for (size_t k = 0; k < units.size(); ++k) {
      const UnitFigures& f = units[k];
      std::printf("%4zu  %9.3f  %10.3f  %8.3f  %5.3f\n", k + 1,
                  static_cast<double>(f.readBytes) * kByteSeconds,
                  static_cast<double>(f.writeBytes) * kByteSeconds, f.Measured(), f.Ratio());
      if (f.Ratio() > worst) {
        worst = f.Ratio();
        worstUnit = k + 1;
      }
    }
    std::printf(
        "\nthe measured time in parts (s): the probe lets go of the port, kx2ctl starts its "
        "session,\nthe connect, the read, the write, the reset and the gaps before them; not "
        "counted: the unit\nnoticed after it was plugged in, the port closed after the reset's "
        "reply\n"
        "unit  probe  start  connect  gap   read    gap   write   gap   reset | noticed  closed\n");
    for (size_t k = 0; k < units.size(); ++k) {
      const UnitFigures& f = units[k];
      std::printf(
          "%4zu  %5.3f  %5.3f  %7.3f  %5.3f %6.3f  %5.3f %6.3f  %5.3f  %5.3f | %7.3f  %6.3f\n",
          k + 1, f.probeClosed - f.noticed, f.connectFrom - f.probeClosed,
          f.connectTo - f.connectFrom, f.readFrom - f.connectTo, f.readTo - f.readFrom,
          f.writeFrom - f.readTo, f.writeTo - f.writeFrom, f.resetFrom - f.writeTo,
          f.resetTo - f.resetFrom, f.noticed - f.plugged, f.closed - f.resetTo);
    }
    if (!complete)
      std::fprintf(stderr, "the run did not finish:\n%s", ReadText(file("err")).c_str());
    std::printf("worst ratio %.3f (unit %zu): %s %.2f\n", worst, worstUnit,
                worst <= kLimit ? "within" : "above", kLimit);
    status = complete ? 0 : 1;
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return status;
}
