// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The hidden main frame on Wine's desktop: the engine's start before the icon, the icon
// following the controller, the tray's notifications and menu, and the one shutdown from
// every state, with the desktop's services replaced by recorders where a test must see the
// calls (the shell's icon, the menu, the settings windows).
#include "win32/app/main_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../../engine/engine_fakes.h"
#include "app_test_support.h"
#include "pages/commands.h"
#include "screenshot.h"
#include "settings/path_text.h"
#include "win32/ui/modal_runs.h"

namespace quillaro {
namespace {

using test::PumpUntil;
using test::ReadText;
using test::WriteText;

// One log of everything the frame does to its parts, in order, from both threads.
class Log {
 public:
  void Add(std::string entry) {
    std::lock_guard lock(mutex_);
    entries_.push_back(std::move(entry));
  }
  std::vector<std::string> Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
  }
  bool Has(const std::string& entry) const { return Index(entry) >= 0; }
  // The position of the first `entry`; -1 when absent.
  int Index(const std::string& entry) const {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i] == entry) return static_cast<int>(i);
    }
    return -1;
  }
  std::string Last(const std::string& prefix) const {
    std::lock_guard lock(mutex_);
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      if (it->starts_with(prefix)) return *it;
    }
    return {};
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> entries_;
};

class LoggingController final : public ControllerSource {
 public:
  explicit LoggingController(Log& log) : log_(log) {}
  bool Init() override {
    log_.Add("controller init");
    return initOk;
  }
  OpenResult Open() override {
    if (openFails) return OpenResult::kFailed;
    if (!attached.load()) return OpenResult::kNoController;
    open_ = true;
    return OpenResult::kOpened;
  }
  bool IsOpen() const override { return open_; }
  bool Read(DIJOYSTATE2& state) override {
    if (!attached.load() || flapping) return false;
    state = DIJOYSTATE2{};
    return true;
  }
  void Close() override {
    open_ = false;
    log_.Add("controller close");
  }
  ControllerCaps Caps() const override { return {}; }
  void Free() override { log_.Add("controller free"); }

  bool initOk = true;
  bool openFails = false;
  bool flapping = false;  // every read fails: the controller comes and goes every tick
  std::atomic<bool> attached{false};

 private:
  Log& log_;
  bool open_ = false;
};

// The windows that ask for the fake runs: the button page, and a stick dialog's page.
HWND const kButtonPage = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x1000));
HWND const kStickPage = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x2000));

class FakeSettingsWindows final : public SettingsWindows {
 public:
  explicit FakeSettingsWindows(Log& log) : log_(log) {}
  void OpenOrRaise() override {
    log_.Add("sheet open");
    open = true;
  }
  bool IsOpen() const override { return open; }
  void Close() override {
    log_.Add(ModalRunsActive() ? "sheet close while modal" : "sheet close");
    open = false;
  }
  void StoreActivePage() override { log_.Add("store page"); }
  bool AskedByButtonPage(HWND owner) const override { return owner == kButtonPage; }
  void RefreshButtonPage() override { log_.Add("refresh button page"); }
  bool TranslateDialogMessage(MSG&) override { return false; }

  // Runs on the thread's stack, as the settings windows' dialogs are, asked for by
  // `owner`. A run told to end returns from the loop, as a nested loop does, unless
  // `returns` is false: it then stays until ReturnAll.
  void OpenRuns(int count, HWND owner, bool returns = true) {
    for (int i = 0; i < count; ++i) {
      const ModalRunStack::RunId run = *ThreadModalRuns().Begin(owner);
      runs_.push_back(run);
      ThreadModalRuns().SetCancel(run, [this, run, returns] {
        log_.Add("end modal run");
        if (returns) PostToThisThread([this, run] { Return(run); });
      });
    }
  }
  void ReturnAll() {
    while (!runs_.empty()) Return(runs_.back());
  }
  ~FakeSettingsWindows() override { ReturnAll(); }

  bool open = false;

 private:
  void Return(ModalRunStack::RunId run) {
    std::erase(runs_, run);
    ThreadModalRuns().Returned(run);
  }

  Log& log_;
  std::vector<ModalRunStack::RunId> runs_;
};

struct MenuItem {
  std::string text;
  UINT command = 0;
  bool checked = false;
  bool separator = false;
};

std::vector<MenuItem> ReadMenu(HMENU menu) {
  std::vector<MenuItem> items;
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
    MenuItem item;
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING;
    wchar_t text[256] = {};
    info.dwTypeData = text;
    info.cch = 256;
    ::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
    item.separator = (info.fType & MFT_SEPARATOR) != 0;
    item.command = info.wID;
    item.checked = (info.fState & MFS_CHECKED) != 0;
    item.text = PathToUtf8(std::filesystem::path(std::wstring(text)));
    items.push_back(item);
  }
  return items;
}

std::string Describe(const std::vector<MenuItem>& items) {
  std::string out;
  for (const MenuItem& item : items) {
    if (item.separator) {
      out += "-\n";
    } else {
      out +=
          item.text + " " + std::to_string(item.command) + (item.checked ? " checked" : "") + "\n";
    }
  }
  return out;
}

class MainFrameTest : public ::testing::Test {
 protected:
  // A frame whose shell, menu, fatal box and settings windows are recorders; the timer is
  // the system's unless the test sets `timer`.
  std::unique_ptr<MainFrame> MakeFrame() {
    EngineBackends backends;
    backends.makeController = [this](HWND) {
      auto source = std::make_unique<LoggingController>(log);
      controller = source.get();
      source->initOk = controllerInitOk;
      source->openFails = controllerOpenFails;
      source->attached = controllerAttached;
      source->flapping = controllerFlapping;
      return WindowController{std::move(source), [this] { log.Add("reacquire"); },
                              [this](bool on) { arrivalsNotified = on; }};
    };
    backends.sink = std::make_unique<test::RecordingSink>();
    FrameOptions options;
    options.screenWidth = 1024;
    options.screenHeight = 768;
    if (recordShell) {
      options.notifyIcon = [this](DWORD message, NOTIFYICONDATAW& data) {
        records.push_back(data);
        const char* name = message == NIM_ADD      ? "NIM_ADD"
                           : message == NIM_MODIFY ? "NIM_MODIFY"
                                                   : "NIM_DELETE";
        std::string image = data.hIcon == nullptr ? "none" : "image";
        log.Add(std::string(name) + (message == NIM_DELETE ? "" : " " + image));
        if (message != NIM_DELETE) lastIcon = data.hIcon;
        return true;
      };
    }
    if (recordMenu) {
      options.trackMenu = [this](HMENU menu, HWND owner, POINT) {
        log.Add("menu");
        menuItems = ReadMenu(menu);
        if (menuChoice != 0) ::PostMessageW(owner, WM_COMMAND, menuChoice, 0);
      };
    }
    if (recordFatalBox) {
      options.showFatalBox = [this](FatalError error) {
        log.Add("fatal box " + std::to_string(static_cast<int>(error)));
      };
    }
    options.makeSettingsWindows = [this](const SettingsWindowsContext&) {
      auto windows = std::make_unique<FakeSettingsWindows>(log);
      settingsWindows = windows.get();
      return windows;
    };
    return std::make_unique<MainFrame>(folder.Path(), std::move(backends), std::move(options));
  }

  std::string GlobalFile() { return ReadText(folder.Path() / L"Quillaro.ini"); }

  test::TempFolder folder;
  Log log;
  LoggingController* controller = nullptr;
  FakeSettingsWindows* settingsWindows = nullptr;
  std::vector<NOTIFYICONDATAW> records;
  HICON lastIcon = nullptr;
  std::vector<MenuItem> menuItems;
  UINT menuChoice = 0;
  bool recordShell = true;
  bool recordMenu = true;
  bool recordFatalBox = true;
  bool controllerInitOk = true;
  bool controllerOpenFails = false;
  bool controllerAttached = false;
  bool controllerFlapping = false;
  std::optional<bool> arrivalsNotified;  // what the window told the controller
};

TEST_F(MainFrameTest, StartsTheEngineBeforeTheIconAndTheIconFollowsTheController) {
  auto frame = MakeFrame();
  ASSERT_TRUE(frame->Create());
  HWND window = frame->Window();

  wchar_t className[64] = {};
  ::GetClassNameW(window, className, 64);
  EXPECT_STREQ(className, L"QuillaroClass");
  EXPECT_EQ(::FindWindowW(L"QuillaroClass", nullptr), window);
  EXPECT_NE(::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
  EXPECT_FALSE(::IsWindowVisible(window));

  // The engine started in WM_CREATE before the icon was added, with the connected image
  // first and at once the image of no controller.
  const std::vector<std::string> start = log.Entries();
  ASSERT_GE(start.size(), 3u);
  EXPECT_EQ(start[0], "controller init");
  EXPECT_EQ(start[1], "NIM_ADD image");
  EXPECT_EQ(start[2], "NIM_MODIFY image");
  // The window hears of the HID devices coming and going, and said so before the start.
  EXPECT_EQ(arrivalsNotified, true);
  ASSERT_GE(records.size(), 2u);
  const HICON connected = records[0].hIcon;
  EXPECT_NE(records[1].hIcon, connected);
  for (const NOTIFYICONDATAW& record : records) {
    EXPECT_EQ(record.hWnd, window);
    EXPECT_EQ(record.uID, 1u);
    EXPECT_EQ(record.uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    EXPECT_EQ(record.uCallbackMessage, 32868u);
    EXPECT_STREQ(record.szTip, L"Quillaro");
  }
  EXPECT_TRUE(frame->Tray()->Present());
  EXPECT_FALSE(frame->Tray()->Connected());

  // The ticks come on the timer's thread; each change is sent and waited for.
  controller->attached = true;
  ASSERT_TRUE(PumpUntil([&] { return lastIcon == connected; }));
  EXPECT_TRUE(frame->Tray()->Connected());
  controller->attached = false;
  ASSERT_TRUE(PumpUntil([&] { return lastIcon != connected; }));
  EXPECT_FALSE(frame->Tray()->Connected());

  // Activation acquires an open controller again; without one there is nothing to do.
  ::SendMessageW(window, WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_TRUE(log.Has("reacquire"));

  frame->RequestExit(0);
  EXPECT_EQ(frame->Run(), 0);
  EXPECT_EQ(frame->Window(), nullptr);
  EXPECT_LT(log.Index("controller free"), log.Index("NIM_DELETE"));
  EXPECT_NE(GlobalFile().find("iSaveVersion=1"), std::string::npos);
}

// The shell's own notification area shows both images.
TEST_F(MainFrameTest, TheShellShowsTheIconOfEitherState) {
  recordShell = false;
  auto frame = MakeFrame();
  ASSERT_TRUE(frame->Create());
  HWND window = frame->Window();
  ASSERT_TRUE(PumpUntil([&] { return test::ShellHasIcon(window); }));
  PumpUntil([] { return false; }, 300);
  test::SaveScreenshot(test::ScreenshotDir() / L"app-tray-no-controller.png");
  controller->attached = true;
  ASSERT_TRUE(PumpUntil([&] { return frame->Tray()->Connected(); }));
  PumpUntil([] { return false; }, 300);
  test::SaveScreenshot(test::ScreenshotDir() / L"app-tray-controller.png");
  EXPECT_TRUE(test::ShellHasIcon(window));
  frame->RequestExit(0);
  EXPECT_EQ(frame->Run(), 0);
}

TEST_F(MainFrameTest, TrayNotificationsOfIconOneOpenTheSheetOnPressAndTheMenuOnRightPress) {
  auto frame = MakeFrame();
  ASSERT_TRUE(frame->Create());
  HWND window = frame->Window();
  const auto notify = [&](WPARAM id, UINT mouse) {
    EXPECT_EQ(::SendMessageW(window, 32868, id, mouse), 0);
    PumpUntil([] { return false; }, 50);
  };

  notify(2, WM_LBUTTONDOWN);  // another icon's
  notify(2, WM_RBUTTONDOWN);
  notify(1, WM_MOUSEMOVE);
  notify(1, WM_LBUTTONUP);
  notify(1, WM_LBUTTONDBLCLK);
  notify(1, WM_RBUTTONUP);
  EXPECT_FALSE(log.Has("sheet open"));
  EXPECT_FALSE(log.Has("menu"));

  notify(1, WM_LBUTTONDOWN);
  EXPECT_EQ(log.Index("sheet open"), static_cast<int>(log.Entries().size()) - 1);
  notify(1, WM_RBUTTONDOWN);
  EXPECT_EQ(log.Last("menu"), "menu");
  // The menu is built anew from the folder: no favourites yet but the new one made at start.
  EXPECT_EQ(Describe(menuItems), "新規設定 32772 checked\n-\n設定(&S) 32771\n終了(&X) 57665\n");

  // A second start's request and the menu's settings item open or raise the same sheet.
  ::PostMessageW(window, WM_COMMAND, ID_SHOWSETTINGDIALOG, 0);
  PumpUntil([] { return false; }, 50);
  frame->RequestExit(0);
  EXPECT_EQ(frame->Run(), 0);
  EXPECT_EQ(frame->Window(), nullptr);
}

TEST_F(MainFrameTest, TrayMenuOffersTheFirstTenFavouritesAndChoosingOneLoadsIt) {
  const std::filesystem::path favourites = folder.Path() / L"ButtonSetting";
  for (const char* name : {"a b", "A", "b"}) {
    WriteText(favourites / Utf8ToPath(std::string(name) + ".ini"), "");
  }
  WriteText(favourites / L"b.ini", "[PadButton0]\nm_eButtonType=2\n");
  WriteText(folder.Path() / L"Quillaro.ini", "[ButtonSetting]\nm_strLastFavourite=A\n");
  auto frame = MakeFrame();
  ASSERT_TRUE(frame->Create());
  HWND window = frame->Window();
  EXPECT_EQ(frame->Store().Favourite(), "A");

  settingsWindows->open = true;
  menuChoice = 32774;  // the third of the listing: "b"
  ::SendMessageW(window, 32868, 1, WM_RBUTTONDOWN);
  EXPECT_EQ(Describe(menuItems),
            "b 32774\nA 32773 checked\na b 32772\n-\n設定(&S) 32771\n終了(&X) 57665\n");
  // The chosen command is handled once the menu has closed.
  ASSERT_TRUE(PumpUntil([&] { return frame->Store().Favourite() == "b"; }));
  EXPECT_EQ(frame->Store().PadButton(0).m_eButtonType, 2);
  EXPECT_NE(GlobalFile().find("m_strLastFavourite=b"), std::string::npos);
  EXPECT_TRUE(log.Has("refresh button page"));

  // Twelve favourites: the first ten of the listing; a command past the listing's end is
  // ignored.
  for (int i = 0; i < 9; ++i)
    WriteText(favourites / Utf8ToPath("z" + std::to_string(i) + ".ini"), "");
  menuChoice = 0;
  ::SendMessageW(window, 32868, 1, WM_RBUTTONDOWN);
  ASSERT_EQ(menuItems.size(), 13u);
  EXPECT_EQ(menuItems[0].text, "z6");
  EXPECT_EQ(menuItems[0].command, 32781u);
  EXPECT_EQ(menuItems[9].text, "a b");
  EXPECT_TRUE(menuItems[10].separator);
  ::SendMessageW(window, WM_COMMAND, 32781, 0);
  EXPECT_EQ(frame->Store().Favourite(), "z6");
  std::filesystem::remove_all(favourites);
  ::SendMessageW(window, WM_COMMAND, 32772, 0);
  EXPECT_EQ(frame->Store().Favourite(), "z6");

  frame->RequestExit(0);
  EXPECT_EQ(frame->Run(), 0);
}

// A dialog edits a record of the favourite that was current when it opened: choosing
// another from the tray menu cancels it first.
TEST_F(MainFrameTest, AFavouriteChosenDuringAModalRunIsMadeCurrentOnceTheRunHasEnded) {
  WriteText(folder.Path() / L"ButtonSetting" / L"A.ini", "");
  WriteText(folder.Path() / L"ButtonSetting" / L"B.ini", "[PadButton3]\nm_eButtonType=1\n");
  WriteText(folder.Path() / L"Quillaro.ini", "[ButtonSetting]\nm_strLastFavourite=A\n");
  auto frame = MakeFrame();
  ASSERT_TRUE(frame->Create());
  settingsWindows->open = true;
  settingsWindows->OpenRuns(3, kButtonPage);
  ::PostMessageW(frame->Window(), WM_COMMAND, 32773, 0);  // "B"
  ASSERT_TRUE(PumpUntil([&] { return frame->Store().Favourite() == "B"; }));
  EXPECT_EQ(frame->Store().PadButton(3).m_eButtonType, 1);
  EXPECT_LT(log.Index("end modal run"), log.Index("refresh button page"));
  EXPECT_FALSE(ModalRunsActive());
  frame->RequestExit(0);
  EXPECT_EQ(frame->Run(), 0);
}

// Every tick waits for the frame's thread to show the icon while the frame stops the engine:
// neither may wait for the other for good, whenever the end comes.
TEST_F(MainFrameTest, AnEndWhileTicksWaitForTheIconNeverHangs) {
  controllerAttached = true;
  controllerFlapping = true;
  std::atomic<bool> done{false};
  std::thread watchdog([&] {
    for (int i = 0; i < 1000 && !done; ++i) ::Sleep(20);
    if (!done) {
      std::fprintf(stderr, "the frame's end hangs\n");
      std::_Exit(3);
    }
  });
  for (int round = 0; round < 20; ++round) {
    auto frame = MakeFrame();
    ASSERT_TRUE(frame->Create());
    // A few ticks, each sending its icon change, then the end at a different moment.
    PumpUntil([] { return false; }, static_cast<DWORD>(20 + 7 * round));
    frame->RequestExit(0);
    EXPECT_EQ(frame->Run(), 0);
  }
  done = true;
  watchdog.join();
  // Beyond the one change each creation makes, the ticks sent theirs.
  const std::vector<std::string> entries = log.Entries();
  EXPECT_GT(std::count(entries.begin(), entries.end(), "NIM_MODIFY image"), 40);
}

struct ExitCase {
  const char* name;
  std::function<void(MainFrame&)> ask;
  int status;
};

void PrintTo(const ExitCase& c, std::ostream* out) {
  *out << c.name;
}

class MainFrameExitTest : public MainFrameTest, public ::testing::WithParamInterface<ExitCase> {};

// Whatever asks for the end, with modal runs open in the settings: the engine stops (every
// held output released) and the icon is removed at once; the runs are ended, and only once
// they have unwound is the sheet closed, the version marker written and the window gone.
TEST_P(MainFrameExitTest, StopsRemovesEndsTheModalRunsThenClosesAndWritesTheMarker) {
  auto frame = MakeFrame();
  ASSERT_TRUE(frame->Create());
  settingsWindows->open = true;
  settingsWindows->OpenRuns(2, kStickPage);
  settingsWindows->OpenRuns(1, kButtonPage);
  GetParam().ask(*frame);
  EXPECT_EQ(frame->Run(), GetParam().status);
  EXPECT_EQ(frame->Window(), nullptr);

  const int stopped = log.Index("controller free");
  const int removed = log.Index("NIM_DELETE");
  const int ended = log.Index("end modal run");
  const int closed = log.Index("sheet close");
  ASSERT_GE(stopped, 0);
  EXPECT_LT(stopped, removed);
  EXPECT_LT(removed, ended);
  EXPECT_LT(ended, closed);
  const std::vector<std::string> entries = log.Entries();
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "end modal run"), 3);
  EXPECT_FALSE(log.Has("sheet close while modal"));
  EXPECT_NE(GlobalFile().find("iSaveVersion=1"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWay, MainFrameExitTest,
    ::testing::Values(
        ExitCase{"TrayExit",
                 [](MainFrame& f) { ::PostMessageW(f.Window(), WM_COMMAND, ID_APP_EXIT, 0); }, 0},
        ExitCase{"Close", [](MainFrame& f) { ::PostMessageW(f.Window(), WM_CLOSE, 0, 0); }, 0},
        ExitCase{"FromAnotherThread",
                 [](MainFrame& f) {
                   HWND window = f.Window();
                   std::thread([window] {
                     ::PostMessageW(window, WM_COMMAND, ID_APP_EXIT, 0);
                   }).join();
                 },
                 0},
        ExitCase{"FatalError",
                 [](MainFrame& f) { f.ReportFatalError(FatalError::kControllerInit); }, 1}),
    [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

TEST_F(MainFrameTest, SessionEndInsideAModalRunSavesWhatCannotWait) {
  auto frame = MakeFrame();
  ASSERT_TRUE(frame->Create());
  settingsWindows->open = true;
  // The runs cannot unwind before the session ends.
  settingsWindows->OpenRuns(1, kButtonPage, false);
  EXPECT_EQ(::SendMessageW(frame->Window(), WM_QUERYENDSESSION, 0, 0), TRUE);
  ::SendMessageW(frame->Window(), WM_ENDSESSION, TRUE, 0);
  // Before the answer: the engine stopped (outputs released), the icon gone, the sheet's
  // page and the marker written.
  EXPECT_LT(log.Index("controller free"), log.Index("NIM_DELETE"));
  EXPECT_LT(log.Index("NIM_DELETE"), log.Index("store page"));
  EXPECT_NE(GlobalFile().find("iSaveVersion=1"), std::string::npos);
  EXPECT_FALSE(log.Has("sheet close while modal"));

  // Should the process live on, the rest follows once the runs have unwound.
  PumpUntil([&] { return log.Has("end modal run"); });
  EXPECT_TRUE(log.Has("end modal run"));
  settingsWindows->ReturnAll();
  EXPECT_EQ(frame->Run(), 0);
  EXPECT_TRUE(log.Has("sheet close"));

  // Outside a modal run the session's end is the whole shutdown at once.
  auto second = MakeFrame();
  ASSERT_TRUE(second->Create());
  ::SendMessageW(second->Window(), WM_ENDSESSION, TRUE, 0);
  EXPECT_EQ(second->Window(), nullptr);
}

TEST_F(MainFrameTest, FatalErrorsShowTheBoxAndEndWithStatusOne) {
  {
    // At start: the box, and no icon is ever added.
    controllerInitOk = false;
    auto frame = MakeFrame();
    ASSERT_TRUE(frame->Create());
    EXPECT_EQ(frame->Run(), 1);
    EXPECT_TRUE(log.Has("fatal box 0"));
    EXPECT_FALSE(log.Has("NIM_ADD image"));
    EXPECT_NE(GlobalFile().find("iSaveVersion=1"), std::string::npos);
  }
  {
    // In a tick, on the timer's thread: the box runs on the frame's thread, then the end.
    controllerInitOk = true;
    controllerOpenFails = true;
    auto frame = MakeFrame();
    ASSERT_TRUE(frame->Create());
    EXPECT_EQ(frame->Run(), 1);
    EXPECT_TRUE(log.Has("fatal box 2"));
    EXPECT_LT(log.Index("fatal box 2"), log.Index("NIM_DELETE"));
  }
}

// An exit asked for while the fatal box waits for its OK closes the box, and the program
// ends with the error's status.
TEST_F(MainFrameTest, AnExitWhileTheFatalBoxIsShownClosesIt) {
  recordFatalBox = false;  // the real box
  controllerOpenFails = true;
  auto frame = MakeFrame();
  ASSERT_TRUE(frame->Create());
  HWND window = frame->Window();
  std::atomic<bool> sawBox{false};
  std::thread quitter([&] {
    for (int i = 0; i < 500; ++i) {
      HWND box = ::FindWindowW(L"#32770", L"エラー");
      if (box != nullptr && ::IsWindowVisible(box)) {
        sawBox = true;
        ::Sleep(300);  // drawn
        test::SaveScreenshot(test::ScreenshotDir() / L"app-fatal-error-box.png");
        ::PostMessageW(window, WM_COMMAND, ID_APP_EXIT, 0);
        return;
      }
      ::Sleep(20);
    }
  });
  EXPECT_EQ(frame->Run(), 1);
  quitter.join();
  EXPECT_TRUE(sawBox);
  EXPECT_EQ(::FindWindowW(L"#32770", L"エラー"), nullptr);
  EXPECT_NE(GlobalFile().find("iSaveVersion=1"), std::string::npos);
}

// The real popup menu: an exit asked for while it is open closes it first.
TEST_F(MainFrameTest, AnExitWhileTheTrayMenuIsOpenClosesIt) {
  recordMenu = false;
  WriteText(folder.Path() / L"ButtonSetting" / L"ゲーム.ini", "");
  auto frame = MakeFrame();
  ASSERT_TRUE(frame->Create());
  HWND window = frame->Window();
  ::SetCursorPos(900, 700);
  std::atomic<bool> sawMenu{false};
  std::thread quitter([&] {
    for (int i = 0; i < 500; ++i) {
      HWND menu = ::FindWindowW(L"#32768", nullptr);
      if (menu != nullptr && ::IsWindowVisible(menu)) {
        sawMenu = true;
        ::Sleep(200);  // drawn
        test::SaveScreenshot(test::ScreenshotDir() / L"app-tray-menu.png");
        ::PostMessageW(window, WM_COMMAND, ID_APP_EXIT, 0);
        return;
      }
      ::Sleep(20);
    }
  });
  ::PostMessageW(window, 32868, 1, WM_RBUTTONDOWN);
  EXPECT_EQ(frame->Run(), 0);
  quitter.join();
  EXPECT_TRUE(sawMenu);
  EXPECT_NE(GlobalFile().find("iSaveVersion=1"), std::string::npos);
}

TEST_F(MainFrameTest, TheIconIsAddedAgainWhenTheNotificationAreaIsMadeAnew) {
  auto frame = MakeFrame();
  ASSERT_TRUE(frame->Create());
  const std::size_t before = records.size();
  ::SendMessageW(frame->Window(), ::RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  ASSERT_EQ(records.size(), before + 1);
  EXPECT_EQ(log.Entries().back(), "NIM_ADD image");
  EXPECT_EQ(records.back().hIcon, records[before - 1].hIcon);  // the state it showed
  frame->RequestExit(0);
  EXPECT_EQ(frame->Run(), 0);
}

// A save that failed while the frame was built (the global file is read-only, so the new
// favourite cannot be remembered) is told once the icon is there, as its balloon; the
// later images do not show it again, nor do later failures.
TEST_F(MainFrameTest, AFailedSaveIsToldOnceAsTheIconsBalloon) {
  const std::filesystem::path global = folder.Path() / L"Quillaro.ini";
  WriteText(global, "[ButtonSetting]\nm_strLastFavourite=gone\n");
  std::filesystem::permissions(global, std::filesystem::perms::owner_read);
  auto frame = MakeFrame();
  ASSERT_TRUE(frame->Create());
  std::vector<NOTIFYICONDATAW> balloons;
  for (const NOTIFYICONDATAW& record : records) {
    if ((record.uFlags & NIF_INFO) != 0) balloons.push_back(record);
  }
  ASSERT_EQ(balloons.size(), 1u);
  EXPECT_EQ(PathToUtf8(std::filesystem::path(std::wstring(balloons[0].szInfoTitle))),
            "設定を保存できません");
  const std::string text = PathToUtf8(std::filesystem::path(std::wstring(balloons[0].szInfo)));
  EXPECT_NE(text.find("ファイルが読み取り専用です"), std::string::npos) << text;
  EXPECT_EQ(balloons[0].dwInfoFlags, static_cast<DWORD>(NIIF_WARNING));

  frame->SettingsStorage().SaveLastActivePage(1);
  ::SendMessageW(frame->Window(), WM_COMMAND, 32783, 0);  // ID_UPDATE_TASKTRAYICON
  EXPECT_EQ(records.back().uFlags & NIF_INFO, 0u);        // the image after it: no balloon again
  EXPECT_EQ(std::count_if(records.begin(), records.end(),
                          [](const NOTIFYICONDATAW& r) { return (r.uFlags & NIF_INFO) != 0; }),
            1);
  frame->RequestExit(0);
  EXPECT_EQ(frame->Run(), 0);
  std::filesystem::permissions(global, std::filesystem::perms::owner_all);
}

}  // namespace
}  // namespace quillaro
