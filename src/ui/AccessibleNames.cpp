#include "ui/AccessibleNames.h"

#include <algorithm>
#include <cstdlib>
#include <typeinfo>
#include <vector>

#include "ui/Controls.h"
#include "ui/Form.h"

namespace ui {

namespace {

// A caption and the field it names may touch or overlap a little, as drawn; farther apart than
// this they are not one.
constexpr int kNear = 12;

bool IsField(const Control& c) {
  return dynamic_cast<const Edit*>(&c) != nullptr || dynamic_cast<const ComboBox*>(&c) != nullptr;
}

bool IsBox(const Control& c) {
  return dynamic_cast<const CheckBox*>(&c) != nullptr ||
         dynamic_cast<const RadioButton*>(&c) != nullptr;
}

bool IsLabel(const Control& c) {
  return dynamic_cast<const Label*>(&c) != nullptr && dynamic_cast<const Panel*>(&c) == nullptr;
}

int MiddleY(const Rect& r) {
  return r.top + r.height / 2;
}

bool SameLine(const Rect& a, const Rect& b) {
  return 2 * std::abs(MiddleY(a) - MiddleY(b)) < std::max(a.height, b.height);
}

bool SameColumn(const Rect& a, const Rect& b) {
  return a.left < b.Right() && b.left < a.Right();
}

std::string ShortHint(const std::string& hint) {
  return SpokenCaption(hint.substr(0, hint.find('|')));
}

// The controls placed on one parent.
class Siblings {
 public:
  explicit Siblings(const std::vector<Control*>& all) : all_(all) {}

  // The caption beside `field`: to its left (and for a box without a caption also to its right),
  // on its line, with no other control that takes the focus between.
  const Control* CaptionOf(const Control& field) const {
    const Rect f = field.Bounds();
    const Control* best = nullptr;
    int bestGap = kNear + 1;
    const bool box = IsBox(field);
    for (const Control* c : all_) {
      if (c == &field || SpokenCaption(c->Caption()).empty() || !SameLine(c->Bounds(), f)) continue;
      if (!IsLabel(*c) && !IsBox(*c)) continue;
      const Rect r = c->Bounds();
      int gap = kNear + 1;
      if (r.left < f.left && r.Right() <= f.left + kNear)
        gap = std::max(0, f.left - r.Right());
      else if (box && r.left >= f.Right() - kNear)
        gap = std::max(0, r.left - f.Right());
      if (gap < bestGap && !Between(*c, field)) {
        best = c;
        bestGap = gap;
      }
    }
    return best;
  }

  // The label right after a field on its line, as units follow a number ("3 attempts").
  const Control* After(const Control& field) const {
    const Rect f = field.Bounds();
    for (const Control* c : all_) {
      const Rect r = c->Bounds();
      if (c != &field && IsLabel(*c) && SameLine(r, f) && r.left >= f.Right() - 2 &&
          r.left - f.Right() <= kNear && !SpokenCaption(c->Caption()).empty())
        return c;
    }
    return nullptr;
  }

  // For a field in a column of its own kind (a table's rows): the row's first label and the
  // column's heading, "T3, Phone number".
  std::string TableName(const Control& field,
                        const std::map<const Control*, const Control*>& buddies) const {
    const Control* top = &field;
    int rows = 1;
    for (const Control* up = Stacked(field, -1); up != nullptr; up = Stacked(*up, -1), ++rows)
      top = up;
    for (const Control* down = Stacked(field, +1); down != nullptr; down = Stacked(*down, +1))
      ++rows;
    if (rows < 3) return {};
    const Control* row = nullptr;
    const Control* heading = nullptr;
    for (const Control* c : all_) {
      if (!IsLabel(*c) || SpokenCaption(c->Caption()).empty()) continue;
      const Rect r = c->Bounds();
      if (SameLine(r, field.Bounds()) && r.left < field.Left() &&
          (row == nullptr || r.left < row->Left()))
        row = c;
      // A label that names a field of its own line is no column heading.
      if (buddies.count(c) == 0 && SameColumn(r, field.Bounds()) && r.Bottom() <= top->Top() + 2 &&
          (heading == nullptr || r.top > heading->Top()))
        heading = c;
    }
    if (row == nullptr || heading == nullptr) return {};
    return SpokenCaption(row->Caption()) + ", " + SpokenCaption(heading->Caption());
  }

 private:
  // A control of the same kind and width right above (-1) or below (+1), as rows of a table are.
  const Control* Stacked(const Control& c, int direction) const {
    const Rect r = c.Bounds();
    for (const Control* o : all_) {
      const Rect s = o->Bounds();
      if (o == &c || typeid(*o) != typeid(c) || s.left != r.left || s.width != r.width) continue;
      const int gap = direction < 0 ? r.top - s.Bottom() : s.top - r.Bottom();
      if (gap >= 0 && 2 * gap <= r.height) return o;
    }
    return nullptr;
  }

  // Another control that takes the focus sits between a caption and its field.
  bool Between(const Control& caption, const Control& field) const {
    const int from = std::min(caption.Bounds().Right(), field.Bounds().Right());
    const int to = std::max(caption.Left(), field.Left());
    for (const Control* c : all_) {
      if (c == &caption || c == &field || !c->CanFocus() || !SameLine(c->Bounds(), field.Bounds()))
        continue;
      const int middle = c->Left() + c->Width() / 2;
      if (middle > from && middle < to) return true;
    }
    return false;
  }

  const std::vector<Control*>& all_;
};

void Walk(const Control& parent, AccessibleNaming& naming, std::vector<const Control*>& order) {
  const Siblings siblings(parent.Children());
  // Buddies first: a label that names a field is no column heading.
  for (const Control* c : parent.Children()) {
    if (!IsField(*c) && !(IsBox(*c) && SpokenCaption(c->Caption()).empty())) continue;
    if (const Control* caption = siblings.CaptionOf(*c); caption != nullptr && IsLabel(*caption))
      naming.buddies[caption] = c;
  }
  for (const Control* c : parent.Children()) {
    std::string name;
    if (const auto* pages = dynamic_cast<const PageControl*>(c)) {
      // The tabs are named by what they offer.
      for (const TabSheet* page : pages->Pages()) {
        const std::string caption = SpokenCaption(page->Caption());
        if (!page->TabVisible() || caption.empty()) continue;
        name += (name.empty() ? "" : ", ") + caption;
      }
      if (!name.empty()) {
        naming.names[c] = name;
        order.push_back(c);
      }
    } else if (c->CanFocus() || IsField(*c)) {
      name =
          IsField(*c) ? std::string() : SpokenCaption(c->Caption());  // an edit's text is its value
      const bool captionless = name.empty();
      if (name.empty() && IsBox(*c)) name = ShortHint(c->Hint());
      if (name.empty() && (IsField(*c) || IsBox(*c))) name = siblings.TableName(*c, naming.buddies);
      if (name.empty() && (IsField(*c) || captionless)) {
        if (const Control* caption = siblings.CaptionOf(*c)) {
          name = SpokenCaption(caption->Caption());
          // A field that a radio button or check box introduces ("Give up after [3] attempts")
          // is named by the whole phrase, not as the box is.
          const Control* units = IsBox(*caption) ? siblings.After(*c) : nullptr;
          if (units != nullptr) name += " ... " + SpokenCaption(units->Caption());
        }
      }
      if (name.empty()) name = ShortHint(c->Hint());
      if (name.empty()) name = c->Name();
      naming.names[c] = name;
      order.push_back(c);
    }
    Walk(*c, naming, order);
  }
}

// The caption of the nearest group or page around a control.
std::string Around(const Control& c) {
  for (const Control* p = c.Parent(); p != nullptr && dynamic_cast<const Form*>(p) == nullptr;
       p = p->Parent()) {
    const std::string caption = SpokenCaption(p->Caption());
    if (!caption.empty()) return caption;
  }
  return {};
}

}  // namespace

std::string SpokenCaption(const std::string& caption) {
  std::string out;
  const std::string text = CText(caption);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') out += '&', ++i;
      continue;
    }
    out += text[i];
  }
  const size_t first = out.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  size_t last = out.find_last_not_of(" \t:");
  if (last == std::string::npos || last < first) last = out.size() - 1;
  return out.substr(first, last - first + 1);
}

AccessibleNaming NameControls(const Form& form) {
  AccessibleNaming naming;
  std::vector<const Control*> order;
  Walk(form, naming, order);
  // Names met more than once tell where they are; what is still the same is numbered.
  std::map<std::string, int> count;
  for (const Control* c : order) ++count[naming.names[c]];
  for (const Control* c : order) {
    std::string& name = naming.names[c];
    if (count[name] < 2) continue;
    const std::string around = Around(*c);
    if (!around.empty()) name = around + ", " + name;
  }
  count.clear();
  for (const Control* c : order) ++count[naming.names[c]];
  std::map<std::string, int> seen;
  for (const Control* c : order) {
    std::string& name = naming.names[c];
    if (count[name] > 1) {
      const int n = ++seen[name];
      if (n > 1) name += " (" + std::to_string(n) + ")";
    }
  }
  return naming;
}

}  // namespace ui
