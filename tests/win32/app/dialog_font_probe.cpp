// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// What the packages' test asks of a Wine prefix and of the installed program in it:
//   dialog_font_probe face   prints the face the dialogs are drawn in on this system
//   dialog_font_probe sheet  opens the running copy's settings and prints how many texts of
//                            its button page show whole only in their tooltip; then opens
//                            the detection dialog and prints its width in pixels and the
//                            width its dialog units have in that face (the same when the
//                            program's dialogs are built in it), and closes it again; the
//                            screen goes to packages-sheet.png and packages-detection.png
// Exit status 1 when no copy runs within 20 s or its settings do not open in 20 s more.
// The models first: <windows.h> defines IDOK and IDCANCEL as macros.
#include "pages/commands.h"
#include "pages/dialog_templates.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "screenshot.h"
#include "win32/ui/dialog_font.h"

namespace {

constexpr int kFavouriteList = 1073;  // the button page's list of favourites
constexpr int kDetectButton = 1094;   // opens the detection dialog
constexpr int kDetectionWidth = 127;  // its width in dialog units

// The width of `units` horizontal dialog units in a dialog whose font is the dialogs' face
// at their size, as the dialog manager reckons its base unit.
int DialogUnitsInPixels(int units) {
  HDC dc = ::GetDC(nullptr);
  const std::wstring face = [] {
    const std::string& utf8 = quillaro::DialogFontFace();
    std::wstring wide(static_cast<std::size_t>(::MultiByteToWideChar(
                          CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0)),
                      L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                          static_cast<int>(wide.size()));
    return wide;
  }();
  HFONT font = ::CreateFontW(
      -::MulDiv(quillaro::kDialogFontPoints, ::GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0,
      FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, 0, 0, 0, 0, face.c_str());
  HGDIOBJ old = ::SelectObject(dc, font);
  SIZE size{};
  ::GetTextExtentPoint32W(dc, L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &size);
  ::SelectObject(dc, old);
  ::DeleteObject(font);
  ::ReleaseDC(nullptr, dc);
  return ::MulDiv(units, (size.cx / 26 + 1) / 2, 4);
}

struct Search {
  DWORD pid = 0;
  HWND sheet = nullptr;
  LRESULT tools = 0;
};

BOOL CALLBACK Visit(HWND window, LPARAM context) {
  auto* s = reinterpret_cast<Search*>(context);
  DWORD owner = 0;
  ::GetWindowThreadProcessId(window, &owner);
  if (owner != s->pid) return TRUE;
  wchar_t name[64] = {};
  ::GetClassNameW(window, name, 64);
  wchar_t title[64] = {};
  ::GetWindowTextW(window, title, 64);
  if (std::wcscmp(name, L"#32770") == 0 && std::wcscmp(title, L"Quillaro") == 0 &&
      ::IsWindowVisible(window) != FALSE) {
    s->sheet = window;
  } else if (std::wcscmp(name, TOOLTIPS_CLASSW) == 0) {
    s->tools += ::SendMessageW(window, TTM_GETTOOLCOUNT, 0, 0);
  }
  return TRUE;
}

HWND FavouriteList(HWND sheet) {
  HWND page = PropSheet_GetCurrentPageHwnd(sheet);
  return page != nullptr ? ::GetDlgItem(page, kFavouriteList) : nullptr;
}

int Sheet() {
  HWND frame = nullptr;
  for (int waited = 0; waited < 20000 && frame == nullptr; waited += 100) {
    frame = ::FindWindowW(L"QuillaroClass", nullptr);
    if (frame == nullptr) ::Sleep(100);
  }
  if (frame == nullptr) {
    std::fputs("dialog_font_probe: no running copy\n", stderr);
    return 1;
  }
  Search search;
  ::GetWindowThreadProcessId(frame, &search.pid);
  ::PostMessageW(frame, WM_COMMAND, quillaro::ID_SHOWSETTINGDIALOG, 0);
  for (int waited = 0; waited < 20000; waited += 100) {
    search.sheet = nullptr;
    search.tools = 0;
    ::EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
    HWND list = search.sheet != nullptr ? FavouriteList(search.sheet) : nullptr;
    if (list != nullptr && ::SendMessageW(list, LB_GETCOUNT, 0, 0) > 0) {
      // The page's texts are fitted as they are set, with the list; a moment more for the
      // sheet's own messages after its page came up.
      ::Sleep(500);
      search.tools = 0;
      ::EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
      const LRESULT tools = search.tools;
      quillaro::test::SaveScreenshot(quillaro::test::ScreenshotDir() / L"packages-sheet.png");
      ::PostMessageW(::GetDlgItem(::GetParent(list), kDetectButton), BM_CLICK, 0, 0);
      HWND dialog = nullptr;
      for (int w = 0; w < 20000 && dialog == nullptr; w += 100) {
        ::Sleep(100);
        HWND found = ::FindWindowW(L"#32770", L"ボタン検出");
        DWORD owner = 0;
        if (found != nullptr) ::GetWindowThreadProcessId(found, &owner);
        if (owner == search.pid && ::IsWindowVisible(found) != FALSE) dialog = found;
      }
      if (dialog == nullptr) {
        std::fputs("dialog_font_probe: the detection dialog did not open\n", stderr);
        return 1;
      }
      ::Sleep(300);
      quillaro::test::SaveScreenshot(quillaro::test::ScreenshotDir() / L"packages-detection.png");
      RECT client{};
      ::GetClientRect(dialog, &client);
      ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
      std::printf("%ld %ld %d\n", static_cast<long>(tools), static_cast<long>(client.right),
                  DialogUnitsInPixels(kDetectionWidth));
      return 0;
    }
    ::Sleep(100);
  }
  std::fputs("dialog_font_probe: the settings did not open\n", stderr);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc == 2 ? argv[1] : "";
  if (what == "face") {
    std::fputs((quillaro::DialogFontFace() + "\n").c_str(), stdout);
    return 0;
  }
  if (what == "sheet") return Sheet();
  std::fputs("usage: dialog_font_probe face|sheet\n", stderr);
  return 2;
}
