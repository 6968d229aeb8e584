/*
 * Builds the connection-check window, a read-only list above a close button that returns OK for
 * Enter and Escape alike, and puts the findings text into the list a line at a time.
 */
#include "app/FormConnectionCheck.h"

#include "app/Place.h"
#include "base/Cp1250.h"
#include "ui/EventLoop.h"

TFormConnectionCheck::TFormConnectionCheck(ui::Component* owner)
    : ui::Form(owner, "FormConnectionCheck") {
  SetText(Win1250("Kontrola spojení"));
  SetBorder(ui::BorderStyle::Sizeable);
  SetPosition(ui::FormPosition::MainFormCenter);
  SetBounds(0, 0, 620, 360);
  MemoFindings = Place<ui::Memo>(this, this, "MemoFindings", 8, 8, 596, 270);
  MemoFindings->SetReadOnly(true);
  BtnClose = Place<ui::Button>(this, this, "BtnClose", 270, 288, 80, 26, Win1250("Zavřít"));
  BtnClose->SetModalResult(ui::mrOk);
  BtnClose->SetDefault(true);
  BtnClose->SetCancel(true);
}

void TFormConnectionCheck::ShowFindings(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // The rest after the last '\n' is always pushed, so "a\nb\n" gives "a", "b" and an empty last
  // line, and an empty text gives one empty line.
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  lines.push_back(text.substr(start));
  MemoFindings->SetLines(lines);
}
