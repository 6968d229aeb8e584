/*
 * Runs a commissioning plan through the main window, one unit per plan row. For each row it waits
 * for a unit to answer on the main window's port, reads the unit's configuration as a backup,
 * loads the template, applies the row's values and writes them. It then appends a line to the
 * record file and lets the unit go. A 50 ms timer drives the work: Step calls Advance, a state
 * machine over phase_ (the step of the current row) and probe_ (a connection attempt under way),
 * and it acts through the main window's own buttons and scripts. rows_ holds one state and message
 * per plan row, current_ is the row in hand, pauseAsked_ stops the run between rows, and
 * lastMessage_ holds the main window's latest message, which becomes a failed row's reason. Before
 * anything is written, Start checks every remaining row against the template without touching a
 * unit.
 */
#include "app/FormCommission.h"

#include <algorithm>
#include <filesystem>

#include "app/FormMain.h"
#include "app/Place.h"
#include "app/Record.h"
#include "app/SetLikeAUser.h"
#include "archive/Archive.h"
#include "base/Cp1250.h"
#include "base/FlagUp.h"
#include "base/LangText.h"
#include "eeprom/VConfigByteArray.h"
#include "protocol/VScriptConnect.h"
#include "protocol/VScriptReset.h"
#include "protocol/VScriptSyncEEPROM.h"
#include "protocol/VUniModule.h"
#include "serial/TQlsComm32.h"
#include "ui/EventLoop.h"

namespace {

// This window's texts are looked up under this section.
const char* const kSection = "FormCommission";
// How often the line is asked whether a unit answers, and how long one question waits.
constexpr uint32_t kProbeEveryMs = 500;
constexpr uint32_t kProbeAnswerMs = 1000;
// This is the interval of the timer that drives each step.
constexpr uint32_t kStepMs = 50;

// Sign colours: blue while working or waiting, green for success and red for a failure.
const ui::Color kWorking = ui::RGB(0, 0, 160);
const ui::Color kDone = ui::RGB(0, 128, 0);
const ui::Color kFailed = ui::RGB(192, 0, 0);

}  // namespace

TFormCommission::TFormCommission(ui::Component* owner, TFormMain& main)
    : ui::Form(owner, "FormCommission"), main_(main) {
  // Every caption comes through GetLangText under kSection, with the Czech text as the default.
  SetText(GetLangText(kSection, "FormCommission", Win1250("Uvedení jednotek do provozu")));
  SetBorder(ui::BorderStyle::Sizeable);
  SetPosition(ui::FormPosition::MainFormCenter);
  SetBounds(0, 0, 728, 520);
  LabelTemplate = Place<ui::Label>(
      this, this, "LabelTemplate", 8, 12, 170, 16,
      GetLangText(kSection, "LabelTemplate", Win1250("Šablona (.eep nebo @číslo):")));
  EditTemplate = Place<ui::Edit>(this, this, "EditTemplate", 184, 8, 424, 22);
  BtnTemplate = Place<ui::Button>(this, this, "BtnTemplate", 616, 6, 96, 26,
                                  GetLangText(kSection, "BtnTemplate", Win1250("Vybrat...")));
  BtnTemplate->OnClick = [this](ui::Control&) { BtnTemplateClick(); };
  LabelPlan = Place<ui::Label>(this, this, "LabelPlan", 8, 42, 170, 16,
                               GetLangText(kSection, "LabelPlan", Win1250("Plán (CSV):")));
  EditPlan = Place<ui::Edit>(this, this, "EditPlan", 184, 38, 424, 22);
  BtnPlan = Place<ui::Button>(this, this, "BtnPlan", 616, 36, 96, 26,
                              GetLangText(kSection, "BtnPlan", Win1250("Vybrat...")));
  BtnPlan->OnClick = [this](ui::Control&) { BtnPlanClick(); };
  // Another file named: the plan is read again at Start.
  EditPlan->OnChange = [this](ui::Control&) {
    // During a run the rows in hand are kept, since current_ and rows_ are still in use.
    if (Running()) return;
    plan_ = {};
    rows_.clear();
    current_ = 0;
    ShowRows();
    UpdateButtons();
  };
  LabelPort = Place<ui::Label>(this, this, "LabelPort", 8, 70, 704, 16);
  LabelColumns = Place<ui::Label>(
      this, this, "LabelColumns", 8, 92, 704, 16,
      GetLangText(kSection, "LabelColumns", Win1250("Řádek, jednotka, stav, hodnoty")));
  MemoRows = Place<ui::Memo>(this, this, "MemoRows", 8, 112, 704, 236);
  MemoRows->SetReadOnly(true);
  MemoRows->SetFontFixedPitch(true);
  // Read from a step away: twice the program's letters, bold.
  LabelSign = Place<ui::Label>(this, this, "LabelSign", 8, 356, 704, 76);
  LabelSign->SetFontScale(200);
  LabelSign->SetFontBold(true);
  BtnStart = Place<ui::Button>(this, this, "BtnStart", 8, 444, 120, 28,
                               GetLangText(kSection, "BtnStart", "Spustit"));
  BtnStart->OnClick = [this](ui::Control&) { BtnStartClick(); };
  BtnStart->SetDefault(true);
  BtnPause = Place<ui::Button>(this, this, "BtnPause", 136, 444, 120, 28,
                               GetLangText(kSection, "BtnPause", Win1250("Pozastavit")));
  BtnPause->OnClick = [this](ui::Control&) { BtnPauseClick(); };
  BtnSkip = Place<ui::Button>(this, this, "BtnSkip", 264, 444, 120, 28,
                              GetLangText(kSection, "BtnSkip", Win1250("Přeskočit")));
  BtnSkip->OnClick = [this](ui::Control&) { BtnSkipClick(); };
  BtnClose = Place<ui::Button>(this, this, "BtnClose", 592, 444, 120, 28,
                               GetLangText(kSection, "BtnClose", Win1250("Zavřít")));
  BtnClose->OnClick = [this](ui::Control&) { Close(); };
  BtnClose->SetCancel(true);
  OpenTemplate = new ui::FileDialog(this, "OpenTemplate", ui::FileDialog::Kind::Open);
  OpenTemplate->SetTitle(GetLangText(kSection, "OpenTemplate", Win1250("Šablona konfigurace")));
  OpenTemplate->SetFilter(Win1250("Konfigurace zařízení (*.eep)|*.eep"));
  OpenTemplate->SetDefaultExt("eep");
  OpenPlan = new ui::FileDialog(this, "OpenPlan", ui::FileDialog::Kind::Open);
  OpenPlan->SetTitle(GetLangText(kSection, "OpenPlan", Win1250("Plán uvedení do provozu")));
  OpenPlan->SetFilter(Win1250("Tabulka CSV (*.csv)|*.csv"));
  OpenPlan->SetDefaultExt("csv");
  TimerStep = new ui::Timer(this, "TimerStep");
  TimerStep->SetInterval(kStepMs);
  TimerStep->SetEnabled(false);
  TimerStep->OnTimer = [this](ui::Timer&) { Step(); };
  OnShow = [this](ui::Form&) {
    // The port is read from the main window each time this window shows, because it is chosen
    // there.
    LabelPort->SetText(
        FillText(GetLangText(kSection, "LabelPort", Win1250("Port (z hlavního okna): %s")),
                 {main_.ComboComm->Text()}));
    UpdateButtons();
  };
  // Closing the window while units are being commissioned only pauses after the current one.
  OnCloseQuery = [this](ui::Form&, bool& canClose) {
    if (!Running()) return;
    pauseAsked_ = true;
    UpdateButtons();
    canClose = false;
  };
  UpdateButtons();
}

TFormCommission::~TFormCommission() {
  // The main window holds a callback that captures this window, so it is cleared to keep it from
  // being called after destruction.
  main_.messageCapture = nullptr;
}

std::string TFormCommission::RecordPath() const {
  namespace fs = std::filesystem;
  // The fields show names in the program's code page; the file system's are UTF-8.
  const fs::path plan(Cp1250ToUtf8(EditPlan->Text()));
  if (plan.empty()) return {};
  // The record sits beside the plan: C:/day/plan.csv gives C:/day/plan-record.csv, and an empty
  // plan name gives an empty path.
  return (plan.parent_path() / (plan.stem().string() + "-record.csv")).string();
}

void TFormCommission::BtnTemplateClick() {
  if (OpenTemplate->Execute()) EditTemplate->SetText(Utf8ToCp1250(OpenTemplate->FileName()));
}

void TFormCommission::BtnPlanClick() {
  if (!OpenPlan->Execute()) return;
  EditPlan->SetText(Utf8ToCp1250(OpenPlan->FileName()));
  LoadPlan();
}

bool TFormCommission::LoadPlan() {
  // State from any earlier plan is dropped first, so after a failed load there are no rows and
  // Start is offered only because of the plan name.
  plan_ = {};
  rows_.clear();
  current_ = 0;
  const std::string path = Cp1250ToUtf8(EditPlan->Text());
  const std::optional<std::string> text = ReadPlanText(path);
  std::string error;
  bool ok = text.has_value();
  if (!ok) {
    error = GetLangText(kSection, "CannotRead", Win1250("soubor nelze číst"));
  } else {
    ok = ParseCommissionPlan(*text, plan_, error);
    // The parser's messages are UTF-8 and are converted for the window; the read error is already
    // in the program's code page.
    error = Utf8ToCp1250(error);
  }
  // rows_ gets one entry per plan row only on success; the other methods index rows_ and
  // plan_.rows alike.
  if (ok) rows_.resize(plan_.rows.size());
  ShowRows();
  UpdateButtons();
  if (!ok)
    main_.MessageBox2(FillText(GetLangText(kSection, "NoPlan", Win1250("Plán %s nelze načíst: %s")),
                               {Utf8ToCp1250(path), error}),
                      ui::MB_OK | ui::MB_ICONERROR);
  return ok;
}

bool TFormCommission::LoadTemplate() {
  const std::string name = Cp1250ToUtf8(EditTemplate->Text());
  // An @ followed by a number names an archive entry, such as @42. The rest must be all digits, so
  // end has to reach the terminator. @42x, a missing archive or a missing entry is reported like
  // an entry without a configuration.
  if (name.size() > 1 && name[0] == '@') {
    char* end = nullptr;
    const long long id = std::strtoll(name.c_str() + 1, &end, 10);
    archive::Archive* store = main_.Archive();
    const auto entry = *end == '\0' && store != nullptr ? store->Get(id) : std::nullopt;
    if (!entry || entry->config.empty()) {
      main_.MessageBox2(
          FillText(GetLangText(kSection, "NoEntry", Win1250("Archiv nemá konfiguraci %s")),
                   {Utf8ToCp1250(name)}),
          ui::MB_OK | ui::MB_ICONERROR);
      return false;
    }
    return main_.LoadConfigBytes(entry->config, name);
  }
  // Any other text is a file path, and an empty field fails without a message of its own.
  return !name.empty() && main_.LoadConfigFile(name, true);
}

bool TFormCommission::ApplyRow(size_t row, std::string& faults) {
  // Each cell fault becomes one line naming the row and column; the result is true only when
  // faults was empty on entry and nothing was added.
  for (const CellFault& f : SetPlanRow(main_, plan_, row))
    faults += FillText(GetLangText(kSection, "Fault", Win1250("řádek %s, sloupec %s: %s")),
                       {RowName(row), Utf8ToCp1250(f.column), Utf8ToCp1250(f.reason)}) +
              "\n";
  return faults.empty();
}

std::vector<std::string> TFormCommission::CheckPlan() {
  std::vector<std::string> faults;
  // This is a dry run that sends nothing to a unit. The template is reloaded for every remaining
  // row so that one row's values never carry into the next. A template that cannot be loaded ends
  // the check with that single fault.
  for (size_t row = current_; row < plan_.rows.size(); ++row) {
    if (!LoadTemplate())
      return {GetLangText(kSection, "NoTemplate", Win1250("Šablonu nelze načíst"))};
    std::string rowFaults;
    if (!ApplyRow(row, rowFaults)) faults.push_back(rowFaults);
  }
  return faults;
}

void TFormCommission::BtnStartClick() {
  if (Running()) {
    pauseAsked_ = false;  // a pause not yet reached is taken back
    UpdateButtons();
    return;
  }
  // The plan is loaded at the first Start or after the plan name changed; a failed load has
  // already shown its message.
  if (plan_.rows.empty() && !LoadPlan()) return;
  // When every row is done, each row's state is cleared and the run begins again from row 1.
  if (current_ >= rows_.size()) {
    // The plan again from its first row.
    for (Row& row : rows_) row = {};
    current_ = 0;
  }
  if (main_.ComboComm->Text().empty()) {
    main_.MessageBox2(GetLangText(kSection, "NoPort", Win1250("Vyberte port v hlavním okně")),
                      ui::MB_OK | ui::MB_ICONERROR);
    return;
  }
  // Each row replaces what the main window shows: unsaved edits get the close's question.
  if (!main_.configSaved && main_.AskToSaveChanges() == ui::IDCANCEL) return;
  const std::vector<std::string> faults = CheckPlan();
  // The dry run changed what the main window shows, so it is marked saved and those changes raise
  // no save question later.
  main_.configSaved = true;
  if (!faults.empty()) {
    std::string text =
        GetLangText(kSection, "PlanFaults", Win1250("Plán obsahuje chyby, nic nebylo zapsáno:"));
    // At most 20 rows' faults are listed.
    for (size_t i = 0; i < faults.size() && i < 20; ++i) text += "\n" + faults[i];
    main_.MessageBox2(text, ui::MB_OK | ui::MB_ICONERROR);
    return;
  }
  // A unit connected now is the one the technician means: it is taken as is, not left first.
  if (!main_.uniModule->IsDisconnected()) {
    phase_ = Phase::Connecting;
  } else {
    phase_ = Phase::Waiting;
    StartProbe();
  }
  // While the run lasts, the main window passes its messages here; only the latest is kept, and it
  // becomes a failed row's reason.
  main_.messageCapture = [this](const std::string& text, unsigned flags) {
    lastMessage_ = text;
    (void)flags;
  };
  lastMessage_.clear();
  pauseAsked_ = false;
  SetSign(FillText(GetLangText(kSection, "SignConnect", Win1250("Připojte jednotku pro řádek %s")),
                   {RowName(current_)}),
          kWorking);
  ShowRows();
  UpdateButtons();
  TimerStep->SetEnabled(true);
}

void TFormCommission::BtnPauseClick() {
  if (!Running()) return;
  if (phase_ == Phase::Waiting || phase_ == Phase::Leaving) {
    // Nothing is under way: pause at once.
    pauseAsked_ = true;
    // Step settles the pause: a probe still open is closed first, and the run stops at a following
    // step.
    Step();
    return;
  }
  pauseAsked_ = true;
  // Otherwise the current row finishes first, and NextRow stops before the next row begins.
  UpdateButtons();
}

void TFormCommission::BtnSkipClick() {
  // Skipping is allowed only while waiting for a unit; a unit that is being backed up or written
  // cannot be skipped.
  if (!Running() || phase_ != Phase::Waiting || current_ >= rows_.size()) return;
  rows_[current_].state = RowState::Skipped;
  // A probe under way ends first; its unit is the next row's.
  ++current_;
  if (current_ >= rows_.size()) {
    Finish();
    return;
  }
  SetSign(FillText(GetLangText(kSection, "SignConnect", Win1250("Připojte jednotku pro řádek %s")),
                   {RowName(current_)}),
          kWorking);
  ShowRows();
}

void TFormCommission::StartProbe() {
  lastMessage_.clear();
  // lastMessage_ is cleared so that any message seen afterwards belongs to this attempt.
  probe_ = Probe::Asking;
  probeStarted_ = ui::Loop().TickCount();
  // The connection is started the way the user starts it, through the main window's Connect
  // button.
  main_.BtnConnect->UserClick();
}

bool TFormCommission::ProbeDone(bool keepConnection, bool& answered) {
  VUniModule& m = *main_.uniModule;
  const VScriptConnect& connect = m.ConnectScript();
  const uint32_t now = ui::Loop().TickCount();
  if (probe_ == Probe::Asking) {
    // The unit counts as answering once the connect script is past its link test or the module is
    // connected.
    answered = connect.State() > VScriptConnect::StateLinkTest || !m.IsDisconnected();
    // A kept connection ends the probe at once with the port open; this is how a Waiting probe
    // hands the unit on to Connecting.
    if (answered && keepConnection) {
      probe_ = Probe::None;
      return true;
    }
    // While the script is still trying and less than kProbeAnswerMs has passed, the probe waits
    // for the next step; the unsigned difference stays correct when the tick count wraps.
    if (!answered && connect.IsRunning() && now - probeStarted_ < kProbeAnswerMs) return false;
    // Asked: the port closes again without the reset a disconnect sends.
    if (connect.IsRunning()) main_.BtnConnect->UserClick();
    probe_ = Probe::Closing;
    probeAnswered_ = answered;  // kept while the port closes
  }
  // In the Closing stage the answer comes from probeAnswered_, which was saved when asking ended.
  answered = probeAnswered_;
  if (connect.IsRunning()) return false;
  // Once the script has stopped, the port is closed if it is still open, and the probe ends only
  // when the module reports that it is disconnected.
  if (main_.QlsComm321->Connected()) main_.QlsComm321->StopComm();
  if (!m.IsDisconnected()) return false;
  probe_ = Probe::None;
  return true;
}

void TFormCommission::Step() {
  // A message box shown by a step (a template that cannot be loaded) runs the loop, timer and all.
  if (stepping_) return;
  const FlagUp stepping(stepping_);
  Advance();
  UpdateButtons();
}

void TFormCommission::Advance() {
  if (phase_ == Phase::Idle) {
    // An idle run stops its own timer, so a last tick after a pause or finish does nothing more.
    TimerStep->SetEnabled(false);
    return;
  }
  VUniModule& m = *main_.uniModule;
  const VScriptSyncEEPROM& sync = m.SyncScript();
  const uint32_t now = ui::Loop().TickCount();
  switch (phase_) {
    case Phase::Idle:
      break;
    case Phase::Leaving:
    case Phase::Waiting: {
      // With no probe under way, a pending pause is taken here, between probes. Otherwise the next
      // probe starts kProbeEveryMs after the previous one started, so a probe started at 0 ms that
      // timed out at 1000 ms is followed at once.
      if (probe_ == Probe::None) {
        if (pauseAsked_) {
          phase_ = Phase::Idle;
          main_.messageCapture = nullptr;
          SetSign(GetLangText(kSection, "SignPaused", "Pozastaveno"), kWorking);
          ShowRows();
          UpdateButtons();
          return;
        }
        if (now - probeStarted_ >= kProbeEveryMs) StartProbe();
        return;
      }
      bool answered = false;
      // Only a Waiting probe with no pause pending keeps the connection; a Leaving probe only
      // tests whether the last unit still answers.
      if (!ProbeDone(phase_ == Phase::Waiting && !pauseAsked_, answered)) return;
      if (pauseAsked_) return;  // paused at the next step, the port closed
      if (!answered && !lastMessage_.empty()) {
        // The port itself is in trouble (gone, taken by another program): said on the sign, and
        // asked again, since the technician may mend it.
        SetSign(FillText(
                    GetLangText(kSection, "SignConnect", Win1250("Připojte jednotku pro řádek %s")),
                    {RowName(current_)}) +
                    "\n" + lastMessage_,
                kFailed);
        return;
      }
      if (phase_ == Phase::Leaving) {
        // The unit done last is still there: ask again; once it is gone, the next may come.
        if (!answered) {
          phase_ = Phase::Waiting;
          SetSign(FillText(GetLangText(kSection, "SignConnect",
                                       Win1250("Připojte jednotku pro řádek %s")),
                           {RowName(current_)}),
                  kWorking);
        }
        return;
      }
      // An answer leaves the port open for Connecting, and no answer keeps waiting for the next
      // probe.
      if (answered) {
        phase_ = Phase::Connecting;
        lastMessage_.clear();
      }
      return;
    }
    case Phase::Connecting: {
      // The connect script is waited out; if the module is then still disconnected, the row fails
      // with the main window's last message or the no-response text.
      if (m.ConnectScript().IsRunning()) return;
      if (m.IsDisconnected()) {
        RowEnded(false, lastMessage_.empty()
                            ? GetLangText("Texts", "CommPortNoResp", Win1250("Není odpověď"))
                            : lastMessage_);
        return;
      }
      // The backup read starts only once the link is idle.
      if (m.LinkState() != LinkIdle) return;
      // What the unit holds, kept (archived as a backup) before anything is written.
      rows_[current_].state = RowState::BackingUp;
      SetSign(FillText(GetLangText(kSection, "SignWorking",
                                   Win1250("%s: pracuji, jednotku neodpojujte")),
                       {RowName(current_)}),
              kWorking);
      ShowRows();
      // As after the dry run in Start, the changes this window made in the main window are marked
      // saved before the read.
      main_.configSaved = true;
      main_.MarkNextReadAsBackup();
      main_.ReadEEPROM->UserClick();
      phase_ = Phase::BackingUp;
      // A read that did not start fails the row at once, with whatever message it left.
      if (!sync.IsRunning()) RowEnded(false, lastMessage_);
      return;
    }
    case Phase::BackingUp: {
      if (sync.IsRunning()) return;
      // A new unit holds no configuration, and one cut off in an earlier write holds a damaged
      // one: there is nothing to lose, and the write is what mends it.
      const bool backedUp = sync.LastEndState() == ScriptDone || sync.FoundNoConfiguration();
      if (!backedUp) {
        RowEnded(false, lastMessage_);
        return;
      }
      std::string faults;
      // The template is loaded again after the backup read replaced the main window's
      // configuration, and the row's values are applied on top of it.
      if (!LoadTemplate() || !ApplyRow(current_, faults)) {
        RowEnded(false, faults.empty()
                            ? GetLangText(kSection, "NoTemplate", Win1250("Šablonu nelze načíst"))
                            : faults);
        return;
      }
      rows_[current_].state = RowState::Writing;
      ShowRows();
      lastMessage_.clear();
      phase_ = Phase::Writing;
      // A write that does not start fails the row right away.
      if (!main_.WriteWithoutReview()) RowEnded(false, lastMessage_);
      return;
    }
    case Phase::Writing:
      if (sync.IsRunning()) return;
      // The row succeeds only when the sync script ended in ScriptDone.
      RowEnded(sync.LastEndState() == ScriptDone, lastMessage_);
      return;
    case Phase::Releasing:
      // The next row waits until the reset script has finished and the port has closed.
      if (m.ResetScript().IsRunning() || main_.QlsComm321->Connected()) return;
      NextRow();
      return;
  }
}

void TFormCommission::RowEnded(bool ok, const std::string& message) {
  Row& row = rows_[current_];
  row.state = ok ? RowState::Done : RowState::Failed;
  // A done row keeps no message, even though message holds the main window's last one.
  row.message = ok ? std::string() : message;
  VUniModule& m = *main_.uniModule;
  RecordLine line;
  line.port = main_.QlsComm321->CommPort();
  // Type, firmware and memory size are recorded only when at least one of the three type bytes
  // differs from 0xFF.
  if (m.devTypeC != 0xFF || m.devTypeB != 0xFF || m.devTypeA != 0xFF) {
    line.type = Cp1250ToUtf8(m.TypeName(m.devTypeC, m.devTypeB, m.devTypeA));
    line.firmware = std::to_string(m.verMajor) + "." + std::to_string(m.verMinor);
    line.memory = std::to_string(m.Image().capacity());
  }
  line.station = Cp1250ToUtf8(main_.EditStationName->Text());
  line.operation = "write";
  line.result = ok ? "ok" : "failed";
  line.message = Cp1250ToUtf8(message);
  std::string error;
  // A record line that cannot be appended turns even a written unit into a failed row, with the
  // record error as its reason.
  if (!AppendRecord(RecordPath(), line, error)) {
    row.state = RowState::Failed;
    row.message = FillText(GetLangText(kSection, "NoRecord", Win1250("záznam %s nelze zapsat: %s")),
                           {Utf8ToCp1250(RecordPath()), Utf8ToCp1250(error)});
  }
  const std::string name = RowName(current_);
  if (row.state == RowState::Done)
    SetSign(FillText(GetLangText(kSection, "SignDone", Win1250("%s: HOTOVO, odpojte jednotku")),
                     {name}),
            kDone);
  else
    SetSign(FillText(GetLangText(kSection, "SignFailed", Win1250("%s: CHYBA, %s")),
                     {name, row.message}),
            kFailed);
  // The beep marks the end of each row, whether it is done or failed.
  ui::Loop().Beep();
  ShowRows();
  // The unit is let go as the Disconnect button does it (reset, port closed).
  phase_ = Phase::Releasing;
  // A connected module is let go through the Connect button, while a port that is open without a
  // module link is simply closed.
  if (!m.IsDisconnected())
    main_.BtnConnect->UserClick();
  else if (main_.QlsComm321->Connected())
    main_.QlsComm321->StopComm();
}

void TFormCommission::NextRow() {
  ++current_;
  if (current_ >= rows_.size()) {
    Finish();
    return;
  }
  ShowRows();
  // A pause asked for during the row takes effect here, before the next unit is looked for.
  if (pauseAsked_) {
    phase_ = Phase::Idle;
    main_.messageCapture = nullptr;
    SetSign(GetLangText(kSection, "SignPaused", "Pozastaveno"), kWorking);
    UpdateButtons();
    return;
  }
  // The next unit counts only once the one done has left the line.
  phase_ = Phase::Leaving;
  // Back-dating the start by kProbeEveryMs makes the first Leaving probe start at the next step.
  probeStarted_ = ui::Loop().TickCount() - kProbeEveryMs;
}

void TFormCommission::Finish() {
  // A question to the line still under way (the last row skipped) is called off.
  if (probe_ != Probe::None) {
    if (main_.uniModule->ConnectScript().IsRunning()) main_.BtnConnect->UserClick();
    if (main_.QlsComm321->Connected()) main_.QlsComm321->StopComm();
    probe_ = Probe::None;
  }
  phase_ = Phase::Idle;
  main_.messageCapture = nullptr;
  int done = 0;
  int failed = 0;
  int skipped = 0;
  for (const Row& row : rows_) {
    // Rows still waiting count in none of the three totals.
    done += row.state == RowState::Done;
    failed += row.state == RowState::Failed;
    skipped += row.state == RowState::Skipped;
  }
  SetSign(FillText(GetLangText(kSection, "Summary",
                               Win1250("Konec: %s v pořádku, %s s chybou, %s přeskočeno")),
                   {std::to_string(done), std::to_string(failed), std::to_string(skipped)}),
          failed > 0 ? kFailed : kDone);
  ShowRows();
  UpdateButtons();
  std::string text = LabelSign->Text();
  // Only done and failed rows append a record line, so the record path is mentioned only when at
  // least one row reached one of those states.
  if (done + failed > 0)
    text += "\n" + FillText(GetLangText(kSection, "RecordSaved", Win1250("Záznam: %s")),
                            {Utf8ToCp1250(RecordPath())});
  main_.MessageBox2(text, ui::MB_OK | (failed > 0 ? ui::MB_ICONWARNING : ui::MB_ICONINFORMATION));
}

void TFormCommission::SetSign(const std::string& text, ui::Color color) {
  LabelSign->SetText(text);
  LabelSign->SetFontColor(color);
}

std::string TFormCommission::RowName(size_t row) const {
  return Utf8ToCp1250(plan_.Name(row));
}

std::string TFormCommission::StateText(const Row& row) const {
  switch (row.state) {
    case RowState::Waiting:
      return GetLangText(kSection, "StateWaiting", Win1250("čeká"));
    case RowState::BackingUp:
      return GetLangText(kSection, "StateBackingUp", Win1250("zálohuje"));
    case RowState::Writing:
      return GetLangText(kSection, "StateWriting", Win1250("zapisuje"));
    case RowState::Done:
      return GetLangText(kSection, "StateDone", "hotovo");
    case RowState::Failed: {
      std::string message = row.message;
      // A failed row's message can span several lines, so it is flattened onto the row's single
      // line in the list.
      std::replace(message.begin(), message.end(), '\n', ' ');
      return GetLangText(kSection, "StateFailed", "chyba") + ": " + message;
    }
    case RowState::Skipped:
      return GetLangText(kSection, "StateSkipped", Win1250("přeskočeno"));
  }
  return {};
}

void TFormCommission::ShowRows() {
  std::vector<std::string> lines;
  // The text is padded to the width and given one trailing space; longer texts are not cut, so
  // they push the later columns to the right.
  const auto column = [](std::string text, size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text + " ";
  };
  for (size_t r = 0; r < rows_.size(); ++r) {
    std::string values;
    for (const std::string& assignment : plan_.Assignments(r))
      values += (values.empty() ? "" : "; ") + Utf8ToCp1250(assignment);
    // The marker points at current_, so after the last row no line is marked.
    const std::string marker = r == current_ && current_ < rows_.size() ? ">" : " ";
    lines.push_back(marker + " " + column(RowName(r), 20) + column(StateText(rows_[r]), 24) +
                    values);
  }
  MemoRows->SetLines(lines);
}

void TFormCommission::UpdateButtons() {
  const bool running = Running();
  // Start is offered when there is a plan or at least a plan name; during a run it is offered only
  // while a pause is pending, and then it takes the pause back.
  BtnStart->SetEnabled((!rows_.empty() || !EditPlan->Text().empty()) && (!running || pauseAsked_));
  BtnPause->SetEnabled(running && !pauseAsked_);
  // Skip is enabled only while waiting for a unit, matching the check in BtnSkipClick.
  BtnSkip->SetEnabled(running && phase_ == Phase::Waiting);
  // The template and plan cannot be changed while a run is using them.
  BtnTemplate->SetEnabled(!running);
  BtnPlan->SetEnabled(!running);
  EditTemplate->SetEnabled(!running);
  EditPlan->SetEnabled(!running);
}
