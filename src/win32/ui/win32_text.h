// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Text between the page models (UTF-8) and the wide Windows APIs (UTF-16), through the
// program's one path and text pair (settings/path_text.h).
#pragma once

#include <string>
#include <string_view>

#include <windows.h>

namespace quillaro {

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

// The whole text of a window or control.
std::wstring TextOfWindow(HWND window);

}  // namespace quillaro
