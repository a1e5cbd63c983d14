// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "win32/win32_process.h"

// windows.h first: the other Windows headers build on it.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>

#include "settings/settings_dir.h"

namespace quillaro {

namespace fs = std::filesystem;

namespace {

// Converts in two passes: the first call only measures, the second fills a string of that size.
// The length passed leaves out the terminating null, so none ends up in the result. Empty text
// returns early because WideCharToMultiByte treats a length of 0 as an error.
std::string Utf8(const wchar_t* text) {
  const int length = static_cast<int>(std::wcslen(text));
  if (length == 0) return {};
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
  return out;
}

}  // namespace

std::vector<std::string> Utf8Arguments() {
  std::vector<std::string> arguments;
  int count = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (argv == nullptr) return arguments;
  // Starts at 1 to skip the program's name. The whole argv array is one block, so the single
  // LocalFree after the loop releases the strings too.
  for (int i = 1; i < count; ++i) arguments.push_back(Utf8(argv[i]));
  ::LocalFree(argv);
  return arguments;
}

fs::path ProgramFolder() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return fs::current_path();
    // A result equal to the buffer size means the path was cut off, so only a smaller one is
    // taken. Otherwise the buffer doubles, from 260 to 520 and on, and the call is repeated.
    if (n < buffer.size()) {
      buffer.resize(n);
      return fs::path(buffer).parent_path();
    }
    buffer.resize(buffer.size() * 2);
  }
}

fs::path AppDataFolder() {
  if (const wchar_t* value = ::_wgetenv(L"APPDATA"); value != nullptr && value[0] != L'\0') {
    return fs::path(std::wstring(value));
  }
  // Stays null when nothing is returned, which CoTaskMemFree accepts, so it is freed on both
  // outcomes. A failed lookup gives an empty path.
  PWSTR known = nullptr;
  fs::path folder;
  if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &known))) {
    folder = fs::path(std::wstring(known));
  }
  ::CoTaskMemFree(known);
  return folder;
}

fs::path DefaultSettingsDir() {
  return WindowsSettingsDir(ProgramFolder(), AppDataFolder());
}

ProfileFormat SystemProfileFormat() {
  return ProfileFormatForCodePage(::GetACP());
}

void UseUtf8BinaryOutput() {
  // Flushed before the mode changes, so text already buffered still goes out under the old mode.
  std::fflush(stdout);
  std::fflush(stderr);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  ::SetConsoleOutputCP(CP_UTF8);
}

}  // namespace quillaro
