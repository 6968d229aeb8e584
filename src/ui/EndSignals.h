#pragma once
// The session ends for a program the way a terminal or a service manager ends it: SIGTERM or
// SIGINT. A signal handler may do almost nothing, so the handler only writes the signal's number
// into a pipe; a small thread reads it and posts the program's reaction to the event loop, where
// the ordinary close sequence runs on the user-interface thread (unit let go, options saved).
//
// The first signal of each kind is taken over; the handler then gives the signal back to the
// system's default, so a second Ctrl+C ends a program whose close hangs at once, as users expect.
//
// A program that was asked to end must end, whatever it is doing: a close that waits on a modal
// box, or a signal that arrives while the program is still starting up, would otherwise leave it
// running until killed. So once the first signal is taken, the program has graceMs to end (to
// destroy the watch); then the watch ends the process itself, with the signal's usual exit status.
//
// One watch at a time: the signals' handlers are process-wide. The watch is their scope object:
// it installs its handlers when built and puts the previous ones back when destroyed.

#include <functional>
#include <memory>

namespace ui {

class EndSignalWatch {
 public:
  // onSignal runs on the loop's thread (posted to the loop installed now) with the signal's
  // number. The loop must outlive the watch.
  explicit EndSignalWatch(std::function<void(int signo)> onSignal, int graceMs = 2000);
  ~EndSignalWatch();
  EndSignalWatch(const EndSignalWatch&) = delete;
  EndSignalWatch& operator=(const EndSignalWatch&) = delete;

  // False when the pipe or the thread could not be set up (the signals then keep their old
  // handling).
  bool Active() const { return impl_ != nullptr; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ui
