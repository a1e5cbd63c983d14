// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The fatal error boxes on Wine's desktop: the program's own Japanese texts, the caption,
// the error icon and only an OK button; and the one-line texts that name DirectInput.
#include "win32/fatal_error_box.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/shutdown/fatal_error_report.h"

namespace quillaro {
namespace {

struct SeenBox {
  bool found = false;
  std::wstring text;
  bool errorIcon = false;
  std::vector<std::wstring> buttons;  // "<id> <text>"
};

std::wstring TextOf(HWND window) {
  wchar_t text[1024] = {};
  ::GetWindowTextW(window, text, 1024);
  return text;
}

// Finds the box, notes what it shows and presses its OK button, as a user would.
SeenBox CloseTheBoxWhenItShows() {
  SeenBox seen;
  for (int i = 0; i < 500 && !seen.found; ++i) {
    HWND box = ::FindWindowW(L"#32770", L"エラー");
    if (box == nullptr || !::IsWindowVisible(box)) {
      ::Sleep(20);
      continue;
    }
    seen.found = true;
    HICON error = ::LoadIconW(nullptr, MAKEINTRESOURCEW(32513));  // IDI_ERROR
    for (HWND child = ::GetWindow(box, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
      wchar_t kind[32] = {};
      ::GetClassNameW(child, kind, 32);
      const LONG style = ::GetWindowLongW(child, GWL_STYLE);
      if (std::wstring(kind) == L"Button") {
        seen.buttons.push_back(std::to_wstring(::GetDlgCtrlID(child)) + L" " + TextOf(child));
      } else if (std::wstring(kind) == L"Static" && (style & SS_TYPEMASK) == SS_ICON) {
        seen.errorIcon = reinterpret_cast<HICON>(::SendMessageW(child, STM_GETICON, 0, 0)) == error;
      } else if (std::wstring(kind) == L"Static" && !TextOf(child).empty()) {
        seen.text = TextOf(child);
      }
    }
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
  }
  return seen;
}

TEST(FatalErrorBox, ShowsTheProgramsOwnTextWithTheErrorIconAndOnlyOk) {
  struct Case {
    FatalError error;
    const wchar_t* text;
  };
  for (const Case& c : {
           Case{FatalError::kControllerSystemInit,
                L"申し訳ありませんがDirectInputの初期化中に回復不能なエラーに遭遇したため\r\n"
                L"アプリケーションを終了します。\r\n\r\n"
                L"最新のDirectXをインストールすれば直る場合もあります。"},
           Case{FatalError::kTimerInit,
                L"申し訳ありませんがこの環境ではマルチメディアタイマーが使用できなかったため\r\n"
                L"アプリケーションを終了します。\r\n\r\n"
                L"作者にメールで報告していただければ修正いたします。"},
           Case{FatalError::kControllerInit,
                L"申し訳ありませんがコントローラーの初期化中に回復不能なエラーに遭遇したため\r\n"
                L"アプリケーションを終了します。\r\n\r\n"
                L"最新のDirectXをインストールすれば直る場合もあります。"},
       }) {
    SCOPED_TRACE(static_cast<int>(c.error));
    SeenBox seen;
    std::thread user([&seen] { seen = CloseTheBoxWhenItShows(); });
    ShowFatalErrorBox(c.error);  // returns once the box was closed
    user.join();
    ASSERT_TRUE(seen.found) << "no box captioned エラー";
    EXPECT_TRUE(seen.text == c.text);
    EXPECT_TRUE(seen.errorIcon);
    ASSERT_EQ(seen.buttons.size(), 1u);
    EXPECT_TRUE(seen.buttons[0].rfind(L"1 ", 0) == 0);  // IDOK
  }
}

TEST(FatalErrorBox, TheOneLineTextNamesDirectInput) {
  EXPECT_EQ(FatalErrorLine(FatalError::kControllerSystemInit),
            "quillaro: the controller system (DirectInput 8) could not start");
}

}  // namespace
}  // namespace quillaro
