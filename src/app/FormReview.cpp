/*
 * Builds the review window shown before a write and fills it. The constructor lays out a stations
 * line, a red warning line, a read-only list of changes, and Write and Cancel buttons. ShowReview
 * turns a Review into those texts. Ask calls ShowReview and then shows the window modally, so each
 * call shows only the review it was given.
 */
#include "app/FormReview.h"

#include "app/Place.h"
#include "base/Cp1250.h"
#include "base/LangText.h"
#include "ui/EventLoop.h"

namespace {

const char* const kSection = "FormReview";

}  // namespace

TFormReview::TFormReview(ui::Component* owner) : ui::Form(owner, "FormReview") {
  SetText(GetLangText(kSection, "FormReview", Win1250("Kontrola před zápisem")));
  SetBorder(ui::BorderStyle::Sizeable);
  SetPosition(ui::FormPosition::MainFormCenter);
  SetBounds(0, 0, 600, 414);
  LabelStations = Place<ui::Label>(this, this, "LabelStations", 8, 8, 584, 16, "");
  LabelWarning = Place<ui::Label>(this, this, "LabelWarning", 8, 30, 584, 34, "");
  LabelWarning->SetFontColor(ui::RGB(192, 0, 0));
  LabelChanges = Place<ui::Label>(this, this, "LabelChanges", 8, 70, 584, 16,
                                  Win1250("Zápis změní: stránka, popis: jednotka -> nově"));
  MemoChanges = Place<ui::Memo>(this, this, "MemoChanges", 8, 90, 584, 252);
  MemoChanges->SetReadOnly(true);
  BtnWrite = Place<ui::Button>(this, this, "BtnWrite", 412, 350, 86, 26, "Zapsat");
  // The mrOk result is what makes Ask return true; Enter also picks this button because it is the
  // default.
  BtnWrite->SetModalResult(ui::mrOk);
  BtnWrite->SetDefault(true);
  BtnCancel = Place<ui::Button>(this, this, "BtnCancel", 506, 350, 86, 26, "Storno");
  BtnCancel->SetModalResult(ui::mrCancel);
  // Escape is the safe answer: nothing is written.
  BtnCancel->SetCancel(true);
}

void TFormReview::ShowReview(const Review& review) {
  // An invalid unit shows "-" in place of its station, since there is no valid configuration to
  // name it.
  LabelStations->SetText(
      FillText(GetLangText(kSection, "Stations", Win1250("Jednotka: '%s'     Okno: '%s'")),
               {review.unitValid ? review.unitStation : "-", review.windowStation}));
  std::string warning;
  // A unit without a valid configuration gets only the invalid warning. The station names are
  // compared only when the unit is valid.
  if (!review.unitValid) {
    warning =
        GetLangText(kSection, "UnitInvalid",
                    Win1250("Jednotka nemá platnou konfiguraci; zapíše se celá konfigurace okna."));
  } else if (review.unitStation != review.windowStation) {
    warning = FillText(GetLangText(kSection, "OtherStation",
                                   Win1250("Jednotka má stanici '%s'; chystáte se zapsat '%s'.")),
                       {review.unitStation, review.windowStation});
  }
  // The further warning goes on a line of its own below any earlier warning, or stands alone.
  if (!review.extraWarning.empty()) warning += (warning.empty() ? "" : "\n") + review.extraWarning;
  LabelWarning->SetText(warning);
  std::vector<std::string> lines;
  // For an invalid unit the lines stay empty, so SetLines clears the memo of whatever an earlier
  // Ask showed.
  if (review.unitValid) {
    for (const ValueDifference& d : review.changes) lines.push_back(DifferenceInWords(d));
    // A valid unit with no differences still gets one line, so an empty list never looks like a
    // failed comparison.
    if (lines.empty())
      lines.push_back(GetLangText(kSection, "NoChanges", Win1250("Zápis nic nezmění")));
  }
  MemoChanges->SetLines(lines);
}

bool TFormReview::Ask(const Review& review) {
  ShowReview(review);
  return ShowModal() == ui::mrOk;
}
