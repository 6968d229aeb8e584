/*
 * Creates the application and every window, each with the application as its owner, and hands the
 * dialogs to the main window. Start shows the main window. WatchEndSignals returns a watch whose
 * callback passes an end signal to the main window's shutdown hook, as an end of session.
 */
#include "app/Program.h"

#include "app/Dialogs.h"
#include "app/FormCommission.h"
#include "app/FormCompare.h"
#include "app/FormHistory.h"
#include "app/FormMain.h"
#include "app/FormReview.h"
#include "components/VQelAppInfo.h"
#include "ui/EndSignals.h"

Program::Program(ProgramEnv env) : app_(std::make_unique<ui::Application>()) {
  app_->SetTitle("KX2 Init");
  // The main window is made first because the progress window, the history window and the
  // commissioning window take it.
  main_ = new TFormMain(app_.get(), std::move(env));
  progress_ = new TFormProgress(app_.get(), *main_);
  anaIn_ = new TFormAnaIn(app_.get());
  options_ = new TFormOptions(app_.get());
  about_ = new TFormAbout(app_.get(), main_->VQelAppInfo1->AppName(),
                          main_->VQelAppInfo1->ProductVersion());
  main_->SetDialogs(progress_, options_, about_);
  compare_ = new TFormCompare(app_.get());
  main_->FormCompare = compare_;
  review_ = new TFormReview(app_.get());
  main_->FormReview = review_;
  main_->FormHistory = new TFormHistory(app_.get(), *main_);
  main_->FormCommission = new TFormCommission(app_.get(), *main_);
}

Program::~Program() = default;

void Program::Start() {
  main_->Show();
}

std::unique_ptr<ui::EndSignalWatch> Program::WatchEndSignals() {
  // The signal number is ignored: every end signal is treated as SessionMessage::End.
  return std::make_unique<ui::EndSignalWatch>([this](int) {
    int answer = 0;
    main_->shutdownHook(TFormMain::SessionMessage::End, answer);
  });
}
