// kx2ctl commission end to end: a plan's units come one after the other on one line, as a
// technician swaps cables; the simulated line unplugs one unit and plugs in the next.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "RunCtl.h"
#include "app/CommissionPlan.h"
#include "common/UnitBench.h"
#include "sim/PtyUnit.h"

namespace {

void Write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test keeps its own archive, so that what a plan archived can be counted.
struct Commission : CtlInFolder {
  std::string before_ = "";
  void SetUp() override {
    before_ = ::getenv("KX2_ARCHIVE");
    ::setenv("KX2_ARCHIVE", P("archive.sqlite").c_str(), 1);
  }
  void TearDown() override { ::setenv("KX2_ARCHIVE", before_.c_str(), 1); }
  // "operation result" of each archived entry, oldest first.
  std::vector<std::string> Archived() {
    std::vector<std::string> out;
    std::istringstream lines(Ctl({"history"}).out);
    for (std::string line; std::getline(lines, line);) {
      std::vector<std::string> f;
      std::istringstream fields(line);
      for (std::string field; std::getline(fields, field, '\t');) f.push_back(field);
      if (f.size() > 3) out.insert(out.begin(), f[2] + " " + f[3]);
    }
    return out;
  }
};

TEST_F(Commission, EachRowsUnitGetsTheTemplateWithItsValuesAndAFailedRowDoesNotStopThePlan) {
  ASSERT_EQ(Ctl({"new", "--output", P("template.eep")}).code, 0);
  Write(P("plan.csv"),
        "\xEF\xBB\xBFunit;EditStationName;CheckDinMessLH2\r\n"
        "North;Vrt 1;1\r\n\"South; old\";Vrt 2;\r\nEast;Vrt 3;0\r\nWest;\"Vrt \"\"4\"\"\";1\r\n"
        "Pump;Vrt 5;on\r\n");
  std::vector<sim::Faults> faults(5);
  // Row 3's unit drops the line while it is being written: after the probe's link test, the
  // connect's three questions, the backup's 68 reads and 23 of the write's 40 exchanges.
  faults[2].closeAfter = 95;
  UnitBench bench(P("port"), faults);
  const CtlResult run = Ctl({"commission", "--port", P("port"), "--wait", "--record", P("day.csv"),
                             P("template.eep"), P("plan.csv")});
  const std::vector<sim::Bytes> memories = bench.Memories();
  EXPECT_EQ(run.code, 1) << run.out << run.err;
  EXPECT_EQ(run.out.substr(0, run.out.find("3 East")), "1 North: ok\n2 South; old: ok\n")
      << run.err;
  EXPECT_EQ(run.out.find("3 East: failed: "), run.out.find("3 East")) << run.out;
  EXPECT_NE(run.out.find("4 West: ok\n5 Pump: ok\n"), std::string::npos) << run.out << run.err;

  // Each unit that succeeded holds what set makes of the template with its row.
  const std::vector<std::vector<std::string>> rows = {
      {"EditStationName=Vrt 1", "CheckDinMessLH2=1"},
      {"EditStationName=Vrt 2"},
      {},
      {"EditStationName=Vrt \"4\"", "CheckDinMessLH2=1"},
      {"EditStationName=Vrt 5", "CheckDinMessLH2=on"}};
  ASSERT_EQ(memories.size(), 5u);
  for (size_t r = 0; r < rows.size(); ++r) {
    if (r == 2) continue;
    std::vector<std::string> set = {"set", P("template.eep")};
    set.insert(set.end(), rows[r].begin(), rows[r].end());
    set.insert(set.end(), {"--output", P("expected.eep")});
    ASSERT_EQ(Ctl(set).code, 0);
    sim::PtyUnit held;
    held.setBytes(0, memories[r]);
    ASSERT_TRUE(held.start());
    const CtlResult diff = Ctl({"diff", "--port", held.slavePath(), P("expected.eep")});
    EXPECT_EQ(diff.code, 0) << "row " << r + 1 << ": " << diff.out << diff.err;
  }
  // A record per row (a message may span lines, quoted).
  const std::string day = ReadText(P("day.csv"));
  size_t records = 0;
  for (size_t at = day.find(",write,"); at != std::string::npos; at = day.find(",write,", at + 1))
    ++records;
  EXPECT_EQ(records, 5u) << day;
  // A backup and a write per unit, row 3's write failed. (The reads of the diffs above follow.)
  std::vector<std::string> archived = Archived();
  archived.resize(std::min<size_t>(archived.size(), 10));
  std::vector<std::string> expected;
  for (int r = 0; r < 5; ++r)
    expected.insert(expected.end(), {"backup ok", r == 2 ? "write failed" : "write ok"});
  EXPECT_EQ(archived, expected);

  // The plan again from its fourth row: only that row's unit and the next are written.
  UnitBench again(P("port2"), std::vector<sim::Faults>(2));
  const CtlResult resumed = Ctl({"commission", "--port", P("port2"), "--wait", "--from", "4",
                                 P("template.eep"), P("plan.csv")});
  EXPECT_EQ(resumed.code, 0) << resumed.err;
  EXPECT_EQ(resumed.out, "4 West: ok\n5 Pump: ok\n");
}

TEST_F(Commission, APlanWithFaultsWritesNothingAndNamesWhereTheyAre) {
  ASSERT_EQ(Ctl({"new", "--output", P("template.eep")}).code, 0);
  const struct {
    const char* plan;
    const char* fault;
  } cases[] = {
      {"unit,EditStationName,NoSuchControl\nA,x,1\n", "column NoSuchControl"},
      {"unit,CheckDinMessLH2\nA,1\nB,maybe\n", "row 2 B, column CheckDinMessLH2"},
      {"unit,EditPIN\nA,1234\nB,\nC,12a4\nD,5678\n", "row 3 C, column EditPIN"},
      {"EditStationName\n\"open\n", "line 2: a quote is not closed"},
      {"EditStationName,EditStationName\n", "appears twice"},
      {"a,b\n1,2,3\n", "line 2: 3 values for 2 columns"},
  };
  sim::PtyUnit unit;
  ASSERT_TRUE(unit.start());
  for (const auto& c : cases) {
    Write(P("plan.csv"), c.plan);
    const CtlResult r =
        Ctl({"commission", "--port", unit.slavePath(), P("template.eep"), P("plan.csv")});
    EXPECT_EQ(r.code, 2) << c.plan;
    EXPECT_NE(r.err.find(c.fault), std::string::npos) << c.plan << "\n" << r.err;
  }
  EXPECT_EQ(unit.commandsReceived(), 0u) << "something was sent to the unit";
}

TEST(CommissionPlan, TakesWhatSpreadsheetsWrite) {
  CommissionPlan plan;
  std::string error;
  ASSERT_TRUE(ParseCommissionPlan("EditPIN,unit,EditStationName\r\n\r\n1234,\"a, \"\"b\"\"\",\n",
                                  plan, error))
      << error;
  EXPECT_EQ(plan.unitColumn, 1);
  ASSERT_EQ(plan.rows.size(), 1u);
  EXPECT_EQ(plan.Label(0), "a, \"b\"");
  EXPECT_EQ(plan.Assignments(0), std::vector<std::string>{"EditPIN=1234"});
  EXPECT_EQ(plan.lines[0], 3u);
  EXPECT_FALSE(ParseCommissionPlan("", plan, error));
  EXPECT_FALSE(ParseCommissionPlan(std::string(kMaxPlanBytes + 1, 'a'), plan, error));
}

}  // namespace
