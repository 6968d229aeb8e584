// kx2sim: a simulated KX2 unit on a pseudo-terminal, for tests and demonstrations without
// hardware.

#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "sim/PtyUnit.h"
#include "sim/SimOptions.h"

namespace {

// Points link at target, replacing a link that is there already; anything else in its place is
// left alone.
bool PlaceLink(const std::string& link, const std::string& target, std::string& error) {
  struct stat st {};
  if (lstat(link.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
    error = link + " exists and is not a symbolic link";
    return false;
  }
  const std::string temp = link + ".kx2sim-" + std::to_string(getpid());
  ::unlink(temp.c_str());
  if (symlink(target.c_str(), temp.c_str()) != 0 || rename(temp.c_str(), link.c_str()) != 0) {
    error = "cannot link " + link + ": " + std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

// Removes the link only while it still points at this unit's terminal: another unit may have
// taken it over meanwhile.
void RemoveLink(const std::string& link, const std::string& target) {
  std::vector<char> buffer(target.size() + 2);
  const ssize_t n = readlink(link.c_str(), buffer.data(), buffer.size());
  if (n >= 0 && std::string(buffer.data(), static_cast<size_t>(n)) == target) {
    ::unlink(link.c_str());
  }
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "kx2sim: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  sim::SimOptions options;
  std::string error;
  if (!sim::ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::fprintf(stderr, "kx2sim: %s\nTry 'kx2sim --help'.\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(sim::SimUsage().c_str(), stdout);
    return 0;
  }

  // Blocked before the unit's thread exists, so that only sigwait below takes them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  sigset_t signals = stopSignals;
  sigaddset(&signals, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  // Every further unit's image is checked now: a typo should not surface an hour into a run.
  for (const sim::NextUnit& next : options.next) {
    sim::Kx2Simulator probe(options.unit);
    if (!next.image.empty() && !probe.loadImage(next.image, &error)) return Fail(error);
  }

  sim::PtyUnit unit(options.unit);
  unit.setRecording(false);  // the log file keeps the traffic; memory would only grow
  if (!options.image.empty() && !unit.loadImage(options.image, &error)) return Fail(error);
  if (!options.log.empty() && !unit.setLogFile(options.log, &error)) return Fail(error);
  if (!unit.start(&error)) return Fail(error);
  std::string path = unit.slavePath();
  if (!options.link.empty() && !PlaceLink(options.link, path, error)) {
    unit.stop();
    return Fail(error);
  }
  std::printf("%s\n", path.c_str());
  std::fflush(stdout);

  int status = 0;
  size_t unitNumber = 1;  // the unit on the line now, counted from 1
  size_t nextIndex = 0;
  bool saved = false;  // the current unit's memory has been saved already
  const auto saveUnit = [&] {
    if (options.save.empty() || saved) return;
    const std::string file =
        unitNumber == 1 ? options.save : options.save + "." + std::to_string(unitNumber);
    if (!unit.saveImage(file, &error)) status = Fail(error);
    saved = true;
  };

  for (;;) {
    int signalNumber = 0;
    if (sigwait(&signals, &signalNumber) != 0) continue;
    if (signalNumber != SIGUSR1) break;
    if (!unit.plugged()) continue;  // nothing on the line to unplug
    unit.unplug();
    saveUnit();
    if (unit.hungUp() && nextIndex < options.next.size()) {
      // The previous unit dropped the line: the next one comes on a new terminal, made at once
      // so that the link never leads to the old one, whose number any other terminal may take.
      unit.stop();
      if (!unit.start(&error)) {
        status = Fail(error);
        break;
      }
      if (!options.link.empty()) RemoveLink(options.link, path);
      path = unit.slavePath();
      if (!options.link.empty() && !PlaceLink(options.link, path, error)) status = Fail(error);
      std::printf("%s\n", path.c_str());
      std::fflush(stdout);
    }
    // Two seconds without any unit on the line, as a technician changing cables takes; a stop
    // signal still ends the program at once.
    timespec left{2, 0};
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    int stop = -1;
    while (stop < 0) {
      stop = sigtimedwait(&stopSignals, nullptr, &left);
      if (stop >= 0 || errno != EINTR) break;
      const auto rest = until - std::chrono::steady_clock::now();
      if (rest <= std::chrono::nanoseconds(0)) break;
      left.tv_sec = std::chrono::duration_cast<std::chrono::seconds>(rest).count();
      left.tv_nsec =
          (std::chrono::duration_cast<std::chrono::nanoseconds>(rest) % std::chrono::seconds(1))
              .count();
    }
    if (stop >= 0) break;
    if (nextIndex >= options.next.size()) continue;  // the last unit is gone: an empty line
    sim::UnitConfig config = options.unit;
    config.faults = options.next[nextIndex].faults;
    if (!unit.plugIn(config, options.next[nextIndex].image, &error)) {
      status = Fail(error);
      break;
    }
    ++nextIndex;
    ++unitNumber;
    saved = false;
  }
  unit.stop();
  saveUnit();
  if (!options.link.empty()) RemoveLink(options.link, path);
  return status;
}
