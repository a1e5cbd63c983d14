// The main frame over fake backends: what is loaded before the engine starts, the order of
// start-up and shutdown, the tray icon following the controller, the tray menu's commands,
// the sheet's lifetime and the fatal errors.
#include <QAction>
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
#include <sstream>
#include <string>
#include <vector>

#include "app/fatal_error.h"
#include "app/main_frame.h"
#include "app/shutdown/exit_status.h"
#include "app/tray_menu.h"
#include "engine_fakes.h"
#include "settings/profile.h"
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

}  // namespace

class MainFrameTest : public QObject {
  Q_OBJECT

 private slots:
  void constructionLoadsEverythingBeforeTheEngineStarts();
  void missingFavouriteIsCreatedBeforeTheEngineStarts();
  void shutdownReleasesStopsRemovesClosesThenMarks();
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

QTEST_MAIN(MainFrameTest)
#include "main_frame_test.moc"
