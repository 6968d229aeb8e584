#pragma once
// The desktop program on the real clock, connected to a simulated unit, for the tests of the
// windows that work with a unit (the File menu's history and compare windows). The information
// box that ends a transfer is collected in infos; any other box is unexpected unless Answer()
// answers it. Env() gives the program's surroundings.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Dialogs.h"
#include "app/FormMain.h"
#include "app/Program.h"
#include "app/TestEnv.h"
#include "base/Cp1250.h"
#include "common/TestLoop.h"
#include "protocol/VScriptSyncEEPROM.h"
#include "protocol/VUniModule.h"
#include "sim/PtyUnit.h"

struct UnitWindowFixture : ::testing::Test {
  TestLoop loop{ui::HeadlessLoop::Clock::Real};
  sim::PtyUnit unit;
  std::unique_ptr<Program> program;
  std::vector<std::string> infos;

  virtual ProgramEnv Env() { return TestEnv(); }
  // The answer to a box before it is looked at as a transfer's end; 0 lets it through.
  virtual int Answer(const ui::HeadlessLoop::BoxCall&) { return 0; }

  void SetUp() override {
    ASSERT_TRUE(unit.start());
    loop.SetBoxHandler([this](const ui::HeadlessLoop::BoxCall& call) -> int {
      if (const int answer = Answer(call); answer != 0) return answer;
      if ((call.flags & ui::MB_ICONMASK) != ui::MB_ICONINFORMATION) return 0;
      infos.push_back(Cp1250ToUtf8(call.text));
      return ui::IDOK;
    });
    program = StartProgram(loop, Env());
    ASSERT_TRUE(Main().startedUp);
    // The review before a write is a window of its own, tested with it; here writes go at once.
    program->FormOptions().CheckReview->SetChecked(false);
    Main().ComboComm->UserReplace(unit.slavePath());
    Main().BtnConnect->UserClick();
    ASSERT_TRUE(loop.RunUntil([&] { return !Main().uniModule->IsDisconnected(); }, 5000));
  }
  void TearDown() override {
    Main().configSaved = true;
    CloseProgram(loop, program);
    EXPECT_EQ(loop.UnexpectedBoxes(), 0);
    EXPECT_EQ(loop.UnexpectedModals(), 0);
  }
  TFormMain& Main() { return program->Main(); }
  // Clicks the button and waits for the transfer it starts to end, and a few polls for the
  // window to settle.
  void Transfer(ui::Button* button) {
    const size_t before = infos.size();
    button->UserClick();
    ASSERT_TRUE(loop.RunUntil(
        [&] { return infos.size() > before && !Main().uniModule->SyncScript().IsRunning(); },
        60000));
    loop.Advance(50);
  }
  // Types text (UTF-8) into the edit and leaves it, as a user does.
  void Type(ui::Edit* edit, const std::string& text) {
    edit->UserReplace(Utf8ToCp1250(text));
    Main().SetActiveControl(nullptr);
    loop.Advance(30);
  }
};
