#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include <csignal>
#include <vector>

#include "common/TestLoop.h"
#include "ui/EndSignals.h"

namespace {

int otherHandlerCalls = 0;
void OtherHandler(int) {
  ++otherHandlerCalls;
}

// SIGTERM and SIGINT reach the program as work on its loop, each once; the handlers that were
// there before come back when the watch ends, and a reaction still queued then does nothing.
TEST(EndSignalWatch, SignalsArrivePostedOnceAndThePreviousHandlingComesBack) {
  TestLoop loop(ui::HeadlessLoop::Clock::Real);
  std::signal(SIGTERM, OtherHandler);
  std::signal(SIGINT, OtherHandler);
  otherHandlerCalls = 0;
  std::vector<int> got;
  {
    ui::EndSignalWatch watch([&](int signo) { got.push_back(signo); });
    ASSERT_TRUE(watch.Active());
    std::raise(SIGTERM);
    EXPECT_TRUE(got.empty());  // never inside the handler, only from the loop
    ASSERT_TRUE(loop.RunUntil([&] { return got.size() == 1; }, 2000));
    EXPECT_EQ(got[0], SIGTERM);
    std::raise(SIGINT);
    ASSERT_TRUE(loop.RunUntil([&] { return got.size() == 2; }, 2000));
    EXPECT_EQ(got[1], SIGINT);
    // A second signal of a kind already taken over would get the default handling (the end of
    // the process): the handler is no longer ours.
    struct sigaction now {};
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
  }
  std::raise(SIGTERM);
  std::raise(SIGINT);
  EXPECT_EQ(otherHandlerCalls, 2);
  loop.Advance(50);
  EXPECT_EQ(got.size(), 2u);

  {
    ui::EndSignalWatch watch([&](int signo) { got.push_back(signo); });
    std::raise(SIGINT);
    // Let the watch's thread post, but do not run the loop: the watch goes first.
    for (int i = 0; i < 200 && loop.PendingPosts() == 0; ++i) usleep(1000);
  }
  loop.Advance(50);
  EXPECT_EQ(got.size(), 2u);
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGINT, SIG_DFL);
}

// A program whose close does not get anywhere (a modal box, a start-up not yet done) still ends
// soon after the signal, with the status the signal gives.
TEST(EndSignalWatch, AProgramThatDoesNotEndInTimeIsEnded) {
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the thread sanitizer ends a forked child that starts a thread";
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
  GTEST_SKIP() << "the thread sanitizer ends a forked child that starts a thread";
#endif
#endif
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TestLoop loop(ui::HeadlessLoop::Clock::Real);
    ui::EndSignalWatch watch([](int) {}, 300);  // the reaction ends nothing
    std::raise(SIGTERM);
    loop.RunUntil([] { return false; }, 5000);
    _exit(0);
  }
  const auto start = std::chrono::steady_clock::now();
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
}

}  // namespace
