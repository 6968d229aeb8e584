#pragma once
// Commissioning from the desktop: a day's units, one plan row each, on the main window's port.
// The plan is checked whole first (nothing is written while any value is wrong); then for each
// row the window waits until the previous unit has left the line and the next one answers,
// reads what that unit holds as a backup, writes the template with the row's values (verified),
// lets the unit go and records the row. A clear sign and the bell tell the technician, who is at
// the units, when one is done. Messages of the unit go into the rows, not into message boxes.

#include <cstdint>
#include <string>
#include <vector>

#include "app/CommissionPlan.h"
#include "ui/Controls.h"
#include "ui/Edit.h"
#include "ui/FileDialog.h"
#include "ui/Form.h"
#include "ui/Timer.h"

class TFormMain;

class TFormCommission : public ui::Form {
 public:
  TFormCommission(ui::Component* owner, TFormMain& main);
  ~TFormCommission() override;
  ui::Label* LabelTemplate = nullptr;
  ui::Edit* EditTemplate = nullptr;
  ui::Button* BtnTemplate = nullptr;
  ui::Label* LabelPlan = nullptr;
  ui::Edit* EditPlan = nullptr;
  ui::Button* BtnPlan = nullptr;
  ui::Label* LabelPort = nullptr;
  ui::Label* LabelColumns = nullptr;
  ui::Memo* MemoRows = nullptr;
  ui::Label* LabelSign = nullptr;
  ui::Button* BtnStart = nullptr;
  ui::Button* BtnPause = nullptr;
  ui::Button* BtnSkip = nullptr;
  ui::Button* BtnClose = nullptr;
  ui::FileDialog* OpenTemplate = nullptr;
  ui::FileDialog* OpenPlan = nullptr;
  ui::Timer* TimerStep = nullptr;

  enum class RowState { Waiting, BackingUp, Writing, Done, Failed, Skipped };
  struct Row {
    RowState state = RowState::Waiting;
    std::string message;  // why it failed (Windows-1250)
  };

  // Reads the plan named in its field and lists its rows; false (the reason shown) when it
  // cannot be read or is not a plan.
  bool LoadPlan();
  const CommissionPlan& Plan() const { return plan_; }
  const std::vector<Row>& Rows() const { return rows_; }
  // The row under way or next; Rows().size() once the plan is through.
  size_t Current() const { return current_; }
  bool Running() const { return phase_ != Phase::Idle; }
  // The file the rows are recorded in: beside the plan, named after it.
  std::string RecordPath() const;

  void BtnTemplateClick();
  void BtnPlanClick();
  void BtnStartClick();
  void BtnPauseClick();
  void BtnSkipClick();
  // One step of the work (the timer's).
  void Step();

 private:
  enum class Phase { Idle, Leaving, Waiting, Connecting, BackingUp, Writing, Releasing };
  // Asking whether a unit answers: the link test only, the port closed again without the reset
  // a disconnect sends, unless the answer is wanted and the connection goes on.
  enum class Probe { None, Asking, Closing };

  void Advance();
  bool LoadTemplate();
  // Every row's values applied to the template as the window takes them; the faults, a line
  // each (Windows-1250).
  std::vector<std::string> CheckPlan();
  bool ApplyRow(size_t row, std::string& faults);
  void StartProbe();
  // The probe's progress; true once it has an answer (answered says which).
  bool ProbeDone(bool keepConnection, bool& answered);
  void RowEnded(bool ok, const std::string& message);
  void NextRow();
  void Finish();
  void SetSign(const std::string& text, ui::Color color);
  void ShowRows();
  void UpdateButtons();
  std::string RowName(size_t row) const;
  std::string StateText(const Row& row) const;

  TFormMain& main_;
  CommissionPlan plan_;
  std::vector<Row> rows_;
  size_t current_ = 0;
  Phase phase_ = Phase::Idle;
  Probe probe_ = Probe::None;
  uint32_t probeStarted_ = 0;
  bool pauseAsked_ = false;
  bool probeAnswered_ = false;
  bool stepping_ = false;
  std::string lastMessage_;  // the unit's last message of this row (Windows-1250)
};
