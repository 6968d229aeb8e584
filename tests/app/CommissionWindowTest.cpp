// The File menu's commissioning window on the real clock: a plan's units come one after the
// other on the main window's port, as a technician swaps cables.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "app/FormCommission.h"
#include "app/FormMain.h"
#include "app/Program.h"
#include "app/TestEnv.h"
#include "archive/Archive.h"
#include "base/Cp1250.h"
#include "common/TempDir.h"
#include "common/TestLoop.h"
#include "common/UnitBench.h"
#include "serial/TQlsComm32.h"

namespace {

// Tests the commissioning window on the real clock against simulated units. Each test writes a
// plan CSV, picks a port on the main window, opens the window from the menu, and loads the plan
// with a template saved from the main window in SetUp. Then it drives Start, Skip and Pause and
// waits with RunUntil. Every message box is answered OK and its text kept in boxes as UTF-8, so a
// test can count exactly what was shown. configSaved is set true in SetUp and again before
// CloseProgram.
struct CommissionWindow : ::testing::Test {
  TempDir dir;
  TestLoop loop{ui::HeadlessLoop::Clock::Real};
  std::unique_ptr<Program> program;
  std::vector<std::string> boxes;

  void SetUp() override {
    // The handler is installed before StartProgram, so boxes raised during start-up are recorded
    // too.
    loop.SetBoxHandler([this](const ui::HeadlessLoop::BoxCall& call) {
      boxes.push_back(Cp1250ToUtf8(call.text));
      return ui::IDOK;
    });
    ProgramEnv env = TestEnv();
    env.archivePath = dir / "archive.sqlite";
    program = StartProgram(loop, env);
    ASSERT_TRUE(Main().startedUp);
    ASSERT_TRUE(Main().SaveConfigFile(dir / "template.eep"));
    Main().configSaved = true;
  }
  void TearDown() override {
    Main().configSaved = true;
    CloseProgram(loop, program);
  }
  TFormMain& Main() { return program->Main(); }
  TFormCommission& Window() { return *Main().FormCommission; }
  void Plan(const std::string& text, const std::string& port) {
    // Binary mode keeps the plan's "\n" line ends exactly as written.
    std::ofstream(dir / "plan.csv", std::ios::binary) << text;
    Main().ComboComm->UserReplace(port);
    Main().MenuCommission->UserClick();
    Window().EditTemplate->UserReplace(dir / "template.eep");
    Window().EditPlan->UserReplace(dir / "plan.csv");
    ASSERT_TRUE(Window().LoadPlan());
  }
};

TEST_F(CommissionWindow, EachUnitGetsItsRowAndOneThatDropsTheLineDoesNotStopThePlan) {
  // One fault set per simulated unit; only the second unit gets a fault.
  std::vector<sim::Faults> faults(3);
  faults[1].closeAfter = 30;  // row 2's unit hangs up while it is being read
  UnitBench bench(dir / "port", faults);
  // The header's first column names the row; each further column names a control. This plan uses
  // ';' and the next test uses ',', and both plans load.
  Plan("unit;EditStationName\nNorth;Vrt 1\nSouth;Vrt 2\nEast;Vrt 3\n", dir / "port");
  Window().BtnStart->UserClick();
  ASSERT_TRUE(Window().Running());
  // Right after Start, Skip is either disabled or the first row is current.
  EXPECT_FALSE(Window().BtnSkip->Enabled() && Window().Current() != 0);
  // Allows up to 90 s of real time for all three units.
  ASSERT_TRUE(loop.RunUntil([&] { return !Window().Running(); }, 90000));
  const std::vector<sim::Bytes> memories = bench.Memories();

  using S = TFormCommission::RowState;
  ASSERT_EQ(Window().Rows().size(), 3u);
  EXPECT_EQ(Window().Rows()[0].state, S::Done);
  EXPECT_EQ(Window().Rows()[1].state, S::Failed);
  EXPECT_FALSE(Window().Rows()[1].message.empty());
  EXPECT_EQ(Window().Rows()[2].state, S::Done) << Window().Rows()[2].message;
  // One beep per unit: two done and one failed make 3.
  EXPECT_EQ(loop.Beeps(), 3) << "a sound for every unit";
  std::string shown;
  for (const std::string& box : boxes) shown += box + "\n";
  // The only box allowed is the final summary; the failure of row 2 goes into its row.
  ASSERT_EQ(boxes.size(), 1u) << "the unit's messages go into the rows:\n" << shown;
  EXPECT_NE(boxes[0].find("2 v pořádku, 1 s chybou, 0 přeskočeno"), std::string::npos) << boxes[0];

  // Each unit written holds its row's station name; the record has a line per row.
  ASSERT_EQ(memories.size(), 3u);
  // Only rows 0 and 2 were written. The raw memory bytes of those units are searched for each
  // station text.
  for (const auto& [row, station] : {std::pair{0, "Vrt 1"}, {2, "Vrt 3"}}) {
    const sim::Bytes& m = memories[static_cast<size_t>(row)];
    EXPECT_NE(std::search(m.begin(), m.end(), station, station + std::strlen(station)), m.end())
        << row;
  }
  std::ifstream record(Window().RecordPath());
  std::string line;
  int lines = 0;
  while (std::getline(record, line)) ++lines;
  EXPECT_EQ(lines, 4) << "a header and three rows";
  std::vector<std::string> operations;
  // Inserting at the front reverses List()'s order. The expected sequence is a backup and a write
  // for the first unit, a backup alone for the unit that hung up, then a backup and a write for
  // the third.
  for (const auto& e : Main().Archive()->List()) operations.insert(operations.begin(), e.operation);
  EXPECT_EQ(operations, (std::vector<std::string>{"backup", "write", "backup", "backup", "write"}));
}

TEST_F(CommissionWindow, APlanWithAFaultWritesNothingAndNamesItsRowAndColumn) {
  sim::PtyUnit unit;
  ASSERT_TRUE(unit.start());
  // Row 2's PIN "12a4" holds a letter, so the plan has a fault in that row.
  Plan("unit,EditPIN\nA,1234\nB,12a4\n", unit.slavePath());
  Window().BtnStart->UserClick();
  EXPECT_FALSE(Window().Running());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("řádek 2 B, sloupec EditPIN"), std::string::npos) << boxes[0];
  // The pseudo-terminal unit received no command at all: the fault stops the run before the port
  // is used.
  EXPECT_EQ(unit.commandsReceived(), 0u);
}

TEST_F(CommissionWindow, SkipLeavesOutTheAwaitedRowPauseWaitsAndPortTroubleIsOnTheSign) {
  // The port does not exist, so the trouble shows on the sign instead of in a box.
  Plan("unit,EditStationName\nA,a\nB,b\nC,c\n", dir / "no-such-port");
  Window().BtnStart->UserClick();
  ASSERT_TRUE(loop.RunUntil(
      [&] { return Window().LabelSign->Text().find('\n') != std::string::npos; }, 5000))
      << "the port's trouble is said on the sign";
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  Window().BtnSkip->UserClick();
  // Skip leaves out the awaited row 0, and row 1 becomes current.
  EXPECT_EQ(Window().Current(), 1u);
  Window().BtnPause->UserClick();
  ASSERT_TRUE(loop.RunUntil([&] { return !Window().Running(); }, 5000));
  // A new Start goes on from row 1 rather than from the top.
  Window().BtnStart->UserClick();  // on from the row awaited
  EXPECT_EQ(Window().Current(), 1u);
  // Skipping rows 1 and 2 ends the plan, which gives 0 done, 0 failed and 3 skipped.
  Window().BtnSkip->UserClick();
  Window().BtnSkip->UserClick();
  EXPECT_FALSE(Window().Running());
  using S = TFormCommission::RowState;
  for (const auto& row : Window().Rows()) EXPECT_EQ(row.state, S::Skipped);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("0 v pořádku, 0 s chybou, 3 přeskočeno"), std::string::npos) << boxes[0];
  // The main window's port is not left connected after the run.
  EXPECT_FALSE(Main().QlsComm321->Connected());
}

}  // namespace
