#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "RunCtl.h"
#include "app/Record.h"
#include "sim/PtyUnit.h"

namespace {

namespace fs = std::filesystem;

using CliDamage = CtlInFolder;

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A file with text replaced in place and no checksum of its own, as earlier versions saved
// them: what a hostile or foreign file may hold.
void Patch(const std::string& path, const std::string& from, const std::string& to) {
  std::string f = ReadBytes(path);
  const size_t at = f.find(from);
  ASSERT_NE(at, std::string::npos);
  f.replace(at, from.size(), to);
  f[8] = f[9] = 0;
  WriteBytes(path, f);
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A unit or a file whose checksums do not match is shown with a warning and never taken for
// good: no file from a read, no frame from a write, unless --yes. The deliberate "write bad
// CRC" form is no damage.
TEST_F(CliDamage, DamagedConfigurationsAreWarnedAboutAndRefusedUnlessAskedFor) {
  sim::PtyUnit unit;
  ASSERT_TRUE(unit.start());
  const std::string port = unit.slavePath();
  ASSERT_EQ(Ctl({"new", "--output", P("a.eep")}).code, 0);
  ASSERT_EQ(Ctl({"set", P("a.eep"), "EditStationName=Pump Station 7"}).code, 0);
  ASSERT_EQ(Ctl({"write", "--port", port, P("a.eep")}).code, 0);
  const std::string good = Ctl({"show", P("a.eep")}).out;
  // One byte of the station name changed in a copy of the file.
  fs::copy_file(P("a.eep"), P("flipped.eep"));
  std::string f = ReadBytes(P("flipped.eep"));
  f[f.find("Station") + 5] = 'n';
  WriteBytes(P("flipped.eep"), f);
  const std::string czech = "kontrolní součet nesouhlasí";
  const std::string english = "its checksum does not match";
  const sim::Bytes header = unit.bytes(0, 32);

  struct Case {
    std::vector<std::string> args;
    bool unitDamaged;
    int code;
    std::string warning;
    std::string file;  // must exist after the run; empty: must not
  };
  const std::vector<Case> cases = {
      {{"read", "--port", port, "--output", P("r1.eep")}, true, 1, czech, ""},
      {{"--lang", "English", "read", "--port", port, "--output", P("r2.eep")},
       true,
       1,
       english,
       ""},
      {{"read", "--port", port, "--output", P("r3.eep"), "--yes"}, true, 0, czech, P("r3.eep")},
      {{"diff", "--port", port, P("a.eep")}, true, 0, czech, ""},
      {{"read", "--port", port, "--output", P("r4.eep")}, false, 0, "", P("r4.eep")},
      {{"show", P("flipped.eep")}, false, 0, czech, ""},
      {{"--lang", "English", "report", P("flipped.eep"), "--output", P("r.html")},
       false,
       0,
       english,
       P("r.html")},
      {{"write", "--port", port, P("flipped.eep")}, false, 1, czech, ""},
      {{"write", "--port", port, P("flipped.eep"), "--yes"}, false, 0, czech, ""},
  };
  for (const Case& c : cases) {
    sim::Bytes h = header;
    if (c.unitDamaged) h[28] ^= 0x01;  // the header's checksum
    unit.setBytes(0, h);
    const size_t before = unit.commandsReceived();
    const CtlResult r = Ctl(c.args);
    const std::string what = c.args[0] + " " + c.args[1];
    EXPECT_EQ(r.code, c.code) << what << r.err;
    EXPECT_EQ(Has(r.err, "checksum") || Has(r.err, "součet"), !c.warning.empty()) << what << r.err;
    if (!c.warning.empty()) {
      EXPECT_TRUE(Has(r.err, c.warning)) << what << r.err;
    }
    if (!c.file.empty()) {
      EXPECT_TRUE(fs::exists(c.file)) << what;
    }
    for (const char* none : {"r1.eep", "r2.eep"}) EXPECT_FALSE(fs::exists(P(none)));
    if (c.args[0] == "write" && c.code == 1) {
      EXPECT_EQ(unit.commandsReceived(), before) << what;
    }
  }
  EXPECT_EQ(Ctl({"show", P("r4.eep")}).out, good);

  // Written with "write bad CRC" on purpose: read, saved and written again without --yes.
  ASSERT_EQ(Ctl({"write", "--port", port, P("a.eep"), "--bad-crc"}).code, 0);
  const CtlResult bad = Ctl({"--lang", "English", "read", "--port", port, "--output", P("b.eep")});
  EXPECT_EQ(bad.code, 0) << bad.err;
  EXPECT_TRUE(Has(bad.err, "wrong on purpose")) << bad.err;
  EXPECT_EQ(Ctl({"show", P("b.eep")}).out, good);
  EXPECT_EQ(Ctl({"write", "--port", port, P("b.eep")}).code, 0);
}

// What a file, an argument or a standard input holds never reaches a terminal, a spreadsheet or
// the unit as anything but text, and nothing is stored that is not what was asked for.
TEST_F(CliDamage, HostileTextStaysText) {
  ASSERT_EQ(Ctl({"new", "--output", P("a.eep")}).code, 0);
  ASSERT_EQ(Ctl({"set", P("a.eep"), "EditStationName=abcXdef", "EditOnMsg=on"}).code, 0);
  fs::copy_file(P("a.eep"), P("b.eep"));
  Patch(P("a.eep"), "abcXdef", "a\nb\rc\x1Bz");
  const std::string kept = ReadBytes(P("a.eep"));

  const CtlResult show = Ctl({"show", P("a.eep")});
  EXPECT_TRUE(Has(show.out, "EditStationName=a\\nb\\rc\\x1Bz\n")) << show.out;
  EXPECT_TRUE(Has(Ctl({"diff", P("b.eep"), P("a.eep")}).out,
                  "EditStationName: abcXdef -> a\\nb\\rc\\x1Bz\n"));

  struct Case {
    std::vector<std::string> args;
    int code;
    std::string err;  // part of the message
  };
  const std::vector<Case> cases = {
      {{"EditStationName=" + std::string(10000, 'x')}, 1, "EditStationName: the value is longer"},
      {{"EditStationName=Pump \xF0\x9F\x92\xA7"}, 1, "EditStationName: the value holds characters"},
      {{"EditStationName=bad \xC3"}, 1, "the value holds characters"},
      {{"EditStationName=ab\rcd"}, 1, "EditStationName: the value holds control characters"},
      {{"EditOnMsg=\x1B"}, 1, "EditOnMsg: the value holds control characters"},
      {{"--from-json", "/dev/zero"}, 2, "longer than 1 MiB"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"set", P("a.eep")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CtlResult r = Ctl(args);
    EXPECT_EQ(r.code, c.code) << c.args[0].substr(0, 40) << r.err;
    EXPECT_TRUE(Has(r.err, c.err)) << r.err.substr(0, 300);
    EXPECT_EQ(ReadBytes(P("a.eep")), kept);
  }
  // Messages reach the terminal escaped: an argument with escape bytes is shown, not obeyed.
  const CtlResult usage = Ctl({"--lang", "Evil\x1B[2J", "show", P("b.eep")});
  EXPECT_EQ(usage.code, 2);
  EXPECT_TRUE(Has(usage.err, "Evil\\x1B[2J")) << usage.err.substr(0, 200);

  // A configuration that cannot be read says why, in the system's words.
  fs::create_directory(P("folder.eep"));
  const CtlResult folder = Ctl({"show", P("folder.eep")});
  EXPECT_EQ(folder.code, 1);
  EXPECT_TRUE(Has(folder.err, std::strerror(EISDIR))) << folder.err;
}

// A cell that a spreadsheet would run as a formula is made text.
TEST(CliRecord, FormulaCellsBecomeText) {
  struct Case {
    std::string in, out;
  };
  for (const Case& c : std::vector<Case>{{"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
                                         {"+1", "'+1"},
                                         {"-2", "'-2"},
                                         {"@SUM(A1)", "'@SUM(A1)"},
                                         {"a=b", "a=b"},
                                         {"", ""}})
    EXPECT_EQ(CsvField(c.in), c.out) << c.in;
}

// SIGTERM, SIGHUP and SIGINT stop a write at its next exchange: the interrupted message, the
// unit let go, exit 1.
TEST_F(CliDamage, ASignalStopsAWriteAtTheNextExchange) {
  for (const int signo : {SIGTERM, SIGHUP, SIGINT}) {
    sim::UnitConfig paced;
    paced.baud = 2400;
    sim::PtyUnit unit(paced);
    ASSERT_TRUE(unit.start());
    ASSERT_EQ(Ctl({"new", "--output", P("a.eep")}).code, 0);
    ASSERT_EQ(Ctl({"set", P("a.eep"), "EditStationName=Pump Station 7"}).code, 0);
    std::thread stopper([&unit, signo] {
      for (int i = 0; i < 2000 && unit.commandsReceived() < 6; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      // Only into a running write: after it, the signal would end the test program.
      if (unit.commandsReceived() >= 6) std::raise(signo);
    });
    const CtlResult r = Ctl({"--lang", "English", "write", "--port", unit.slavePath(), P("a.eep")});
    stopper.join();
    EXPECT_EQ(r.code, 1) << signo;
    EXPECT_TRUE(Has(r.err, "The unit now holds an incomplete configuration")) << r.err;
    // The last frame the unit got is the reset of a Disconnect.
    const auto traffic = unit.traffic();
    auto last = std::find_if(traffic.rbegin(), traffic.rend(), [](const sim::TrafficEntry& e) {
      return e.kind == sim::TrafficEntry::Kind::Received;
    });
    ASSERT_NE(last, traffic.rend());
    EXPECT_EQ(last->bytes.front(), 0x06) << signo;
  }
}

}  // namespace
