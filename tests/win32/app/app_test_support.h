// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// What the tests of the Windows program share: a settings folder of their own, message
// pumping with a limit, and reading the global settings file.
#pragma once

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace quillaro::test {

// A fresh folder under the temporary folder, removed with the object.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Handles this thread's messages until `done` holds or `timeoutMs` passed; whether it held.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000);

// The whole text of a file as UTF-8 bytes; empty when it cannot be read.
std::string ReadText(const std::filesystem::path& file);
void WriteText(const std::filesystem::path& file, const std::string& text);

// Whether the shell holds icon 1 of `window`: it modifies only an icon it has.
bool ShellHasIcon(HWND window);

// A window's text as UTF-8.
std::string WindowText(HWND window);

}  // namespace quillaro::test
