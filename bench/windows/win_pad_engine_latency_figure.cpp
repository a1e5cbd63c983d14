// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Latency of a pad button through Wine, from the press of the virtual controller to the
// WM_KEYDOWN that a window of this program receives: the controller's file, Wine's bus
// driver, HID and DirectInput, the engine on the multimedia timer with the DirectInput
// controller (as Quillaro.exe runs them), keybd_event and the Wine server. Twice: each
// press from rest (the engine waits for the controller's input, no tick runs), and each
// while the stick is held over (every tick runs). Needs the desktop run, whose Wine has the
// virtual controller:
//   bench/windows/pad_latency.sh build/windows
// QUILLARO_FIGURE_PRESSES (default 200) presses per figure. Under Wine the input travels
// through the Wine server on Linux's own timing. A third figure is the floor below the
// program: the same press timed to DirectInput's notice of it, with no engine.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "../figures.h"
#include "engine/engine.h"
#include "performance_counter.h"
#include "platform/dinput/dinput_controller.h"
#include "platform/mmtimer/mm_timer_driver.h"
#include "platform/win32/win32_output_sink.h"
#include "settings/settings_store.h"
#include "virtual_pad.h"

namespace quillaro {
namespace {

using figures::Microseconds;
using figures::Now;

LONGLONG g_keyDownAt = 0;
bool g_keyDown = false;
bool g_keyUp = false;

LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN && wParam == 'A') {
    g_keyDownAt = Now();
    g_keyDown = true;
    return 0;
  }
  if (message == WM_KEYUP && wParam == 'A') {
    g_keyUp = true;
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

// Handles messages until `done` says so or `ms` passed.
template <typename Done>
bool PumpUntil(Done done, DWORD ms = 3000) {
  const DWORD start = ::GetTickCount();
  MSG msg;
  while (!done()) {
    if (::GetTickCount() - start > ms) return false;
    ::MsgWaitForMultipleObjectsEx(0, nullptr, 1, QS_ALLINPUT, 0);
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
  }
  return true;
}

void Print(const char* what, std::vector<double> us, int lost) {
  std::sort(us.begin(), us.end());
  std::printf("  %s: %zu presses (%d lost), median %.1f ms, p99 %.1f ms, max %.1f ms\n", what,
              us.size(), lost, figures::Percentile(us, 0.5) / 1000,
              figures::Percentile(us, 0.99) / 1000, us.empty() ? 0.0 : us.back() / 1000);
}

int Run() {
  const int presses = figures::CountFromEnv("QUILLARO_FIGURE_PRESSES", 200);
  test::VirtualPad pad;
  if (!pad.Available()) {
    std::fprintf(stderr,
                 "win_pad_engine_latency_figure: no virtual controller (run it through "
                 "wine-desktop-run.sh)\n");
    return 1;
  }
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = &Proc;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"QuillaroPadLatency";
  ::RegisterClassW(&windowClass);
  HWND window = ::CreateWindowExW(0, windowClass.lpszClassName, L"pad latency",
                                  WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200, nullptr,
                                  nullptr, windowClass.hInstance, nullptr);
  if (window == nullptr) {
    std::fprintf(stderr, "win_pad_engine_latency_figure: no window (is there an X display?)\n");
    return 1;
  }
  ::SetForegroundWindow(window);
  ::SetFocus(window);

  SettingsStore settings;
  CPadButton key;
  key.m_eButtonType = BUTTON_KEYBOARD;
  key.m_nKeyboardVKey = 'A';
  key.m_nKeyboardLParam = 0x001E0001;
  settings.SetPadButton(0, key);
  CStickOption stick;
  stick.m_eMode = STICK_ANALOG_RELATIVE;
  stick.m_iARel_ButtonS = stick.m_iARel_ButtonT = -1;
  settings.SetStickOption(stick);
  DirectInputController controller(window);
  Win32OutputSink sink;
  MultimediaClock clock;
  Engine engine(settings, controller, sink, clock, nullptr);
  engine.SetScreenSize(Win32OutputSink::PrimaryScreenWidth(),
                       Win32OutputSink::PrimaryScreenHeight());
  MultimediaTimerDriver driver(engine, SystemMultimediaTimer());
  if (!driver.Start()) return 1;
  pad.Attach();
  // Wine starts the device and the engine finds it on its next look; then the first
  // reports after the attach are out of the way.
  if (!PumpUntil([&] { return engine.HasController(); }, 10000)) {
    std::fprintf(stderr, "win_pad_engine_latency_figure: the controller was not found\n");
    return 1;
  }
  PumpUntil([] { return false; }, 2500);

  std::mt19937 random(7);
  std::uniform_int_distribution<int> phase(0, 19);  // presses at random phases of the tick
  const auto measure = [&](bool fromRest, std::vector<double>& out, int& lost) {
    for (int i = 0; i < presses; ++i) {
      if (fromRest) {
        // The release's tick ran and the engine rests again.
        if (!PumpUntil([&] { return driver.Resting(); })) {
          ++lost;
          continue;
        }
      } else {
        // Over to the other side each time, so that the cursor stays on the screen.
        pad.SetStick(i % 2 == 0 ? 600 : -600, 0);
      }
      PumpUntil([] { return false; }, static_cast<DWORD>(phase(random)));
      g_keyDown = g_keyUp = false;
      const LONGLONG start = Now();
      pad.Press(0);
      if (!PumpUntil([] { return g_keyDown; })) {
        ++lost;
      } else {
        out.push_back(Microseconds(g_keyDownAt - start));
      }
      pad.Release(0);
      PumpUntil([] { return g_keyUp; });
    }
    pad.Centre();
  };
  std::vector<double> rest;
  std::vector<double> moving;
  int restLost = 0;
  int movingLost = 0;
  measure(true, rest, restLost);
  measure(false, moving, movingLost);
  driver.Stop();

  // The floor: the controller alone, each press timed from the write to the end of the
  // wait on DirectInput's notice, and read to be sure it was the press.
  std::vector<double> notice;
  int noticeLost = 0;
  DirectInputController alone(window);
  if (alone.Init() && alone.Open() == ControllerSource::OpenResult::kOpened) {
    DIJOYSTATE2 state;
    alone.Read(state);  // acquires, and so asks for the notices
    ControllerWait& wait = *alone.Waiter();
    const auto waitFor = [&](bool down, LONGLONG& at) {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
      while (std::chrono::steady_clock::now() < deadline) {
        wait.Wait(ControllerWait::Until::kInput, deadline);
        at = Now();
        if (alone.Read(state) && state.ButtonDown(0) == down) return true;
      }
      return false;
    };
    for (int i = 0; i < presses; ++i) {
      PumpUntil([] { return false; }, static_cast<DWORD>(phase(random)));
      LONGLONG at = 0;
      const LONGLONG start = Now();
      pad.Press(0);
      if (waitFor(true, at)) {
        notice.push_back(Microseconds(at - start));
      } else {
        ++noticeLost;
      }
      pad.Release(0);
      waitFor(false, at);
    }
    alone.Close();
    alone.Free();
  }
  pad.Detach();
  ::DestroyWindow(window);

  std::printf(
      "virtual controller's button to the window's WM_KEYDOWN, Quillaro's engine on the "
      "multimedia timer with DirectInput (under Wine: Linux timing)\n");
  Print("from rest", rest, restLost);
  Print("while the stick moves", moving, movingLost);
  Print("to DirectInput's notice alone (the floor)", notice, noticeLost);
  return 0;
}

}  // namespace
}  // namespace quillaro

int main() {
  return quillaro::Run();
}
