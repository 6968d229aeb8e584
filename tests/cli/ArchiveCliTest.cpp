// The archive from the command line: every read and write kept, listed by history, exported,
// and read back wherever a configuration file is read ("@ID"); end to end against the simulated
// unit.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <sstream>

#include "RunCtl.h"
#include "app/FormHistory.h"
#include "cli/Session.h"
#include "sim/PtyUnit.h"

namespace {

// No test of this binary archives into the user's own archive.
class ArchiveOfTheTests : public ::testing::Environment {
 public:
  void SetUp() override { ::setenv("KX2_ARCHIVE", (dir_ / "archive.sqlite").c_str(), 1); }

 private:
  TempDir dir_;
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ArchiveOfTheTests);

// A test with an archive of its own.
struct ArchiveCli : CtlInFolder {
  void SetUp() override {
    before_ = ::getenv("KX2_ARCHIVE");
    ::setenv("KX2_ARCHIVE", P("archive.sqlite").c_str(), 1);
  }
  void TearDown() override { ::setenv("KX2_ARCHIVE", before_.c_str(), 1); }
  std::vector<std::string> History(std::vector<std::string> args = {}) {
    args.insert(args.begin(), "history");
    const CtlResult r = Ctl(args);
    EXPECT_EQ(r.code, 0) << r.err;
    std::vector<std::string> lines;
    std::stringstream ss(r.out);
    for (std::string line; std::getline(ss, line);) lines.push_back(line);
    return lines;
  }
  std::string before_;
};

TEST_F(ArchiveCli, ReadsAndWritesComeBackFromTheArchive) {
  sim::PtyUnit unit;
  ASSERT_TRUE(unit.start());
  const std::string port = unit.slavePath();
  ASSERT_EQ(Ctl({"new", "--output", P("a.eep")}).code, 0);
  const CtlResult wrote =
      Ctl({"write", "--port", port, P("a.eep"), "--set", "EditStationName=Čerpadlo"});
  ASSERT_EQ(wrote.code, 0) << wrote.err;
  ASSERT_EQ(Ctl({"read", "--port", port, "--output", P("r.eep")}).code, 0);

  const auto lines = History();
  ASSERT_EQ(lines.size(), 2u);
  const std::string unitFields = "\tKX2 Ericsson GM2x\t1.8\t" + port + "\tČerpadlo";
  EXPECT_EQ(lines[0].substr(0, 2), "2\t");
  EXPECT_NE(lines[0].find("Z\tread\tok" + unitFields), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("Z\twrite\tok" + unitFields), std::string::npos) << lines[1];

  // The read's entry is the read's file byte for byte; the write's holds the set values.
  ASSERT_EQ(Ctl({"history", "export", "2", "--output", P("x.eep")}).code, 0);
  EXPECT_EQ(ReadFile(P("x.eep")), ReadFile(P("r.eep")));
  EXPECT_NE(Ctl({"show", "@1"}).out.find("EditStationName=Čerpadlo\n"), std::string::npos);
  EXPECT_EQ(Ctl({"diff", "@1", P("r.eep")}).code, 0);
  EXPECT_EQ(Ctl({"diff", P("a.eep"), "@2"}).code, 1);
  ASSERT_EQ(Ctl({"set", "@2", "EditStationName=Vrt", "--output", P("s.eep")}).code, 0);
  EXPECT_EQ(Ctl({"report", "@2", "--output", P("r.html")}).code, 0);
  // Nothing to save into, nothing to export.
  EXPECT_EQ(Ctl({"set", "@2", "EditStationName=Vrt"}).code, 2);
  EXPECT_EQ(Ctl({"history", "export", "9", "--output", P("y.eep")}).code, 1);
  EXPECT_EQ(Ctl({"show", "@9"}).code, 1);

  // Restored from the history window (the desktop's windows, headless), the unit holds the
  // entry again.
  ASSERT_EQ(
      Ctl({"write", "--port", port, "@2", "--set", "EditStationName=Jiná", "--no-archive"}).code,
      0);
  EXPECT_EQ(Ctl({"diff", "--port", port, "--no-archive", "@1"}).code, 1);
  EXPECT_EQ(History().size(), 2u) << "--no-archive archived";
  {
    std::ostringstream err;
    cli::Session s(err, cli::Session::Flags{});
    ASSERT_TRUE(s.Connect(port, 5000)) << err.str();
    s.Main().MenuHistory->UserClick();
    TFormHistory& history = *s.Main().FormHistory;
    ASSERT_EQ(history.Entries().size(), 2u);
    history.SelectEntry(1);
    history.BtnWrite->UserClick();
    ASSERT_TRUE(s.Loop().RunUntil([&] { return !s.Module().SyncScript().IsRunning(); }, 60000));
    s.Loop().RunPending();
    EXPECT_TRUE(s.Disconnect()) << err.str();
  }
  EXPECT_EQ(Ctl({"diff", "--port", port, "@1"}).code, 0);
  EXPECT_EQ(History().size(), 4u) << "the restore and the diff's read";
}

TEST_F(ArchiveCli, FailuresAreKeptAndTheListingFilters) {
  sim::PtyUnit unit;
  ASSERT_TRUE(unit.start());
  sim::UnitConfig cut;
  cut.faults.closeAfter = 40;
  sim::PtyUnit dying(cut);
  ASSERT_TRUE(dying.start());
  ASSERT_EQ(Ctl({"new", "--output", P("a.eep")}).code, 0);
  ASSERT_EQ(Ctl({"write", "--port", unit.slavePath(), P("a.eep"), "--set",
                 "EditStationName=Vodojem Žďár"})
                .code,
            0);
  const CtlResult failed =
      Ctl({"write", "--port", dying.slavePath(), P("a.eep"), "--set", "EditStationName=Kotelna"});
  ASSERT_EQ(failed.code, 1);

  const CtlResult json = Ctl({"history", "--json", "--limit", "1"});
  EXPECT_EQ(json.code, 0);
  EXPECT_NE(json.out.find("\"id\": 2, "), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("\"operation\": \"write\", \"result\": \"failed\", \"message\": "
                          "\"Zařízení přestalo komunikovat. Ověřte propojení a napájení.\\n"),
            std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find("\"station\": \"Kotelna\", \"bytes\": "), std::string::npos);
  EXPECT_EQ(json.out.find("\"id\": 1,"), std::string::npos) << "--limit 1";

  // A part of the name, case aside; nothing found is no error.
  EXPECT_EQ(History({"--station", "žĎÁ"}).size(), 1u);
  EXPECT_TRUE(History({"--station", "none"}).empty());
  const auto csv = History({"--csv"});
  ASSERT_EQ(csv.size(), 4u) << "the failed write's message holds a line break";
  EXPECT_EQ(csv[0], "time (UTC),port,type,firmware,memory,station,operation,result,message");
  EXPECT_NE(csv[3].find(",8192,Vodojem Žďár,write,ok,"), std::string::npos) << csv[3];
  EXPECT_EQ(Ctl({"history", "--limit", "0"}).code, 2);

  // A read that reached no unit is a failed read all the same.
  EXPECT_EQ(Ctl({"read", "--port", "/dev/kx2-none", "--output", P("n.eep")}).code, 1);
  const auto none = History({"--json", "--limit", "1"});
  ASSERT_GE(none.size(), 2u);
  EXPECT_NE(none[1].find("\"operation\": \"read\", \"result\": \"failed\", \"message\": "
                         "\"Port blokován (takový port neexistuje)\", \"port\": "
                         "\"/dev/kx2-none\", \"type\": \"\""),
            std::string::npos)
      << none[1];
}

}  // namespace
