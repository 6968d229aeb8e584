// The main window's Help: the technician's guide at the chapter of the window in use, the
// connection check, and a port that cannot be opened explained with what mends it.
#include "app/FormConnectionCheck.h"
#include "app/FormMain.h"

#include <filesystem>

#include "app/Guide.h"
#include "app/PortTrouble.h"
#include "base/Cp1250.h"
#include "base/LangText.h"
#include "components/VQelAppInfo.h"
#include "lang/LangLocale.h"
#include "lang/LanguageRecord.h"
#include "lang/VQelLanguage.h"
#include "report/ReportViewer.h"
#include "serial/PortNames.h"
#include "serial/TQlsComm32.h"
#include "ui/EventLoop.h"

namespace {

serial::DoctorEnv DoctorEnvOf(const ProgramEnv& env) {
  if (env.doctor) return *env.doctor;
  serial::DoctorEnv system = serial::DoctorEnv::System();
  system.devDir = env.devDir;
  system.sysTtyDir = env.sysTtyDir;
  return system;
}

// The installed tree keeps the guide in share/doc/kx2init/guide/ beside bin/; the build tree
// in guide/ at its top, two folders above the programs.
std::string GuideDirOf(const ProgramEnv& env) {
  if (!env.guideDir.empty()) return env.guideDir;
  const std::string installed = env.programDir + "../share/doc/kx2init/guide/";
  const std::string built = env.programDir + "../../guide/";
  std::error_code error;
  if (!std::filesystem::is_directory(installed, error) &&
      std::filesystem::is_directory(built, error))
    return std::filesystem::path(built).lexically_normal().string();
  return std::filesystem::path(installed).lexically_normal().string();
}

}  // namespace

void TFormMain::BuildHelpMenu() {
  MenuGuide = new ui::MenuItem(this, "MenuGuide", MenuHelp);
  MenuGuide->SetCaption(Win1250("Uživatelská příručka"));
  MenuGuide->SetShortCut("F1");
  MenuGuide->OnClick = [this](ui::MenuItem&) { MenuGuideClick(); };
  MenuConnectionCheck = new ui::MenuItem(this, "MenuConnectionCheck", MenuHelp);
  MenuConnectionCheck->SetCaption(Win1250("Kontrola spojení"));
  MenuConnectionCheck->OnClick = [this](ui::MenuItem&) { MenuConnectionCheckClick(); };
  // F1 in any window opens the guide at that window's chapter.
  if (ui::App() != nullptr) {
    ui::App()->OnHelp = [self = ui::Ref<TFormMain>(this)](ui::Form& form) {
      if (self) self->ShowGuide(form);
    };
  }
}

void TFormMain::MenuGuideClick() {
  // The window in use is the top-most one shown: the menu belongs to the main window, but its
  // short-cut may be pressed while a dialog of the program is above it.
  const ui::Form* active = this;
  if (ui::App() != nullptr) {
    for (ui::Form* form : ui::App()->GetDesktop().ZOrder())
      if (form->Visible()) {
        active = form;
        break;
      }
  }
  ShowGuide(*active);
}

bool TFormMain::ShowGuide(const ui::Form& form) {
  std::string language = "en";
  if (const lang::LanguageRecord* active = VQelLanguage1->GetActiveLangRecord())
    language = lang::LocaleLanguageOf(active->languageId);
  const std::string dir = GuideDirOf(env_);
  const std::string page = GuidePage(dir, language, GuideChapterFor(form));
  if (page.empty()) {
    MessageBox2(
        GetLangText("Texts", "GuideMissing", Win1250("Uživatelská příručka není nainstalována: ")) +
            Utf8ToCp1250(dir),
        ui::MB_OK | ui::MB_ICONWARNING);
    return false;
  }
  // The browser is started without a shell and not waited for; one that cannot start says so
  // itself where it can, as the report's viewer does.
  return report::OpenReportFile(page, reportViewer.empty() ? report::ReportViewer() : reportViewer);
}

void TFormMain::MenuConnectionCheckClick() {
  if (!FormConnectionCheck) {
    FormConnectionCheck = new TFormConnectionCheck(Owner());
    // Made after the language was applied: it speaks the language at once.
    VQelLanguage1->TranslateTree(FormConnectionCheck->Name(), *FormConnectionCheck);
  }
  FormConnectionCheck->ShowFindings(ConnectionCheckText(serial::Diagnose(DoctorEnvOf(env_), {})));
  FormConnectionCheck->ShowModal();
}

void TFormMain::QlsComm321StateNews(TCommState state) {
  QlsComm321StateChange(state);
  if (state == TCommState::CommStateFailed) ExplainPortTrouble();
}

void TFormMain::ExplainPortTrouble() {
  const std::string port = serial::DevicePathOf(QlsComm321->CommPort());
  const serial::DoctorFindings findings = serial::Diagnose(DoctorEnvOf(env_), {port});
  const std::string text =
      PortTroubleMessage(port, QlsComm321->OpenError(), QlsComm321->OpenFailure(), findings);
  // Work that asks the line again and again says it where the technician looks, once per ask.
  if (messageCapture) {
    messageCapture(text, ui::MB_OK | ui::MB_ICONWARNING);
    return;
  }
  MessageBox2(text, ui::MB_OK | ui::MB_ICONWARNING);
}
