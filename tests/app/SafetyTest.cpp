// Nothing lost and nothing written by mistake, on the real clock against a simulated unit: a read
// is the unit's and not the file's, Read asks before dropping edits, Write reviews what it changes
// and keeps what the unit held, and a write cut off says so and is mended by writing again.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "app/Dialogs.h"
#include "app/FormMain.h"
#include "app/FormReview.h"
#include "app/Program.h"
#include "app/TestEnv.h"
#include "base/Cp1250.h"
#include "common/TempDir.h"
#include "common/TestLoop.h"
#include "protocol/VScriptSyncEEPROM.h"
#include "protocol/VUniModule.h"
#include "sim/PtyUnit.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct Safety : ::testing::Test {
  TempDir documents;
  TestLoop loop{ui::HeadlessLoop::Clock::Real};
  std::unique_ptr<Program> program;
  std::vector<ui::HeadlessLoop::BoxCall> boxes;
  std::deque<int> answers;  // for the questions, in turn

  void SetUp() override {
    loop.SetBoxHandler([this](const ui::HeadlessLoop::BoxCall& call) -> int {
      boxes.push_back(call);
      if ((call.flags & ui::MB_TYPEMASK) == ui::MB_OK) return ui::IDOK;
      if (answers.empty()) return 0;
      const int answer = answers.front();
      answers.pop_front();
      return answer;
    });
    ProgramEnv env = TestEnv();
    env.documentsDir = documents.Path();
    program = StartProgram(loop, env);
    ASSERT_TRUE(Main().startedUp);
  }
  void TearDown() override {
    Main().configSaved = true;
    CloseProgram(loop, program);
  }
  TFormMain& Main() { return program->Main(); }
  void Review(bool on) { program->FormOptions().CheckReview->SetChecked(on); }
  void Connect(sim::PtyUnit& unit) {
    Main().ComboComm->UserReplace(unit.slavePath());
    Main().BtnConnect->UserClick();
    ASSERT_TRUE(loop.RunUntil([&] { return !Main().uniModule->IsDisconnected(); }, 5000));
  }
  void Disconnect() {
    if (Main().uniModule->IsDisconnected()) return;
    Main().BtnConnect->UserClick();
    ASSERT_TRUE(loop.RunUntil([&] { return Main().uniModule->IsDisconnected(); }, 10000));
  }
  // Clicks the button and waits until the transfer (and a read before a review) is over and the
  // window settled; true when the last transfer ended well.
  bool Transfer(ui::Button* button) {
    const size_t before = boxes.size();
    button->UserClick();
    loop.RunUntil(
        [&] {
          return boxes.size() > before && !Main().uniModule->SyncScript().IsRunning() &&
                 !Main().uniModule->Busy();
        },
        60000);
    loop.Advance(50);
    return Main().uniModule->SyncScript().LastEndState() == ScriptDone;
  }
  void Type(ui::Edit* edit, const std::string& utf8) {
    edit->UserReplace(Utf8ToCp1250(utf8));
    Main().SetActiveControl(nullptr);
    loop.Advance(30);
  }
  std::string Station() { return Cp1250ToUtf8(Main().EditStationName->Text()); }
  std::string LastBox() { return boxes.empty() ? "" : Cp1250ToUtf8(boxes.back().text); }
  static size_t WriteFrames(const sim::PtyUnit& unit) {
    size_t n = 0;
    for (const auto& e : unit.traffic())
      if (e.kind == sim::TrafficEntry::Kind::Received && !e.bytes.empty() && e.bytes[0] == 0x05)
        ++n;
    return n;
  }
};

TEST_F(Safety, AReadIsTheUnitsAndNeverSavedOverTheFileLoadedBefore) {
  sim::PtyUnit unit;
  ASSERT_TRUE(unit.start());
  Connect(unit);
  Review(false);
  Type(Main().EditStationName, "Čerpací stanice 3");
  ASSERT_TRUE(Transfer(Main().WriteEEPROM));
  Type(Main().EditStationName, "Velká stanice");
  const std::string big = documents / "big.eep";
  ASSERT_TRUE(Main().SaveConfigFile(big));
  const std::string bigBytes = ReadAll(big);

  // Read over edits asks the close's question: Cancel reads nothing, No reads.
  Type(Main().EditStationName, "Upraveno");
  answers = {ui::IDCANCEL};
  Main().ReadEEPROM->UserClick();
  loop.Advance(200);
  EXPECT_EQ(Station(), "Upraveno");
  EXPECT_EQ(boxes.back().flags & ui::MB_TYPEMASK, ui::MB_YESNOCANCEL);
  answers = {ui::IDNO};
  ASSERT_TRUE(Transfer(Main().ReadEEPROM));
  EXPECT_EQ(Station(), "Čerpací stanice 3");
  const std::string caption = Cp1250ToUtf8(Main().Text());
  EXPECT_NE(caption.find("Čerpací stanice 3 (načteno z jednotky)"), std::string::npos) << caption;
  EXPECT_EQ(caption.find("big.eep"), std::string::npos) << caption;

  // Closing with edits: Yes saves through the dialog, under the station's name.
  Type(Main().EditStationName, "Jiná");
  answers = {ui::IDYES};
  std::vector<ui::HeadlessLoop::FileDialogCall> dialogs;
  loop.SetFileDialogHandler([&](const ui::HeadlessLoop::FileDialogCall& call) {
    dialogs.push_back(call);
    return std::optional<std::string>();
  });
  EXPECT_EQ(Main().AskToSaveChanges(), ui::IDCANCEL) << "the dialog was cancelled";
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].fileName, "Jiná.eep");
  EXPECT_EQ(dialogs[0].initialDir, Main().documentsDir);
  EXPECT_EQ(ReadAll(big), bigBytes);
  Disconnect();
}

TEST_F(Safety, WriteShowsTheUnitsStationAndChangesAndCancelSendsNoWriteFrame) {
  sim::PtyUnit unit;
  ASSERT_TRUE(unit.start());
  Connect(unit);
  Review(false);
  Type(Main().EditStationName, "Studna A");
  ASSERT_TRUE(Transfer(Main().WriteEEPROM));
  // Another connection: what the unit holds is not known and is read before the review.
  Disconnect();
  Connect(unit);
  Review(true);
  Type(Main().EditStationName, "Studna B");
  unit.clearTraffic();

  TFormReview& review = program->FormReview();
  std::string warning;
  std::vector<std::string> lines;
  loop.OnNextModal([&](ui::Form& form) {
    EXPECT_EQ(&form, &review);
    warning = Cp1250ToUtf8(review.LabelWarning->Text());
    for (const std::string& line : review.MemoChanges->Lines()) lines.push_back(Cp1250ToUtf8(line));
    review.BtnCancel->UserClick();
  });
  Main().WriteEEPROM->UserClick();
  ASSERT_TRUE(loop.RunUntil([&] { return !lines.empty() && !Main().uniModule->Busy(); }, 30000));
  loop.Advance(50);
  EXPECT_EQ(warning, "Jednotka má stanici 'Studna A'; chystáte se zapsat 'Studna B'.");
  EXPECT_EQ(lines, std::vector<std::string>{"Obecné, Jméno stanice: \"Studna A\" -> \"Studna B\""});
  EXPECT_EQ(WriteFrames(unit), 0u);
  EXPECT_EQ(Station(), "Studna B") << "the window's configuration is back after the read";
  EXPECT_FALSE(Main().configSaved);

  // Write: what the unit held is kept first.
  loop.OnNextModal([&](ui::Form&) { review.BtnWrite->UserClick(); });
  ASSERT_TRUE(Transfer(Main().WriteEEPROM));
  EXPECT_GT(WriteFrames(unit), 0u);
  const std::string folder = Main().documentsDir + "Backups";
  std::vector<std::string> kept;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    kept.push_back(e.path().filename().string());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].rfind("Studna A ", 0), 0u) << kept[0];
  ASSERT_TRUE(Main().LoadConfigFile(folder + "/" + kept[0], true));
  loop.Advance(50);
  EXPECT_EQ(Station(), "Studna A");
  Disconnect();
}

TEST_F(Safety, FieldsThatCannotBeStoredStopWriteSaveAndReportNamingEachField) {
  sim::PtyUnit unit;
  ASSERT_TRUE(unit.start());
  Connect(unit);
  Type(Main().EditPIN, "12a4x");
  Type(Main().FindDeepAs<ui::Edit>("EditPhoneNumber2"), "603abc12");
  loop.SetFileDialogHandler([](const ui::HeadlessLoop::FileDialogCall&) {
    ADD_FAILURE() << "no dialog while a field is invalid";
    return std::optional<std::string>();
  });
  unit.clearTraffic();
  const std::vector<std::function<void()>> actions = {
      [&] { Main().WriteEEPROM->UserClick(); }, [&] { Main().MenuFileSaveBrCfg->UserClick(); },
      [&] { Main().MenuSaveReport->UserClick(); }};
  for (const auto& act : actions) {
    const size_t before = boxes.size();
    act();
    loop.Advance(100);
    ASSERT_EQ(boxes.size(), before + 1);
    const std::string text = LastBox();
    EXPECT_NE(text.find("Obecné, PIN: \"12a4x\" - PIN je prázdný nebo 4 až 8 číslic"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Telefonní seznam, T2 / Telefonní číslo: \"603abc12\""), std::string::npos)
        << text;
  }
  EXPECT_EQ(WriteFrames(unit), 0u);
  EXPECT_FALSE(Main().uniModule->SyncScript().IsRunning());
  Disconnect();
}

// The line hangs up at about a tenth, half and nine tenths of a write's commands.
TEST_F(Safety, AWriteCutOffSaysSoAndWritingAgainRestoresTheUnit) {
  Review(false);
  Type(Main().EditStationName, "Vodojem");
  // How many commands a connection and a whole write take.
  size_t connectCommands = 0, writeCommands = 0;
  {
    sim::PtyUnit unit;
    ASSERT_TRUE(unit.start());
    Connect(unit);
    connectCommands = unit.commandsReceived();
    ASSERT_TRUE(Transfer(Main().WriteEEPROM));
    writeCommands = unit.commandsReceived() - connectCommands;
    Disconnect();
  }
  const std::vector<BoundValue> written = BoundValues(Main());
  const std::string incomplete = "Jednotka teď má neúplnou konfiguraci. Nový zápis ji obnoví.";
  for (int percent : {10, 50, 90}) {
    SCOPED_TRACE(percent);
    sim::UnitConfig config;
    config.faults.closeAfter = static_cast<int>(connectCommands + writeCommands * percent / 100);
    sim::PtyUnit cut(config);
    ASSERT_TRUE(cut.start());
    Connect(cut);
    EXPECT_FALSE(Transfer(Main().WriteEEPROM));
    EXPECT_NE(LastBox().find(incomplete), std::string::npos) << LastBox();
    ASSERT_TRUE(loop.RunUntil([&] { return Main().uniModule->IsDisconnected(); }, 5000));

    // The same memory behind a sound line: a read says the unit holds no valid configuration,
    // a reviewed write says so too and restores it.
    sim::PtyUnit unit;
    unit.setBytes(0, cut.memory());
    cut.stop();
    ASSERT_TRUE(unit.start());
    Connect(unit);
    answers = {ui::IDNO};
    Main().configSaved = true;
    EXPECT_FALSE(Transfer(Main().ReadEEPROM));
    EXPECT_EQ(LastBox(),
              "Jednotka nemá platnou konfiguraci. Nápravou je zapsat do ní konfiguraci.");
    Disconnect();
    Connect(unit);
    Review(true);
    std::string warning;
    loop.OnNextModal([&](ui::Form&) {
      warning = Cp1250ToUtf8(program->FormReview().LabelWarning->Text());
      program->FormReview().BtnWrite->UserClick();
    });
    // The read failed above and reverted the window: the station is typed again.
    Type(Main().EditStationName, "Vodojem");
    ASSERT_TRUE(Transfer(Main().WriteEEPROM));
    EXPECT_EQ(warning.rfind("Jednotka nemá platnou konfiguraci", 0), 0u) << warning;
    Review(false);
    Main().configSaved = true;
    ASSERT_TRUE(Transfer(Main().ReadEEPROM));
    EXPECT_TRUE(Differences(written, BoundValues(Main())).empty());
    Disconnect();
  }
}

}  // namespace
