// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "win32/app/user_message.h"

#include <windows.h>

#include <string>

#include "settings/path_text.h"

namespace quillaro {

namespace {

std::wstring Wide(std::string_view text) {
  return Utf8ToPath(text).wstring();
}

// A handle the program was given for the stream: a file, a pipe or a console.
bool Usable(HANDLE handle) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return ::GetConsoleMode(handle, &mode) != 0;
}

bool WriteTo(HANDLE handle, std::string_view text) {
  if (IsConsole(handle)) {
    // A console shows UTF-16 whatever its code page; CR LF ends its lines.
    std::string crlf;
    for (const char c : text) {
      if (c == '\n') crlf += '\r';
      crlf += c;
    }
    const std::wstring wide = Wide(crlf);
    DWORD written = 0;
    return ::WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written,
                           nullptr) != 0;
  }
  // A file or a pipe gets the UTF-8 bytes, as the Linux program writes them.
  DWORD written = 0;
  return ::WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != 0;
}

}  // namespace

void ShowUserMessage(std::string_view text, MessageKind kind) {
  const DWORD which = kind == MessageKind::kError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE;
  if (HANDLE handle = ::GetStdHandle(which); Usable(handle) && WriteTo(handle, text)) return;
  // Started from a console without redirection: a GUI program has no handles of its own
  // but may write to its parent's console.
  if (::AttachConsole(ATTACH_PARENT_PROCESS)) {
    HANDLE console = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, 0, nullptr);
    const bool written = console != INVALID_HANDLE_VALUE && WriteTo(console, text);
    if (console != INVALID_HANDLE_VALUE) ::CloseHandle(console);
    ::FreeConsole();
    if (written) return;
  }
  std::string_view shown = text;
  while (!shown.empty() && shown.back() == '\n') shown.remove_suffix(1);
  ::MessageBoxW(nullptr, Wide(shown).c_str(), L"Quillaro",
                MB_OK | (kind == MessageKind::kError ? MB_ICONERROR : MB_ICONINFORMATION));
}

}  // namespace quillaro
