// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Quillaro.exe itself in Wine's desktop with its notification area (the shell's taskbar):
// the icon registered with the shell, a second start handing over to the running copy,
// --quit, the end that writes the version marker, the icon answering the mouse, and the
// texts a GUI program writes to the output it was given.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "pages/slider_mapping.h"
#include "quillaro_program.h"
#include "screenshot.h"
#include "settings/path_text.h"

namespace quillaro {
namespace {

using test::PumpUntil;
using test::ReadText;
using test::ShellHasIcon;
using test::WriteText;

using test::ControlOf;
using test::FindFrame;
using test::Finished;
using test::Program;
using test::SettingsWindowOf;
using test::Settle;

class QuillaroExeTest : public ::testing::Test {
 protected:
  std::wstring Dir() const { return folder.Path().wstring(); }
  std::string GlobalFile() const { return ReadText(folder.Path() / L"Quillaro.ini"); }
  test::TempFolder folder;
};

TEST_F(QuillaroExeTest, VersionHelpAndErrorsGoToTheOutputItWasGiven) {
  struct Case {
    std::vector<std::wstring> arguments;
    DWORD status;
    std::string out;  // a part of standard output
    std::string err;  // a part of standard error
  };
  const Case cases[] = {
      {{L"--version"}, 0, "Quillaro Version ", ""},
      {{L"--help"}, 0, "--settings-dir DIR", ""},
      {{L"--bogus"}, 2, "", "Quillaro: unknown option '--bogus'\nTry 'Quillaro --help'"},
      {{L"--settings-dir"}, 2, "", "--settings-dir needs a folder"},
      {{L"--quit", L"--settings-dir", L"x"}, 2, "", "--quit cannot be used with --settings-dir"},
      {{L"--quit"}, 1, "", "Quillaro: no running copy to quit"},
  };
  // A settings folder that cannot be one.
  WriteText(folder.Path() / L"not-a-folder", "");
  std::vector<Case> all(std::begin(cases), std::end(cases));
  all.push_back({{L"--settings-dir", (folder.Path() / L"not-a-folder").wstring()},
                 2,
                 "",
                 "exists but is not a folder"});
  for (const Case& c : all) {
    Program program(c.arguments, /*capture=*/true);
    ASSERT_TRUE(program.Started());
    const std::optional<Finished> finished = program.Wait();
    ASSERT_TRUE(finished);
    EXPECT_EQ(finished->status, c.status) << c.out << c.err;
    EXPECT_NE(finished->out.find(c.out), std::string::npos) << finished->out;
    EXPECT_NE(finished->err.find(c.err), std::string::npos) << finished->err;
  }
}

TEST_F(QuillaroExeTest, RunsInTheTrayAndASecondStartOpensTheRunningCopysSettings) {
  Program first({L"--settings-dir", Dir()});
  ASSERT_TRUE(first.Started());
  HWND frame = FindFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(::IsWindowVisible(frame));
  ASSERT_TRUE(PumpUntil([&] { return ShellHasIcon(frame); }));
  Settle(500);
  test::SaveScreenshot(test::ScreenshotDir() / L"app-tray-icon.png");
  EXPECT_EQ(SettingsWindowOf(first.Id()), nullptr);

  // The second start hands over and ends without a window of its own.
  Program second({});
  ASSERT_TRUE(second.Started());
  const std::optional<Finished> handedOver = second.Wait(5000);
  ASSERT_TRUE(handedOver);
  EXPECT_EQ(handedOver->status, 0u);
  EXPECT_EQ(::FindWindowW(L"QuillaroClass", nullptr), frame);
  ASSERT_TRUE(PumpUntil([&] { return SettingsWindowOf(first.Id()) != nullptr; }));
  Settle(300);
  test::SaveScreenshot(test::ScreenshotDir() / L"app-second-start.png");

  // --quit ends the running copy through its normal end, and says so by its status.
  EXPECT_EQ(GlobalFile().find("iSaveVersion"), std::string::npos);
  Program quit({L"--quit"});
  const std::optional<Finished> quitted = quit.Wait();
  ASSERT_TRUE(quitted);
  EXPECT_EQ(quitted->status, 0u);
  const std::optional<Finished> ended = first.Wait(5000);
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->status, 0u);
  EXPECT_EQ(::FindWindowW(L"QuillaroClass", nullptr), nullptr);
  // The file the program made has Windows' line ends (tests/win32/settings_format_test.cpp
  // checks the code page).
  EXPECT_NE(GlobalFile().find("iSaveVersion=1\r\n"), std::string::npos) << GlobalFile();
  Settle(300);
  test::SaveScreenshot(test::ScreenshotDir() / L"app-after-quit.png");
}

// The mouse on the icon itself, through Wine's notification area.
TEST_F(QuillaroExeTest, TheIconOpensTheMenuOnTheRightButtonAndTheSettingsOnTheLeft) {
  WriteText(folder.Path() / L"ButtonSetting" / L"ゲーム.ini", "");
  WriteText(folder.Path() / L"ButtonSetting" / L"ブラウザ.ini", "");
  WriteText(folder.Path() / L"Quillaro.ini", "[ButtonSetting]\nm_strLastFavourite=ブラウザ\n");
  Program program({L"--settings-dir", Dir()});
  HWND frame = FindFrame();
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return ShellHasIcon(frame); }));
  Settle(300);

  HWND taskbar = ::FindWindowW(L"Shell_TrayWnd", nullptr);
  ASSERT_NE(taskbar, nullptr);
  RECT bar{};
  ::GetWindowRect(taskbar, &bar);
  // The only icon sits at the taskbar's right end.
  const POINT icon{bar.right - 10, (bar.top + bar.bottom) / 2};
  const auto click = [&](DWORD down, DWORD up) {
    ::SetCursorPos(icon.x, icon.y);
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = down;
    inputs[1].mi.dwFlags = up;
    ::SendInput(2, inputs, sizeof(INPUT));
  };

  click(MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
  HWND menu = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    menu = ::FindWindowW(L"#32768", nullptr);
    return menu != nullptr && ::IsWindowVisible(menu);
  }));
  Settle(300);
  test::SaveScreenshot(test::ScreenshotDir() / L"app-tray-menu-clicked.png");
  // The menu belongs to the program (its items are checked where the program runs: a
  // menu handle means nothing in another process here).
  DWORD menuOwner = 0;
  ::GetWindowThreadProcessId(menu, &menuOwner);
  EXPECT_EQ(menuOwner, program.Id());

  INPUT escape[2] = {};
  escape[0].type = escape[1].type = INPUT_KEYBOARD;
  escape[0].ki.wVk = escape[1].ki.wVk = VK_ESCAPE;
  escape[1].ki.dwFlags = KEYEVENTF_KEYUP;
  ::SendInput(2, escape, sizeof(INPUT));
  ASSERT_TRUE(PumpUntil([&] { return !::IsWindowVisible(menu); }));

  click(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
  ASSERT_TRUE(PumpUntil([&] { return SettingsWindowOf(program.Id()) != nullptr; }));

  Program quit({L"--quit"});
  ASSERT_TRUE(quit.Wait());
  const std::optional<Finished> ended = program.Wait(5000);
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->status, 0u);
}

struct OpenDialog {
  const char* name;
  int button;            // on the button page
  const wchar_t* title;  // of the modal window it opens
};

struct EndWay {
  const char* name;
  void (*end)(HWND frame);
};

void PrintTo(const OpenDialog& d, std::ostream* out) {
  *out << d.name;
}

class QuillaroExeDialogTest : public QuillaroExeTest,
                              public ::testing::WithParamInterface<OpenDialog> {};

// However the end comes while a dialog of the settings is open, the program ends with
// status 0: the dialog and the sheet closed (the sheet's page stored), the version marker
// written.
TEST_P(QuillaroExeDialogTest, EndsWhileTheDialogIsOpen) {
  const EndWay ways[] = {
      {"--quit",
       [](HWND) {
         Program quit({L"--quit"});
         const std::optional<Finished> done = quit.Wait();
         EXPECT_TRUE(done && done->status == 0);
       }},
      {"the tray menu's exit", [](HWND frame) { ::PostMessageW(frame, WM_COMMAND, 57665, 0); }},
      {"the session's end",
       [](HWND frame) {
         DWORD_PTR answer = 0;
         ::SendMessageTimeoutW(frame, WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, 5000, &answer);
         EXPECT_EQ(answer, static_cast<DWORD_PTR>(TRUE));
         ::SendMessageTimeoutW(frame, WM_ENDSESSION, TRUE, 0, SMTO_NORMAL, 5000, &answer);
       }},
  };
  for (const EndWay& way : ways) {
    SCOPED_TRACE(way.name);
    std::filesystem::remove(folder.Path() / L"Quillaro.ini");
    Program program({L"--settings-dir", Dir()});
    HWND frame = FindFrame();
    ASSERT_NE(frame, nullptr);
    ::PostMessageW(frame, WM_COMMAND, 32771, 0);  // ID_SHOWSETTINGDIALOG
    HWND sheet = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (sheet = SettingsWindowOf(program.Id())) != nullptr; }));
    HWND button = nullptr;
    ASSERT_TRUE(
        PumpUntil([&] { return (button = ControlOf(sheet, GetParam().button)) != nullptr; }));
    ::PostMessageW(button, BM_CLICK, 0, 0);
    HWND dialog = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
      dialog = ::FindWindowW(L"#32770", GetParam().title);
      return dialog != nullptr && ::IsWindowVisible(dialog);
    }));
    Settle(300);
    if (&way == &ways[0]) {
      test::SaveScreenshot(test::ScreenshotDir() /
                           Utf8ToPath(std::string("app-end-with-") + GetParam().name + ".png"));
    }

    way.end(frame);
    const std::optional<Finished> ended = program.Wait(10000);
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->status, 0u);
    EXPECT_FALSE(::IsWindow(dialog));
    EXPECT_FALSE(::IsWindow(sheet));
    const std::string global = GlobalFile();
    EXPECT_NE(global.find("iSaveVersion=1"), std::string::npos) << global;
    EXPECT_NE(global.find("iLastActivePage=0"), std::string::npos) << global;
  }
}

// A favourite chosen from the tray menu while a dialog edits the current one: the dialog
// ends as if cancelled, then the favourite becomes current and the button page shows it.
TEST_F(QuillaroExeTest, AFavouriteChosenWhileADialogIsOpenEndsTheDialogFirst) {
  WriteText(folder.Path() / L"ButtonSetting" / L"A.ini", "");
  WriteText(folder.Path() / L"ButtonSetting" / L"B.ini", "");
  WriteText(folder.Path() / L"Quillaro.ini", "[ButtonSetting]\nm_strLastFavourite=A\n");
  Program program({L"--settings-dir", Dir()});
  HWND frame = FindFrame();
  ASSERT_NE(frame, nullptr);
  ::PostMessageW(frame, WM_COMMAND, 32771, 0);
  HWND sheet = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (sheet = SettingsWindowOf(program.Id())) != nullptr; }));
  HWND list = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (list = ControlOf(sheet, 1073)) != nullptr; }));
  EXPECT_EQ(::SendMessageW(list, LB_GETCURSEL, 0, 0), 0);
  ::PostMessageW(ControlOf(sheet, 1094), BM_CLICK, 0, 0);
  HWND dialog = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    dialog = ::FindWindowW(L"#32770", L"ボタン検出");
    return dialog != nullptr && ::IsWindowVisible(dialog);
  }));

  ::PostMessageW(frame, WM_COMMAND, 32773, 0);  // the second of the listing: "B"
  ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(dialog); }, 10000));
  ASSERT_TRUE(PumpUntil(
      [&] { return GlobalFile().find("m_strLastFavourite=B") != std::string::npos; }, 10000))
      << GlobalFile();
  ASSERT_TRUE(PumpUntil([&] { return ::SendMessageW(list, LB_GETCURSEL, 0, 0) == 1; }, 10000));
  EXPECT_TRUE(::IsWindowVisible(sheet));

  Program quit({L"--quit"});
  ASSERT_TRUE(quit.Wait());
  const std::optional<Finished> ended = program.Wait(5000);
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->status, 0u);
}

// The stick options belong to no favourite: a favourite chosen from the tray while the
// stick page's digital-speed dialog is open leaves the dialog open with the speed being
// tried, which its OK then keeps.
TEST_F(QuillaroExeTest, AFavouriteChosenWhileAStickDialogIsOpenLeavesItOpenWithItsSpeeds) {
  WriteText(folder.Path() / L"ButtonSetting" / L"A.ini", "");
  WriteText(folder.Path() / L"ButtonSetting" / L"B.ini", "");
  WriteText(folder.Path() / L"Quillaro.ini",
            "[ButtonSetting]\nm_strLastFavourite=A\n[PropsheetMain]\niLastActivePage=1\n"
            "[CStickOption/Stick]\nm_eMode=2\n");
  Program program({L"--settings-dir", Dir()});
  HWND frame = FindFrame();
  ASSERT_NE(frame, nullptr);
  ::PostMessageW(frame, WM_COMMAND, 32771, 0);
  HWND sheet = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (sheet = SettingsWindowOf(program.Id())) != nullptr; }));
  HWND set = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (set = ControlOf(sheet, 1024)) != nullptr; }));
  ::PostMessageW(set, BM_CLICK, 0, 0);
  HWND dialog = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    dialog = ::FindWindowW(L"#32770", L"マウス移動 - デジタルモードの設定");
    return dialog != nullptr && ::IsWindowVisible(dialog);
  }));
  Settle(200);

  // The mouse at one end of the speed slider (the one it has room towards) pages its thumb
  // that way; the release tries the speed. The channel's height is the trackbar's to
  // choose: down the slider until a click lands on it.
  HWND slider = ::GetDlgItem(dialog, 1031);
  ASSERT_NE(slider, nullptr);
  const LRESULT before = ::SendMessageW(slider, TBM_GETPOS, 0, 0);
  const bool right = before < ::SendMessageW(slider, TBM_GETRANGEMAX, 0, 0);
  RECT area{};
  ::GetWindowRect(slider, &area);
  LRESULT tried = before;
  for (LONG y = area.top + 1; y < area.bottom && tried == before; y += 2) {
    ::SetCursorPos(right ? area.right - 12 : area.left + 12, y);
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, inputs, sizeof(INPUT));
    Settle(60);
    tried = ::SendMessageW(slider, TBM_GETPOS, 0, 0);
  }
  ASSERT_NE(tried, before);
  Settle(100);
  tried = ::SendMessageW(slider, TBM_GETPOS, 0, 0);

  ::PostMessageW(frame, WM_COMMAND, 32773, 0);  // the second of the listing: "B"
  ASSERT_TRUE(PumpUntil(
      [&] { return GlobalFile().find("m_strLastFavourite=B") != std::string::npos; }, 10000))
      << GlobalFile();
  Settle(300);
  EXPECT_TRUE(::IsWindow(dialog) && ::IsWindowVisible(dialog));
  EXPECT_EQ(::SendMessageW(slider, TBM_GETPOS, 0, 0), tried);

  // Its OK keeps the speed that was being tried.
  ::PostMessageW(::GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(dialog); }, 10000));
  const std::string speed =
      "m_iDRel_Speed=" +
      std::to_string(SliderValue(FieldOf<&CStickOption::m_iDRel_Speed>(), static_cast<int>(tried)));
  ASSERT_TRUE(PumpUntil([&] { return GlobalFile().find(speed) != std::string::npos; }, 10000))
      << speed << "\n"
      << GlobalFile();

  Program quit({L"--quit"});
  ASSERT_TRUE(quit.Wait());
  const std::optional<Finished> ended = program.Wait(5000);
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->status, 0u);
}

INSTANTIATE_TEST_SUITE_P(EachDialog, QuillaroExeDialogTest,
                         ::testing::Values(OpenDialog{"detection", 1094, L"ボタン検出"},
                                           OpenDialog{"name", 1075, L"名前入力"},
                                           OpenDialog{"delete-confirmation", 1077, L"削除確認"}),
                         [](const ::testing::TestParamInfo<OpenDialog>& info) {
                           std::string name = info.param.name;
                           for (char& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace quillaro
