// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Latency of a synthesized key on Windows, to the WM_KEYDOWN that a window of this program
// receives: from the output sink's call (keybd_event), and from a pad button press with the
// engine ticking on the multimedia timer (which adds the wait for the next tick). Needs a
// display for Wine's windows:
//   tests/support/with-xvfb.sh -- build/windows/wine-desktop-run.sh --alone
//     build/windows/bench/windows/win_key_latency_figure.exe
// QUILLARO_FIGURE_PRESSES (default 500) keys per figure. Under Wine the input travels
// through the Wine server on Linux's own timing.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <random>
#include <vector>

#include "../figures.h"
#include "engine/engine.h"
#include "performance_counter.h"
#include "platform/mmtimer/mm_timer_driver.h"
#include "platform/win32/win32_output_sink.h"
#include "settings/settings_store.h"

namespace quillaro {
namespace {

using figures::Microseconds;
using figures::Now;

LONGLONG g_keyDownAt = 0;
bool g_keyDown = false;
bool g_keyUp = false;

LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN) {
    g_keyDownAt = Now();
    g_keyDown = true;
    return 0;
  }
  if (message == WM_KEYUP) {
    g_keyUp = true;
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

// Handles messages until `flag` is set or two seconds passed.
bool WaitFor(const bool& flag) {
  const DWORD start = ::GetTickCount();
  MSG msg;
  while (!flag) {
    if (::GetTickCount() - start > 2000) return false;
    ::MsgWaitForMultipleObjectsEx(0, nullptr, 50, QS_ALLINPUT, 0);
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
  }
  return true;
}

void Print(const char* what, std::vector<double> us) {
  std::sort(us.begin(), us.end());
  std::printf("  %s: %zu keys, median %.0f us, p99 %.0f us, max %.0f us\n", what, us.size(),
              figures::Percentile(us, 0.5), figures::Percentile(us, 0.99),
              us.empty() ? 0.0 : us.back());
}

// A pad whose buttons the main thread sets while the engine reads it on the timer's thread.
class Pad final : public ControllerSource {
 public:
  bool Init() override { return true; }
  OpenResult Open() override { return OpenResult::kOpened; }
  bool IsOpen() const override { return true; }
  bool Read(DIJOYSTATE2& state) override {
    std::lock_guard lock(mutex_);
    state = state_;
    return true;
  }
  void Close() override {}
  ControllerCaps Caps() const override { return {}; }
  void Free() override {}
  void Press(bool down) {
    std::lock_guard lock(mutex_);
    state_.rgbButtons[0] = down ? 0x80 : 0;
  }

 private:
  std::mutex mutex_;
  DIJOYSTATE2 state_;
};

int Run() {
  const int presses = figures::CountFromEnv("QUILLARO_FIGURE_PRESSES", 500);
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = &Proc;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"QuillaroKeyLatency";
  ::RegisterClassW(&windowClass);
  HWND window = ::CreateWindowExW(0, windowClass.lpszClassName, L"key latency",
                                  WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200, nullptr,
                                  nullptr, windowClass.hInstance, nullptr);
  if (window == nullptr) {
    std::fprintf(stderr, "win_key_latency_figure: no window (is there an X display?)\n");
    return 1;
  }
  ::SetForegroundWindow(window);
  ::SetFocus(window);
  // The window's first messages (activation, painting) out of the way.
  const DWORD settle = ::GetTickCount();
  MSG msg;
  while (::GetTickCount() - settle < 300) {
    ::MsgWaitForMultipleObjectsEx(0, nullptr, 20, QS_ALLINPUT, 0);
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
  }

  Win32OutputSink sink;
  std::vector<double> direct;
  for (int i = 0; i < presses; ++i) {
    g_keyDown = g_keyUp = false;
    const LONGLONG start = Now();
    sink.Key(0x41, 0x1E, true);
    if (!WaitFor(g_keyDown)) break;
    direct.push_back(Microseconds(g_keyDownAt - start));
    sink.Key(0x41, 0x1E, false);
    WaitFor(g_keyUp);
  }

  SettingsStore settings;
  CPadButton key;
  key.m_eButtonType = BUTTON_KEYBOARD;
  key.m_nKeyboardVKey = 0x41;
  key.m_nKeyboardLParam = 0x001E0001;
  settings.SetPadButton(0, key);
  Pad pad;
  MultimediaClock clock;
  Engine engine(settings, pad, sink, clock, nullptr);
  engine.SetScreenSize(Win32OutputSink::PrimaryScreenWidth(),
                       Win32OutputSink::PrimaryScreenHeight());
  MultimediaTimerDriver driver(engine, SystemMultimediaTimer());
  if (!driver.Start()) return 1;
  std::mt19937 random(7);
  std::uniform_int_distribution<int> phase(0, 19);  // presses at random phases of the tick
  std::vector<double> throughEngine;
  for (int i = 0; i < presses; ++i) {
    ::Sleep(static_cast<DWORD>(phase(random)));
    g_keyDown = g_keyUp = false;
    const LONGLONG start = Now();
    pad.Press(true);
    if (!WaitFor(g_keyDown)) break;
    throughEngine.push_back(Microseconds(g_keyDownAt - start));
    pad.Press(false);
    WaitFor(g_keyUp);
  }
  driver.Stop();
  ::DestroyWindow(window);

  std::printf("synthesized key to the window's WM_KEYDOWN (under Wine: Linux timing)\n");
  Print("keybd_event to WM_KEYDOWN", direct);
  Print("pad press to WM_KEYDOWN, engine on the multimedia timer", throughEngine);
  return 0;
}

}  // namespace
}  // namespace quillaro

int main() {
  return quillaro::Run();
}
