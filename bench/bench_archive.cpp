// links: kx2_app kx2_device kx2_protocol kx2_serial kx2_eeprom kx2_lang kx2_components kx2_ui kx2_archive kx2_base
// The archive's figures over an archive of 10,000 entries:
//   - what an entry adds to a read or write: the window's configuration laid out and the entry
//     committed (to the disk, as the archive commits), as the main window does at a transfer's
//     end; goal <= 10 ms;
//   - `kx2ctl history --limit 50` as a whole process (started without a shell, timed from
//     outside); goal < 50 ms;
//   - the history window's list filled (the model, headless), without and with a filter.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchArchive.h"
#include "app/FormHistory.h"
#include "app/FormMain.h"
#include "app/Program.h"
#include "base/Paths.h"
#include "ui/HeadlessLoop.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

void Print(const char* what, std::vector<double> ms, const char* goal) {
  std::sort(ms.begin(), ms.end());
  std::printf("%s: median %.2f ms, 90th percentile %.2f ms, max %.2f ms (%zu runs)%s\n", what,
              ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.back(), ms.size(), goal);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 50;
  char folder[] = "/tmp/kx2-bench-archive-XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  const std::string path = std::string(folder) + "/archive.sqlite";

  ui::HeadlessLoop loop(ui::HeadlessLoop::Clock::Real);
  ProgramEnv env;
  env.sysConfDir = SysConfDir();
  env.loadLastFile = false;
  env.archivePath = path;
  Program program(env);
  program.Start();
  loop.RunUntil([&] { return program.Main().startedUp; }, 10000);
  TFormMain& main = program.Main();
  const std::string config = main.ConfigBytes();
  if (!FillArchive(path, 10000, config)) {
    std::fprintf(stderr, "bench_archive: cannot fill %s\n", path.c_str());
    return 1;
  }
  std::printf("archive of 10000 entries, %zu-byte configurations, in %s\n", config.size(), folder);

  std::vector<double> entry;
  for (int i = 0; i < runs; ++i) {
    const auto t = Clock::now();
    main.ArchiveOperation("read", true);
    entry.push_back(Ms(Clock::now() - t));
  }
  Print("one entry at a transfer's end", entry, " (goal <= 10 ms)");

  std::vector<double> fill, filtered;
  for (int i = 0; i < 10; ++i) {
    auto t = Clock::now();
    main.FormHistory->Refill();
    fill.push_back(Ms(Clock::now() - t));
    main.FormHistory->EditStation->SetText("stanice 42");
    t = Clock::now();
    main.FormHistory->Refill();
    filtered.push_back(Ms(Clock::now() - t));
    main.FormHistory->EditStation->SetText("");
  }
  std::printf("history list: %zu lines\n", main.FormHistory->Entries().size());
  Print("history window's list filled (model)", fill, "");
  Print("history window's list filled, station filter", filtered, "");

  // kx2ctl beside this program's folder in the build tree.
  const std::string self = ProgramPath();
  const std::string ctl = self.substr(0, self.rfind('/')) + "/../src/cli/kx2ctl";
  setenv("KX2_ARCHIVE", path.c_str(), 1);
  std::vector<double> process;
  for (int i = 0; i < runs; ++i) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {ctl, "history", "--limit", "50"};
    std::vector<char*> argvs;
    for (auto& a : args) argvs.push_back(a.data());
    argvs.push_back(nullptr);
    pid_t pid = -1;
    const auto t = Clock::now();
    if (posix_spawn(&pid, ctl.c_str(), &actions, nullptr, argvs.data(), environ) != 0) {
      std::fprintf(stderr, "bench_archive: cannot start %s\n", ctl.c_str());
      return 1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    process.push_back(Ms(Clock::now() - t));
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "bench_archive: kx2ctl history failed\n");
      return 1;
    }
  }
  Print("kx2ctl history --limit 50, whole process", process, " (goal < 50 ms)");

  main.configSaved = true;
  main.Close();
  loop.RunUntil([&] { return main.closeDone; }, 10000);
  std::filesystem::remove_all(folder);
  return 0;
}
