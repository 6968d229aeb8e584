/*
 * Owns a terminal window that either floats or sits docked in a tab sheet of a page control, feeds
 * traffic bytes into its line history, and keeps the window's geometry, visibility and mode
 * choice. The constructor builds the window and wires its callbacks; Loaded then applies the
 * stored properties once, because while loading_ is set several setters only record their values.
 * floatBounds_ remembers the floating rectangle across docking. The OnGone hooks on form_ and
 * pageControl_ let the component react when either object is destroyed by someone else.
 */
#include "components/VQelTerminal.h"

#include <algorithm>
#include <cstring>

#include "base/AtomicFile.h"
#include "base/Cp1250.h"
#include "base/LangText.h"
#include "components/FormUtils.h"
#include "ui/EventLoop.h"

VQelTerminal::VQelTerminal(ui::Component* owner, std::string name)
    : ui::Component(owner, std::move(name)) {
  // When the form or the page control is destroyed elsewhere, these hooks drop the sheet or float
  // the window so no dangling docking state is left behind.
  form_.OnGone([this] { FormGone(); });
  pageControl_.OnGone([this] { PageControlGone(); });
  CreateWindow();
  form_->NameControls(Name());
}

VQelTerminal::~VQelTerminal() {
  // The page control reference is dropped first; a window still docked is floated off its sheet
  // before the sheet and then the form are deleted.
  pageControl_ = nullptr;
  if (form_ && !Floating()) Undock();
  delete sheet_.get();
  delete form_.get();
}

void VQelTerminal::CreateWindow() {
  auto* form = new TerminalWindow(this);
  form_ = form;
  // Bytes typed into the window go to OnTermSendData as a pointer and a length; with no handler
  // set they are dropped.
  form->OnSend = [this](const std::string& bytes) {
    if (OnTermSendData)
      OnTermSendData(reinterpret_cast<const uint8_t*>(bytes.data()),
                     static_cast<int>(bytes.size()));
  };
  form->OnUndock = [this] { UndockClick(); };
  form->OnSaveHistory = [this] { SaveHistoryClick(); };
  form->OnClose = [this](ui::Form&, ui::CloseAction& action) { FormClose(action); };
  TerminalHistory& history = form->RichEdit()->History();
  // The history takes maxLines_ here, so a limit set before the window existed still applies to
  // it.
  history.SetMaxLines(maxLines_);
  history.onLineStart = [this](VQelTerminal_LineType type) { NoteLineStart(type); };
  form->SetBounds(floatBounds_.left, floatBounds_.top, floatBounds_.width, floatBounds_.height);
}

void VQelTerminal::Loaded() {
  // Runs only once: loading_ is cleared first so that UpdateDocked, ApplyVisible and SetModeIndex
  // below act on the window instead of only storing their values.
  if (!loading_) return;
  loading_ = false;
  if (!form_) return;
  form_->SetBounds(floatBounds_.left, floatBounds_.top, floatBounds_.width, floatBounds_.height);
  form_->NameControls(Name());
  UpdateDocked();
  ApplyVisible();
  // Backdating by 2000 ms makes the first line's gap look long; a line arriving 500 ms after
  // loading shows 2500 in its timing box.
  lastLineTick_ = Now() - 2000;
  SetDebugWindowsVisible(debugWindowsVisible_);
  SetModeIndex(modeIndex_);
  if (Floating()) MoveFormToScreen(*form_);
  if (auto* ownerControl = dynamic_cast<ui::Control*>(Owner()))
    form_->SetFontCharset(ownerControl->FontCharset());
  if (OnFormCreate) OnFormCreate(*form_);
}

uint32_t VQelTerminal::Now() const {
  // Without an event loop every tick reads 0, so measured gaps are 0 as well.
  ui::EventLoop* loop = ui::LoopOrNull();
  return loop != nullptr ? loop->TickCount() : 0;
}

// ---- Lines ----

void VQelTerminal::addChars(const uint8_t* data, int count, VQelTerminal_LineType lineType) {
  if (TerminalLines* lines = RichEdit()) lines->History().Add(data, count, lineType);
}

// The timing boxes show the gap since the previous line of traffic (remarks do not count).
void VQelTerminal::NoteLineStart(VQelTerminal_LineType type) {
  // Types above ltOutBin are remarks and leave the timing boxes alone; types up to ltInBin go to
  // the In box, the rest to the Out box.
  if (type > VQelTerminal_ltOutBin) return;
  ui::Edit* box = type <= VQelTerminal_ltInBin ? DebugInTime() : DebugOutTime();
  if (box == nullptr) return;
  const uint32_t now = Now();
  // Unsigned subtraction still gives the right gap when the tick counter wraps past its maximum.
  box->SetText(std::to_string(now - lastLineTick_));
  lastLineTick_ = now;
}

void VQelTerminal::addLine(const uint8_t* data, int count, VQelTerminal_LineType lineType) {
  addChars(data, count, lineType);
  // Closing the line at once makes the next bytes start a new line with its own prefix.
  breakLine();
}

void VQelTerminal::addLine(const std::string& bytes, VQelTerminal_LineType lineType) {
  addLine(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()), lineType);
}

void VQelTerminal::breakLine() {
  if (TerminalLines* lines = RichEdit()) lines->History().BreakLine();
}

bool VQelTerminal::startingNewLine() const {
  const TerminalLines* lines = RichEdit();
  // With no lines control the terminal counts as being at the start of a line.
  return lines == nullptr || lines->History().StartingNewLine();
}

void VQelTerminal::SetMaxLines(int lines) {
  // Kept in maxLines_ so a window created later gets the same limit.
  maxLines_ = lines;
  if (TerminalLines* history = RichEdit()) history->History().SetMaxLines(lines);
}

void VQelTerminal::AddBytes(const uint8_t* data, int count, int lineType) {
  addLine(data, count, lineType);
}

bool VQelTerminal::SaveHistory(const std::string& path, int* error) {
  const TerminalLines* lines = RichEdit();
  const AtomicFileResult result =
      WriteFileAtomically(path, lines != nullptr ? lines->StampedText() : std::string());
  if (error != nullptr) *error = result.error;
  return result.ok();
}

void VQelTerminal::SaveHistoryClick() {
  ui::FileDialog* dialog = SaveDialog();
  if (dialog == nullptr || !dialog->Execute()) return;
  const std::string path = dialog->FileName();
  int error = 0;
  if (SaveHistory(path, &error)) return;
  char buffer[256];
  // The GNU strerror_r returns the text, which may or may not live in the buffer.
  const char* reason = strerror_r(error, buffer, sizeof buffer);
  ui::Loop().MessageBox("KX2 Init",
                        GetLangText("Texts", "CannotSaveHistory",
                                    Win1250("Nelze uložit historii terminálu do souboru ")) +
                            Utf8ToCp1250(path) + " (" +
                            Utf8ToCp1250(reason != nullptr ? reason : "") + ")",
                        ui::MB_OK | ui::MB_ICONERROR);
}

// An emptied history has no open line: what comes next starts with its prefix.
void VQelTerminal::ClearHistory() {
  if (TerminalLines* lines = RichEdit()) lines->Clear();
}

void VQelTerminal::unselectManualLine() {
  if (form_) form_->UnselectInput();
}

bool VQelTerminal::FormIs(const ui::Control* control) const {
  return control != nullptr && control == form_.get();
}

bool VQelTerminal::Focused() const {
  return form_ && form_->HasFocus();
}

void VQelTerminal::RefreshPageCaption() {
  if (form_ && sheet_) sheet_->SetText(form_->Text());
}

ui::Form* VQelTerminal::TermForm() const {
  return form_.get();
}

void VQelTerminal::SendLineClick() {
  if (form_) form_->SendInput(true);
}

void VQelTerminal::DirectClick() {
  if (form_) form_->SendInput(false);
}

// ---- Docking ----

bool VQelTerminal::Floating() const {
  // With no form the terminal reports itself as floating, so the geometry getters fall back to
  // floatBounds_.
  return !form_ || form_->Floating();
}

void VQelTerminal::UpdateDocked() {
  // Nothing happens while loading; Loaded calls this again afterwards.
  if (loading_ || !form_) return;
  if (docked_ && pageControl_) {
    // Docking is redone only when the form is not already on the current sheet of this same page
    // control, so repeated calls do not rebuild the page.
    const bool inPlace = !Floating() && sheet_ && form_->HostDockSite() == sheet_.get() &&
                         sheet_->PageControlOf() == pageControl_.get();
    if (!inPlace) DockInto(*pageControl_);
  } else if (!Floating()) {
    Undock();
  }
  if (ui::Button* undock = BtnUndock()) undock->SetEnabled(!Floating());
}

void VQelTerminal::DockInto(ui::PageControl& pages) {
  // The floating rectangle is saved before docking so Undock can put the window back where it was.
  if (Floating()) floatBounds_ = {form_->Left(), form_->Top(), form_->Width(), form_->Height()};
  ui::TabSheet* old = sheet_.get();
  ui::TabSheet* sheet = form_->DockInto(pages, this, old);
  sheet_ = sheet;
  // The previous sheet is deleted only after the new one is recorded in sheet_.
  delete old;
  if (OnDocked) OnDocked(*sheet);
}

void VQelTerminal::Undock() {
  // Bounds still at the default position mean no place was ever chosen, so the window is first
  // placed next to the main window.
  if (floatBounds_.left == kFormLeft && floatBounds_.top == kFormTop) PlaceBesideMainWindow();
  form_->FloatAt(floatBounds_.left, floatBounds_.top);
  delete sheet_.get();
}

void VQelTerminal::PlaceBesideMainWindow() {
  ui::Application* app = ui::App();
  const ui::Form* main = app != nullptr ? app->MainForm() : nullptr;
  if (main == nullptr || main == form_.get()) return;
  const ui::Rect area = app->GetDesktop().WorkArea();
  const int width = form_->UndockWidth() > 0 ? form_->UndockWidth() : floatBounds_.width;
  // On the right where the screen has room, else on the left, else at the screen's right edge;
  // level with the main window's top (FloatAt keeps the window inside the screen).
  if (main->Left() + main->Width() + width <= area.Right())
    floatBounds_.left = main->Left() + main->Width();
  else if (main->Left() - width >= area.left)
    floatBounds_.left = main->Left() - width;
  else
    floatBounds_.left = area.Right() - width;
  floatBounds_.top = main->Top();
}

void VQelTerminal::SetDocked(bool docked) {
  docked_ = docked;
  UpdateDocked();
}

bool VQelTerminal::GetDocked() const {
  return !Floating();
}

void VQelTerminal::SetParentPageControl(ui::PageControl* pages) {
  if (pages == pageControl_.get()) return;
  pageControl_ = pages;
  UpdateDocked();
}

// The page control is being destroyed: the window floats on.
void VQelTerminal::PageControlGone() {
  if (form_ && !Floating()) Undock();
  if (ui::Button* undock = BtnUndock()) undock->SetEnabled(!Floating());
}

void VQelTerminal::UndockClick() {
  SetDocked(false);
}

void VQelTerminal::FormClose(ui::CloseAction& action) {
  // trmcaDock keeps the window open: a docked window ignores Close, a floating one docks again
  // when there is a page control to dock into.
  switch (closeAction_) {
    case trmcaDock:
      if (!Floating()) {
        action = ui::CloseAction::None;
      } else if (pageControl_) {
        action = ui::CloseAction::None;
        SetDocked(true);
      } else {
        // Nowhere to dock: a window that refused to close could never be closed.
        action = ui::CloseAction::Hide;
      }
      break;
    case trmcaHide:
      action = ui::CloseAction::Hide;
      break;
    case trmcaFree:
      action = ui::CloseAction::Free;
      // Free also needs the form pointer released, which cannot happen inside the close event
      // itself.
      ScheduleFormRelease();
      break;
  }
}

// The window cannot be destroyed inside its own close event; it goes once the event is over.
void VQelTerminal::ScheduleFormRelease() {
  ui::EventLoop* loop = ui::LoopOrNull();
  if (loop == nullptr) return;
  // The Ref lets the posted task skip the delete when the component or its form is already gone;
  // without a loop nothing is posted.
  loop->Post([self = ui::Ref<VQelTerminal>(this)] {
    if (self && self->form_) delete self->form_.get();
  });
}

// The window is going, still whole: its page goes with it (deleting the page takes the window
// off it), and without a window there is nothing to dock into the page control.
void VQelTerminal::FormGone() {
  // Deleting the page takes the still-whole window off it; clearing pageControl_ stops
  // UpdateDocked from docking a window that no longer exists.
  delete sheet_.get();
  pageControl_ = nullptr;
}

// ---- Visibility ----

void VQelTerminal::SetVisible(bool visible) {
  visible_ = visible;
  if (!loading_) ApplyVisible();
}

bool VQelTerminal::GetVisible() const {
  if (!form_) return false;
  // During loading the stored wish is reported, since the form has not been shown or hidden yet.
  return loading_ ? visible_ : form_->Visible();
}

void VQelTerminal::ApplyVisible() {
  if (!form_) return;
  if (visible_)
    form_->Show();
  else
    form_->Hide();
  // A floating window has no tab to change; a docked one shows or hides its tab as well.
  if (Floating() || !sheet_) return;
  sheet_->SetTabVisible(visible_);
  ui::PageControl* pages = sheet_->PageControlOf();
  if (visible_ || pages == nullptr || pages->ActivePage() != sheet_.get()) return;
  // A hidden tab does not stay the page shown.
  ui::TabSheet* next = nullptr;
  // Picks the first other visible tab, or none when there is no other, so a hidden tab is never
  // the page left on view.
  for (ui::TabSheet* page : pages->Pages())
    if (page != sheet_.get() && page->TabVisible()) {
      next = page;
      break;
    }
  pages->SetActivePage(next);
}

void VQelTerminal::SetDebugWindowsVisible(bool visible) {
  debugWindowsVisible_ = visible;
  for (ui::Edit* box : {DebugInTime(), DebugOutTime()})
    if (box != nullptr) box->SetVisible(visible);
}

void VQelTerminal::SetShowOnTaskbar(bool show) {
  showOnTaskbar_ = show;
}

bool VQelTerminal::HasTaskbarButton() const {
  return showOnTaskbar_ && form_ && Floating();
}

// ---- Position and size ----

int VQelTerminal::GetFormLeft() const {
  // Floating, the form's live value is returned; docked, the remembered floating value is
  // returned.
  return form_ && Floating() ? form_->Left() : floatBounds_.left;
}

void VQelTerminal::SetFormLeft(int left) {
  floatBounds_.left = left;
  if (form_ && Floating()) form_->SetLeft(left);
}

int VQelTerminal::GetFormTop() const {
  return form_ && Floating() ? form_->Top() : floatBounds_.top;
}

void VQelTerminal::SetFormTop(int top) {
  floatBounds_.top = top;
  if (form_ && Floating()) form_->SetTop(top);
}

int VQelTerminal::GetFormWidth() const {
  if (!form_) return floatBounds_.width;
  // Docked, the width the window will take when it floats again is returned.
  return Floating() ? form_->Width() : form_->UndockWidth();
}

void VQelTerminal::SetFormWidth(int width) {
  floatBounds_.width = width;
  if (!form_) return;
  // While docked, only the floating size is changed, so the docked layout stays as it is.
  if (Floating())
    form_->SetWidth(width);
  else
    form_->SetUndockSize(width, form_->UndockHeight());
}

int VQelTerminal::GetFormHeight() const {
  if (!form_) return floatBounds_.height;
  return Floating() ? form_->Height() : form_->UndockHeight();
}

void VQelTerminal::SetFormHeight(int height) {
  floatBounds_.height = height;
  if (!form_) return;
  if (Floating())
    form_->SetHeight(height);
  else
    form_->SetUndockSize(form_->UndockWidth(), height);
}

// ---- Mode selector ----

int VQelTerminal::GetModeIndex() const {
  const ui::RadioGroup* modes = RGroupMode();
  // While loading, or without the radio group, the stored index is returned, never below -1.
  if (loading_ || modes == nullptr) return std::max(modeIndex_, -1);
  return modes->ItemIndex();
}

void VQelTerminal::SetModeIndex(int index) {
  modeIndex_ = index;
  ui::RadioGroup* modes = RGroupMode();
  if (loading_ || modes == nullptr) return;
  const int last = static_cast<int>(modes->Items().size()) - 1;
  // The index is clamped to -1 through the last item: with 3 items, 5 becomes 2 and -4 becomes -1.
  modes->SetItemIndex(std::clamp(index, -1, last));
}

void VQelTerminal::SetModeItems(std::vector<std::string> items) {
  modeItems_ = std::move(items);
  // The items are stored even without a radio group.
  if (ui::RadioGroup* modes = RGroupMode()) modes->SetItems(modeItems_);
}
