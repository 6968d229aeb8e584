// Every control a user can reach has a name a screen reader can say, unique in its window, in
// both languages; fields are named by their labels, the tables' fields by row and column.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/FormMain.h"
#include "app/Program.h"
#include "app/TestEnv.h"
#include "base/Cp1250.h"
#include "common/TestLoop.h"
#include "components/VQelTerminal.h"
#include "lang/VQelLanguage.h"
#include "ui/AccessibleNames.h"
#include "ui/Controls.h"
#include "ui/Form.h"

namespace {

void AllControls(const ui::Control& parent, std::vector<const ui::Control*>& out) {
  for (const ui::Control* c : parent.Children()) {
    out.push_back(c);
    AllControls(*c, out);
  }
}

struct Names : ::testing::Test {
  TestLoop loop{ui::HeadlessLoop::Clock::Virtual};
  std::unique_ptr<Program> program = StartProgram(loop);
  ~Names() override { CloseProgram(loop, program); }

  std::string NameOf(const std::string& control) {
    TFormMain& m = program->Main();
    const ui::Control* c = m.FindDeepAs<ui::Control>(control);
    EXPECT_NE(c, nullptr) << control;
    const auto naming = ui::NameControls(m);
    const auto it = naming.names.find(c);
    return it == naming.names.end() ? std::string() : it->second;
  }
};

TEST_F(Names, EveryFocusableControlOfEveryWindowHasAUniqueNameInBothLanguages) {
  std::vector<ui::Form*> forms = program->App().Forms();
  forms.push_back(program->Main().VQelTerminal1->TermForm());
  for (const std::string& language : {Win1250("Česky"), std::string("English")}) {
    program->Main().VQelLanguage1->SetCurrLanguage(language);
    for (const ui::Form* form : forms) {
      const ui::AccessibleNaming naming = ui::NameControls(*form);
      std::vector<const ui::Control*> all;
      AllControls(*form, all);
      std::map<std::string, std::string> seen;
      for (const ui::Control* c : all) {
        if (!c->CanFocus() && dynamic_cast<const ui::TextControl*>(c) == nullptr) continue;
        const auto it = naming.names.find(c);
        const std::string name = it == naming.names.end() ? std::string() : it->second;
        EXPECT_FALSE(name.empty()) << form->Name() << "." << c->Name() << " in " << language;
        const auto [other, fresh] = seen.emplace(name, c->Name());
        EXPECT_TRUE(fresh) << form->Name() << ": " << c->Name() << " and " << other->second
                           << " are both \"" << Cp1250ToUtf8(name) << "\" in " << language;
      }
    }
  }
}

TEST_F(Names, FieldsAreNamedByTheirLabelTablesByRowAndColumnBoxesByTheirHint) {
  program->Main().VQelLanguage1->SetCurrLanguage("English");
  const std::map<std::string, std::string> expected = {
      {"EditStationName", "Station name"},
      {"ComboSCA", "SMS centre"},
      {"EditNrAttempts", "Give up after ... attempts"},
      {"EditPhoneNumber3", "T3, Phone number"},
      {"EditPhonePrefix7", "T7, Message prefix"},
      {"EditDinMessLH5", "DIn5, Message on L->H"},
      {"EditDoutPulse2", "DOut2, Pulse command"},
      {"EditPulseTime", "Pulse length"},
      {"CheckDinMessLH5", "Dig. input 5 L->H"},
      {"CheckPINAuth", "Require PIN authentication"},
  };
  for (const auto& [control, name] : expected)
    EXPECT_EQ(Cp1250ToUtf8(NameOf(control)), name) << control;
  // A label's accelerator goes into the field it names; a column heading names no single field.
  TFormMain& m = program->Main();
  const auto naming = ui::NameControls(m);
  const auto buddyOf = [&](const std::string& label) -> std::string {
    const auto it = naming.buddies.find(m.FindDeepAs<ui::Control>(label));
    return it == naming.buddies.end() ? std::string() : it->second->Name();
  };
  EXPECT_EQ(buddyOf("LabelStationName"), "EditStationName");
  EXPECT_EQ(buddyOf("LabelSCA"), "ComboSCA");
  EXPECT_EQ(buddyOf("LabelDin5"), "EditDinName5");
  EXPECT_EQ(buddyOf("LabelTelNum"), "");
}

}  // namespace
