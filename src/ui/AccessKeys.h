#pragma once
// Accelerator keys (Alt+letter) for every window. Few of the program's captions carry one, and
// languages translate captions without them; a key that two controls share reaches only one.
// So each caption that should have a key gets a letter of its own here: unique among what the
// window shows at one time (its menu bar, the controls outside its pages and one page), the
// letters a caption already marks kept where they do not collide.

#include <map>
#include <string>

#include "ui/AccessibleNames.h"

namespace ui {

class Form;

// The captions with their accelerator mark ("&" before the letter) for the window's buttons,
// check boxes, radio buttons, tab sheets and the labels that name a field (`naming.buddies`).
// Captions that get no letter (every letter taken) are left out.
std::map<const Control*, std::string> AssignAccessKeys(const Form& form,
                                                       const AccessibleNaming& naming);

// The letter a caption marks (lower case), or 0.
char AccessKeyOf(const std::string& caption);

}  // namespace ui
