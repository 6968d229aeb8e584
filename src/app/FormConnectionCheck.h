#pragma once
// The connection check: what the port doctor finds for every serial port, with the command that
// mends each finding, in a window the technician can read and copy from.

#include <string>

#include "ui/Controls.h"
#include "ui/Form.h"

class TFormConnectionCheck : public ui::Form {
 public:
  explicit TFormConnectionCheck(ui::Component* owner);
  ui::Memo* MemoFindings = nullptr;
  ui::Button* BtnClose = nullptr;

  // Shows the findings (Windows-1250 text, lines split at "\n").
  void ShowFindings(const std::string& text);
};
