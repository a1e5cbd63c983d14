// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Quillaro.exe at rest, as Wine's desktop with its notification area runs it: the time
// from the process's start to its icon in the shell, and its working set after
// QUILLARO_FIGURE_SECONDS (default 30) s at rest with no controller. Timing and memory under
// Wine are Linux's underneath; Wine reports no processor times of another process, so the
// processor time at rest is measured from Linux (ps) instead.
// Run it with the program to measure, on a private X server (one command line):
//   tests/support/with-xvfb.sh -- build/windows/wine-desktop-run.sh --alone
//   build/windows/bench/windows/win_tray_program_figure.exe PATH/TO/Quillaro.exe
#include <windows.h>

#include <psapi.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool ShellHasIcon(HWND window) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = window;
  data.uID = 1;
  return ::Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: win_tray_program_figure Quillaro.exe\n");
    return 2;
  }
  const char* secondsText = std::getenv("QUILLARO_FIGURE_SECONDS");
  const int seconds = secondsText != nullptr ? std::atoi(secondsText) : 30;
  wchar_t folder[MAX_PATH];
  ::GetTempPathW(MAX_PATH, folder);
  std::wstring settings = std::wstring(folder) + L"quillaro-figure";
  ::CreateDirectoryW(settings.c_str(), nullptr);
  std::wstring line = L"\"" + std::wstring(argv[1]) + L"\" --settings-dir \"" + settings + L"\"";

  LARGE_INTEGER frequency, started, shown;
  ::QueryPerformanceFrequency(&frequency);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ::QueryPerformanceCounter(&started);
  if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
    std::fprintf(stderr, "cannot start the program\n");
    return 1;
  }
  HWND frame = nullptr;
  for (int i = 0; i < 10000; ++i) {
    frame = ::FindWindowW(L"QuillaroClass", nullptr);
    if (frame != nullptr && ShellHasIcon(frame)) break;
    frame = nullptr;
    ::Sleep(1);
  }
  ::QueryPerformanceCounter(&shown);
  if (frame == nullptr) {
    std::fprintf(stderr, "no icon within 10 s\n");
    ::TerminateProcess(process.hProcess, 1);
    return 1;
  }
  ::Sleep(static_cast<DWORD>(seconds) * 1000);
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  ::GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory);

  ::PostMessageW(frame, WM_COMMAND, 57665, 0);  // the menu's exit
  ::WaitForSingleObject(process.hProcess, 10000);
  DWORD status = 0;
  ::GetExitCodeProcess(process.hProcess, &status);

  std::printf("start to icon in the shell: %.0f ms\n",
              1000.0 * static_cast<double>(shown.QuadPart - started.QuadPart) /
                  static_cast<double>(frequency.QuadPart));
  std::printf("working set after %d s at rest: %.1f MiB (peak %.1f MiB)\n", seconds,
              static_cast<double>(memory.WorkingSetSize) / 1048576.0,
              static_cast<double>(memory.PeakWorkingSetSize) / 1048576.0);
  std::printf("exit status after the menu's exit: %lu\n", status);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return 0;
}
