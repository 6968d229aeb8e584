#include "app/BoundValues.h"

#include <algorithm>
#include <climits>

#include "base/Cp1250.h"
#include "base/LangText.h"
#include "settings/ControlHandle.h"
#include "ui/Component.h"
#include "ui/Controls.h"

namespace {

std::string WithoutAccelerator(const std::string& caption) {
  std::string out;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    out += caption[i];
  }
  return out;
}

// The controls under root that an editor holds, depth-first in creation order.
void CollectBound(const ui::Component& root, std::vector<ui::Control*>& out) {
  for (ui::Component* c : root.Components()) {
    auto* control = dynamic_cast<ui::Control*>(c);
    if (control != nullptr && settings::HeldByEditor(*control)) out.push_back(control);
    CollectBound(*c, out);
  }
}

bool Overlap(int a0, int a1, int b0, int b1) {
  return a0 < b1 && b0 < a1;
}

// The label a user reads a control by: the nearest one on its left in the same row, and (for a
// control without a caption of its own, such as the check boxes of a table) the heading above
// it that covers most of it, the nearest of those that cover it alike.
std::string CaptionOf(const ui::Control& c) {
  std::string own;
  if (dynamic_cast<const ui::CheckBox*>(&c) != nullptr ||
      dynamic_cast<const ui::RadioButton*>(&c) != nullptr)
    own = c.Text();
  const ui::Control* parent = c.Parent();
  const ui::Label* left = nullptr;
  const ui::Label* above = nullptr;
  if (parent != nullptr) {
    int leftGap = INT_MAX, aboveGap = INT_MAX, aboveShared = 0;
    for (ui::Control* sibling : parent->Children()) {
      auto* label = dynamic_cast<const ui::Label*>(sibling);
      if (label == nullptr || label->Text().empty()) continue;
      const int right = label->Left() + label->Width();
      const int bottom = label->Top() + label->Height();
      if (right <= c.Left() + 2 && Overlap(label->Top(), bottom, c.Top(), c.Top() + c.Height()) &&
          c.Left() - right < leftGap) {
        leftGap = c.Left() - right;
        left = label;
      }
      // Above: the column's heading covers most of the control; a label that only touches
      // its edge (the "from all" of a table's row of all-boxes) is another column's.
      const int shared = std::min(right, c.Left() + c.Width()) - std::max(label->Left(), c.Left());
      if (bottom <= c.Top() + 2 && shared > 0 &&
          (shared > aboveShared || (shared == aboveShared && c.Top() - bottom < aboveGap))) {
        aboveGap = c.Top() - bottom;
        aboveShared = shared;
        above = label;
      }
    }
  }
  std::string caption = own.empty() && left != nullptr ? left->Text() : own;
  if (own.empty() && above != nullptr && above != left)
    caption += (caption.empty() ? "" : " / ") + above->Text();
  if (caption.empty()) caption = c.Hint();
  // Accelerator marks are not part of what is read.
  return WithoutAccelerator(caption);
}

std::string PageOf(const ui::Control& c) {
  for (const ui::Control* p = c.Parent(); p != nullptr; p = p->Parent())
    if (dynamic_cast<const ui::TabSheet*>(p) != nullptr) return WithoutAccelerator(p->Text());
  return {};
}

}  // namespace

std::vector<ui::Control*> BoundControls(const ui::Component& root) {
  std::vector<ui::Control*> out;
  CollectBound(root, out);
  return out;
}

BoundValue ValueOfControl(const ui::Control& c) {
  BoundValue v;
  v.name = c.Name();
  v.caption = CaptionOf(c);
  v.page = PageOf(c);
  if (auto* box = dynamic_cast<const ui::CheckBox*>(&c)) {
    if (box->State() == ui::CheckState::Grayed) {
      v.kind = BoundValue::Kind::Mixed;
      v.value = "mixed";
    } else {
      v.kind = BoundValue::Kind::Bool;
      v.value = box->Checked() ? "1" : "0";
    }
  } else if (auto* radio = dynamic_cast<const ui::RadioButton*>(&c)) {
    v.kind = BoundValue::Kind::Bool;
    v.value = radio->Checked() ? "1" : "0";
  } else {
    v.value = c.Text();
  }
  return v;
}

std::vector<BoundValue> BoundValues(const ui::Component& root) {
  std::vector<BoundValue> out;
  for (ui::Control* c : BoundControls(root)) out.push_back(ValueOfControl(*c));
  return out;
}

std::vector<ValueDifference> Differences(const std::vector<BoundValue>& a,
                                         const std::vector<BoundValue>& b) {
  std::vector<ValueDifference> out;
  auto find = [](const std::vector<BoundValue>& in, const std::string& name) {
    return std::find_if(in.begin(), in.end(),
                        [&](const BoundValue& v) { return ui::SameName(v.name, name); });
  };
  for (const BoundValue& va : a) {
    const auto vb = find(b, va.name);
    if (vb == b.end())
      out.push_back({va.name, va.caption, va.value, {}, va.page, va.kind});
    else if (vb->value != va.value)  // b's words: a may be read in another language
      out.push_back({va.name, vb->caption, va.value, vb->value, vb->page, vb->kind});
  }
  for (const BoundValue& vb : b)
    if (find(a, vb.name) == a.end())
      out.push_back({vb.name, vb.caption, {}, vb.value, vb.page, vb.kind});
  return out;
}

std::string ValueInWords(const std::string& value, BoundValue::Kind kind) {
  if (kind != BoundValue::Kind::Text || value == "mixed") {
    if (value == "1") return GetLangText("FormReview", "Yes", "Ano");
    if (value == "0") return GetLangText("FormReview", "No", "Ne");
    if (value == "mixed") return GetLangText("FormReview", "Mixed", Win1250("různě"));
  }
  if (value.empty()) return GetLangText("FormReview", "Empty", Win1250("(prázdné)"));
  return "\"" + value + "\"";
}

std::string DifferenceInWords(const ValueDifference& d) {
  std::string place = d.page;
  if (!d.caption.empty()) place += (place.empty() ? "" : ", ") + d.caption;
  return place + ": " + ValueInWords(d.a, d.kind) + " -> " + ValueInWords(d.b, d.kind);
}
