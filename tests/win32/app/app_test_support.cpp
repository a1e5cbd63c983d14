// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "app_test_support.h"

#include <shellapi.h>

#include <fstream>
#include <sstream>

#include "settings/path_text.h"

namespace quillaro::test {

// The process id keeps test programs running side by side apart, and the serial separates the
// folders made within one process.
TempFolder::TempFolder() {
  static int serial = 0;
  path_ = std::filesystem::temp_directory_path() /
          Utf8ToPath("quillaro-app-test-" + std::to_string(::GetCurrentProcessId()) + "-" +
                     std::to_string(++serial));
  // An ended process may have had the same id and left its folder behind.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  // With an error code a failed removal is ignored; an exception leaving a destructor would end
  // the test program.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  const DWORD start = ::GetTickCount();
  for (;;) {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
    if (done()) return true;
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives
    // 32.
    if (::GetTickCount() - start > timeoutMs) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
  // Opening a stream for writing does not create missing folders.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << text;
}

bool ShellHasIcon(HWND window) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = window;
  // uFlags stays zero, so the modify call changes nothing in the icon and its result only tells
  // whether the icon exists.
  data.uID = 1;
  return ::Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

std::string WindowText(HWND window) {
  wchar_t text[512] = {};
  ::GetWindowTextW(window, text, 512);
  return PathToUtf8(std::filesystem::path(std::wstring(text)));
}

}  // namespace quillaro::test
