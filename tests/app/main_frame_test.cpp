// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The main frame over fake backends: what is loaded before the engine starts, the order of
// start-up and shutdown, the tray icon following the controller, the tray menu's commands,
// the sheet's lifetime, the fatal errors, and every way out with any modal window open.
#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "app/fatal_error.h"
#include "app/main_frame.h"
#include "app/shutdown/exit_status.h"
#include "app/tray_menu.h"
#include "engine_fakes.h"
#include "pages/button_sheet_model.h"
#include "pages/detect_button_model.h"
#include "pages/input_name_model.h"
#include "pages/stick_dialog_models.h"
#include "settings/profile.h"
#include "ui/modal_runs.h"
#include "ui/propsheet_main.h"

using namespace quillaro;
namespace fs = std::filesystem;

namespace {

using Log = std::vector<std::string>;

// The engine tests' controller, telling the frame's state when it is set up and released.
class FakeController final : public test::FakeController {
 public:
  explicit FakeController(std::function<void(const char*)> probe) : probe_(std::move(probe)) {
    attached = false;
  }
  bool Init() override {
    probe_("init");
    return test::FakeController::Init();
  }
  void Close() override {
    if (IsOpen()) probe_("closed");
    test::FakeController::Close();
  }
  void Free() override {
    probe_("free");
    test::FakeController::Free();
  }
  void SetButton0(bool down) { state.rgbButtons[0] = down ? 0x80 : 0; }

 private:
  std::function<void(const char*)> probe_;
};

class FakeSink final : public OutputSink {
 public:
  explicit FakeSink(Log& log) : log_(log) {}
  void MouseButton(SinkMouseButton, bool down, std::int32_t, std::int32_t) override {
    log_.push_back(down ? "mouse down" : "mouse up");
  }
  void Key(std::uint8_t vk, std::uint8_t, bool down) override {
    log_.push_back("key " + std::to_string(vk) + (down ? " down" : " up"));
  }
  CursorPos GetCursorPos() override { return {}; }
  void SetCursorPos(std::int32_t, std::int32_t, CursorMoveKind) override {}
  void Wheel(std::int32_t, std::int32_t, std::int32_t) override {}
  void VScroll(bool, std::int32_t, std::int32_t) override {}
  void Command(WindowCommand) override {}

 private:
  Log& log_;
};

// Ticks on demand, on the test's thread.
class ManualRunner final : public EngineRunner {
 public:
  ManualRunner(Engine& engine, Log& log) : engine_(engine), log_(log) {}
  bool Start() override {
    if (!engine_.Start()) return false;
    engine_.SetTimerId(1);
    return true;
  }
  void Stop() override {
    engine_.SetTimerId(0);
    engine_.Stop();
    log_.push_back("engine stopped");
  }
  void Tick() { engine_.Tick(1); }

 private:
  Engine& engine_;
  Log& log_;
};

void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A favourite whose button 0 presses the key `vk`.
std::string FavouriteWithKey(int vk) {
  return "[PadButton0]\nm_eButtonType=2\nm_nKeyboardVKey=" + std::to_string(vk) + "\n";
}

class Fixture {
 public:
  Fixture() : dir_(fs::path(tmp_.path().toStdString())) {}

  const fs::path& Dir() const { return dir_; }
  void AddFavourite(const std::string& name, int vk) {
    WriteFile(dir_ / "ButtonSetting" / (name + ".ini"), FavouriteWithKey(vk));
  }
  void WriteGlobal(const std::string& text) { WriteFile(dir_ / "Quillaro.ini", text); }
  ProfileFile Global() const { return ProfileFile::Load(dir_ / "Quillaro.ini"); }

  // Builds the frame; `probe` sees the controller's Init and Free with the frame's state.
  std::unique_ptr<CMainFrame> MakeFrame(FrameHooks hooks = {}) {
    auto controller = std::make_unique<FakeController>([this](const char* what) { Probe(what); });
    controller_ = controller.get();
    EngineParts parts;
    parts.clock = std::make_unique<ManualClock>(1000);
    parts.controller = std::move(controller);
    parts.sink = std::make_unique<FakeSink>(log);
    parts.screenWidth = 1280;
    parts.screenHeight = 1024;
    parts.makeRunner = [this](Engine& engine) {
      auto runner = std::make_unique<ManualRunner>(engine, log);
      runner_ = runner.get();
      return runner;
    };
    if (!hooks.trayAvailable) hooks.trayAvailable = [] { return true; };
    if (!hooks.showFatalBox) {
      hooks.showFatalBox = [this](FatalError error) { fatalBoxes.push_back(error); };
    }
    if (hooks.notices == nullptr) hooks.notices = &notices;
    auto frame = std::make_unique<CMainFrame>(dir_, std::move(parts), std::move(hooks));
    frame_ = frame.get();
    return frame;
  }

  FakeController& Controller() { return *controller_; }
  void Tick(int count = 1) {
    for (int i = 0; i < count; ++i) runner_->Tick();
  }

  Log log;
  std::vector<FatalError> fatalBoxes;
  std::ostringstream notices;

 private:
  void Probe(const char* what) {
    const bool tray = frame_->TrayIcon() != nullptr;
    const bool sheet = frame_->SettingSheet() != nullptr;
    log.push_back(std::string("controller ") + what + (tray ? " tray" : " no-tray") +
                  (sheet ? " sheet" : ""));
  }

  QTemporaryDir tmp_;
  fs::path dir_;
  FakeController* controller_ = nullptr;
  ManualRunner* runner_ = nullptr;
  CMainFrame* frame_ = nullptr;
};

QStringList MenuTexts(QMenu& menu) {
  emit menu.aboutToShow();
  QStringList texts;
  for (QAction* action : menu.actions()) {
    QString text = action->isSeparator() ? QStringLiteral("---") : action->text();
    if (action->isChecked()) text += QStringLiteral(" [x]");
    texts << text;
  }
  return texts;
}

void Choose(QMenu& menu, int command) {
  emit menu.aboutToShow();
  for (QAction* action : menu.actions()) {
    if (!action->isSeparator() && action->data().toInt() == command) {
      action->trigger();
      QCoreApplication::processEvents();
      return;
    }
  }
  QFAIL("no such command in the tray menu");
}

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Whether the innermost modal window is shown and is a `T`: a kind of window, or the
// model that the window hosts.
template <class T>
bool InnermostIs() {
  QDialog* window = ModalRuns::Innermost();
  if (window == nullptr || !window->isVisible()) return false;
  if constexpr (std::is_base_of_v<QObject, T>) {
    return qobject_cast<T*>(window) != nullptr;
  } else {
    return HostedModel<T>(window) != nullptr;
  }
}

// One step of a walk through the modal windows: once `ready` holds, `act` runs from the
// event loop of the innermost window (and may open the next one).
struct Step {
  std::function<bool()> ready;
  std::function<void()> act;
};

// Runs `steps` from the event loop, each once the one before has brought its window up.
// A step that is never ready ends every open run, so that no loop is left behind, and
// leaves `stuck` set to its index.
void Walk(std::shared_ptr<std::vector<Step>> steps, std::size_t i, int& stuck, int polls = 500) {
  QTimer::singleShot(1, qApp, [steps, i, &stuck, polls] {
    if (i >= steps->size()) return;
    if (!(*steps)[i].ready()) {
      if (polls > 0) {
        Walk(steps, i, stuck, polls - 1);
      } else {
        stuck = static_cast<int>(i);
        ModalRuns::EndAll(qApp, [] {});
      }
      return;
    }
    Walk(steps, i + 1, stuck);  // scheduled first: it fires inside a window the act opens
    (*steps)[i].act();
  });
}

// Rejects every dialog still shown once `ms` have passed, so that a run that never ends
// fails the test instead of hanging it.
class Watchdog {
 public:
  explicit Watchdog(int ms) {
    timer_.setInterval(ms);
    QObject::connect(&timer_, &QTimer::timeout, [] {
      qWarning("Watchdog: rejecting the dialogs still shown");
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog != nullptr && dialog->isVisible()) {
          dialog->reject();
        }
      }
    });
    timer_.start();
  }

 private:
  QTimer timer_;
};

// Clicks control `id` of the innermost modal window built from a template.
void ClickInnermost(int id) {
  auto* dialog = qobject_cast<TemplateDialog*>(ModalRuns::Innermost());
  QVERIFY(dialog != nullptr);
  QTest::mouseClick(dialog->Control(id), Qt::LeftButton);
}

}  // namespace

class MainFrameTest : public QObject {
  Q_OBJECT

 private slots:
  void constructionLoadsEverythingBeforeTheEngineStarts();
  void missingFavouriteIsCreatedBeforeTheEngineStarts();
  void shutdownReleasesStopsRemovesClosesThenMarks();
  void aLostDisplayEndsWhatNeedsNoWindowAtOnce();
  void trayIconFollowsTheControllerOneTickBehind();
  void leftButtonOpensOrRaisesTheOneSheet();
  void menuCommandsActOnAFreshListing();
  void menuChoiceRefreshesAnOpenSheet();
  void aFolderChosenFromTheTrayIsNoCrashLoop();
  void aStopWhileTheFatalBoxIsShownEndsWithTheErrorsStatus();
  void withoutNotificationAreaTheSheetOpensAtStart();
  void fatalErrorsShowTheirBoxThenShutDown_data();
  void fatalErrorsShowTheirBoxThenShutDown();
  void fatalBoxHasItsCaptionIconAndButton_data();
  void fatalBoxHasItsCaptionIconAndButton();
  void everyWayOutEndsEveryOpenWindow_data();
  void everyWayOutEndsEveryOpenWindow();
  void aFavouriteChosenWhileTheButtonPageAsksEndsItsWindowsFirst_data();
  void aFavouriteChosenWhileTheButtonPageAsksEndsItsWindowsFirst();
  void aStickDialogStaysOpenWhenAFavouriteIsChosen();
  void withoutNotificationAreaClosingTheSheetSaysSoOnce();
  void aFailedSaveIsToldOnceFromTheTray();
  void withoutNotificationAreaAFailedSaveIsToldInABox();
};

void MainFrameTest::constructionLoadsEverythingBeforeTheEngineStarts() {
  Fixture fx;
  fx.AddFavourite("Work", 65);
  fx.WriteGlobal(
      "[ButtonSetting]\nm_strLastFavourite=Work\n[CStickOption/Stick]\nm_eMode=0\n"
      "[App]\niSaveVersion=0\n");
  auto frame = fx.MakeFrame();

  // Constructed: settings in memory, nothing started, no icon yet.
  QCOMPARE(frame->Settings().Favourite(), std::string("Work"));
  QCOMPARE(frame->Settings().PadButton(0).m_nKeyboardVKey, 65);
  QCOMPARE(frame->Settings().StickOption().m_eMode, STICK_ANALOG_RELATIVE);
  QCOMPARE(frame->ScreenWidth(), 1280);
  QCOMPARE(frame->ScreenHeight(), 1024);
  QVERIFY(fx.log.empty());
  QCOMPARE(frame->TrayIconState(), CMainFrame::IconState::kAbsent);
  QCOMPARE(fx.Global().GetProfileInt("App", "iSaveVersion", -1), 0);

  // Created: the engine starts before the icon is added; the icon starts crossed out.
  frame->Create();
  QCOMPARE(fx.log, Log({"controller init no-tray"}));
  QVERIFY(frame->TrayIcon() != nullptr);
  QCOMPARE(frame->TrayIcon()->toolTip(), QStringLiteral("Quillaro"));
  QCOMPARE(frame->TrayIconState(), CMainFrame::IconState::kDisconnected);
  QVERIFY(frame->TrayIcon()->contextMenu() == frame->TrayMenu());
  QVERIFY(frame->SettingSheet() == nullptr);
  QVERIFY(fx.notices.str().empty());
}

void MainFrameTest::missingFavouriteIsCreatedBeforeTheEngineStarts() {
  Fixture fx;
  fx.WriteGlobal("[ButtonSetting]\nm_strLastFavourite=Gone\n");
  auto frame = fx.MakeFrame();
  const std::string name = frame->Settings().Favourite();
  QVERIFY(!name.empty());
  QVERIFY(name != "Gone");
  QVERIFY(fs::exists(fx.Dir() / "ButtonSetting" / (name + ".ini")));
  QVERIFY(fx.log.empty());
}

void MainFrameTest::shutdownReleasesStopsRemovesClosesThenMarks() {
  Fixture fx;
  fx.AddFavourite("Work", 65);
  fx.WriteGlobal("[ButtonSetting]\nm_strLastFavourite=Work\n[PropsheetMain]\niLastActivePage=1\n");
  auto frame = fx.MakeFrame();
  frame->Create();
  fx.Controller().attached = true;
  fx.Controller().SetButton0(true);
  fx.Tick(2);  // opens, then reads: key 65 goes down
  frame->OnShowSettingDialog();
  QVERIFY(frame->SettingSheet() != nullptr);
  QCOMPARE(frame->SettingSheet()->ActivePageIndex(), 1);

  connect(frame->SettingSheet(), &CPropsheetMain::closed, this, [&] {
    fx.log.push_back(
        std::string("sheet closed") + (frame->TrayIcon() ? " tray" : " no-tray") +
        " version=" + std::to_string(fx.Global().GetProfileInt("App", "iSaveVersion", -1)));
  });
  QSignalSpy finished(frame.get(), &CMainFrame::finished);
  fx.log.clear();
  frame->Exit(0);

  QCOMPARE(fx.log, Log({"key 65 up", "controller closed tray sheet", "controller free tray sheet",
                        "engine stopped", "sheet closed no-tray version=-1"}));
  QCOMPARE(frame->TrayIconState(), CMainFrame::IconState::kAbsent);
  QVERIFY(frame->SettingSheet() == nullptr);
  QCOMPARE(fx.Global().GetProfileInt("App", "iSaveVersion", -1), 1);
  QCOMPARE(fx.Global().GetProfileInt("PropsheetMain", "iLastActivePage", -1), 1);
  QCOMPARE(finished.count(), 1);
  QCOMPARE(finished.at(0).at(0).toInt(), 0);

  // The path runs once: a second exit (a signal after the menu's exit) changes nothing.
  frame->Exit(0);
  QCOMPARE(finished.count(), 1);
  frame->OnShowSettingDialog();
  QVERIFY(frame->SettingSheet() == nullptr);
}

// The X display has gone: what needs no window runs at once (there is no event loop to
// come back to); the windows, which went with the display, are left alone.
void MainFrameTest::aLostDisplayEndsWhatNeedsNoWindowAtOnce() {
  Fixture fx;
  fx.AddFavourite("Work", 65);
  fx.WriteGlobal("[ButtonSetting]\nm_strLastFavourite=Work\n[PropsheetMain]\niLastActivePage=1\n");
  auto frame = fx.MakeFrame();
  frame->Create();
  fx.Controller().attached = true;
  fx.Controller().SetButton0(true);
  fx.Tick(2);  // key 65 goes down
  frame->OnShowSettingDialog();
  CPropsheetMain* sheet = frame->SettingSheet();
  QVERIFY(sheet != nullptr);
  QCOMPARE(sheet->ActivePageIndex(), 1);
  fx.WriteGlobal("[ButtonSetting]\nm_strLastFavourite=Work\n[PropsheetMain]\niLastActivePage=0\n");
  QSignalSpy finished(frame.get(), &CMainFrame::finished);
  fx.log.clear();
  frame->ExitWithoutDisplay();

  QCOMPARE(fx.log, Log({"key 65 up", "controller closed tray sheet", "controller free tray sheet",
                        "engine stopped"}));
  QCOMPARE(fx.Global().GetProfileInt("App", "iSaveVersion", -1), 1);
  QCOMPARE(fx.Global().GetProfileInt("PropsheetMain", "iLastActivePage", -1), 1);
  QCOMPARE(frame->SettingSheet(), sheet);
  QCOMPARE(finished.count(), 0);  // the caller ends the process
  // Once: neither path runs again.
  frame->Exit(0);
  frame->ExitWithoutDisplay();
  QCOMPARE(finished.count(), 0);
  QCOMPARE(fx.log.size(), std::size_t{4});
  delete sheet;  // the process's end would take it
}

void MainFrameTest::trayIconFollowsTheControllerOneTickBehind() {
  using State = CMainFrame::IconState;
  Fixture fx;
  auto frame = fx.MakeFrame();
  frame->Create();
  const QIcon crossed = frame->TrayIcon()->icon();

  struct Step {
    bool attached;
    State expected;
  };
  // Tick by tick: the tick that opens the controller sends nothing, the next asks for the
  // gamepad; a failed read closes it and the tick after asks for the crossed-out image.
  const std::vector<Step> steps = {
      {false, State::kDisconnected}, {true, State::kDisconnected}, {true, State::kConnected},
      {true, State::kConnected},     {false, State::kConnected},   {false, State::kDisconnected},
      {true, State::kDisconnected},  {true, State::kConnected},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    fx.Controller().attached = steps[i].attached;
    fx.Tick();
    QCoreApplication::processEvents();
    QVERIFY2(frame->TrayIconState() == steps[i].expected, qPrintable(QString::number(i)));
  }
  QVERIFY(frame->TrayIcon()->icon().cacheKey() != crossed.cacheKey());
  QCOMPARE(frame->TrayIcon()->toolTip(), QStringLiteral("Quillaro"));

  // The update is queued to this thread, not applied on the engine's.
  fx.Controller().attached = false;
  fx.Tick(2);
  QCOMPARE(frame->TrayIconState(), State::kConnected);
  QCoreApplication::processEvents();
  QCOMPARE(frame->TrayIconState(), State::kDisconnected);
  QCOMPARE(frame->TrayIcon()->icon().cacheKey(), crossed.cacheKey());

  // An update still queued when the icon is removed does not bring it back.
  frame->UpdateTrayIcon(true);
  frame->Exit(0);
  QCoreApplication::processEvents();
  QCOMPARE(frame->TrayIconState(), State::kAbsent);
}

void MainFrameTest::leftButtonOpensOrRaisesTheOneSheet() {
  Fixture fx;
  auto frame = fx.MakeFrame();
  frame->Create();
  QSystemTrayIcon* tray = frame->TrayIcon();

  for (auto reason : {QSystemTrayIcon::Context, QSystemTrayIcon::DoubleClick,
                      QSystemTrayIcon::MiddleClick, QSystemTrayIcon::Unknown}) {
    emit tray->activated(reason);
    QCoreApplication::processEvents();
    QVERIFY(frame->SettingSheet() == nullptr);
  }

  emit tray->activated(QSystemTrayIcon::Trigger);
  QVERIFY(frame->SettingSheet() == nullptr);  // posted: handled on the next pass of the loop
  QCoreApplication::processEvents();
  QPointer<CPropsheetMain> first = frame->SettingSheet();
  QVERIFY(first != nullptr);
  QVERIFY(first->isVisible());

  first->hide();
  emit tray->activated(QSystemTrayIcon::Trigger);
  QCoreApplication::processEvents();
  QCOMPARE(frame->SettingSheet(), first.data());
  QVERIFY(first->isVisible());

  // Its close box ends it; the next request builds a new one.
  first->close();
  QVERIFY(frame->SettingSheet() == nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(first.isNull());
  frame->OnCommand(ID_SHOWSETTINGDIALOG);
  QVERIFY(frame->SettingSheet() != nullptr);
}

void MainFrameTest::menuCommandsActOnAFreshListing() {
  Fixture fx;
  fx.AddFavourite("a b", 10);
  fx.AddFavourite("A", 20);
  fx.AddFavourite("b", 30);
  fx.WriteGlobal("[ButtonSetting]\nm_strLastFavourite=a b\n");
  auto frame = fx.MakeFrame();
  frame->Create();
  QMenu& menu = *frame->TrayMenu();

  QCOMPARE(MenuTexts(menu), QStringList({"b", "A", "a b [x]", "---", "設定(&S)", "終了(&X)"}));

  Choose(menu, 32773);
  QCOMPARE(frame->Settings().Favourite(), std::string("A"));
  QCOMPARE(frame->Settings().PadButton(0).m_nKeyboardVKey, 20);
  QCOMPARE(fx.Global().GetProfileString("ButtonSetting", "m_strLastFavourite", ""),
           std::string("A"));
  QCOMPARE(MenuTexts(menu), QStringList({"b", "A [x]", "a b", "---", "設定(&S)", "終了(&X)"}));

  // The favourite is taken by position from the listing as it is when the command runs.
  emit menu.aboutToShow();
  fs::remove(fx.Dir() / "ButtonSetting" / "a b.ini");
  frame->OnChooseButtonSetting(32773);
  QCOMPARE(frame->Settings().Favourite(), std::string("b"));
  QCOMPARE(frame->Settings().PadButton(0).m_nKeyboardVKey, 30);

  // A position the listing no longer has is ignored.
  frame->OnChooseButtonSetting(32774);
  frame->OnChooseButtonSetting(32781);
  QCOMPARE(frame->Settings().Favourite(), std::string("b"));

  // Choosing the current favourite reloads it from its file.
  fx.AddFavourite("b", 31);
  Choose(menu, 32773);
  QCOMPARE(frame->Settings().PadButton(0).m_nKeyboardVKey, 31);

  // Commands outside the favourites range are not favourites.
  frame->OnChooseButtonSetting(32771);
  frame->OnChooseButtonSetting(32782);
  QCOMPARE(frame->Settings().Favourite(), std::string("b"));

  // "設定(&S)" opens the sheet, "終了(&X)" takes the shutdown path once the menu is closed.
  Choose(menu, ID_SHOWSETTINGDIALOG);
  QVERIFY(frame->SettingSheet() != nullptr);
  QSignalSpy finished(frame.get(), &CMainFrame::finished);
  Choose(menu, ID_APP_EXIT);
  QCOMPARE(finished.count(), 1);
  QVERIFY(frame->SettingSheet() == nullptr);
}

// A folder named like a favourite, chosen in the tray menu: the choice reads as a missing
// file, is remembered, and the next start runs with a new favourite instead of failing.
void MainFrameTest::aFolderChosenFromTheTrayIsNoCrashLoop() {
  Fixture fx;
  fx.AddFavourite("One", 10);
  fx.WriteGlobal("[ButtonSetting]\nm_strLastFavourite=One\n");
  fs::create_directories(fx.Dir() / "ButtonSetting" / "aaa.ini");
  {
    auto frame = fx.MakeFrame();
    frame->Create();
    const std::vector<std::string> listing = frame->SettingsStorage().ListFavourites();
    const auto at = std::find(listing.begin(), listing.end(), "aaa");
    QVERIFY(at != listing.end());
    frame->OnChooseButtonSetting(32772 + static_cast<int>(at - listing.begin()));
    QCOMPARE(frame->Settings().Favourite(), std::string("aaa"));
    QCOMPARE(frame->Settings().PadButton(0).m_eButtonType, BUTTON_NONE);
    frame->Exit(0);
  }
  auto again = fx.MakeFrame();
  again->Create();
  QCOMPARE(again->Settings().Favourite(), std::string("新規設定"));
  QVERIFY(fs::is_directory(fx.Dir() / "ButtonSetting" / "aaa.ini"));
  QVERIFY(fx.notices.str().find("aaa.ini") != std::string::npos);
  again->Exit(0);
}

void MainFrameTest::menuChoiceRefreshesAnOpenSheet() {
  Fixture fx;
  fx.AddFavourite("One", 10);
  fx.AddFavourite("Two", 20);
  fx.WriteGlobal("[ButtonSetting]\nm_strLastFavourite=One\n");
  auto frame = fx.MakeFrame();
  frame->Create();
  frame->OnShowSettingDialog();
  CPropsheetMain* sheet = frame->SettingSheet();
  QVERIFY(sheet != nullptr);
  frame->OnChooseButtonSetting(32773);
  QCOMPARE(frame->Settings().Favourite(), std::string("Two"));
  QCOMPARE(frame->SettingSheet(), sheet);  // the open sheet stays and shows the new set
}

void MainFrameTest::withoutNotificationAreaTheSheetOpensAtStart() {
  Fixture fx;
  FrameHooks hooks;
  hooks.trayAvailable = [] { return false; };
  auto frame = fx.MakeFrame(std::move(hooks));
  frame->Create();
  QVERIFY(frame->SettingSheet() != nullptr);
  QVERIFY(frame->SettingSheet()->isVisible());
  const std::string notice = fx.notices.str();
  QVERIFY(notice.find("no notification area") != std::string::npos);
  QCOMPARE(std::count(notice.begin(), notice.end(), '\n'), 1);
  // The program keeps running: the icon is kept for a notification area that turns up.
  QCOMPARE(frame->TrayIconState(), CMainFrame::IconState::kDisconnected);
}

// A stop signal (or --quit) arriving while the fatal error's box runs its own event loop:
// the program ends through the shutdown path from inside that loop, once, with status 1.
void MainFrameTest::aStopWhileTheFatalBoxIsShownEndsWithTheErrorsStatus() {
  Fixture fx;
  CMainFrame* shown = nullptr;
  FrameHooks hooks;
  hooks.showFatalBox = [&shown](FatalError) {
    QEventLoop box;
    QTimer::singleShot(0, &box, [&] {
      // What the program does on a stop signal.
      shown->Exit(shown->FatalReported() ? kExitFailure : kExitOk);
      box.quit();
    });
    box.exec();
  };
  auto frame = fx.MakeFrame(std::move(hooks));
  shown = frame.get();
  QSignalSpy finished(frame.get(), &CMainFrame::finished);
  fx.Controller().initOk = false;
  frame->Create();
  QCoreApplication::processEvents();
  QCOMPARE(finished.count(), 1);
  QCOMPARE(finished.at(0).at(0).toInt(), 1);
  QCOMPARE(fx.Global().GetProfileInt("App", "iSaveVersion", -1), 1);
  QVERIFY(fx.notices.str().find("the controller system (SDL joystick) could not start") !=
          std::string::npos);
}

void MainFrameTest::fatalErrorsShowTheirBoxThenShutDown_data() {
  QTest::addColumn<bool>("initFails");
  QTest::addColumn<int>("expected");
  QTest::newRow("controller system at start") << true << int(FatalError::kControllerSystemInit);
  QTest::newRow("controller in a tick") << false << int(FatalError::kControllerInit);
}

void MainFrameTest::fatalErrorsShowTheirBoxThenShutDown() {
  QFETCH(bool, initFails);
  QFETCH(int, expected);
  Fixture fx;
  auto frame = fx.MakeFrame();
  QSignalSpy finished(frame.get(), &CMainFrame::finished);
  fx.Controller().initOk = !initFails;
  fx.Controller().openFails = true;
  fx.Controller().attached = true;
  frame->Create();
  if (initFails) {
    // Nothing is added for a program that is about to end.
    QCOMPARE(frame->TrayIconState(), CMainFrame::IconState::kAbsent);
  } else {
    fx.Tick();
  }
  QVERIFY(fx.fatalBoxes.empty());  // shown on this thread's event loop, never on the engine's
  QCoreApplication::processEvents();
  QCOMPARE(fx.fatalBoxes.size(), std::size_t{1});
  QCOMPARE(int(fx.fatalBoxes[0]), expected);
  QCOMPARE(finished.count(), 1);
  QCOMPARE(finished.at(0).at(0).toInt(), 1);
  QCOMPARE(frame->TrayIconState(), CMainFrame::IconState::kAbsent);
  QCOMPARE(fx.Global().GetProfileInt("App", "iSaveVersion", -1), 1);

  // A second report while ending shows no second box.
  frame->ReportFatalError(FatalError::kTimerInit);
  QCoreApplication::processEvents();
  QCOMPARE(fx.fatalBoxes.size(), std::size_t{1});
}

void MainFrameTest::fatalBoxHasItsCaptionIconAndButton_data() {
  QTest::addColumn<int>("error");
  QTest::addColumn<QString>("firstLine");
  QTest::newRow("controller system") << int(FatalError::kControllerSystemInit)
                                     << "申し訳ありませんがコントローラー入力システム（SDL）の初期"
                                        "化中に回復不能なエラーに遭遇したため";
  QTest::newRow("timer") << int(FatalError::kTimerInit)
                         << "申し訳ありませんがこの環境では周期タイマーが使用できなかったため";
  QTest::newRow("controller") << int(FatalError::kControllerInit)
                              << "申し訳ありませんがコントローラーの初期化中に回復不能なエラー"
                                 "に遭遇したため";
}

void MainFrameTest::fatalBoxHasItsCaptionIconAndButton() {
  QFETCH(int, error);
  QFETCH(QString, firstLine);
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QList<QAbstractButton*> buttons;
  QTimer::singleShot(0, this, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QVERIFY(box != nullptr);
    caption = box->windowTitle();
    text = box->text();
    icon = box->icon();
    buttons = box->buttons();
    QVERIFY(box->parentWidget() == nullptr);
    box->button(QMessageBox::Ok)->click();
  });
  ShowFatalErrorBox(static_cast<FatalError>(error));

  QCOMPARE(caption, QStringLiteral("エラー"));
  QCOMPARE(icon, QMessageBox::Critical);
  QCOMPARE(buttons.size(), 1);
  QVERIFY(!text.contains('\r'));
  const QStringList lines = text.split('\n');
  QCOMPARE(lines.size(), 4);
  QCOMPARE(lines[0], firstLine);
  QCOMPARE(lines[1], QStringLiteral("アプリケーションを終了します。"));
  QVERIFY(lines[2].isEmpty());
  QVERIFY(!lines[3].isEmpty());
}

namespace {

// The windows of the settings that a test can open, each from the sheet on `page` (with
// the stick in `mode`) through the steps that bring it up.
struct OpenWindow {
  int page;
  int mode;
  std::vector<Step> steps;
};

OpenWindow WindowsFor(const QString& state, std::function<CMainFrame&()> frame, Fixture& fx) {
  auto sheet = [frame] { return frame().SettingSheet(); };
  auto clickButtonPage = [sheet](int id) {
    return [sheet, id] { QTest::mouseClick(sheet()->ButtonPage()->Control(id), Qt::LeftButton); };
  };
  auto clickStickPage = [sheet](int id) {
    return [sheet, id] { QTest::mouseClick(sheet()->StickPage()->Control(id), Qt::LeftButton); };
  };
  const Step detection{[] { return true; }, clickButtonPage(ButtonPageIds::IDC_SETTING)};
  const Step pressButton0{InnermostIs<DetectButtonModel>, [&fx] {
                            fx.Controller().attached = true;
                            fx.Controller().SetButton0(true);
                            fx.Tick(2);  // opens, then reads: the dialog sees button 0
                          }};
  const Step waitDetection{InnermostIs<DetectButtonModel>, [] {}};
  auto clickIn = [](std::function<bool()> ready, int id) {
    return Step{std::move(ready), [id] { ClickInnermost(id); }};
  };
  const int turbo = StickDialogIds::kTurboButton;
  const int slow = StickDialogIds::kSlowButton;

  const Step clickCopy{[] { return true; }, clickButtonPage(ButtonPageIds::IDC_COPY)};
  const Step nameDialog{InnermostIs<InputNameModel>, [] {}};
  const Step messageBox{InnermostIs<QMessageBox>, [] {}};
  // The state's name, the page and stick mode the sheet starts with, and the steps.
  const std::map<QString, OpenWindow> windows = {
      {"detection", {0, 0, {detection, waitDetection}}},
      {"per-button sheet",
       {0, 0, {detection, pressButton0, {InnermostIs<ButtonSheetModel>, [] {}}}}},
      {"name dialog", {0, 0, {clickCopy, nameDialog}}},
      // Copying under the proposed name: the name is taken.
      {"name refused", {0, 0, {clickCopy, clickIn(InnermostIs<InputNameModel>, IDOK), messageBox}}},
      {"delete confirmation",
       {0, 0, {{[] { return true; }, clickButtonPage(ButtonPageIds::IDC_DELETE)}, messageBox}}},
      {"digital speed",
       {1,
        STICK_DIGITAL,
        {{[] { return true; }, clickStickPage(StickPageIds::kSetDigital)},
         {InnermostIs<DigitalSpeedModel>, [] {}}}}},
      {"digital speed, detection",
       {1,
        STICK_DIGITAL,
        {{[] { return true; }, clickStickPage(StickPageIds::kSetDigital)},
         clickIn(InnermostIs<DigitalSpeedModel>, turbo),
         waitDetection}}},
      {"analog relative, detection",
       {1,
        STICK_ANALOG_RELATIVE,
        {{[] { return true; }, clickStickPage(StickPageIds::kSetAnalogRelative)},
         clickIn(InnermostIs<AnalogRelativeModel>, slow),
         waitDetection}}},
      {"analog absolute",
       {1,
        STICK_ANALOG_ABSOLUTE,
        {{[] { return true; }, clickStickPage(StickPageIds::kSetAnalogAbsolute)},
         {InnermostIs<AnalogAbsoluteModel>, [] {}}}}},
      {"fatal box over detection",
       {0,
        0,
        {detection,
         {InnermostIs<DetectButtonModel>,
          [frame] { frame().ReportFatalError(FatalError::kControllerInit); }},
         messageBox}}},
  };
  const auto found = windows.find(state);
  return found != windows.end() ? found->second : OpenWindow{};
}

}  // namespace

void MainFrameTest::everyWayOutEndsEveryOpenWindow_data() {
  QTest::addColumn<QString>("state");
  QTest::addColumn<QString>("way");
  const QStringList states = {"detection",
                              "per-button sheet",
                              "name dialog",
                              "name refused",
                              "delete confirmation",
                              "digital speed",
                              "digital speed, detection",
                              "analog relative, detection",
                              "analog absolute",
                              "fatal box over detection"};
  for (const QString& state : states) {
    for (const char* way : {"stop signal", "tray exit", "session end"}) {
      QTest::newRow(qPrintable(state + " / " + way)) << state << QString::fromUtf8(way);
    }
  }
  QTest::newRow("fatal box over detection / its OK")
      << QStringLiteral("fatal box over detection") << QStringLiteral("box confirmed");
}

// Whatever modal windows are open, every way out ends them innermost first as their
// Cancel, then closes the sheet (which stores its page) and writes the version marker,
// once; nothing chosen in them is kept, and every hold of the suspend counter is let go.
void MainFrameTest::everyWayOutEndsEveryOpenWindow() {
  QFETCH(QString, state);
  QFETCH(QString, way);
  Fixture fx;
  fx.AddFavourite("One", 10);
  CMainFrame* current = nullptr;
  const OpenWindow open = WindowsFor(
      state, [&current]() -> CMainFrame& { return *current; }, fx);
  QVERIFY(!open.steps.empty());
  fx.WriteGlobal("[ButtonSetting]\nm_strLastFavourite=One\n[PropsheetMain]\niLastActivePage=" +
                 std::to_string(open.page) +
                 "\n[CStickOption/Stick]\nm_eMode=" + std::to_string(open.mode) + "\n");
  FrameHooks hooks;
  hooks.showFatalBox = [](FatalError error) { ShowFatalErrorBox(error); };
  auto frame = fx.MakeFrame(std::move(hooks));
  current = frame.get();
  frame->Create();
  frame->OnShowSettingDialog();
  QCOMPARE(frame->SettingSheet()->ActivePageIndex(), open.page);
  const fs::path favourite = fx.Dir() / "ButtonSetting" / "One.ini";
  const std::string favouriteBefore = FileText(favourite);
  const CStickOption stickBefore = frame->Settings().StickOption();
  QSignalSpy finished(frame.get(), &CMainFrame::finished);
  const bool fatal = state.startsWith("fatal");

  auto steps = std::make_shared<std::vector<Step>>(open.steps);
  CMainFrame* f = frame.get();
  steps->push_back(
      {[] { return true; },
       [&, f] {
         // What is on the screen now is what the test is about; the files are
         // made to show whether the end writes them.
         fx.WriteGlobal("[PropsheetMain]\niLastActivePage=7\n[App]\niSaveVersion=0\n");
         if (way == "stop signal") {
           f->Exit(f->FatalReported() ? kExitFailure : kExitOk);
         } else if (way == "tray exit") {
           QVERIFY(f->TrayMenu() != nullptr);
           Choose(*f->TrayMenu(), ID_APP_EXIT);
         } else if (way == "session end") {
           QEvent quit(QEvent::Quit);
           QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
         } else {
           qobject_cast<QMessageBox*>(ModalRuns::Innermost())->button(QMessageBox::Ok)->click();
         }
       }});
  int stuck = -1;
  const Watchdog watchdog(8000);
  Walk(steps, 0, stuck);
  QTRY_VERIFY_WITH_TIMEOUT(finished.count() > 0 || stuck >= 0, 10000);
  QCOMPARE(stuck, -1);
  QCoreApplication::processEvents();

  QCOMPARE(finished.count(), 1);
  QCOMPARE(finished.at(0).at(0).toInt(), fatal ? kExitFailure : kExitOk);
  QCOMPARE(ModalRuns::Depth(), 0);
  QVERIFY(!ModalRuns::Ending());
  QVERIFY(frame->SettingSheet() == nullptr);
  QCOMPARE(fx.Global().GetProfileInt("PropsheetMain", "iLastActivePage", -1), open.page);
  QCOMPARE(fx.Global().GetProfileInt("App", "iSaveVersion", -1), 1);
  QCOMPARE(frame->GetEngine().SuspendCount(), 0);
  QCOMPARE(FileText(favourite), favouriteBefore);
  QVERIFY(frame->Settings().StickOption() == stickBefore);
  QCOMPARE(frame->TrayIconState(), CMainFrame::IconState::kAbsent);
}

void MainFrameTest::aFavouriteChosenWhileTheButtonPageAsksEndsItsWindowsFirst_data() {
  QTest::addColumn<QString>("state");
  QTest::newRow("detection") << QStringLiteral("detection");
  QTest::newRow("per-button sheet") << QStringLiteral("per-button sheet");
  QTest::newRow("name dialog") << QStringLiteral("name dialog");
  QTest::newRow("name refused") << QStringLiteral("name refused");
  QTest::newRow("delete confirmation") << QStringLiteral("delete confirmation");
}

// The button page's windows work on the current favourite (a copy of one of its buttons,
// its name, the entry to delete). Choosing another favourite from the tray ends them as
// their Cancel before it changes anything, so none of them acts on the new one.
void MainFrameTest::aFavouriteChosenWhileTheButtonPageAsksEndsItsWindowsFirst() {
  QFETCH(QString, state);
  Fixture fx;
  fx.AddFavourite("One", 10);
  fx.AddFavourite("Two", 20);
  fx.WriteGlobal("[ButtonSetting]\nm_strLastFavourite=One\n");
  auto frame = fx.MakeFrame();
  frame->Create();
  frame->OnShowSettingDialog();
  CPropsheetMain* sheet = frame->SettingSheet();
  const std::string one = FileText(fx.Dir() / "ButtonSetting" / "One.ini");
  const std::string two = FileText(fx.Dir() / "ButtonSetting" / "Two.ini");

  CMainFrame* current = frame.get();
  auto steps = std::make_shared<std::vector<Step>>(
      WindowsFor(
          state, [current]() -> CMainFrame& { return *current; }, fx)
          .steps);
  bool shownOnTop = false;
  bool done = false;
  CMainFrame* f = frame.get();
  steps->push_back({[] { return true; },
                    [&, f] {
                      // The tray's left button raises the dialog the sheet waits for.
                      f->OnShowSettingDialog();
                      shownOnTop = f->SettingSheet() == sheet;
                      Choose(*f->TrayMenu(), 32773);  // "Two"
                      done = true;
                    }});
  int stuck = -1;
  Walk(steps, 0, stuck);
  QTRY_VERIFY_WITH_TIMEOUT((done && ModalRuns::Depth() == 0 && !ModalRuns::Ending()) || stuck >= 0,
                           10000);
  QCOMPARE(stuck, -1);
  QVERIFY(shownOnTop);
  QCOMPARE(frame->Settings().Favourite(), std::string("Two"));
  QCOMPARE(frame->Settings().PadButton(0).m_nKeyboardVKey, 20);
  QCOMPARE(frame->SettingSheet(), sheet);
  QCOMPARE(sheet->ButtonPage()
               ->ControlAs<QListWidget>(ButtonPageIds::IDC_FAVOURITES)
               ->currentItem()
               ->text(),
           QStringLiteral("Two"));
  // Nothing written, renamed, copied or deleted: both files as they were, and no other.
  QCOMPARE(FileText(fx.Dir() / "ButtonSetting" / "One.ini"), one);
  QCOMPARE(FileText(fx.Dir() / "ButtonSetting" / "Two.ini"), two);
  QCOMPARE(frame->SettingsStorage().ListFavourites(), std::vector<std::string>({"One", "Two"}));
  QCOMPARE(frame->GetEngine().SuspendCount(), 0);
  frame->Exit(0);
}

// The stick options do not belong to a favourite: a speed dialog stays open over a change
// of favourite, which happens at once.
void MainFrameTest::aStickDialogStaysOpenWhenAFavouriteIsChosen() {
  Fixture fx;
  fx.AddFavourite("One", 10);
  fx.AddFavourite("Two", 20);
  fx.WriteGlobal(
      "[ButtonSetting]\nm_strLastFavourite=One\n[PropsheetMain]\niLastActivePage=1\n"
      "[CStickOption/Stick]\nm_eMode=2\n");
  auto frame = fx.MakeFrame();
  frame->Create();
  frame->OnShowSettingDialog();
  CMainFrame* current = frame.get();
  auto steps = std::make_shared<std::vector<Step>>(
      WindowsFor(
          "digital speed", [current]() -> CMainFrame& { return *current; }, fx)
          .steps);
  std::string chosen;
  int depthAfter = -1;
  CMainFrame* f = frame.get();
  steps->push_back({[] { return true; },
                    [&, f] {
                      Choose(*f->TrayMenu(), 32773);
                      chosen = f->Settings().Favourite();
                      depthAfter = ModalRuns::Depth();
                      ModalRuns::Innermost()->reject();
                    }});
  int stuck = -1;
  Walk(steps, 0, stuck);
  QTRY_VERIFY_WITH_TIMEOUT((!chosen.empty() && ModalRuns::Depth() == 0) || stuck >= 0, 10000);
  QCOMPARE(stuck, -1);
  QCOMPARE(chosen, std::string("Two"));
  QCOMPARE(depthAfter, 1);
  frame->Exit(0);
}

void MainFrameTest::withoutNotificationAreaClosingTheSheetSaysSoOnce() {
  Fixture fx;
  FrameHooks hooks;
  hooks.trayAvailable = [] { return false; };
  auto frame = fx.MakeFrame(std::move(hooks));
  frame->Create();
  QVERIFY(frame->SettingSheet() != nullptr);
  QVERIFY(frame->NoTrayNotice() == nullptr);

  frame->SettingSheet()->close();
  auto* notice = qobject_cast<QMessageBox*>(frame->NoTrayNotice());
  QVERIFY(notice != nullptr);
  QVERIFY(notice->isVisible());
  QCOMPARE(notice->windowTitle(), QStringLiteral("Quillaro"));
  QVERIFY(notice->text().contains(QStringLiteral("動作を続けています")));
  QVERIFY(notice->text().contains(QStringLiteral("もう一度起動すると")));
  QVERIFY(notice->text().contains(QStringLiteral("quillaro --quit")));
  QCOMPARE(notice->buttons().size(), 1);
  notice->buttons().front()->click();
  QTRY_VERIFY(frame->NoTrayNotice() == nullptr);  // deleted once closed

  // Once per run: the next close says nothing.
  frame->OnShowSettingDialog();
  frame->SettingSheet()->close();
  QVERIFY(frame->NoTrayNotice() == nullptr);

  // The end of the program takes a notice that is still shown with it.
  Fixture again;
  FrameHooks noTray;
  noTray.trayAvailable = [] { return false; };
  auto second = again.MakeFrame(std::move(noTray));
  second->Create();
  second->SettingSheet()->close();
  QPointer<QWidget> shown = second->NoTrayNotice();
  QVERIFY(shown != nullptr);
  second->Exit(0);
  QVERIFY(shown.isNull());
}

// A save that failed while the frame was being built (the global file is read-only, so
// remembering the new favourite fails) is told once the icon exists; further failures are
// not told again, and the saves of the way out are named on standard error only.
void MainFrameTest::aFailedSaveIsToldOnceFromTheTray() {
  Fixture fx;
  fx.WriteGlobal("[ButtonSetting]\nm_strLastFavourite=gone\n");
  fs::permissions(fx.Dir() / "Quillaro.ini", fs::perms::owner_read);
  std::vector<SaveNotice> shown;
  FrameHooks hooks;
  hooks.showSaveNotice = [&shown](const SaveNotice& notice) { shown.push_back(notice); };
  auto frame = fx.MakeFrame(std::move(hooks));
  QVERIFY(shown.empty());
  frame->Create();
  QCOMPARE(shown.size(), std::size_t{1});
  QCOMPARE(shown[0].file, fx.Dir() / "Quillaro.ini");
  QVERIFY(shown[0].text.find("ファイルが読み取り専用です") != std::string::npos);
  QCOMPARE(frame->Settings().Favourite(), std::string("新規設定"));

  frame->SettingsStorage().SerializeStickOption(true);
  frame->SettingsStorage().SaveLastActivePage(1);
  QCOMPARE(shown.size(), std::size_t{1});
  frame->Exit(0);
  QCOMPARE(shown.size(), std::size_t{1});
  const std::string notices = fx.notices.str();
  QCOMPARE(std::count(notices.begin(), notices.end(), '\n'), 1);
  QVERIFY(notices.find("cannot save the settings file") != std::string::npos);
  fs::permissions(fx.Dir() / "Quillaro.ini", fs::perms::owner_all);
}

void MainFrameTest::withoutNotificationAreaAFailedSaveIsToldInABox() {
  Fixture fx;
  fx.AddFavourite("One", 10);
  fx.WriteGlobal("[ButtonSetting]\nm_strLastFavourite=One\n");
  FrameHooks hooks;
  hooks.trayAvailable = [] { return false; };
  auto frame = fx.MakeFrame(std::move(hooks));
  frame->Create();
  QVERIFY(frame->SaveNoticeBox() == nullptr);
  fs::permissions(fx.Dir() / "ButtonSetting" / "One.ini", fs::perms::owner_read);
  frame->SettingsStorage().SerializeFavourite(true);
  auto* box = qobject_cast<QMessageBox*>(frame->SaveNoticeBox());
  QVERIFY(box != nullptr);
  QVERIFY(box->isVisible());
  QVERIFY(box->text().contains(QStringLiteral("保存できませんでした")));
  QVERIFY(box->text().contains(QStringLiteral("One.ini")));
  QPointer<QWidget> shown = box;
  frame->Exit(0);
  QVERIFY(shown.isNull());
  fs::permissions(fx.Dir() / "ButtonSetting" / "One.ini", fs::perms::owner_all);
}

QTEST_MAIN(MainFrameTest)
#include "main_frame_test.moc"
