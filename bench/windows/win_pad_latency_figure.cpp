// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Latency from a controller button pressed to the WM_KEYDOWN that a window receives,
// through everything Quillaro.exe uses under Wine: the virtual controller's file, Wine's
// bus driver, HID and DirectInput layers, the engine's tick on the multimedia timer and
// the synthesized key. Button 2 is mapped to the A key; each press and release is made
// while this program's window has the focus. Run in Wine's desktop with its shell:
//   tests/support/with-xvfb.sh -- build/windows/wine-desktop-run.sh --alone
//     build/windows/bench/windows/win_pad_latency_figure.exe
//     build/windows/src/win32/app/Quillaro.exe
// QUILLARO_FIGURE_PRESSES (default 200) presses. Under Wine the input travels through the
// Wine server and Linux's own timing; the engine ticks on a 20 ms grid, which the figure
// includes.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "../figures.h"
#include "performance_counter.h"
#include "virtual_pad.h"

namespace {

using quillaro::figures::Milliseconds;
using quillaro::figures::Now;

LONGLONG g_downAt = 0;
LONGLONG g_upAt = 0;

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN && wParam == 'A' && g_downAt == 0) g_downAt = Now();
  if (message == WM_KEYUP && wParam == 'A' && g_upAt == 0) g_upAt = Now();
  return ::DefWindowProcW(window, message, wParam, lParam);
}

// Handles messages until `done` or `timeoutMs`; whether `done` held.
template <class Done>
bool PumpUntil(Done done, DWORD timeoutMs) {
  const DWORD start = ::GetTickCount();
  while (!done()) {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
    if (done()) return true;
    if (::GetTickCount() - start > timeoutMs) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
  }
  return true;
}

void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

void Print(const char* what, std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::printf("%s: n=%zu median %.2f ms, p99 %.2f ms, max %.2f ms\n", what, values.size(),
              quillaro::figures::Percentile(values, 0.5),
              quillaro::figures::Percentile(values, 0.99), values.empty() ? 0.0 : values.back());
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: win_pad_latency_figure QUILLARO.EXE\n");
    return 2;
  }
  quillaro::test::VirtualPad pad;
  if (!pad.Available()) {
    std::fprintf(stderr, "no virtual controller: run under wine-desktop-run.sh\n");
    return 2;
  }
  const int presses = quillaro::figures::CountFromEnv("QUILLARO_FIGURE_PRESSES", 200);

  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / L"quillaro-pad-latency";
  std::filesystem::remove_all(folder);
  Write(folder / L"ButtonSetting" / L"pad.ini",
        "[PadButton2]\nm_eButtonType=2\nm_eMouseButton=0\nm_eScrollSetting=1\n"
        "m_eFunctionButton=0\nm_nKeyboardVKey=65\nm_nKeyboardLParam=1966081\nm_bRF=0\n"
        "m_bReverse=0\nm_iRFSpeed=1\nm_iRFWaitTime=0\n");
  Write(folder / L"Quillaro.ini", "[ButtonSetting]\nm_strLastFavourite=pad\n");

  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"QuillaroPadLatency";
  ::RegisterClassW(&windowClass);
  HWND window =
      ::CreateWindowExW(WS_EX_TOPMOST, L"QuillaroPadLatency", L"latency", WS_POPUP | WS_VISIBLE,
                        100, 100, 300, 200, nullptr, nullptr, windowClass.hInstance, nullptr);

  std::wstring line =
      L"\"" + std::wstring(argv[1]) + L"\" --settings-dir \"" + folder.wstring() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION program{};
  if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &program)) {
    std::fprintf(stderr, "Quillaro.exe did not start\n");
    return 1;
  }
  PumpUntil([] { return ::FindWindowW(L"QuillaroClass", nullptr) != nullptr; }, 15000);
  pad.Attach();
  ::SetForegroundWindow(window);
  ::SetFocus(window);

  // The controller is open once a press comes through.
  bool ready = false;
  for (int attempt = 0; attempt < 20 && !ready; ++attempt) {
    g_downAt = g_upAt = 0;
    pad.Press(2);
    ready = PumpUntil([] { return g_downAt != 0; }, 500);
    pad.Release(2);
    PumpUntil([] { return g_upAt != 0; }, 500);
  }
  if (!ready) {
    std::fprintf(stderr, "no key came through\n");
    ::TerminateProcess(program.hProcess, 1);
    return 1;
  }

  std::mt19937 random(7);
  std::uniform_int_distribution<int> pause(30, 90);
  std::vector<double> down, up;
  int lost = 0;
  for (int i = 0; i < presses; ++i) {
    PumpUntil([] { return false; }, static_cast<DWORD>(pause(random)));
    g_downAt = g_upAt = 0;
    const LONGLONG pressedAt = Now();
    pad.Press(2);
    if (PumpUntil([] { return g_downAt != 0; }, 2000)) {
      down.push_back(Milliseconds(g_downAt - pressedAt));
    } else {
      ++lost;
    }
    PumpUntil([] { return false; }, static_cast<DWORD>(pause(random)));
    const LONGLONG releasedAt = Now();
    pad.Release(2);
    if (PumpUntil([] { return g_upAt != 0; }, 2000)) {
      up.push_back(Milliseconds(g_upAt - releasedAt));
    } else {
      ++lost;
    }
  }
  Print("press to WM_KEYDOWN", down);
  Print("release to WM_KEYUP", up);
  std::printf("not received within 2 s: %d of %d\n", lost, 2 * presses);

  pad.Detach();
  ::PostMessageW(::FindWindowW(L"QuillaroClass", nullptr), WM_CLOSE, 0, 0);
  ::WaitForSingleObject(program.hProcess, 10000);
  ::CloseHandle(program.hProcess);
  ::CloseHandle(program.hThread);
  std::filesystem::remove_all(folder);
  return 0;
}
