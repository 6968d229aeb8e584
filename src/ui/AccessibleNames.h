#pragma once
// What a screen reader calls the controls of a window. The windows were drawn for the eye: an edit
// is named by the label beside it, a box in a table by its row and its column heading, a box
// without a caption by its hint. This works the same out from the controls' places and captions,
// so every window (also one added later) gets names without naming anything by hand.

#include <map>
#include <string>

#include "ui/Control.h"

namespace ui {

class Form;

struct AccessibleNaming {
  // Every control of the window that can take the focus (and every page control, named by its
  // tabs), with its name: non-empty and unique within the window. Windows-1250 text without
  // accelerator marks.
  std::map<const Control*, std::string> names;
  // The field each label stands for (the label's accelerator key goes there).
  std::map<const Control*, const Control*> buddies;
};

AccessibleNaming NameControls(const Form& form);

// A caption as it is read: without accelerator marks ("&&" is "&"), surrounding blanks and a
// final colon.
std::string SpokenCaption(const std::string& caption);

}  // namespace ui
