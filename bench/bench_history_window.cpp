// links: kx2_qt kx2_app kx2_device kx2_protocol kx2_serial kx2_eeprom kx2_lang kx2_components kx2_ui kx2_archive kx2_base Qt6::Widgets
// The history window over an archive of 10,000 entries in the desktop program (offscreen
// unless a display is named): from the File menu's click to the window's first frame painted,
// the list filled; goal < 200 ms. Opened five times (closed in between), each timed.
#include <unistd.h>

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchArchive.h"
#include "FirstPaint.h"
#include "app/FormHistory.h"
#include "app/FormMain.h"
#include "app/Program.h"
#include "base/Paths.h"
#include "qt/QtDesktop.h"
#include "qt/QtFormView.h"
#include "qt/QtLoop.h"

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr)
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  char folder[] = "/tmp/kx2-bench-history-XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  const std::string path = std::string(folder) + "/archive.sqlite";
  std::vector<double> times;
  size_t lines = 0;
  {
    QApplication qapp(argc, argv);
    qtui::SetUpDesktopApplication();
    qtui::QtLoop loop;
    ProgramEnv env;
    env.sysConfDir = SysConfDir();
    env.loadLastFile = false;
    env.archivePath = path;
    Program program(env);
    qtui::DesktopViews views(program.App());
    program.Start();
    for (int i = 0; i < 100 && !program.Main().startedUp; ++i) {
      QCoreApplication::processEvents();
      usleep(5000);
    }
    TFormMain& main = program.Main();
    if (!FillArchive(path, 10000, main.ConfigBytes())) return 1;
    QWidget* window = views.Of(*main.FormHistory).Window();
    for (int run = 0; run < 5; ++run) {
      FirstPaint paint(window);
      const auto t = Clock::now();
      main.MenuHistory->UserClick();
      paint.Wait();
      times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
      lines = main.FormHistory->MemoEntries->Lines().size();
      main.FormHistory->Close();
      QCoreApplication::processEvents();
    }
    int answer = 0;
    main.shutdownHook(TFormMain::SessionMessage::End, answer);
  }
  std::filesystem::remove_all(folder);
  std::sort(times.begin(), times.end());
  std::printf(
      "history window with %zu entries, menu click to first frame: median %.1f ms, max %.1f ms "
      "(5 opens; goal < 200 ms)\n",
      lines, times[times.size() / 2], times.back());
  return 0;
}
