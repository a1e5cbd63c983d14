// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "win32/ui/win32_text.h"

#include <filesystem>

#include "settings/path_text.h"

namespace quillaro {

std::wstring Wide(std::string_view utf8) {
  return Utf8ToPath(utf8).wstring();
}

std::string Utf8(std::wstring_view wide) {
  return PathToUtf8(std::filesystem::path(wide));
}

}  // namespace quillaro
