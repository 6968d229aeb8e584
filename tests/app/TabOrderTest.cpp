// Tab goes through every window as it is read: along a line to the right, then down; a new
// column to the right may start higher up, but Tab never jumps back up and to the left.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Dialogs.h"
#include "app/FormMain.h"
#include "app/Program.h"
#include "app/TestEnv.h"
#include "common/TestLoop.h"
#include "components/VQelTerminal.h"
#include "ui/Controls.h"
#include "ui/Form.h"

namespace {

// Positions on the window, so that controls on different groups compare.
ui::Rect OnWindow(const ui::Control& c) {
  ui::Rect r = c.Bounds();
  for (const ui::Control* p = c.Parent();
       p != nullptr && dynamic_cast<const ui::Form*>(p) == nullptr; p = p->Parent()) {
    if (dynamic_cast<const ui::TabSheet*>(p) != nullptr) continue;  // pages sit on their tabs
    r.left += p->Left();
    r.top += p->Top();
  }
  return r;
}

const ui::Control* PageOf(const ui::Control& c) {
  for (const ui::Control* p = c.Parent(); p != nullptr; p = p->Parent())
    if (dynamic_cast<const ui::TabSheet*>(p) != nullptr) return p;
  return nullptr;
}

TEST(TabOrder, FollowsTheReadingOrderOfEveryWindow) {
  TestLoop loop{ui::HeadlessLoop::Clock::Virtual};
  std::unique_ptr<Program> program = StartProgram(loop);
  TFormOptions& options = program->FormOptions();
  options.RGroupExpLevel->SetItemIndex(TFormOptions::Expert);  // everything shown
  options.RGroupTerminal->SetItemIndex(1);
  std::vector<ui::Form*> forms = program->App().Forms();
  forms.push_back(program->Main().VQelTerminal1->TermForm());
  for (const ui::Form* form : forms) {
    const std::vector<ui::Control*> order = form->TabOrder();
    for (size_t i = 1; i < order.size(); ++i) {
      const ui::Control& a = *order[i - 1];
      const ui::Control& b = *order[i];
      if (PageOf(a) != PageOf(b)) continue;  // another page begins
      const ui::Rect ra = OnWindow(a);
      const ui::Rect rb = OnWindow(b);
      const bool sameLine = 2 * std::abs((ra.top + ra.height / 2) - (rb.top + rb.height / 2)) <
                            std::max(ra.height, rb.height);
      const bool back = sameLine ? rb.left < ra.left : (rb.top < ra.top && rb.left <= ra.left);
      EXPECT_FALSE(back) << form->Name() << ": Tab goes from " << a.Name() << " (" << ra.left << ","
                         << ra.top << ") back to " << b.Name() << " (" << rb.left << "," << rb.top
                         << ")";
    }
  }
  CloseProgram(loop, program);
}

}  // namespace
