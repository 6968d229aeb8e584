/*
 * Builds and runs the main window around one device module. BuildResource creates the serial
 * component, the application-info and language components, the poll timer, the menus, the file
 * dialogs, the pages and the bottom row, and points their events at this window's handlers. Most
 * start-up work waits for the application-info component's running event: DeferredStart creates
 * the module, hooks its callbacks, works out the folders, loads options and configuration files
 * and starts the timer. Each tick runs PollStep, and received bytes go to the terminal and then to
 * the module. A close takes two passes through FormClose: the first lets the unit go, the second
 * frees the window.
 */
#include "app/FormMain.h"

#include "app/Place.h"

#include <cstdlib>
#include <utility>

#include "app/Dialogs.h"
#include "app/FormCommission.h"
#include "app/FormCompare.h"
#include "app/PortTrouble.h"
#include "base/Cp1250.h"
#include "base/FlagUp.h"
#include "base/LangText.h"
#include "components/VQelAppInfo.h"
#include "components/VQelTerminal.h"
#include "device/KXADCdect.h"
#include "eeprom/VConfigByteArray.h"
#include "lang/BuiltinLanguages.h"
#include "lang/VQelLanguage.h"
#include "protocol/VScriptConnect.h"
#include "protocol/VScriptReset.h"
#include "protocol/VScriptSyncEEPROM.h"
#include "serial/PortNames.h"
#include "serial/TQlsComm32.h"
#include "ui/EventLoop.h"

namespace {

// The section that every GetLangText call in this file looks its key up in, passing a Windows-1250
// text alongside.
const char* const kTexts = "Texts";

}  // namespace

// env_ is moved in before BuildResource runs, because BuildResource reads env_.store,
// env_.userLanguageId and the port folders. FormCreate runs last, because it uses sheets and menus
// that BuildResource creates.
TFormMain::TFormMain(ui::Component* owner, ProgramEnv env)
    : ui::Form(owner, "FormMain"), env_(std::move(env)) {
  BuildResource();
  FormCreate();
}

TFormMain::~TFormMain() {
  // The module talks to the port and the window's controls: it goes first.
  uniModule.reset();
  QlsComm321.reset();
}

void TFormMain::BuildResource() {
  SetText(Win1250("Konfigurační nástroj KX2 Init"));
  SetBorder(ui::BorderStyle::Single);
  SetBounds(0, 0, 660, 520);

  QlsComm321 = std::make_unique<TQlsComm32>("QlsComm321");
  QlsComm321->SetAutoReconnect(false);
  // The unit's replies end with CR and hold it nowhere else (data are hex digits, a checksum of
  // CR goes out as 0x0C): a reply is handed over at its last byte, not after the quiet time.
  QlsComm321->SetEventChar('\r');

  // Both handlers are assigned before Loaded is called, as with the terminal, language and serial
  // components below. DeferredStart runs only from OnApplRunning.
  VQelAppInfo1 = new VQelAppInfo(this, env_.store, "VQelAppInfo1");
  VQelAppInfo1->SetAppName("KX2 Init");
  VQelAppInfo1->SetRegistryPath("Software\\Qel\\");
  VQelAppInfo1->OnApplRunning = [this](VQelAppInfo&) { VQelAppInfo1ApplRunning(); };
  VQelAppInfo1->OnOwnerFirstShow = [this](VQelAppInfo&) { VQelAppInfo1OwnerFirstShow(); };
  VQelAppInfo1->Loaded();

  Timer1 = new ui::Timer(this, "Timer1");
  // The timer stays off until DeferredStart has created the module. It starts at the fast
  // interval; Timer1Timer lowers it to kIdlePollMs when idle, and PollSoon raises it again.
  Timer1->SetEnabled(false);
  Timer1->SetInterval(kPollMs);
  Timer1->SetOnTimer([this](ui::Timer&) { Timer1Timer(); });

  MenuFile = new ui::MenuItem(this, "MenuFile");
  MenuFile->SetCaption("&Soubor");
  MenuFileLoadAnyCfg = new ui::MenuItem(this, "MenuFileLoadAnyCfg", MenuFile);
  MenuFileLoadAnyCfg->SetCaption(Win1250("&Načíst konfiguraci"));
  MenuFileLoadAnyCfg->SetShortCut("Ctrl+O");
  MenuFileLoadAnyCfg->OnClick = [this](ui::MenuItem&) { MenuFileLoadDevCfgClick(); };
  MenuFileSaveBrCfg = new ui::MenuItem(this, "MenuFileSaveBrCfg", MenuFile);
  MenuFileSaveBrCfg->SetCaption(Win1250("&Uložit konfiguraci"));
  MenuFileSaveBrCfg->SetShortCut("Ctrl+S");
  MenuFileSaveBrCfg->OnClick = [this](ui::MenuItem&) { MenuFileSaveDevCfgClick(); };
  MenuSaveReport = new ui::MenuItem(this, "MenuSaveReport", MenuFile);
  MenuSaveReport->SetCaption(Win1250("Uložit report (HTML)"));
  MenuSaveReport->OnClick = [this](ui::MenuItem&) { MenuSaveReportClick(); };
  MenuCompareUnit = new ui::MenuItem(this, "MenuCompareUnit", MenuFile);
  MenuCompareUnit->SetCaption(Win1250("Porovnat s jednotkou"));
  MenuCompareUnit->SetEnabled(false);  // until a unit has been read
  // The item is switched off again by NoteLink when a unit newly connects, and on by
  // NoteTransferEnded once unit values are taken.
  MenuCompareUnit->OnClick = [this](ui::MenuItem&) { MenuCompareUnitClick(); };
  MenuHistory = new ui::MenuItem(this, "MenuHistory", MenuFile);
  MenuHistory->SetCaption(Win1250("Historie..."));
  MenuHistory->OnClick = [this](ui::MenuItem&) { MenuHistoryClick(); };
  MenuCommission = new ui::MenuItem(this, "MenuCommission", MenuFile);
  MenuCommission->SetCaption(Win1250("Uvedení do provozu..."));
  // FormCommission is set from outside; until then the item does nothing.
  MenuCommission->OnClick = [this](ui::MenuItem&) {
    if (FormCommission != nullptr) FormCommission->Show();
  };
  (new ui::MenuItem(this, "N1", MenuFile))->SetCaption("-");
  MenuFileExit = new ui::MenuItem(this, "MenuFileExit", MenuFile);
  MenuFileExit->SetCaption("&Konec");
  MenuFileExit->OnClick = [this](ui::MenuItem&) { MenuFileExitClick(); };
  ItemNastaveni = new ui::MenuItem(this, "ItemNastaveni");
  ItemNastaveni->SetCaption(Win1250("&Nastavení"));
  ItemNastaveni->OnClick = [this](ui::MenuItem&) { ItemNastaveniClick(); };
  MenuHelp = new ui::MenuItem(this, "MenuHelp");
  MenuHelp->SetCaption(Win1250("Ná&pověda"));
  BuildHelpMenu();
  MenuAbout = new ui::MenuItem(this, "MenuAbout", MenuHelp);
  MenuAbout->SetCaption("O aplikaci...");
  MenuAbout->OnClick = [this](ui::MenuItem&) { MenuAboutClick(); };

  // The open and save dialogs get their folder and file name in DeferredStart. DeferredStart also
  // reads the open dialog's folder and name back to find the last file.
  OpenDialog1 = new ui::FileDialog(this, "OpenDialog1", ui::FileDialog::Kind::Open);
  OpenDialog1->SetTitle(Win1250("Nahrání konfigurace"));
  OpenDialog1->SetFilter(Win1250("Konfigurace zařízení (*.eep)|*.eep"));
  OpenDialog1->SetDefaultExt("eep");
  OpenDialog1->SetOptions(ui::ofHideReadOnly | ui::ofPathMustExist | ui::ofFileMustExist |
                          ui::ofEnableSizing);
  SaveDialog1 = new ui::FileDialog(this, "SaveDialog1", ui::FileDialog::Kind::Save);
  SaveDialog1->SetTitle(Win1250("Uložit konfiguraci zařízení"));
  SaveDialog1->SetFilter(Win1250("Konfigurace zařízení (*.eep)|*.eep"));
  SaveDialog1->SetDefaultExt("eep");
  SaveDialog1->SetOptions(ui::ofHideReadOnly | ui::ofPathMustExist | ui::ofOverwritePrompt |
                          ui::ofEnableSizing);
  SaveDialog2 = new ui::FileDialog(this, "SaveDialog2", ui::FileDialog::Kind::Save);
  SaveDialog2->SetTitle(Win1250("Uložit zprávu o nastavení"));
  SaveDialog2->SetFilter(Win1250("Stránky HTML|*.html"));
  SaveDialog2->SetDefaultExt("html");
  SaveDialog2->SetOptions(ui::ofHideReadOnly | ui::ofPathMustExist | ui::ofOverwritePrompt |
                          ui::ofEnableSizing);

  // The loop writes each new sheet through the member pointer in its entry. That way SheetGeneral
  // and the others are set before GroupDevInfo and BuildSettingsPages place controls on them.
  PageControl1 = Place<ui::PageControl>(this, this, "PageControl1", 4, 4, 648, 420);
  struct SheetDef {
    ui::TabSheet** sheet;
    const char* name;
    std::string caption;
  };
  const SheetDef sheets[] = {
      {&SheetGeneral, "SheetGeneral", Win1250("Obecné")},
      {&SheetNumbers, "SheetNumbers", Win1250("Telefonní seznam")},
      {&SheetDIns, "SheetDIns", Win1250("Logické vstupy")},
      {&SheetDOuts, "SheetDOuts", Win1250("Logické výstupy")},
      {&SheetAIns, "SheetAIns", Win1250("Analogové vstupy")},
      {&SheetDin815, "SheetDin815", "Vstupy 8-15"},
  };
  for (const auto& def : sheets) {
    *def.sheet = new ui::TabSheet(this, def.name);
    (*def.sheet)->SetText(def.caption);
    (*def.sheet)->SetBounds(0, 0, 640, 392);
    (*def.sheet)->SetPageControl(PageControl1);
  }

  GroupDevInfo = Place<ui::GroupBox>(this, SheetGeneral, "GroupDeviceInfo", 400, 8, 228, 80,
                                     Win1250(" Informace o zařízení "));
  Place<ui::Label>(this, GroupDevInfo, "LabDeviceType", 10, 22, 60, 16, "Typ:");
  LabelID = Place<ui::Label>(this, GroupDevInfo, "LabelID", 80, 22, 140, 16, "-");
  Place<ui::Label>(this, GroupDevInfo, "LabVersion", 10, 46, 60, 16, "Verze:");
  LabelVersion = Place<ui::Label>(this, GroupDevInfo, "LabelVersion", 80, 46, 140, 16, "1.0");

  // This needs the sheets created above; the settings controls bind to the member fields named in
  // the header.
  BuildSettingsPages();

  // Bottom row.
  const int y = 436;
  LabComm = Place<ui::Label>(this, this, "LabComm", 8, y + 4, 72, 16, Win1250("Spojení:"));
  LabelComm = Place<ui::Label>(this, this, "LabelComm", 82, y + 4, 92, 16, Win1250("Není odpověď"));
  ShapeProgress = Place<ui::Shape>(this, this, "ShapeProgress", 176, y + 2, 18, 18);
  ShapeProgress->SetType(ui::ShapeType::Circle);
  ShapeProgress->SetBrushColor(ui::clYellow);
  ComboComm = Place<ui::ComboBox>(this, this, "ComboComm", 200, y, 150, 22);
  ComboComm->OnChange = [this](ui::Control&) { ComboCommChange(); };
  ComboComm->OnDropDown = [this](ui::Control&) { ComboCommDropDown(); };
  // Called once here, so that the combo's items are filled before the next line picks the first of
  // them. "COM2" is used when no port was found.
  ComboCommDropDown();
  // Until the options say otherwise: the first port found.
  QlsComm321->SetCommPort(ComboComm->Items().empty() ? "COM2" : ComboComm->Items().front());
  BtnConnect = Place<ui::Button>(this, this, "BtnConnect", 358, y - 2, 90, 26, "Connect");
  BtnConnect->OnClick = [this](ui::Control&) { BtnConnectClick(); };
  ReadEEPROM = Place<ui::Button>(this, this, "ReadEEPROM", 456, y - 2, 94, 26, Win1250("Načíst"));
  ReadEEPROM->SetEnabled(false);
  ReadEEPROM->OnClick = [this](ui::Control&) { ReadEEPROMClick(); };
  WriteEEPROM = Place<ui::Button>(this, this, "WriteEEPROM", 556, y - 2, 94, 26, "Zapsat");
  WriteEEPROM->SetEnabled(false);
  WriteEEPROM->OnClick = [this](ui::Control&) { WriteEEPROMClick(); };
  // Its caption switches between connect and disconnect in QlsComm321StateChange, and a click
  // toggles the port in BtnDisConClick.
  BtnDisCon = Place<ui::Button>(this, this, "BtnDisCon", 456, y + 30, 94, 26, Win1250("Připojit"));
  BtnDisCon->SetVisible(false);
  BtnDisCon->OnClick = [this](ui::Control&) { BtnDisConClick(); };
  BtnPrerusit =
      Place<ui::Button>(this, this, "BtnPrerusit", 556, y + 30, 94, 26, Win1250("Přerušit"));
  BtnPrerusit->SetVisible(false);
  BtnPrerusit->SetEnabled(false);
  BtnPrerusit->OnClick = [this](ui::Control&) { BtnPrerusitClick(); };

  // The terminal docks into PageControl1; a dock lands in PageControl1DockDrop. Bytes typed into
  // it go to the module through VQelTerminal1TermSendData, and are dropped while no module exists.
  VQelTerminal1 = new VQelTerminal(this, "VQelTerminal1");
  VQelTerminal1->SetParentPageControl(PageControl1);
  VQelTerminal1->SetTermCloseAction(trmcaDock);
  VQelTerminal1->SetModeIndex(-1);
  VQelTerminal1->OnTermSendData = [this](const uint8_t* bytes, int count) {
    VQelTerminal1TermSendData(bytes, count);
  };
  VQelTerminal1->OnDocked = [this](ui::TabSheet& sheet) { PageControl1DockDrop(sheet); };
  VQelTerminal1->Loaded();

  VQelLanguage1 = new lang::VQelLanguage(this, "VQelLanguage1");
  VQelLanguage1->SetStartupLanguages(lang::BuiltinLanguageTexts());
  // Memos and lists keep their contents in another language, except the about box's address
  // and the analog input's choice of value type, which are words to translate.
  VQelLanguage1->SetExceptionList(
      {"FormAbout.MemoAddress", "FormAbout.MemoContact", "FormAnaIn.ComboValueType"});
  // A zero id means none was given, and the component keeps its own default.
  if (env_.userLanguageId != 0) VQelLanguage1->SetUserDefaultLanguageId(env_.userLanguageId);
  VQelLanguage1->OnChangeLanguage = [this](lang::VQelLanguage&) { VQelLanguage1ChangeLanguage(); };
  VQelLanguage1->Loaded();

  OnClose = [this](ui::Form&, ui::CloseAction& action) { FormClose(action); };
  OnCloseQuery = [this](ui::Form&, bool& canClose) { FormCloseQuery(canClose); };
  // The window keeps its size.
  OnCanResize = [](ui::Form&, int&, int&, bool& resize) { resize = false; };

  // These handlers can fire before DeferredStart creates the module. The receive path and the
  // hang-up path therefore check uniModule before using it.
  QlsComm321->OnReceiveData = [this](const uint8_t* data, uint16_t n) {
    QlsComm321ReceiveData(data, n);
  };
  QlsComm321->OnStateChange = [this](TCommState state) { QlsComm321StateNews(state); };
  QlsComm321->OnRequestHangup = [this](TQlsComm32&) { QlsComm321RequestHangup(); };
  QlsComm321->Loaded();
}

// options is dereferenced at once, so it must not be null here. Levels are compared as ordered
// numbers: Basic hides the terminal; above Basic the terminal follows terminalShown; above
// Advanced the debug windows show as well.
void TFormMain::SetDialogs(TFormProgress* progress, TFormOptions* options, TFormAbout* about) {
  FormProgress = progress;
  FormOptions = options;
  FormAbout = about;
  VQelLanguage1->SetLangCombo(FormOptions->ComboLanguage);
  FormOptions->currentLanguage = [this] { return VQelLanguage1->GetCurrLanguage(); };
  FormOptions->setLanguage = [this](const std::string& name) {
    VQelLanguage1->SetCurrLanguage(name);
  };
  FormOptions->onLevelsChanged = [this](int level, bool terminalShown) {
    if (auto* c = FindDeepAs<ui::Control>("CheckAlwaysInterNumber"))
      c->SetVisible(level > TFormOptions::Basic);
    if (level == TFormOptions::Basic) {
      VQelTerminal1->SetVisible(false);
    } else {
      VQelTerminal1->SetVisible(terminalShown);
      VQelTerminal1->SetDebugWindowsVisible(level > TFormOptions::Advanced);
    }
  };
}

// Each message is counted and its text kept. NoteTransferStarted snapshots the count, so the
// archive can tell whether a message was shown during a transfer, and which was last.
int TFormMain::MessageBox2(const std::string& text, unsigned flags) {
  ++messagesShown_;
  lastMessage_ = text;
  return VQelAppInfo1->MessageBox2(text, flags);
}

// The analog input and inputs 8-15 pages start with their tabs hidden.
void TFormMain::FormCreate() {
  SheetAIns->SetTabVisible(false);
  SheetDin815->SetTabVisible(false);
  echoBuffer = std::make_unique<TInputBuffer>();
  if (ui::App() != nullptr) {
    ui::App()->SetHintHidePause(5000);
    // Fit the window into the desktop's work area.
    const ui::Rect area = ui::App()->GetDesktop().WorkArea();
    // Size is clamped first, then position. With a work area of 0,0,1024x480 and a 660x520 window
    // at 0,0, h becomes 480 and t stays 0. With l=800 in the same area, l+w=1460 exceeds 1024, so
    // l=1024-660=364.
    int l = Left(), t = Top(), w = Width(), h = Height();
    if (w > area.width) w = area.width;
    if (h > area.height) h = area.height;
    if (l + w > area.Right()) l = area.Right() - w;
    if (t + h > area.Bottom()) t = area.Bottom() - h;
    if (l < area.left) l = area.left;
    if (t < area.top) t = area.top;
    ui::Form::SetNormalBounds({l, t, w, h});
  }
  MenuHelp->SetRightJustify(true);
  // These start clean: no unsaved changes and no close in progress.
  configSaved = true;
  closeQueryDone = false;
  inCloseQuery = false;
}

void TFormMain::VQelAppInfo1OwnerFirstShow() {
  VQelAppInfo1->loadPositions();
}

void TFormMain::VQelAppInfo1ApplRunning() {
  DeferredStart();
}

// PageControl1 stays hidden while the module is created and its callbacks hooked, and is shown
// again just before Init.
void TFormMain::DeferredStart() {
  PageControl1->SetActivePage(SheetGeneral);
  PageControl1->SetVisible(false);
  uniModule = std::make_unique<KXADCdect>(*QlsComm321, this);
  uniModule->onRefreshLinkState = [this] { QlsComm321StateChange(QlsComm321->ConnectionState()); };
  uniModule->onBusy = [this] { PollSoon(); };
  uniModule->onTransferStarted = [this](bool writing) { NoteTransferStarted(writing); };
  // The module reports a numeric end code; only ScriptDone counts as success for the transfer
  // bookkeeping.
  uniModule->onTransferEnded = [this](bool writing, int32_t end) {
    NoteTransferEnded(writing, end == ScriptDone);
  };
  uniModule->messageBox = [this](const std::string& text, unsigned flags) {
    return ModuleMessage(text, flags);
  };
  uniModule->terminal = VQelTerminal1;
  // These hooks exist only on a KXADCdect. An edit marks the configuration unsaved, and a missing
  // options window counts as the Basic level.
  if (auto* kx2 = dynamic_cast<KXADCdect*>(uniModule.get())) {
    kx2->onModified = [this] { configSaved = false; };
    kx2->isBasicLevel = [this] {
      return FormOptions == nullptr || FormOptions->Level() == TFormOptions::Basic;
    };
  }
  uniModule->SetProgressWindow(FormProgress);
  if (FormOptions != nullptr) {
    // The read before a review is always verified: the review trusts it.
    uniModule->Image().verifyReads = [this] { return FormOptions->VerifyReads() || reviewing(); };
    uniModule->Image().writeBadCrc = [this] { return FormOptions->WriteBadCrc(); };
  }
  PageControl1->SetVisible(true);
  uniModule->Init();
  VQelLanguage1->UpdateAllTexts();
  ui::Loop().ProcessMessages();

  // The program's folder under the documents folder, or the program's own folder.
  const std::string appName = VQelAppInfo1->AppName();
  // With documentsDir "/docs" and the app name "KX2 Init", the result is "/docs/Qel/KX2 Init/".
  // The program folder is used as given, with no slash added.
  if (env_.documentsDir.empty()) {
    documentsDir = env_.programDir;
  } else {
    documentsDir = env_.documentsDir;
    if (documentsDir.back() != '/') documentsDir += '/';
    documentsDir += "Qel/" + appName + "/";
  }
  if (!env_.sysConfDir.empty()) windowsDir = env_.sysConfDir;

  if (env_.store != nullptr) {
    // Booleans are kept as "0"/"1" texts; a stored number reads the same way.
    const std::string firstTime = VQelAppInfo1->ReadRegistryString("Options", "FirstTime", "1");
    // A missing value reads as "1", so the options open on the first tick of a first run.
    // FormClose stores "0" on a successful first close pass.
    if (std::atoi(firstTime.c_str()) != 0) showOptionsOnStart = true;
  }
  OpenDialog1->SetInitialDir(documentsDir);
  OpenDialog1->SetFileName(appName + ".eep");
  SaveDialog1->SetInitialDir(documentsDir);
  SaveDialog1->SetFileName(appName + ".eep");
  LoadOptions();

  // Configuration files named on the command line ("-" starts an option, not a file), or else
  // the last one, silently.
  bool loaded = false;
  // loaded becomes true even when a named file fails to load. Any file named on the command line
  // therefore rules out loading the last file.
  for (const std::string& arg : env_.args) {
    if (arg.empty() || arg[0] == '-') continue;
    ui::Loop().ProcessMessages();
    LoadConfigFile(arg, true);
    loaded = true;
  }
  // The path is the open dialog's folder and name as they stand after LoadOptions, joined with a
  // slash when the folder lacks one. Errors are not shown.
  if (!loaded && env_.loadLastFile) {
    std::string dir = OpenDialog1->InitialDir();
    if (!dir.empty() && dir.back() != '/') dir += '/';
    LoadConfigFile(dir + OpenDialog1->FileName(), false);
  }

  // The port is remembered before a simulated port replaces it, which keeps the port the options
  // hold apart from the one in use.
  storedPort_ = QlsComm321->CommPort();
  if (!env_.simulatedPort.empty()) {
    QlsComm321->SetCommPort(env_.simulatedPort);
    UpdateCaption();
  }
  QlsComm321->SetCommComboBoxIndex(*ComboComm);
  Timer1->SetEnabled(true);
  if (FormOptions != nullptr) FormOptions->RGroupLevelsClick();

  // A close asked for before start-up only set closeRequested (see FormClose). It is cleared here
  // so that Close goes through the first pass normally.
  startedUp = true;
  if (closeRequested) {
    closeRequested = false;
    Close();
  }
}

// Showing the options modally runs a nested message loop. It is cleared first, so a tick during
// that loop does not open them again.
void TFormMain::Timer1Timer() {
  if (showOptionsOnStart) {
    // The first run of the program opens the options, modally.
    showOptionsOnStart = false;
    if (FormOptions != nullptr) FormOptions->ShowModal();
  }
  // PollStep and ProcessMessages can deliver another timer tick; this flag makes such a nested
  // tick return at once.
  if (polling_) return;
  const FlagUp guard(polling_);
  PollStep();
  ui::Loop().ProcessMessages();
  // With nothing in flight the poll slows down until work starts again (PollSoon).
  const bool busy =
      showOptionsOnStart || closeRequested || transferRunning_ || (uniModule && uniModule->Busy());
  // The slow interval is set only when nothing is busy. Any start of work calls PollSoon to get
  // back to kPollMs.
  if (!busy && Timer1->Interval() != kIdlePollMs) Timer1->SetInterval(kIdlePollMs);
}

void TFormMain::PollSoon() {
  if (Timer1->Interval() != kPollMs) Timer1->SetInterval(kPollMs);
}

// Log-off and shut-down run the same close as the user, then pump the poll until FormClose sets
// closeDone or 60000 ms pass. The unsigned tick difference stays correct across a wrap of the
// counter.
bool TFormMain::shutdownHook(SessionMessage message, int& result) {
  if (message == SessionMessage::Other) return false;
  Close();
  // The reset of a connected unit ends on its own time-outs; the bound only guards against a
  // loop that stopped ticking.
  const uint32_t start = ui::Loop().TickCount();
  while (!closeDone && ui::Loop().TickCount() - start < 60000) {
    PollStep();
    ui::Loop().ProcessMessages();
  }
  if (message == SessionMessage::QueryEnd) {
    ui::Loop().ProcessMessages();
    result = 1;
  } else {
    result = 0;
  }
  return true;
}

// Order matters: the module is polled first, so NoteLink and ReviewStep see its current state.
// While a close is pending, each step calls Close again; that is how the second pass of FormClose
// is reached.
void TFormMain::PollStep() {
  if (uniModule) {
    uniModule->Poll();
    NoteLink();
    ReviewStep();
  }
  if (closeRequested) Close();
}

// unitValues is empty until a read or accepted write took values, so the command does nothing
// before then.
void TFormMain::MenuCompareUnitClick() {
  if (FormCompare == nullptr || unitValues.empty()) return;
  FormCompare->ShowDifferences(Differences(unitValues, BoundValues(*this)));
  FormCompare->ShowModal();
}

// Every received chunk is echoed whole to the terminal as binary input, even without a module.
// Only then does the module get it, one byte at a time.
void TFormMain::QlsComm321ReceiveData(const uint8_t* buffer, uint16_t length) {
  echoBuffer->AddData(buffer, length);
  echoBuffer->CStr();
  VQelTerminal1->addLine(echoBuffer->Data(), static_cast<int>(echoBuffer->Length()),
                         VQelTerminal_ltInBin);
  echoBuffer->Clear();
  if (!uniModule) return;
  for (uint16_t i = 0; i < length; ++i) uniModule->FeedByte(buffer[i]);
}

// The default branch covers every state other than failed and disconnected. It reads "connected"
// only once the module no longer considers the unit disconnected; an open port with no unit
// answering shows "no reply".
void TFormMain::QlsComm321StateChange(TCommState state) {
  switch (state) {
    case TCommState::CommStateFailed:
      LabelComm->SetText(GetLangText(kTexts, "CommPortBlocked", Win1250("Port blokován")));
      // The label has room for its two words only: the reason is its hint.
      LabelComm->SetHint(PortFailureReason(QlsComm321->OpenError(), QlsComm321->OpenFailure()));
      LabelComm->SetFontColor(ui::RGB(255, 0, 0));
      BtnDisCon->SetText(GetLangText(kTexts, "CommPortConnect", Win1250("Připojit")));
      break;
    case TCommState::CommStateDisconnected:
      LabelComm->SetHint({});
      LabelComm->SetText(GetLangText(kTexts, "CommPortFreed", Win1250("Port uvolněn")));
      LabelComm->SetFontColor(ui::RGB(0, 0, 0));
      BtnDisCon->SetText(GetLangText(kTexts, "CommPortConnect", Win1250("Připojit")));
      break;
    default:
      LabelComm->SetHint({});
      if (uniModule && !uniModule->IsDisconnected()) {
        LabelComm->SetText(GetLangText(kTexts, "CommPortOK", Win1250("Připojeno")));
        LabelComm->SetFontColor(ui::RGB(0, 0, 255));
      } else {
        LabelComm->SetText(GetLangText(kTexts, "CommPortNoResp", Win1250("Není odpověď")));
        LabelComm->SetFontColor(ui::RGB(128, 0, 128));
      }
      BtnDisCon->SetText(GetLangText(kTexts, "CommPortDisconnect", "Odpojit"));
      break;
  }
  // A failed or closed port makes the module drop its link too. NoteLink will then see the next
  // connection as a new unit.
  if (state == TCommState::CommStateFailed || state == TCommState::CommStateDisconnected) {
    if (uniModule) uniModule->SetDisconnected();
  }
  // The port can be changed only while it is not connected.
  ComboComm->SetEnabled(state != TCommState::CommStateConnected);
}

void TFormMain::QlsComm321RequestHangup() {
  // The reader repeats the request while the line stays dead; once the port is closed there is
  // nothing left to let go.
  if (!QlsComm321->Connected()) return;
  if (uniModule)
    uniModule->LineLost();
  else
    QlsComm321->StopComm();
}

// Only the change from unlinked to linked clears the unit's values. A unit that stays linked keeps
// them across transfers.
void TFormMain::NoteLink() {
  // A unit newly connected may be another one: what was known of the last one is forgotten.
  const bool linked = !uniModule->IsDisconnected();
  if (linked && !unitLinked_) {
    unitValues.clear();
    unitHeld_ = {};
    MenuCompareUnit->SetEnabled(false);
  }
  unitLinked_ = linked;
}

void TFormMain::NoteTransferStarted(bool writing) {
  NoteLink();  // before the transfer's values are taken, whenever the poll comes
  messagesAtTransfer_ = messagesShown_;
  // The backup mark is used up by whichever transfer starts next. A write therefore clears it
  // without being counted as a backup.
  transferIsBackup_ = std::exchange(nextReadIsBackup_, false) && !writing;
  transferRunning_ = true;
  PollSoon();
}

// ArchiveTransferEnd runs before TransferEnded and before the values are taken. A successful read
// always takes values; a successful write takes them only if a read took them before. For example,
// a verified write to a unit never read leaves the compare command off.
void TFormMain::NoteTransferEnded(bool wrote, bool ok) {
  transferRunning_ = false;
  ArchiveTransferEnd(wrote, ok);
  // A verified write leaves the unit holding what the window shows; a write does not make the
  // values of a unit never read known, though (the menu waits for a read).
  const bool take = ok && (!wrote || !unitValues.empty());
  TransferEnded(wrote, ok);
  if (!take) return;
  unitValues = BoundValues(*this);
  MenuCompareUnit->SetEnabled(true);
  UnitValuesTaken();
}

// The old suffix is removed only if the caption still ends with it, so a caption set elsewhere is
// not cut. For "/d/b.eep", rfind finds the last slash and the suffix becomes " - b.eep". A name
// without a slash gives npos+1, which is 0, so the whole name is used.
void TFormMain::UpdateCaption() {
  std::string caption = Text();
  if (!captionSuffix_.empty() && caption.size() >= captionSuffix_.size() &&
      caption.compare(caption.size() - captionSuffix_.size(), std::string::npos, captionSuffix_) ==
          0)
    caption.erase(caption.size() - captionSuffix_.size());
  captionSuffix_.clear();
  if (!shownFile_.empty())
    captionSuffix_ += " - " + Utf8ToCp1250(shownFile_.substr(shownFile_.rfind('/') + 1));
  else if (!shownOrigin_.empty())
    captionSuffix_ += " - " + shownOrigin_;
  if (!env_.simulatedPort.empty())
    captionSuffix_ += " (" + GetLangText(kTexts, "Simulated", Win1250("simulovaná jednotka")) + ")";
  SetText(caption + captionSuffix_);
}

// Paths and descriptions are filled in step, one pair per port found, so the combo's items and
// their texts match by index.
void TFormMain::ComboCommDropDown() {
  std::vector<std::string> paths, descriptions;
  for (serial::Port& port : serial::FindPortsIn(env_.devDir, env_.sysTtyDir)) {
    paths.push_back(std::move(port.path));
    // The adapter's name is shown as text; the path stays the file-system name it is.
    descriptions.push_back(Utf8ToCp1250(port.description));
  }
  ComboComm->SetItems(std::move(paths), std::move(descriptions));
}

void TFormMain::ComboCommChange() {
  QlsComm321->SetCommPort(ComboComm->Text());
}

// Each script is toggled: a click while it runs asks it to abort, otherwise it starts. An unlinked
// unit gets the connect script, a linked one the reset script.
void TFormMain::BtnConnectClick() {
  if (!uniModule) return;
  if (uniModule->IsDisconnected()) {
    if (uniModule->ConnectScript().IsRunning())
      uniModule->ConnectScript().RequestAbort();
    else
      uniModule->ConnectScript().StartConnect(nullptr);
  } else {
    if (uniModule->ResetScript().IsRunning())
      uniModule->ResetScript().RequestAbort();
    else
      uniModule->ResetScript().StartReset(nullptr);
  }
}

// Automatic reconnect is switched off before the port is opened or closed by hand.
void TFormMain::BtnDisConClick() {
  QlsComm321->SetAutoReconnect(false);
  if (QlsComm321->Connected())
    QlsComm321->StopComm();
  else
    QlsComm321->StartComm();
}

void TFormMain::BtnPrerusitClick() {
  if (uniModule) uniModule->Abort();
}

void TFormMain::VQelTerminal1TermSendData(const uint8_t* bytes, int count) {
  if (uniModule) uniModule->Send(bytes, count);
}

void TFormMain::MenuFileExitClick() {
  Close();
}

// CloseAction::None keeps the window unless the last branch frees it. The first pass saves the
// options, retrying once, and stays open if both tries fail. It then asks the module to let the
// unit go; PollStep keeps calling Close until RequestDisconnect reports done and the port is
// closed. uniModule exists here because startedUp is set only after DeferredStart created it.
void TFormMain::FormClose(ui::CloseAction& action) {
  action = ui::CloseAction::None;
  if (!startedUp) {
    closeRequested = true;
    return;
  }
  if (!closeRequested) {
    if (!SaveOptions()) {
      MessageBox2(
          GetLangText(kTexts, "CannotWriteCfg", Win1250("Nelze zapsat konfiguraci programu")),
          ui::MB_OK | ui::MB_ICONERROR);
      if (!SaveOptions()) {
        // Nothing is lost by staying: a later close starts over.
        MessageBox2(
            GetLangText(kTexts, "CannotWriteCfg", Win1250("Nelze zapsat konfiguraci programu")),
            ui::MB_OK | ui::MB_ICONERROR);
        closeQueryDone = false;
        return;
      }
    }
    closeRequested = true;
    PollSoon();
    uniModule->RequestDisconnect();
    if (env_.store != nullptr) VQelAppInfo1->WriteRegistryString("Options", "FirstTime", "0");
    return;
  }
  if (uniModule->RequestDisconnect()) {
    if (QlsComm321->Connected()) {
      QlsComm321->StopComm();
      return;
    }
    // Only now is the window freed. closeDone ends the wait in shutdownHook.
    Timer1->SetEnabled(false);
    action = ui::CloseAction::Free;
    closeDone = true;
  }
}

// The docked terminal's sheet is moved to the last position.
void TFormMain::PageControl1DockDrop(ui::TabSheet& sheet) {
  PageControl1->MovePage(&sheet, PageControl1->PageCount() - 1);
  sheet.SetImageIndex(5);
  // A terminal docked while hidden has no tab to show yet.
  if (sheet.TabVisible()) PageControl1->SetActivePage(&sheet);
  VQelTerminal1->unselectManualLine();
}

void TFormMain::ItemNastaveniClick() {
  // Without blocking the main window.
  if (FormOptions != nullptr) FormOptions->Show();
}

void TFormMain::MenuAboutClick() {
  if (FormAbout != nullptr) FormAbout->ShowModal();
}

// The status label, the about box, the terminal's tab, the caption and the module's texts are all
// redone in the new language. The right-justify flag on the Help menu is set again.
void TFormMain::VQelLanguage1ChangeLanguage() {
  MenuHelp->SetRightJustify(true);
  QlsComm321StateChange(QlsComm321->ConnectionState());
  if (FormAbout != nullptr) FormAbout->UpdateTexts();
  VQelTerminal1->RefreshPageCaption();
  UpdateCaption();
  if (uniModule) {
    uniModule->Refresh();
    uniModule->RetranslateSettings();
  }
}
