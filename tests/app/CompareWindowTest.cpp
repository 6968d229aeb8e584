// The File menu's compare window: the window's settings against the unit as last read, on the
// real clock against a simulated unit.

#include <gtest/gtest.h>

#include "app/FormCompare.h"
#include "app/UnitWindowFixture.h"
#include "lang/VQelLanguage.h"

namespace {

struct CompareWindow : UnitWindowFixture {
  // A read over edits asks first; these tests give the edits up.
  int Answer(const ui::HeadlessLoop::BoxCall& call) override {
    return (call.flags & ui::MB_TYPEMASK) == ui::MB_YESNOCANCEL ? ui::IDNO : 0;
  }
  // Opens the window as the menu does and returns its lines (UTF-8).
  std::vector<std::string> Compare() {
    std::vector<std::string> lines;
    loop.OnNextModal([&](ui::Form& f) {
      EXPECT_EQ(&f, &program->FormCompare());
      for (const std::string& line : program->FormCompare().MemoCompare->Lines())
        lines.push_back(Cp1250ToUtf8(line));
      program->FormCompare().BtnClose->UserClick();
    });
    Main().MenuCompareUnit->UserClick();
    return lines;
  }
};

TEST_F(CompareWindow, ListsWhatTheWindowChangedSinceTheLastReadAndWaitsForARead) {
  TFormMain& m = Main();
  EXPECT_EQ(Cp1250ToUtf8(m.MenuCompareUnit->Caption()), "Porovnat s jednotkou");
  EXPECT_FALSE(m.MenuCompareUnit->Enabled());
  Type(m.EditStationName, "Studna");
  Transfer(m.WriteEEPROM);
  EXPECT_FALSE(m.MenuCompareUnit->Enabled()) << "a write is not a read";

  Transfer(m.ReadEEPROM);
  ASSERT_TRUE(m.MenuCompareUnit->Enabled());
  EXPECT_EQ(Compare(), std::vector<std::string>{"Žádné rozdíly"});

  Type(m.EditStationName, "Vrt č. 2");
  auto* box = m.FindDeepAs<ui::CheckBox>("CheckDinMessLH1");
  ASSERT_NE(box, nullptr);
  box->UserClick();
  loop.Advance(30);
  const auto lines = Compare();
  ASSERT_EQ(lines.size(), 3u);
  // In the technician's words: page, caption, values (no control names, no 1/0).
  EXPECT_EQ(lines[0], "Obecné, Jméno stanice: \"Studna\" -> \"Vrt č. 2\"");
  EXPECT_EQ(lines[1].rfind("Logické vstupy, ", 0), 0u) << lines[1];
  EXPECT_NE(lines[1].find(": Ne -> různě"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find(": Ne -> Ano"), std::string::npos) << lines[2];

  // The texts follow the language.
  m.VQelLanguage1->SetCurrLanguage("English");
  loop.RunPending();
  EXPECT_EQ(m.MenuCompareUnit->Caption(), "Compare with unit");
  EXPECT_EQ(program->FormCompare().Text(), "Compare with unit");
  EXPECT_EQ(program->FormCompare().BtnClose->Text(), "Close");
  EXPECT_EQ(Compare().front(), "General, Station name: \"Studna\" -> \"Vrt č. 2\"")
      << "the window's words, whatever the language of the read";
  // A new read takes the unit's values afresh: the window is read over, nothing differs.
  Transfer(m.ReadEEPROM);
  EXPECT_EQ(Compare(), std::vector<std::string>{"No differences"});
}

TEST_F(CompareWindow, AWriteRenewsWhatTheUnitHoldsAndAnotherConnectionForgetsIt) {
  TFormMain& m = Main();
  Transfer(m.WriteEEPROM);  // the simulated unit starts erased
  Transfer(m.ReadEEPROM);
  ASSERT_TRUE(m.MenuCompareUnit->Enabled());
  Type(m.EditStationName, "Studna");
  ASSERT_EQ(Compare().size(), 1u);
  // After the verified write the unit holds the window's values: nothing differs any more.
  Transfer(m.WriteEEPROM);
  EXPECT_EQ(Compare(), std::vector<std::string>{"Žádné rozdíly"});

  // The unit let go and a unit connected again (it may be another one): nothing is known of it.
  m.BtnConnect->UserClick();
  ASSERT_TRUE(loop.RunUntil([&] { return m.uniModule->IsDisconnected(); }, 10000));
  EXPECT_TRUE(m.MenuCompareUnit->Enabled()) << "what was read stays until a unit connects";
  m.BtnConnect->UserClick();
  ASSERT_TRUE(loop.RunUntil([&] { return !m.uniModule->IsDisconnected(); }, 5000));
  loop.Advance(30);
  EXPECT_FALSE(m.MenuCompareUnit->Enabled());
  EXPECT_TRUE(m.unitValues.empty());
}

}  // namespace
