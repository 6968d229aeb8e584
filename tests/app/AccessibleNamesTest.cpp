// Every control a user can reach has a name a screen reader can say, unique in its window, in
// both languages; fields are named by their labels, the tables' fields by row and column.

#include <gtest/gtest.h>

#include <cstdio>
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
#include "ui/AccessKeys.h"
#include "ui/AccessibleNames.h"
#include "ui/Controls.h"
#include "ui/Form.h"
#include "ui/Menu.h"

namespace {

// Checks that each control a user can reach in every window has a spoken name that no other
// control of that window shares, in Czech and in English; that chosen fields take the name of
// their label, or of their table row and column; and that Alt+letter keys do not clash within what
// a window shows at once. AllControls flattens a control tree depth first, each parent before its
// children, and every test runs its checks over that list. The fixture starts the program on a
// virtual clock and closes it in its destructor. Each test calls ui::NameControls again after
// every language switch instead of reusing an earlier naming.
void AllControls(const ui::Control& parent, std::vector<const ui::Control*>& out) {
  for (const ui::Control* c : parent.Children()) {
    out.push_back(c);
    AllControls(*c, out);
  }
}

// The loop is declared before the program, so StartProgram gets a loop that already exists.
// CloseProgram runs in the destructor body, so the loop is still alive while the program shuts
// down.
struct Names : ::testing::Test {
  TestLoop loop{ui::HeadlessLoop::Clock::Virtual};
  std::unique_ptr<Program> program = StartProgram(loop);
  ~Names() override { CloseProgram(loop, program); }

  // A control that cannot be found fails the test here, then looks up nullptr. That finds no name,
  // so the function returns an empty string and the caller's EXPECT_EQ reports a readable mismatch
  // instead of crashing.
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
  // The terminal's window is checked as well, appended by hand to the application's list of forms.
  forms.push_back(program->Main().VQelTerminal1->TermForm());
  for (const std::string& language : {Win1250("Česky"), std::string("English")}) {
    program->Main().VQelLanguage1->SetCurrLanguage(language);
    for (const ui::Form* form : forms) {
      const ui::AccessibleNaming naming = ui::NameControls(*form);
      std::vector<const ui::Control*> all;
      AllControls(*form, all);
      // Maps each name to the control that first took it. On a duplicate, emplace fails and other
      // points to that first control, so the message can name both controls.
      std::map<std::string, std::string> seen;
      for (const ui::Control* c : all) {
        // Controls that cannot take focus are skipped, except text controls, which are checked
        // either way.
        if (!c->CanFocus() && dynamic_cast<const ui::TextControl*>(c) == nullptr) continue;
        const auto it = naming.names.find(c);
        const std::string name = it == naming.names.end() ? std::string() : it->second;
        EXPECT_FALSE(name.empty()) << form->Name() << "." << c->Name() << " in " << language;
        // An empty name is recorded too, so two unnamed controls also fail as a duplicate.
        const auto [other, fresh] = seen.emplace(name, c->Name());
        EXPECT_TRUE(fresh) << form->Name() << ": " << c->Name() << " and " << other->second
                           << " are both \"" << Cp1250ToUtf8(name) << "\" in " << language;
      }
    }
  }
}

TEST_F(Names, FieldsAreNamedByTheirLabelTablesByRowAndColumnBoxesByTheirHint) {
  // All the expected names below are English and plain ASCII, so the language is set to English
  // before any lookup.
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
      {"CheckDinMessLH5", "Send a message when input 5 goes from L to H"},
      {"CheckPINAuth", "Require PIN authentication"},
  };
  // Names come back in Windows-1250 and are converted to UTF-8, so they compare with the literals
  // above.
  for (const auto& [control, name] : expected)
    EXPECT_EQ(Cp1250ToUtf8(NameOf(control)), name) << control;
  // A label's accelerator goes into the field it names; a column heading names no single field.
  TFormMain& m = program->Main();
  const auto naming = ui::NameControls(m);
  // Returns "" when a label has no buddy in the naming.
  const auto buddyOf = [&](const std::string& label) -> std::string {
    const auto it = naming.buddies.find(m.FindDeepAs<ui::Control>(label));
    return it == naming.buddies.end() ? std::string() : it->second->Name();
  };
  EXPECT_EQ(buddyOf("LabelStationName"), "EditStationName");
  EXPECT_EQ(buddyOf("LabelSCA"), "ComboSCA");
  // LabelDin5 leads into EditDinName5, not into the row's other fields such as EditDinMessLH5.
  EXPECT_EQ(buddyOf("LabelDin5"), "EditDinName5");
  EXPECT_EQ(buddyOf("LabelTelNum"), "");
}

// Alt+letter reaches one control: no two of what a window shows at once (its menu bar, the
// controls beside its pages and one page) share a letter, and every caption that should lead
// somewhere has one.
TEST_F(Names, AccessKeysAreUniqueInWhatAWindowShowsAtOnceInBothLanguages) {
  // Unlike the naming test, the terminal's window is not added here.
  std::vector<ui::Form*> forms = program->App().Forms();
  for (const std::string& language : {Win1250("Česky"), std::string("English")}) {
    program->Main().VQelLanguage1->SetCurrLanguage(language);
    for (const ui::Form* form : forms) {
      const ui::AccessibleNaming naming = ui::NameControls(*form);
      const auto keyed = ui::AssignAccessKeys(*form, naming);
      // Controls that sit on no tab page are collected under the nullptr key.
      std::map<const ui::Control*, std::map<char, std::string>> scopes;  // page -> key -> name
      std::map<char, std::string> menu;
      for (const ui::MenuItem* item : form->MenuBar())
        if (const char key = ui::AccessKeyOf(item->Caption())) menu[key] = item->Name();
      for (const auto& [control, caption] : keyed) {
        const char key = ui::AccessKeyOf(caption);
        // Every caption that AssignAccessKeys returns must carry a key. If one does not, the
        // ASSERT ends the test.
        ASSERT_NE(key, 0) << caption;
        EXPECT_EQ(ui::SpokenCaption(caption), ui::SpokenCaption(control->Caption()))
            << "the key changes only the mark";
        // Walks up to the nearest enclosing TabSheet. A control with no such ancestor stays in the
        // nullptr scope.
        const ui::Control* page = nullptr;
        for (const ui::Control* p = control->Parent(); p != nullptr && page == nullptr;
             p = p->Parent())
          if (dynamic_cast<const ui::TabSheet*>(p) != nullptr) page = p;
        auto& used = scopes[page];
        // No control may use a menu-bar key, whatever page the control is on.
        EXPECT_EQ(menu.count(key), 0u)
            << form->Name() << "." << control->Name() << " takes the menu's " << key;
        const auto [other, fresh] = used.emplace(key, control->Name());
        EXPECT_TRUE(fresh) << form->Name() << ": " << control->Name() << " and " << other->second
                           << " share Alt+" << key << " in " << language;
      }
      // Each page is checked against the controls beside the pages, because both are shown
      // together. Two pages may share a key, since only one of them is shown at a time.
      for (const auto& [page, used] : scopes) {
        if (page == nullptr) continue;
        for (const auto& [key, name] : scopes[nullptr])
          EXPECT_EQ(used.count(key), 0u)
              << form->Name() << ": " << name << " and " << used.at(key) << " share Alt+" << key;
      }
      // Every button and tab has its key; labels take what letters their captions leave.
      std::vector<const ui::Control*> all;
      AllControls(*form, all);
      int labels = 0;
      int keyedLabels = 0;
      for (const ui::Control* c : all) {
        bool shown = true;
        // A control counts as shown only if it and every ancestor below the form are visible, and
        // every TabSheet on the way has its tab visible.
        for (const ui::Control* p = c; p != nullptr && p != form; p = p->Parent()) {
          const auto* sheet = dynamic_cast<const ui::TabSheet*>(p);
          shown = shown && p->Visible() && (sheet == nullptr || sheet->TabVisible());
        }
        const bool leads = shown && (dynamic_cast<const ui::Button*>(c) != nullptr ||
                                     dynamic_cast<const ui::TabSheet*>(c) != nullptr);
        // A shown button or tab needs a key, unless its spoken caption is empty.
        EXPECT_TRUE(!leads || ui::SpokenCaption(c->Caption()).empty() || keyed.count(c) == 1)
            << form->Name() << "." << c->Name();
        // Labels are counted by having a buddy in the naming. Whether they got a key is only
        // counted and printed, never asserted.
        if (naming.buddies.count(c) != 0) {
          ++labels;
          keyedLabels += keyed.count(c) != 0;
        }
      }
      std::printf("%s [%s]: %d of %d labels lead into their field by a key\n", form->Name().c_str(),
                  Cp1250ToUtf8(language).c_str(), keyedLabels, labels);
    }
  }
}

}  // namespace
