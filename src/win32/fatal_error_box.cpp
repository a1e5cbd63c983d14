// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "win32/fatal_error_box.h"

#include <windows.h>

#include <string>
#include <string_view>

#include "app/shutdown/fatal_error_report.h"

namespace quillaro {

namespace {

// Shows the fatal error's text and caption, held as UTF-8, in a message box, after converting each
// to UTF-16.
std::wstring Wide(std::string_view text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  // Measures only. The explicit length means the view needs no terminating null and the size
  // counts none.
  const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, out.data(), size);
  return out;
}

}  // namespace

void ShowFatalErrorBox(FatalError error) {
  ::MessageBoxW(nullptr, Wide(FatalErrorText(error)).c_str(), Wide(kFatalErrorCaption).c_str(),
                MB_OK | MB_ICONERROR);
}

}  // namespace quillaro
