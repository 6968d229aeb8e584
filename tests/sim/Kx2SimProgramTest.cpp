// The kx2sim program as scripts use it: started as a process, stopped by a signal.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>

#include "RawPort.h"
#include "sim/SimOptions.h"

// Declared here so that posix_spawn hands the child this process's own environment.
extern char** environ;

namespace sim {
namespace {

using simtest::RawPort;

// Copies the string byte for byte into Bytes, for building payloads and expected replies.
Bytes Text(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs KX2SIM_PATH with the given arguments as a child process, with its standard output and error
// each on a pipe whose read end the test keeps. When a pipe or the spawn fails, started() is
// false. A child still running when the object goes away is killed and reaped, so a failing test
// leaves no process behind.
class Program {
 public:
  explicit Program(const std::vector<std::string>& args) {
    int out[2], err[2];
    // O_CLOEXEC keeps the pipe ends out of the child; only the dup2 copies onto 1 and 2 survive
    // the exec.
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    // argv points into the strings of all, so that vector must outlive the posix_spawn call;
    // argv[0] is the program path.
    std::vector<std::string> all = {KX2SIM_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    // A failed spawn leaves pid_ at -1. The read ends are still kept, so reads from them just meet
    // end of file.
    if (posix_spawn(&pid_, KX2SIM_PATH, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    // The parent's write ends were closed just above. Because of that, a read here sees end of
    // file once the child ends, instead of waiting out the 10 s timeout.
    out_ = out[0];
    err_ = err[0];
  }
  // The child is only killed while pid_ is positive, that is, when finish() has not reaped it
  // already.
  ~Program() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
    if (err_ >= 0) ::close(err_);
  }

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // The first line of standard output, without its newline; empty after 10 s without one.
  std::string firstLine() {
    // One byte per read, so nothing after the newline is taken from the pipe. Each byte may wait
    // up to 10 s. On end of file or a timeout, a partial line is dropped and the result is empty.
    std::string line;
    char c;
    while (waitReadable(out_) && ::read(out_, &c, 1) == 1) {
      if (c == '\n') return line;
      line += c;
    }
    return {};
  }

  // Sends the signal (if any), waits for the end; the exit status, or -1 for no normal exit.
  int finish(int signalNumber = 0) {
    // With no signal, this waits for the program to end by itself, as it does after a usage error
    // or --help.
    if (signalNumber != 0) kill(pid_, signalNumber);
    int status = 0;
    const pid_t done = waitpid(pid_, &status, 0);
    // Cleared so that the destructor does not signal a process that has already been reaped.
    pid_ = -1;
    // With a zero timeout this only drains what the exited program already left in the pipe. A
    // read of 0 means end of file.
    while (waitReadable(err_, 0)) {
      char buffer[256];
      const ssize_t n = ::read(err_, buffer, sizeof buffer);
      if (n <= 0) break;
      stderr_.append(buffer, static_cast<size_t>(n));
    }
    // A process that ends by a signal, or a failed waitpid, gives -1. A program calling exit(2)
    // gives 2.
    return done > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  const std::string& errors() const { return stderr_; }

 private:
  // poll also reports a pipe whose writer has closed. The following read then returns 0 and the
  // caller stops.
  static bool waitReadable(int fd, int timeoutMs = 10'000) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, timeoutMs) > 0;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
  std::string stderr_;
};

// Each test gets a fresh directory under TempDir. TearDown removes only the names listed and then
// the directory itself.
class Kx2SimProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "kx2simXXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern + "/";
  }
  void TearDown() override {
    for (const char* name :
         {"link", "image.bin", "saved.bin", "traffic.log", "plain", "next.bin", "saved.bin.2"}) {
      ::unlink((dir_ + name).c_str());
    }
    ::rmdir(dir_.c_str());
  }
  std::string dir_;
};

TEST_F(Kx2SimProgram, AnswersOnItsTerminalUntilSignalledThenSaves) {
  const std::string link = dir_ + "link";
  const std::string image = dir_ + "image.bin";
  const std::string saved = dir_ + "saved.bin";
  const std::string log = dir_ + "traffic.log";
  std::ofstream(image, std::ios::binary) << "0123456789";
  // A dangling link at the --link path; the program must replace it with a link to its own
  // terminal.
  ASSERT_EQ(symlink("/nonexistent/old-unit", link.c_str()), 0);  // left by an earlier run

  Program sim({"--link", link, "--type", "0x1,da,3", "--firmware=2.0", "--size-code", "7",
               "--image", image, "--save", saved, "--log", log});
  ASSERT_TRUE(sim.started());
  const std::string path = sim.firstLine();
  // The first line printed is the terminal's path, and the link must point exactly there.
  ASSERT_EQ(path.rfind("/dev/", 0), 0u) << path;
  char target[256] = {};
  // One byte is held back because readlink does not terminate the text; the zeroed buffer supplies
  // the terminator.
  ASSERT_GT(readlink(link.c_str(), target, sizeof target - 1), 0);
  EXPECT_EQ(path, target);

  RawPort port(link);
  ASSERT_TRUE(port.isOpen());
  EXPECT_EQ(port.exchange(EncodeFrame(kLinkTest)), (Bytes{0x81, 0x82, 0x0D}));
  EXPECT_EQ(port.exchange(EncodeFrame(kIdentify)), EncodeFrame(0x82, Text("30AD100020")));
  EXPECT_EQ(port.exchange(EncodeFrame(kMemoryInfo)), EncodeFrame(0x83, Text("7000")));
  // Reading at address 4 from the 10-byte image "0123456789" gives "456789". The two bytes past
  // the image read as 0xFF.
  EXPECT_EQ(port.exchange(ReadCommand(4)), EncodeFrame(0x84, HexBytes(Text("456789\xFF\xFF"))));
  EXPECT_EQ(port.exchange(WriteCommand(16, Text("ABCDEFGH"))), (Bytes{0x85, 0x86, 0x0D}));
  port.close();

  // SIGTERM makes the program save the memory and exit with 0.
  EXPECT_EQ(sim.finish(SIGTERM), 0) << sim.errors();
  std::string expected = "0123456789";
  // The expected saved file is 16384 bytes. Addresses 0 to 9 hold the image, 10 to 15 hold 0xFF,
  // 16 to 23 hold the written "ABCDEFGH", and 0xFF fills the remaining 16384 - 24 bytes.
  expected += std::string(6, '\xFF') + "ABCDEFGH" + std::string(16384 - 24, '\xFF');
  EXPECT_EQ(ReadFile(saved), expected);
  struct stat st {};
  EXPECT_NE(lstat(link.c_str(), &st), 0) << "the link outlived the unit";
  const std::string text = ReadFile(log);
  // The log records each frame in hex, received ones after "<" and sent ones after ">".
  EXPECT_NE(text.find("< 01 02 0D\n"), std::string::npos) << text;
  EXPECT_NE(text.find("> 85 86 0D\n"), std::string::npos) << text;
}

// A day's commissioning: the cable goes from one unit to the next, and each unit's memory is
// kept as it leaves the line.
TEST_F(Kx2SimProgram, StandsForSeveralUnitsInTurn) {
  const std::string first = dir_ + "image.bin", second = dir_ + "next.bin";
  const std::string saved = dir_ + "saved.bin";
  std::ofstream(first, std::ios::binary) << "AAAAAAAA";
  std::ofstream(second, std::ios::binary) << "BBBBBBBB";
  // Without --link, the first line of output is the terminal path itself, so the port opens on it
  // directly.
  Program sim({"--image", first, "--next-image", second, "--save", saved});
  RawPort port(sim.firstLine());
  ASSERT_TRUE(port.isOpen());
  EXPECT_EQ(port.exchange(WriteCommand(8, Text("11111111"))), (Bytes{0x85, 0x86, 0x0D}));

  const auto unplugged = std::chrono::steady_clock::now();
  kill(sim.pid(), SIGUSR1);
  usleep(300'000);  // the signal is taken on the program's own time, under load a while later
  // While unplugged, no answer may arrive within 1200 ms.
  EXPECT_TRUE(port.exchange(EncodeFrame(kLinkTest), 1200).empty()) << "an unplugged unit answered";
  // The next unit is expected to answer only once 2.3 s have passed since the first SIGUSR1.
  while (std::chrono::steady_clock::now() - unplugged < std::chrono::milliseconds(2300)) {
    usleep(50'000);
  }
  EXPECT_EQ(port.exchange(ReadCommand(0)), EncodeFrame(0x84, HexBytes(Text("BBBBBBBB"))));

  kill(sim.pid(), SIGUSR1);  // the last unit leaves: nothing answers any more
  usleep(2'300'000);
  EXPECT_TRUE(port.exchange(EncodeFrame(kLinkTest), 500).empty());
  port.close();
  EXPECT_EQ(sim.finish(SIGTERM), 0) << sim.errors();
  // The first unit is saved to the --save path and the second to that path with ".2" appended. The
  // second unit's copy holds its image followed by 0xFF, because nothing was written to it.
  EXPECT_EQ(ReadFile(saved).substr(0, 16), "AAAAAAAA11111111");
  EXPECT_EQ(ReadFile(saved + ".2").substr(0, 16), "BBBBBBBB" + std::string(8, '\xFF'));
}

TEST_F(Kx2SimProgram, RefusesBadCommandLines) {
  const std::vector<std::vector<std::string>> usage = {
      {"--type", "1,DA"}, {"--fault", "bogus"}, {"--latency"}, {"--frobnicate"}};
  for (const auto& args : usage) {
    Program sim(args);
    // Exit status 2 marks a usage error, and the message on standard error starts with "kx2sim: ".
    EXPECT_EQ(sim.finish(), 2) << args[0];
    EXPECT_NE(sim.errors().find("kx2sim: "), std::string::npos) << args[0];
  }

  Program help({"--help"});
  EXPECT_EQ(help.firstLine().rfind("Usage: kx2sim", 0), 0u);
  EXPECT_EQ(help.finish(), 0);

  // Failures at run time are no usage errors, and they leave others' files alone.
  Program missing({"--image", dir_ + "no-such-image.bin"});
  // A missing image is a run-time failure, with exit status 1.
  EXPECT_EQ(missing.finish(), 1);
  const std::string plain = dir_ + "plain";
  std::ofstream(plain) << "keep me";
  // An existing regular file at the --link path is refused, unlike the dangling link in the first
  // test, which was replaced.
  Program blocked({"--link", plain});
  EXPECT_EQ(blocked.finish(), 1);
  EXPECT_EQ(ReadFile(plain), "keep me");
}

TEST(SimOptions, ParsesTheCommandLine) {
  SimOptions o;
  std::string error;
  ASSERT_TRUE(
      ParseSimOptions({"--type", "2,0xDA,05", "--firmware", "1.10", "--latency=15", "--baud",
                       "9600", "--fault", "silent:4", "--fault", "noise", "--fault=chunk:3"},
                      o, error))
      << error;
  // The three --type fields land in c, b and a, in that order; "0xDA" and "05" are read as 218 and
  // 5.
  EXPECT_EQ(o.unit.identity.c, 2);
  EXPECT_EQ(o.unit.identity.b, 0xDA);
  EXPECT_EQ(o.unit.identity.a, 5);
  EXPECT_EQ(o.unit.identity.major, 1);
  EXPECT_EQ(o.unit.identity.minor, 10);
  EXPECT_EQ(o.unit.latencyMs, 15);
  EXPECT_EQ(o.unit.baud, 9600);
  EXPECT_EQ(o.unit.faults.silentAfter, 4);
  // A bare "noise" counts 1. "chunk:3" is given in the --fault=value form.
  EXPECT_EQ(o.unit.faults.noise, 1);
  EXPECT_EQ(o.unit.faults.chunk, 3);
  EXPECT_EQ(o.unit.faults.ignoreFirst, 0);
  // 6 is what sizeCode holds when --size-code is not given.
  EXPECT_EQ(o.unit.sizeCode, 6);

  // A fault after --next-image belongs to that unit alone.
  SimOptions units;
  // Faults given before any --next-image belong to the first unit. Each later one belongs to the
  // --next-image before it.
  ASSERT_TRUE(ParseSimOptions({"--fault", "noise:2", "--next-image", "b.bin", "--fault", "close:9",
                               "--next-image", "c.bin"},
                              units, error))
      << error;
  ASSERT_EQ(units.next.size(), 2u);
  EXPECT_EQ(units.unit.faults.noise, 2);
  EXPECT_EQ(units.unit.faults.closeAfter, 0);
  EXPECT_EQ(units.next[0].image, "b.bin");
  EXPECT_EQ(units.next[0].faults.closeAfter, 9);
  EXPECT_EQ(units.next[1].faults.closeAfter, 0);

  // Each of these lines must be rejected on its own: too many type fields, out-of-range numbers, a
  // zero count for close, and a stray word that is no option.
  for (const std::vector<std::string>& bad :
       std::vector<std::vector<std::string>>{{"--type", "1,DA,2,3"},
                                             {"--type", "100,1,1"},
                                             {"--firmware", "1.256"},
                                             {"--baud", "10"},
                                             {"--size-code", "256"},
                                             {"--fault", "close:0"},
                                             {"stray"}}) {
    SimOptions ignored;
    EXPECT_FALSE(ParseSimOptions(bad, ignored, error)) << bad[0] << " " << bad.back();
  }
}

}  // namespace
}  // namespace sim
