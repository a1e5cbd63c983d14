// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "win32/ui/win32_text.h"

#include <algorithm>
#include <filesystem>

#include "settings/path_text.h"

namespace quillaro {

std::wstring Wide(std::string_view utf8) {
  return Utf8ToPath(utf8).wstring();
}

std::string Utf8(std::wstring_view wide) {
  return PathToUtf8(std::filesystem::path(wide));
}

std::wstring TextOfWindow(HWND window) {
  const int length = ::GetWindowTextLengthW(window);
  // One character more than the reported length, because the limit given to GetWindowTextW counts
  // the terminating null. The reported length can exceed the real one, so the count really copied
  // sets the final size.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int got = ::GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(std::max(got, 0)));
  return text;
}

}  // namespace quillaro
