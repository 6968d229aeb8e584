// The File menu's history window against a simulated unit on the real clock: the transfers it
// lists, comparing an entry with the window, and restoring one to the unit.

#include <gtest/gtest.h>

#include "app/FormCompare.h"
#include "app/FormHistory.h"
#include "app/UnitWindowFixture.h"
#include "archive/Archive.h"
#include "common/TempDir.h"

namespace {

struct HistoryWindow : UnitWindowFixture {
  TempDir dir;

  ProgramEnv Env() override {
    ProgramEnv env = TestEnv();
    env.archivePath = dir / "archive.sqlite";
    return env;
  }
  TFormHistory& History() { return *Main().FormHistory; }
  // A line of the list with its columns' padding squeezed to one space.
  std::string Line(size_t i) {
    std::string line;
    for (char c : Cp1250ToUtf8(History().MemoEntries->Lines().at(i)))
      if (c != ' ' || line.empty() || line.back() != ' ') line += c;
    return line;
  }
};

TEST_F(HistoryWindow, ListsTransfersComparesAndRestoresAnEntry) {
  Type(Main().EditStationName, "Studna");
  Transfer(Main().WriteEEPROM);
  Main().configSaved = true;  // a read over unsaved edits asks first
  Transfer(Main().ReadEEPROM);
  Type(Main().EditStationName, "Vrt");
  Transfer(Main().WriteEEPROM);

  Main().MenuHistory->UserClick();
  ASSERT_TRUE(History().Visible());
  // What the unit held before the second write is the read's entry: no second copy of it.
  ASSERT_EQ(History().Entries().size(), 3u);
  EXPECT_NE(Line(0).find(" Vrt zápis ok KX2 Ericsson GM2x 1.8"), std::string::npos) << Line(0);
  EXPECT_NE(Line(1).find(" Studna čtení ok KX2"), std::string::npos) << Line(1);
  History().EditStation->UserReplace("STUD");
  EXPECT_EQ(History().Entries().size(), 2u);
  History().EditStation->UserReplace("");

  // The read entry against the window, which stays as it is.
  History().SelectEntry(1);
  const bool saved = Main().configSaved;
  std::vector<std::string> compared;
  loop.OnNextModal([&](ui::Form& f) {
    EXPECT_EQ(&f, &program->FormCompare());
    for (const std::string& line : program->FormCompare().MemoCompare->Lines())
      compared.push_back(Cp1250ToUtf8(line));
    program->FormCompare().BtnClose->UserClick();
  });
  History().BtnCompare->UserClick();
  ASSERT_EQ(compared.size(), 1u);
  EXPECT_NE(compared[0].find("Jméno stanice: \"Studna\" -> \"Vrt\""), std::string::npos)
      << compared[0];
  EXPECT_EQ(Cp1250ToUtf8(Main().EditStationName->Text()), "Vrt");
  EXPECT_EQ(Main().configSaved, saved);

  // Saved as a configuration file: the entry's bytes as archived.
  loop.SetFileDialogHandler([&](const ui::HeadlessLoop::FileDialogCall& call) {
    EXPECT_TRUE(call.save);
    return std::optional<std::string>(dir / "saved.eep");
  });
  History().BtnSave->UserClick();
  EXPECT_EQ(ReadFile(dir / "saved.eep"), Main().Archive()->Get(History().Entries()[1].id)->config);

  // Written back through the window's Write: the unit holds the entry again.
  Main().configSaved = true;  // nothing to ask about before the load
  Transfer(History().BtnWrite);
  const std::string caption = Cp1250ToUtf8(Main().Text());
  EXPECT_NE(caption.find(" - záznam archivu 2 ("), std::string::npos) << caption;
  ASSERT_EQ(History().Entries().size(), 4u) << "the list follows new entries";
  EXPECT_NE(Line(0).find(" Studna zápis ok KX2"), std::string::npos) << Line(0);
  Type(Main().EditStationName, "X");
  Main().configSaved = true;
  Transfer(Main().ReadEEPROM);
  EXPECT_EQ(Cp1250ToUtf8(Main().EditStationName->Text()), "Studna");
}

TEST_F(HistoryWindow, NothingIsArchivedWhileTheOptionIsOff) {
  program->FormOptions().CheckArchive->SetChecked(false);
  ASSERT_FALSE(program->FormOptions().CheckArchive->Checked());
  Type(Main().EditStationName, "Studna");
  Transfer(Main().WriteEEPROM);
  Main().MenuHistory->UserClick();
  EXPECT_TRUE(History().Entries().empty());
}

}  // namespace

TEST_F(HistoryWindow, ATransferClickedTheMomentTheOneBeforeEndsLeavesBothInTheArchive) {
  // No poll of the window comes between one transfer's end and the next click.
  const auto clickAtTheEnd = [&](ui::Button* button) {
    const size_t before = infos.size();
    ASSERT_TRUE(loop.RunUntil(
        [&] { return infos.size() > before && !Main().uniModule->SyncScript().IsRunning(); },
        30000));
    if (button != nullptr) button->UserClick();
  };
  Main().WriteEEPROM->UserClick();
  clickAtTheEnd(Main().ReadEEPROM);
  clickAtTheEnd(Main().ReadEEPROM);
  clickAtTheEnd(nullptr);
  loop.Advance(50);
  EXPECT_TRUE(Main().MenuCompareUnit->Enabled()) << "the reads' values were taken";
  std::vector<std::string> operations;
  for (const auto& entry : Main().Archive()->List()) operations.push_back(entry.operation);
  EXPECT_EQ(operations, (std::vector<std::string>{"read", "read", "write"}));
}
