#include "ui/AccessKeys.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <vector>

#include "ui/Controls.h"
#include "ui/Form.h"
#include "ui/Menu.h"

namespace ui {

namespace {

bool TakesKey(const Control& c, const AccessibleNaming& naming) {
  if (dynamic_cast<const Form*>(&c) != nullptr) return false;
  if (naming.buddies.count(&c) != 0) return true;
  return dynamic_cast<const Button*>(&c) != nullptr ||
         dynamic_cast<const CheckBox*>(&c) != nullptr ||
         dynamic_cast<const RadioButton*>(&c) != nullptr ||
         dynamic_cast<const TabSheet*>(&c) != nullptr;
}

char Lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool Keyable(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The caption without marks, and the mark put before the letter at `at` (npos: none).
std::string Plain(const std::string& caption) {
  std::string out;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') out += "&&", ++i;
      continue;
    }
    out += caption[i];
  }
  return out;
}

std::string Marked(const std::string& plain, size_t at) {
  std::string out;
  for (size_t i = 0; i < plain.size(); ++i) {
    if (i == at) out += '&';
    out += plain[i];
  }
  return out;
}

// Where in a caption (without marks) the best free letter is: a word's first letter first,
// then any other.
size_t FreeLetter(const std::string& plain, const std::set<char>& used) {
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < plain.size(); ++i) {
      if (plain[i] == '&' && i + 1 < plain.size() && plain[i + 1] == '&') {
        ++i;
        continue;
      }
      const bool wordStart = i == 0 || !std::isalnum(static_cast<unsigned char>(plain[i - 1]));
      if (Keyable(plain[i]) && (pass == 1 || wordStart) && used.count(Lower(plain[i])) == 0)
        return i;
    }
  }
  return std::string::npos;
}

// The page a control is shown on, or null for the window itself.
const Control* PageOf(const Control& c) {
  for (const Control* p = c.Parent(); p != nullptr; p = p->Parent())
    if (dynamic_cast<const TabSheet*>(p) != nullptr) return p;
  return nullptr;
}

void Collect(const Control& parent, const AccessibleNaming& naming,
             std::map<const Control*, std::vector<const Control*>>& scopes) {
  for (const Control* c : parent.Children()) {
    // What is hidden needs no letter (the window names its keys again when it shows more).
    if (!c->Visible()) continue;
    if (const auto* sheet = dynamic_cast<const TabSheet*>(c);
        sheet != nullptr && !sheet->TabVisible())
      continue;
    // A window docked here (the terminal on its page) is shown here: its controls count too.
    if (TakesKey(*c, naming) && !CText(c->Caption()).empty()) scopes[PageOf(*c)].push_back(c);
    Collect(*c, naming, scopes);
  }
}

void Assign(const std::vector<const Control*>& controls, std::set<char>& used,
            std::map<const Control*, std::string>& out) {
  // Marks the captions already carry first, then the rest.
  std::vector<const Control*> rest;
  for (const Control* c : controls) {
    const char key = AccessKeyOf(c->Caption());
    if (key != 0 && used.insert(key).second)
      out[c] = CText(c->Caption());
    else
      rest.push_back(c);
  }
  // Where letters run short, what leads into a field comes first, then what acts, then the
  // boxes (which Tab and Space reach anyway).
  const auto rank = [](const Control* c) {
    if (dynamic_cast<const Label*>(c) != nullptr) return 0;
    if (dynamic_cast<const Button*>(c) != nullptr) return 1;
    if (dynamic_cast<const TabSheet*>(c) != nullptr) return 2;
    if (dynamic_cast<const RadioButton*>(c) != nullptr) return 3;
    return 4;
  };
  std::stable_sort(rest.begin(), rest.end(),
                   [&](const Control* a, const Control* b) { return rank(a) < rank(b); });
  for (const Control* c : rest) {
    const std::string plain = Plain(CText(c->Caption()));
    const size_t at = FreeLetter(plain, used);
    if (at == std::string::npos) continue;
    used.insert(Lower(plain[at]));
    out[c] = Marked(plain, at);
  }
}

}  // namespace

char AccessKeyOf(const std::string& caption) {
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    return Keyable(caption[i + 1]) ? Lower(caption[i + 1]) : 0;
  }
  return 0;
}

std::map<const Control*, std::string> AssignAccessKeys(const Form& form,
                                                       const AccessibleNaming& naming) {
  std::map<const Control*, std::vector<const Control*>> scopes;
  Collect(form, naming, scopes);
  // The menu bar's letters and what the window shows beside its pages (the tabs among them)
  // hold for every page.
  std::set<char> shared;
  for (const MenuItem* item : form.MenuBar())
    if (const char key = AccessKeyOf(item->Caption()); key != 0) shared.insert(key);
  std::map<const Control*, std::string> out;
  Assign(scopes[nullptr], shared, out);
  for (const auto& [page, controls] : scopes) {
    if (page == nullptr) continue;
    std::set<char> used = shared;
    Assign(controls, used, out);
  }
  return out;
}

}  // namespace ui
