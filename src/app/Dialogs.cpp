/*
 * Builds the program's secondary windows in code: each control is placed by Place at fixed
 * coordinates, and its handlers are wired to member methods. While it is shown, the progress
 * window disables the main window and each of its direct children, then restores them from
 * enabledStates on hide; its Cancel aborts the module's transfer. The options dialog takes a
 * snapshot of its choices when shown and on OK, and its close handler puts the snapshot back. The
 * analog input dialog binds one AnaInBinding at a time. The about box formats its date and version
 * text each time it is shown.
 */
#include "app/Dialogs.h"

#include "app/FormMain.h"
#include "app/Place.h"

#include <cstdio>

#include "base/Cp1250.h"
#include "base/LangText.h"
#include "components/FormUtils.h"
#include "lang/FormatSettings.h"
#include "protocol/VUniModule.h"
#include "ui/EventLoop.h"

// ---- progress ----

TFormProgress::TFormProgress(ui::Component* owner, TFormMain& main)
    : ui::Form(owner, "FormProgress"), main_(main) {
  SetBorder(ui::BorderStyle::None);
  // Without a caption of its own the desktop would name the window after the program's file.
  SetText(Win1250("Přenos nastavení"));
  SetPosition(ui::FormPosition::MainFormCenter);
  SetBounds(0, 0, 252, 128);  // a client area of 244 x 101
  LabelCaption = Place<ui::Label>(this, this, "LabelCaption", 8, 8, 228, 16);
  GaugeProg = Place<ui::Gauge>(this, this, "GaugeProg", 8, 30, 228, 22);
  BtnCancel = Place<ui::Button>(this, this, "BtnCancel", 82, 64, 80, 26, Win1250("Přerušit"));
  BtnCancel->OnClick = [this](ui::Control&) { BtnCancelClick(); };
  BtnCancel->SetCancel(true);  // Escape aborts the transfer
  OnShow = [this](ui::Form&) { FormShow(); };
  OnHide = [this](ui::Form&) { FormHide(); };
}

void TFormProgress::FormShow() {
  // Centred on the main window by its position; kept on the screen.
  MoveFormToScreen(*this);
  // The main window is disabled as a whole and each direct child as well, and each child's state
  // is recorded by position so that FormHide can put it back.
  main_.SetEnabled(false);
  enabledStates.clear();
  for (ui::Control* c : main_.Children()) {
    enabledStates.push_back(c->Enabled() ? "1" : "");
    c->SetEnabled(false);
  }
}

void TFormProgress::FormHide() {
  const auto& children = main_.Children();
  // States are matched by index, so the main window's children must keep their order while this
  // window is shown; a child beyond the recorded list comes back disabled.
  for (size_t i = 0; i < children.size(); ++i)
    children[i]->SetEnabled(i < enabledStates.size() && !enabledStates[i].empty());
  main_.SetEnabled(true);
}

void TFormProgress::BtnCancelClick() {
  // Without a module there is nothing to abort, and the click does nothing.
  if (main_.uniModule) main_.uniModule->Abort();
}

// ---- options ----

TFormOptions::TFormOptions(ui::Component* owner) : ui::Form(owner, "FormOptions") {
  SetText(Win1250("Nastavení"));
  SetBorder(ui::BorderStyle::Dialog);
  SetPosition(ui::FormPosition::MainFormCenter);
  SetBounds(0, 0, 440, 372);
  // The item order matches the Level enum: index 0 is Basic, 1 is Advanced and 2 is Expert, which
  // Level() reads directly.
  RGroupExpLevel =
      Place<ui::RadioGroup>(this, this, "RGroupExpLevel", 8, 8, 150, 96, Win1250("Ovládání"));
  RGroupExpLevel->SetItems({Win1250("Základní"), Win1250("Pokročilé"), "Expert"});
  RGroupExpLevel->SetItemIndex(0);
  RGroupTerminal =
      Place<ui::RadioGroup>(this, this, "RGroupTerminal", 168, 8, 150, 72, Win1250("Terminál"));
  RGroupTerminal->SetItems({Win1250("Skrýt"), "Zobrazit"});
  RGroupTerminal->SetItemIndex(0);
  // Both groups share one handler, which reports the level and the terminal choice together.
  RGroupExpLevel->OnClick = [this](ui::Control&) { RGroupLevelsClick(); };
  RGroupTerminal->OnClick = [this](ui::Control&) { RGroupLevelsClick(); };
  CheckCheckEEREAD = Place<ui::CheckBox>(this, this, "CheckCheckEEREAD", 8, 112, 300, 20,
                                         Win1250("Kontrolovat čtení"));
  CheckCheckEEREAD->SetChecked(true);
  CheckSpoilCRC = Place<ui::CheckBox>(this, this, "CheckSpoilCRC", 8, 136, 300, 20,
                                      Win1250("Zapsat chybně CRC"));
  CheckWriteFull = Place<ui::CheckBox>(this, this, "CheckWriteFull", 8, 160, 300, 20);
  CheckWriteFull->SetChecked(true);
  CheckWriteFull->SetVisible(false);
  // Over the hidden box above: the two never show together.
  CheckReview = Place<ui::CheckBox>(this, this, "CheckReview", 8, 160, 424, 20,
                                    Win1250("Před zápisem ukázat změny"));
  CheckReview->SetChecked(true);
  CheckArchive = Place<ui::CheckBox>(this, this, "CheckArchive", 8, 184, 424, 20,
                                     Win1250("Uchovávat archiv čtení a zápisů"));
  CheckArchive->SetChecked(true);
  // What each level shows, one line each, so the first start can choose knowingly.
  LabelLevelBasic =
      Place<ui::Label>(this, this, "LabelLevelBasic", 8, 212, 424, 16,
                       Win1250("Základní: stránky nastavení; čtení se vždy kontroluje"));
  LabelLevelAdvanced =
      Place<ui::Label>(this, this, "LabelLevelAdvanced", 8, 230, 424, 16,
                       Win1250("Pokročilé: navíc terminál, kontrola čtení, mezinárodní čísla"));
  LabelLevelExpert =
      Place<ui::Label>(this, this, "LabelLevelExpert", 8, 248, 424, 16,
                       Win1250("Expert: navíc ladicí okna terminálu a zápis chybného CRC"));
  LabelLanguage = Place<ui::Label>(this, this, "LabelLanguage", 8, 276, 64, 16, "Jazyk:");
  ComboLanguage = Place<ui::ComboBox>(this, this, "ComboLanguage", 76, 272, 352, 22);
  ComboLanguage->SetStyle(ui::ComboStyle::DropDownList);
  BtnOK = Place<ui::Button>(this, this, "BtnOK", 260, 306, 80, 26, "OK");
  BtnOK->OnClick = [this](ui::Control&) { BtnOKClick(); };
  BtnOK->SetDefault(true);
  BtnCancel = Place<ui::Button>(this, this, "BtnCancel", 348, 306, 80, 26, "Storno");
  BtnCancel->OnClick = [this](ui::Control&) { BtnCancelClick(); };
  BtnCancel->SetCancel(true);
  OnShow = [this](ui::Form&) { FormShow(); };
  OnClose = [this](ui::Form&, ui::CloseAction&) { FormClose(); };
  // Run once here so that the controls hidden below Advanced and Expert match the initial Basic
  // level, and the main window hears that level, before the first show.
  RGroupLevelsClick();
}

void TFormOptions::TakeSnapshot() {
  savedTerminal = RGroupTerminal->ItemIndex();
  savedLevel = RGroupExpLevel->ItemIndex();
  savedVerify = CheckCheckEEREAD->Checked();
  savedBadCrc = CheckSpoilCRC->Checked();
  savedReview = CheckReview->Checked();
  savedArchive = CheckArchive->Checked();
  // The language is saved only when the main window supplied currentLanguage; otherwise the saved
  // value is empty.
  savedLanguage = currentLanguage ? currentLanguage() : std::string();
}

void TFormOptions::FormShow() {
  MoveFormToScreen(*this);
  // The snapshot taken on each show is what a later close returns to, unless OK replaces it first.
  TakeSnapshot();
}

void TFormOptions::RGroupLevelsClick() {
  const int level = Level();
  // The terminal choice and read verification show from Advanced up, and the bad-CRC box only at
  // Expert; the review and archive boxes always show.
  RGroupTerminal->SetVisible(level > Basic);
  CheckSpoilCRC->SetVisible(level > Advanced);
  CheckCheckEEREAD->SetVisible(level > Basic);
  // The callback hears that the terminal is shown when any item past the first one is chosen.
  if (onLevelsChanged) onLevelsChanged(level, RGroupTerminal->ItemIndex() > 0);
}

void TFormOptions::BtnOKClick() {
  // FormClose always restores the snapshot, so OK first snapshots the current choices, and that
  // restore then keeps them.
  TakeSnapshot();
  // A modal dialog ends through its modal result, while a modeless one is closed.
  if (Modal())
    SetModalResult(ui::mrOk);
  else
    Close();
}

void TFormOptions::BtnCancelClick() {
  if (Modal())
    SetModalResult(ui::mrCancel);
  else
    Close();
}

void TFormOptions::FormClose() {
  // Every saved choice is put back whenever this runs; after OK the snapshot equals the current
  // choices, so nothing changes, and otherwise all edits since the last show are undone.
  RGroupTerminal->SetItemIndex(savedTerminal);
  RGroupExpLevel->SetItemIndex(savedLevel);
  CheckCheckEEREAD->SetChecked(savedVerify);
  CheckSpoilCRC->SetChecked(savedBadCrc);
  CheckReview->SetChecked(savedReview);
  CheckArchive->SetChecked(savedArchive);
  // The language is switched back only when both callbacks exist and the language actually
  // changed.
  if (currentLanguage && setLanguage && currentLanguage() != savedLanguage)
    setLanguage(savedLanguage);
}

// ---- analog input, about ----

TFormAnaIn::TFormAnaIn(ui::Component* owner) : ui::Form(owner, "FormAnaIn") {
  SetText(Win1250("Analogový vstup"));
  SetBorder(ui::BorderStyle::Dialog);
  SetPosition(ui::FormPosition::MainFormCenter);
  SetBounds(0, 0, 452, 420);
  Place<ui::Label>(this, this, "LabelName", 8, 12, 90, 16, Win1250("Jméno"));
  editName = Place<ui::Edit>(this, this, "editName", 100, 8, 150, 21);
  Place<ui::Label>(this, this, "LabelStates", 8, 38, 90, 16, "Stavy L, M, H");
  editStateL = Place<ui::Edit>(this, this, "editStateL", 100, 34, 100, 21);
  editStateM = Place<ui::Edit>(this, this, "editStateM", 204, 34, 100, 21);
  editStateH = Place<ui::Edit>(this, this, "editStateH", 308, 34, 100, 21);
  checkSendSt =
      Place<ui::CheckBox>(this, this, "checkSendSt", 8, 64, 140, 17, Win1250("Uvádět stav"));
  checkSendVa =
      Place<ui::CheckBox>(this, this, "checkSendVa", 150, 64, 140, 17, Win1250("Uvádět hodnotu"));
  checkCpl = Place<ui::CheckBox>(this, this, "checkCpl", 292, 64, 140, 17, "Invertovat");
  ComboValueType = Place<ui::ComboBox>(this, this, "ComboValueType", 100, 88, 150, 22);
  ComboValueType->SetStyle(ui::ComboStyle::DropDownList);
  ComboValueType->SetItems({"%", Win1250("°C"), Win1250("Celé číslo (0-255)")});
  // The two transition groups sit side by side at left 8 and 228, each 212 pixels wide.
  GroupLM = MakeTransition("GroupLM", 8, "L - M");
  GroupMH = MakeTransition("GroupMH", 228, "M - H");
  BtnOK = Place<ui::Button>(this, this, "BtnOK", 272, 360, 80, 26, "OK");
  BtnOK->OnClick = [this](ui::Control&) { BtnOKClick(); };
  BtnOK->SetDefault(true);
  BtnCancel = Place<ui::Button>(this, this, "BtnCancel", 360, 360, 80, 26, "Storno");
  BtnCancel->OnClick = [this](ui::Control&) { BtnCancelClick(); };
  BtnCancel->SetCancel(true);
  // Closing runs FormClose, which unbinds without calling Undo, so the object's changes stay; only
  // Cancel undoes them.
  OnClose = [this](ui::Form&, ui::CloseAction&) { FormClose(); };
}

TFormAnaIn::Transition TFormAnaIn::MakeTransition(const char* name, int left,
                                                  const std::string& caption) {
  // Control names are the group's name plus a suffix, for example GroupLMLevel and GroupMHLevel,
  // so the controls of the two groups have distinct names.
  const std::string n = name;
  Transition t;
  t.group = Place<ui::GroupBox>(this, this, name, left, 120, 212, 228, caption);
  Place<ui::Label>(this, t.group, (n + "LabelLevel").c_str(), 8, 22, 80, 16, Win1250("Úroveň"));
  t.level = Place<ui::Edit>(this, t.group, (n + "Level").c_str(), 100, 18, 100, 21, "100%");
  Place<ui::Label>(this, t.group, (n + "LabelHyst").c_str(), 8, 48, 80, 16, "Hystereze");
  t.hysteresis = Place<ui::Edit>(this, t.group, (n + "Hyst").c_str(), 100, 44, 100, 21, "100%");
  t.messageUp = Place<ui::Memo>(this, t.group, (n + "MessUp").c_str(), 8, 72, 196, 56);
  t.sendUp = Place<ui::CheckBox>(this, t.group, (n + "SendUp").c_str(), 8, 130, 196, 17,
                                 Win1250("Posílat"));
  t.messageDown = Place<ui::Memo>(this, t.group, (n + "MessDown").c_str(), 8, 150, 196, 56);
  t.sendDown = Place<ui::CheckBox>(this, t.group, (n + "SendDown").c_str(), 8, 208, 196, 17,
                                   Win1250("Posílat"));
  return t;
}

void TFormAnaIn::ShowFor(AnaInBinding* object) {
  // The dialog is shown even when the same object is already bound; in that case the binding is
  // left alone and nothing is refilled.
  Show();
  if (object == boundInput_) return;
  // The old object detaches before the new one attaches, so at most one binding holds the controls
  // at any time.
  if (boundInput_ != nullptr) boundInput_->Detach(*this);
  boundInput_ = object;
  if (boundInput_ != nullptr) boundInput_->Attach(*this);
}

void TFormAnaIn::Rebind() {
  // A hidden dialog has nothing to refill, and calling ShowFor would show it.
  if (!Visible()) return;
  AnaInBinding* bound = boundInput_;
  // Unbinding first gets past ShowFor's same-object shortcut, so the object attaches again and
  // fills the controls anew.
  ShowFor(nullptr);
  ShowFor(bound);
}

void TFormAnaIn::BtnOKClick() {
  Close();
}

void TFormAnaIn::BtnCancelClick() {
  // Undo runs while the object is still bound, and then the object is let go; with nothing bound
  // the dialog just hides.
  if (boundInput_ != nullptr) {
    boundInput_->Undo();
    ShowFor(nullptr);
  }
  Hide();
}

void TFormAnaIn::FormClose() {
  ShowFor(nullptr);
}

TFormAbout::TFormAbout(ui::Component* owner, const std::string& appName, std::string productVersion)
    : ui::Form(owner, "FormAbout"), productVersion_(std::move(productVersion)) {
  SetText("O aplikaci");
  SetBorder(ui::BorderStyle::Dialog);
  SetPosition(ui::FormPosition::MainFormCenter);
  // A client area of 396 x 263: the two notices side by side, the button below them.
  SetBounds(0, 0, 404, 290);
  LabelAppName = Place<ui::Label>(this, this, "LabelAppName", 16, 16, 320, 20);
  LabelAppName->SetFontBold(true);
  LabelVersion = Place<ui::Label>(this, this, "LabelVersion", 16, 44, 320, 16);
  LabelDate = Place<ui::Label>(this, this, "LabelDate", 16, 64, 320, 16);
  LabelRights = Place<ui::Label>(this, this, "LabelRights", 16, 90, 320, 16,
                                 Win1250("© Qel s.r.o. Všechna práva vyhrazena."));
  MemoAddress = Place<ui::Memo>(this, this, "MemoAddress", 16, 116, 176, 90);
  MemoAddress->SetLines({"Qel", Win1250("Vývoj a výroba telemetrie")});
  MemoAddress->SetReadOnly(true);
  MemoContact = Place<ui::Memo>(this, this, "MemoContact", 204, 116, 176, 90);
  MemoContact->SetLines({Win1250("Technická podpora:"), Win1250("u dodavatele zařízení")});
  MemoContact->SetReadOnly(true);
  BtnDone = Place<ui::Button>(this, this, "BtnDone", 158, 222, 80, 26, Win1250("Zavřít"));
  // Done ends a modal showing with mrOk, and as both the default and the cancel button it answers
  // to Enter and Escape.
  BtnDone->SetModalResult(ui::mrOk);
  BtnDone->SetDefault(true);
  BtnDone->SetCancel(true);
  // The notices are read, never edited: the focus moves on to the button.
  for (ui::Memo* memo : {MemoAddress, MemoContact})
    memo->OnEnter = [this](ui::Control&) { BtnDone->SetFocus(); };
  LabelAppName->SetText(appName);
  // __DATE__ is fixed when this file is compiled, so the date shown is the build's.
  buildDate = ParseBuildDate(__DATE__);
  OnShow = [this](ui::Form&) { UpdateTexts(); };
}

TFormAbout::Date TFormAbout::ParseBuildDate(const std::string& text) {
  // Only eleven month names are listed, so a text that matches none of them, December included,
  // keeps the month at 12.
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov"};
  Date d;
  d.month = 12;
  // For "Oct 23 2001", index 9 matches and the month becomes 10.
  for (int i = 0; i < 11; ++i)
    if (text.compare(0, 3, months[i]) == 0) d.month = i + 1;
  int day = 0, year = 0;
  // The numbers are read after the three month letters, so " 23 2001" gives day 23 and year 2001;
  // if the two numbers cannot both be read, day 1 of 2001 is used with whatever month was found.
  if (text.size() > 3 && std::sscanf(text.c_str() + 3, "%d %d", &day, &year) == 2) {
    d.day = day;
    d.year = year;
  } else {
    d.day = 1;
    d.year = 2001;
  }
  return d;
}

void TFormAbout::UpdateTexts() {
  // These texts are set on each show rather than once, so the date format and the version caption
  // follow whatever is in effect at that time.
  LabelDate->SetText(lang::FormatShortDate(buildDate.year, buildDate.month, buildDate.day));
  LabelVersion->SetText(GetLangText("FormAbout", "Version", "Verze") + " " + productVersion_);
}
