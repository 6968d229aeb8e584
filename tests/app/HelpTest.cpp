// The program explains itself: port trouble with its fix, hints of every setting, the guide at
// the chapter of the window in use, dialogs that answer Return and Escape, and the language of a
// first start.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "app/BoundValues.h"
#include "app/Dialogs.h"
#include "app/FormCompare.h"
#include "app/FormConnectionCheck.h"
#include "app/FormMain.h"
#include "app/Guide.h"
#include "app/PortTrouble.h"
#include "app/Program.h"
#include "app/TestEnv.h"
#include "base/Cp1250.h"
#include "common/FakePortSystem.h"
#include "common/TestLoop.h"
#include "lang/LangLocale.h"
#include "lang/LanguageRecord.h"
#include "lang/VQelLanguage.h"

namespace {

struct Help : ::testing::Test {
  TestLoop loop{ui::HeadlessLoop::Clock::Virtual};
  std::unique_ptr<Program> program;
  void Start(ProgramEnv env = TestEnv()) {
    program = std::make_unique<Program>(std::move(env));
    program->Start();
    loop.Advance(20);
    ASSERT_TRUE(program->Main().startedUp);
  }
  TFormMain& Main() { return program->Main(); }
  void Speak(const char* language) { Main().VQelLanguage1->SetCurrLanguage(language); }
};

// ---- port trouble ----

// Each case on the made-up system: what the doctor must say, in Czech and in English. Commands
// are the same in both.
TEST_F(Help, EachPortTroubleIsExplainedWithItsFixInBothLanguages) {
  Start();
  struct Case {
    const char* what;
    std::function<std::string(FakePortSystem&)> setUp;  // the port asked for
    int error;
    std::vector<std::string> czech, english;
  };
  const std::vector<Case> cases = {
      {"missing",
       [](FakePortSystem& s) {
         s.Device("ttyUSB0", 0666);
         return s.dir / "dev/ttyUSB7";
       },
       ENOENT,
       {"nelze otevřít: takový port neexistuje", "Sériové porty počítače: ", "/dev/ttyUSB0"},
       {"cannot be opened: there is no such port",
        "Serial ports of this computer: ", "/dev/ttyUSB0"}},
      {"no ports at all",
       [](FakePortSystem& s) { return s.dir / "dev/ttyUSB0"; },
       ENOENT,
       {"nemá žádný sériový port"},
       {"has no serial port"}},
      {"not in the group",
       [](FakePortSystem& s) { return s.Device("ttyUSB0", 0660); },
       EACCES,
       {"chybí oprávnění", "technik není ve skupině dialout", "sudo usermod -aG dialout technik"},
       {"permission denied", "technik is not in the group dialout",
        "sudo usermod -aG dialout technik"}},
      {"added but not logged in again",
       [](FakePortSystem& s) {
         s.WriteGroups("technik");
         return s.Device("ttyUSB0", 0660);
       },
       EACCES,
       {"toto přihlášení začalo dříve", "newgrp dialout"},
       {"this session began before", "newgrp dialout"}},
      {"closed even to its group",
       [](FakePortSystem& s) {
         s.env.groups.push_back(s.fileGroup);
         return s.Device("ttyACM0", 0600);
       },
       EACCES,
       {"práva 0600", "pravidlo udev"},
       {"mode 0600", "udev rule"}},
      {"held by a process",
       [](FakePortSystem& s) {
         const std::string port = s.Device("ttyUSB0", 0666);
         s.Process(4321, "minicom", port);
         return port;
       },
       EBUSY,
       {"port používá jiný program", "program minicom (pid 4321)"},
       {"another program is using it", "program minicom (pid 4321)"}},
      {"ModemManager and brltty",
       [](FakePortSystem& s) {
         s.Process(812, "ModemManager");
         std::ofstream(s.dir / "brltty") << "";
         return s.Device("ttyUSB0", 0666);
       },
       EIO,
       {"Běží ModemManager", "sudo systemctl stop ModemManager", "sudo apt remove brltty"},
       {"ModemManager is running", "sudo systemctl stop ModemManager", "sudo apt remove brltty"}},
  };
  for (const Case& c : cases) {
    FakePortSystem system;
    const std::string port = c.setUp(system);
    const serial::DoctorFindings findings = serial::Diagnose(system.env, {port});
    for (const char* language : {"Česky", "English"}) {
      Speak(Win1250(language).c_str());
      const std::string text = Cp1250ToUtf8(PortTroubleMessage(port, c.error, "", findings));
      EXPECT_NE(text.find(port), std::string::npos) << c.what << "\n" << text;
      for (const std::string& expected : language[0] == 'E' ? c.english : c.czech)
        EXPECT_NE(text.find(expected), std::string::npos) << c.what << ": " << expected << "\n"
                                                          << text;
    }
  }
}

// A port that cannot be opened: the caption stays, and the message says why and what mends it.
TEST_F(Help, AFailedConnectShowsTheDoctorsFindingOnce) {
  FakePortSystem system;
  system.Device("ttyUSB0", 0660);
  ProgramEnv env = TestEnv();
  env.doctor = system.env;
  Start(env);
  loop.AnswerNextBox(ui::IDOK);
  Main().ComboComm->UserReplace("/dev/kx2-no-such-port");
  Main().BtnConnect->UserClick();
  loop.RunPending();
  EXPECT_EQ(Cp1250ToUtf8(Main().LabelComm->Text()), "Port blokován");
  ASSERT_EQ(loop.Boxes().size(), 1u);
  EXPECT_EQ(loop.Boxes()[0].flags & ui::MB_ICONMASK, ui::MB_ICONWARNING);
  EXPECT_EQ(Cp1250ToUtf8(loop.Boxes()[0].text),
            "Port /dev/kx2-no-such-port nelze otevřít: takový port neexistuje.\n\n"
            "Sériové porty počítače: " +
                system.dir / "dev/ttyUSB0");
  Main().VQelLanguage1->SetCurrLanguage("English");  // a refresh is no new failure
  EXPECT_EQ(loop.Boxes().size(), 1u);
  EXPECT_EQ(Main().LabelComm->Hint(), "there is no such port");
}

TEST_F(Help, TheConnectionCheckListsEveryPortWithItsFix) {
  FakePortSystem system;
  system.Device("ttyS0", 0666);
  system.Device("ttyUSB0", 0660);
  ProgramEnv env = TestEnv();
  env.doctor = system.env;
  Start(env);
  Speak("English");
  std::string shown;
  loop.OnNextModal([&](ui::Form& f) {
    for (const std::string& line : Main().FormConnectionCheck->MemoFindings->Lines())
      shown += line + "\n";
    f.FindDeepAs<ui::Button>("BtnClose")->UserClick();
  });
  Main().MenuConnectionCheck->UserClick();
  EXPECT_NE(shown.find("ttyUSB0: \nThe user technik is not in the group dialout"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("sudo usermod -aG dialout technik"), std::string::npos);
  EXPECT_EQ(Main().FormConnectionCheck->Text(), "Connection check");
}

// ---- hints ----

// Every control bound to a setting says what it does and what it takes, in each built-in
// language, in words of its own: not its caption again.
TEST_F(Help, EveryBoundControlHasAHintOfItsOwnInBothLanguages) {
  using lang::UpperCp1250;
  Start();
  std::map<std::string, std::string> czech;
  for (const char* language : {"Česky", "English"}) {
    Speak(Win1250(language).c_str());
    const std::vector<ui::Control*> controls = BoundControls(Main());
    ASSERT_GT(controls.size(), 150u);
    for (ui::Control* c : controls) {
      const std::string hint = c->Hint();
      // What the user reads beside the control (without a label, the hint is all there is).
      c->SetHint({});
      const std::string caption = ValueOfControl(*c).caption;
      c->SetHint(hint);
      EXPECT_GT(hint.size(), caption.size()) << language << " " << c->Name() << ": " << hint;
      EXPECT_NE(UpperCp1250(hint), UpperCp1250(caption)) << c->Name();
      if (language[0] == 'E')
        EXPECT_NE(hint, czech[c->Name()]) << c->Name() << " is not translated";
      else
        czech[c->Name()] = hint;
    }
  }
}

// ---- the guide ----

TEST(GuideTree, EveryChapterF1CanOpenExistsInBothLanguages) {
  for (const char* language : {"cs", "en"})
    for (const std::string& chapter : GuideChapters())
      EXPECT_TRUE(std::filesystem::is_regular_file(std::string(KX2_SOURCE_DIR "/docs/guide/") +
                                                   language + "/" + chapter + ".html"))
          << language << "/" << chapter;
}

// F1 opens the chapter of the window in use, in the program's language, through the viewer
// (started without a shell); a guide that is not there is said so.
TEST_F(Help, F1OpensTheChapterOfTheWindowInUse) {
  TempDir dir;
  std::filesystem::create_directories(dir / "guide/en");
  for (const char* chapter : {"index", "options", "numbers"})
    std::ofstream(dir / (std::string("guide/en/") + chapter + ".html")) << "<html>";
  // The viewer writes what it was given.
  const std::string viewer = dir / "viewer";
  std::ofstream(viewer) << "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.out\"\n";
  ::chmod(viewer.c_str(), 0755);
  ProgramEnv env = TestEnv();
  env.guideDir = dir / "guide/";
  Start(env);
  Main().reportViewer = viewer;
  Speak("English");
  const auto opened = [&](const std::function<void()>& ask) {
    std::filesystem::remove(viewer + ".out");
    ask();
    for (int i = 0; i < 200 && !std::filesystem::exists(viewer + ".out"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(viewer + ".out");
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  Main().PageControl1->SetActivePage(Main().SheetNumbers);
  EXPECT_EQ(opened([&] { Main().MenuGuide->UserClick(); }), dir / "guide/en/numbers.html");
  program->FormOptions().Show();
  EXPECT_EQ(opened([&] { program->FormOptions().UserHelp(); }), dir / "guide/en/options.html");
  program->FormOptions().Close();
  // Czech is missing: the English pages stand in; no page at all is said so.
  Speak(Win1250("Česky").c_str());
  program->FormAbout().Show();
  EXPECT_EQ(opened([&] { program->FormAbout().UserHelp(); }), dir / "guide/en/index.html");
  program->FormAbout().Close();
  std::filesystem::remove_all(dir / "guide/en");
  loop.AnswerNextBox(ui::IDOK);
  EXPECT_FALSE(Main().ShowGuide(Main()));
  ASSERT_EQ(loop.Boxes().size(), 1u);
  EXPECT_NE(Cp1250ToUtf8(loop.Boxes()[0].text).find("příručka není nainstalována"),
            std::string::npos);
}

// ---- dialogs and the keyboard ----

TEST_F(Help, ReturnPressesTheDefaultButtonAndEscapeCancelsInEveryDialog) {
  Start();
  TFormOptions& o = program->FormOptions();
  // Options: Return keeps what was chosen, Escape undoes it; wherever the focus is.
  for (const char key : {'\r', '\x1B'}) {
    o.Show();
    o.RGroupExpLevel->UserSelect(TFormOptions::Expert);
    o.CheckSpoilCRC->UserKey(key);
    EXPECT_FALSE(o.Visible());
    EXPECT_EQ(o.Level(), key == '\r' ? TFormOptions::Expert : TFormOptions::Basic);
    o.RGroupExpLevel->SetItemIndex(TFormOptions::Basic);
    o.TakeSnapshot();
  }
  // Return on a focused button presses that button, not the default one.
  o.Show();
  o.RGroupExpLevel->UserSelect(TFormOptions::Advanced);
  o.BtnCancel->UserKey('\r');
  EXPECT_FALSE(o.Visible());
  EXPECT_EQ(o.Level(), TFormOptions::Basic);
  // The progress window's Abort answers Escape; the compare and about boxes close.
  int aborts = 0;
  auto abort = program->FormProgress().BtnCancel->OnClick;
  program->FormProgress().BtnCancel->OnClick = [&](ui::Control& c) {
    ++aborts;
    abort(c);
  };
  program->FormProgress().Show();
  program->FormProgress().BtnCancel->UserKey('\x1B');
  EXPECT_EQ(aborts, 1);
  program->FormProgress().Hide();
  for (ui::Form* box : {static_cast<ui::Form*>(&program->FormCompare()),
                        static_cast<ui::Form*>(&program->FormAbout())}) {
    int result = 0;
    loop.OnNextModal([&](ui::Form& f) { f.UserKey('\x1B'); });
    result = box->ShowModal();
    EXPECT_EQ(result == ui::mrOk || result == ui::mrCancel, true) << box->Name();
    EXPECT_FALSE(box->Visible()) << box->Name();
  }
}

// ---- the first start ----

// The locale decides the first start's language (the mapping's cases are test_lang's); the
// program starts in the language of that id.
TEST(FirstStart, SpeaksTheLocalesLanguage) {
  for (const auto& [localeName, language] : std::vector<std::pair<const char*, const char*>>{
           {"cs_CZ.UTF-8", "Česky"}, {"en_US.UTF-8", "English"}, {"de_DE.UTF-8", "English"}}) {
    const std::string locale = localeName;  // a lambda may not capture a structured binding
    TestLoop loop{ui::HeadlessLoop::Clock::Virtual};
    ProgramEnv env = TestEnv();
    env.userLanguageId =
        lang::FirstStartLanguageId([&](const std::string& name) -> std::optional<std::string> {
          if (name == "LANG") return locale;
          return std::nullopt;
        });
    Program program{env};
    program.Start();
    loop.Advance(20);
    const lang::LanguageRecord* active = program.Main().VQelLanguage1->GetActiveLangRecord();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(Cp1250ToUtf8(active->displayName), language) << locale;
  }
}

}  // namespace
