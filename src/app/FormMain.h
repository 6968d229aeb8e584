#pragma once
// The main window: the bottom row with the port, the connect button, Read and Write and the link
// status; the settings pages; the menus; the poll loop that drives the device module (10 ms while
// anything is in flight, 100 ms while idle); the receive path from the serial port to the
// terminal and the module; the close sequence that lets a connected unit go before the window
// may close.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BoundValues.h"
#include "app/ProgramEnv.h"
#include "protocol/TInputBuffer.h"
#include "serial/CommTypes.h"
#include "ui/Controls.h"
#include "ui/FileDialog.h"
#include "ui/Form.h"
#include "ui/Menu.h"
#include "ui/Timer.h"

class TQlsComm32;
class VQelAppInfo;
class VUniModule;
class VQelTerminal;
namespace lang {
class VQelLanguage;
}
class TFormProgress;
class TFormOptions;
class TFormAbout;
class TFormCompare;
class TFormReview;
class TFormHistory;
class TFormCommission;
namespace archive {
class Archive;
struct Entry;
}  // namespace archive
class TFormConnectionCheck;

class TFormMain : public ui::Form {
 public:
  TFormMain(ui::Component* owner, ProgramEnv env);
  ~TFormMain() override;

  // Components.
  std::unique_ptr<TQlsComm32> QlsComm321;
  VQelAppInfo* VQelAppInfo1 = nullptr;
  VQelTerminal* VQelTerminal1 = nullptr;
  lang::VQelLanguage* VQelLanguage1 = nullptr;
  ui::Timer* Timer1 = nullptr;
  ui::PageControl* PageControl1 = nullptr;
  ui::TabSheet* SheetGeneral = nullptr;
  ui::TabSheet* SheetNumbers = nullptr;
  ui::TabSheet* SheetDIns = nullptr;
  ui::TabSheet* SheetDOuts = nullptr;
  ui::TabSheet* SheetAIns = nullptr;
  ui::TabSheet* SheetDin815 = nullptr;
  ui::MenuItem* MenuFile = nullptr;
  ui::MenuItem* MenuFileLoadAnyCfg = nullptr;
  ui::MenuItem* MenuFileSaveBrCfg = nullptr;
  ui::MenuItem* MenuSaveReport = nullptr;
  ui::MenuItem* MenuCompareUnit = nullptr;
  ui::MenuItem* MenuHistory = nullptr;
  ui::MenuItem* MenuCommission = nullptr;
  ui::MenuItem* MenuFileExit = nullptr;
  ui::MenuItem* ItemNastaveni = nullptr;
  ui::MenuItem* MenuHelp = nullptr;
  ui::MenuItem* MenuAbout = nullptr;
  ui::FileDialog* OpenDialog1 = nullptr;
  ui::FileDialog* SaveDialog1 = nullptr;
  ui::FileDialog* SaveDialog2 = nullptr;
  ui::ComboBox* ComboComm = nullptr;
  ui::Button* BtnConnect = nullptr;
  ui::Button* BtnDisCon = nullptr;
  ui::Button* BtnPrerusit = nullptr;
  ui::Label* LabComm = nullptr;
  ui::Label* LabelComm = nullptr;
  ui::Shape* ShapeProgress = nullptr;
  ui::Button* ReadEEPROM = nullptr;
  ui::Button* WriteEEPROM = nullptr;
  ui::GroupBox* GroupDevInfo = nullptr;
  // General page (the settings bind to these by name).
  ui::Edit* EditStationName = nullptr;
  ui::Edit* EditPIN = nullptr;
  ui::ComboBox* ComboSCA = nullptr;
  ui::Label* LabelMemLenTotal = nullptr;
  ui::Label* LabelMemLenCfg = nullptr;
  ui::Label* LabelMemLenFree = nullptr;
  ui::Label* LabelID = nullptr;
  ui::Label* LabelVersion = nullptr;

  // Own fields.
  std::unique_ptr<VUniModule> uniModule;
  bool startedUp = false;
  bool closeRequested = false;
  bool closeDone = false;
  bool showOptionsOnStart = false;
  std::string windowsDir;
  std::string documentsDir;
  std::unique_ptr<TInputBuffer> echoBuffer;
  bool configSaved = true;
  bool closeQueryDone = false;
  bool inCloseQuery = false;

  // Handlers bound by the window's resource.
  void FormCreate();
  void VQelAppInfo1OwnerFirstShow();
  void VQelAppInfo1ApplRunning();
  void Timer1Timer();
  // The poll runs every kPollMs while anything is in flight (a script, the close, settings work)
  // and every kIdlePollMs otherwise; work that starts asks for the fast poll at once.
  static constexpr uint32_t kPollMs = 10;
  static constexpr uint32_t kIdlePollMs = 100;
  void PollSoon();
  void QlsComm321ReceiveData(const uint8_t* buffer, uint16_t length);
  void QlsComm321StateChange(TCommState state);
  // The port's line went dead: the unit is let go and the port closed (see VUniModule::LineLost).
  void QlsComm321RequestHangup();
  void FormClose(ui::CloseAction& action);
  void ComboCommChange();
  // The port box lists the ports found now; a typed or stored name stays in its edit.
  void ComboCommDropDown();
  void BtnConnectClick();
  void BtnDisConClick();
  void BtnPrerusitClick();
  void ReadEEPROMClick();
  void WriteEEPROMClick();
  void VQelTerminal1TermSendData(const uint8_t* bytes, int count);
  void MenuFileExitClick();
  void PageControl1DockDrop(ui::TabSheet& sheet);
  void VQelLanguage1ChangeLanguage();
  void MenuFileLoadDevCfgClick();
  void MenuFileSaveDevCfgClick();
  void MenuSaveReportClick();
  // The report of the configuration shown, as lines of Windows-1250 text.
  std::vector<std::string> ReportLines();
  // Writes the report; false (with the message shown) when the file could not be written.
  bool SaveReport(const std::string& path);
  // The viewer started for a saved report (the system's default unless set).
  std::string reportViewer;
  void FormCloseQuery(bool& canClose);

  // Configuration files.
  bool LoadConfigFile(const std::string& name, bool showErrors);
  // True when the file was written (the old one is replaced only by a complete new one).
  bool SaveConfigFile(const std::string& path);
  // The question about unsaved changes, asked by the close and by a load: IDYES (saved), IDNO
  // (the user gives them up) or IDCANCEL (the user keeps them, or saving them failed).
  int AskToSaveChanges();
  bool EnsureDirectory(const std::string& path);
  static bool IsDirectory(const std::string& path);

  // Own operations.
  void DeferredStart();
  void PollStep();
  // The desktop session is ending (log-off or shut-down): the window closes the way a user's
  // close does, letting a connected unit go first, before the answer is given. True: handled;
  // result is the answer (1: the session may end, for the query; 0 for the end itself).
  enum class SessionMessage { QueryEnd, End, Other };
  bool shutdownHook(SessionMessage message, int& result);
  void LoadOptions();
  // False when the options could not be written.
  bool SaveOptions();
  void LoadSmsCentres();
  // The caption ends in the name of the configuration file loaded or saved last and, with a
  // simulated unit, a note saying so (again after each translation).
  void UpdateCaption();

  const ProgramEnv& Env() const { return env_; }
  // The windows created after this one (progress, options); the program connects them.
  void SetDialogs(TFormProgress* progress, TFormOptions* options, TFormAbout* about);
  TFormProgress* FormProgress = nullptr;
  TFormOptions* FormOptions = nullptr;
  TFormAbout* FormAbout = nullptr;
  // The compare window; none: the command shows nothing.
  TFormCompare* FormCompare = nullptr;
  // The settings as the window showed them right after the last successful read of the unit
  // (or the last verified write since, which leaves the unit holding them); what the compare
  // window measures the window against. Empty until a unit has been read, and emptied when a
  // unit connects: it may be another one.
  std::vector<BoundValue> unitValues;
  void MenuCompareUnitClick();

  // --- Nothing lost, nothing written by mistake (FormMainSafety.cpp) ---
  // The window shown before a write; none: writes are not reviewed.
  TFormReview* FormReview = nullptr;
  // Fields whose text cannot be stored as it stands: one message names each (page and caption)
  // with the reason, and the caller goes no further. typedOnly: only what the user typed counts.
  bool RefuseInvalidFields(bool typedOnly = false);
  // The window shows a configuration that no file holds (read from a unit, restored from a
  // backup): there is no current file, the caption says where it came from (title), and Save
  // proposes the station's name in the documents folder. Nothing is saved over a file loaded
  // before unless the user picks it in the save dialog.
  void ShowUnsavedOrigin(const std::string& title);
  // Whether Write keeps what the unit held first (the command line has its own --backup, and
  // loads its file before the window has taken the unit's values).
  bool keepUnitBackups = true;
  // The station's name as a file name ("<station>.eep"; characters a file name cannot hold
  // left out), or the program's default name without a station name.
  std::string StationFileName();
  // The save dialog with its proposal; true when the file was saved.
  bool SaveAs();
  void ItemNastaveniClick();
  void MenuAboutClick();
  // Shows a message through the application-info component (captioned with the program's name).
  int MessageBox2(const std::string& text, unsigned flags);

  // The archive of reads and writes (FormMainArchive.cpp). Every read and write the window
  // makes is archived when it has ended, with the message it showed, unless the options switch
  // the archive off.
  TFormHistory* FormHistory = nullptr;
  TFormCommission* FormCommission = nullptr;
  // The archive, opened on first use; null when there is none (no path) or it is switched off.
  archive::Archive* Archive();
  // The read that follows is the backup of what the unit held before a write.
  void MarkNextReadAsBackup() { nextReadIsBackup_ = true; }
  // While set, the unit's messages go here instead of into message boxes (work that runs unit
  // after unit with the technician at the units, not at the screen); Windows-1250.
  std::function<void(const std::string& text, unsigned flags)> messageCapture;
  // A write of what the window shows without the review before it, for work whose values were
  // checked and whose unit was backed up already; false when it did not start.
  bool WriteWithoutReview();
  // Adds an entry for an operation that has just ended (operation "read", "write" or
  // "backup"), with the window's configuration unless it was a failed read or backup, and the
  // message it showed (or the one given, Windows-1250). Whatever goes wrong with the archive is
  // told once and costs only the entry.
  // True when the entry was archived.
  bool ArchiveOperation(const std::string& operation, bool ok,
                        const std::optional<std::string>& message = std::nullopt);
  // The window's configuration as the bytes of a configuration file (what a save writes).
  std::string ConfigBytes();
  // Loads a configuration given as file bytes; the window then has no current file and its
  // caption names source instead. False (with the message shown) when it cannot be read.
  bool LoadConfigBytes(const std::string& bytes, const std::string& source);
  // The settings of a configuration given as file bytes, as the window would show them; the
  // window's own configuration is put back afterwards. Empty when the bytes cannot be read.
  std::vector<BoundValue> ValuesOfConfig(const std::string& bytes);
  void MenuHistoryClick();
  // How a trouble with the archive is told (Windows-1250); none: an information box.
  std::function<void(const std::string& text)> onArchiveNotice;
  // Help: the technician's guide (F1, at the chapter of the window in use) and the connection
  // check; a port that cannot be opened is explained with what mends it (FormMainHelp.cpp).
  ui::MenuItem* MenuGuide = nullptr;
  ui::MenuItem* MenuConnectionCheck = nullptr;
  void BuildHelpMenu();
  void MenuGuideClick();
  void MenuConnectionCheckClick();
  // Opens the guide at the chapter for that window; false (with a message) when it is missing.
  bool ShowGuide(const ui::Form& form);
  // The port could not be opened: the system's reason and the doctor's findings, with the fix.
  void ExplainPortTrouble();
  // The serial component reports a new state (or a new failure to open): the window shows it,
  // and a failure is explained.
  void QlsComm321StateNews(TCommState state);
  // The connection check window, made when first asked for.
  ui::Ref<TFormConnectionCheck> FormConnectionCheck;

 private:
  void BuildResource();
  void BuildSettingsPages();

  ProgramEnv env_;
  // Set while a timer tick polls: the poll processes messages, which may fire the timer again.
  bool polling_ = false;
  // A transfer between the module's report of its start and that of its end.
  bool transferRunning_ = false;
  bool unitLinked_ = false;
  // What UpdateCaption put at the caption's end; the file it names; the port the options hold.
  std::string captionSuffix_;
  std::string shownFile_;
  // Where the configuration shown came from when no file holds it (Windows-1250).
  std::string shownOrigin_;

  // What the unit on this connection holds, known from the last read or verified write.
  struct UnitHeld {
    bool known = false;
    bool valid = true;
    bool damaged = false;  // its checksums did not match when it was read
    std::string station;
    std::vector<uint8_t> file;
    std::vector<BoundValue> values;
  };
  UnitHeld unitHeld_;
  // Keeps what a unit held before it is written over: in the archive, or else as a file of its
  // own in the documents folder; false, with the message shown, when it could not be kept.
  bool KeepUnitBackup(const UnitHeld& held);
  // What a write under way will leave in the unit.
  UnitHeld writing_;
  bool lastTransferWrote_ = false;
  // A write asked to be reviewed while the unit was not known: the unit is read first, the
  // window's configuration kept aside (and its saved state) and loaded back afterwards.
  enum class ReviewStage { None, Reading, Show };
  ReviewStage reviewStage_ = ReviewStage::None;
  std::vector<uint8_t> windowFile_;
  bool windowSaved_ = true;
  std::vector<std::pair<std::string, unsigned>> reviewNotes_;
  UnitHeld TakeUnitHeld();
  bool reviewing() const { return reviewStage_ == ReviewStage::Reading; }
  // The device module's messages: those of the read before a review are held back and shown
  // only when that read fails for another reason than an unusable configuration.
  int ModuleMessage(const std::string& text, unsigned flags);
  void StartWrite();
  void ReviewAndWrite();
  void RestoreWindowAfterReview();
  void TransferEnded(bool wrote, bool ok);
  void UnitValuesTaken();
  void ReviewStep();
  std::string storedPort_;
  // The archive's state: the backup mark, and the messages shown since the transfer started
  // (the last one goes into its entry).
  std::shared_ptr<archive::Archive> archive_;
  bool nextReadIsBackup_ = false;
  bool transferIsBackup_ = false;
  unsigned messagesShown_ = 0;
  unsigned messagesAtTransfer_ = 0;
  std::string lastMessage_;
  void ArchiveTransferEnd(bool writing, bool ok);
  // The module's reports of a transfer's start and end. At the end (told once the window shows
  // what the transfer left) the transfer is archived, the unit's values taken, and the review's
  // and the write's bookkeeping done, before anything else can happen.
  void NoteTransferStarted(bool writing);
  void NoteTransferEnded(bool wrote, bool ok);
  void NoteLink();
  // The configuration of the entry this window archived last: a backup of the same bytes
  // would only repeat it.
  std::string lastArchivedConfig_;
  // What the unit held before a write, kept as a "backup" entry; false when it could not be.
  bool ArchiveBackup(const UnitHeld& held);
  // The entry as far as the window and the connection tell it, without a configuration.
  archive::Entry ArchiveEntryNow(const std::string& operation, bool ok,
                                 const std::optional<std::string>& message);
  bool AddToArchive(const archive::Entry& entry);
};
