// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The engine as the main window hosts it: OnMessage sees every message of the window
// before the window's own handling. WM_CREATE creates the controller on the window
// and starts the engine on the multimedia timer; WM_DESTROY stops it, releasing every
// output still held, before the window's own destruction steps; WM_ACTIVATE acquires an
// open controller again; WM_DEVICECHANGE lets a waiting engine look for a controller now,
// or find out that the open one went. The window registers for the HID devices' arrival and
// removal (game controllers are HID devices); where that is refused, the engine also looks
// for a controller every two seconds.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/clock.h"
#include "engine/controller_source.h"
#include "engine/engine.h"
#include "engine/engine_host.h"
#include "engine/output_sink.h"
#include "platform/mmtimer/mm_timer.h"
#include "platform/mmtimer/mm_timer_driver.h"
#include "settings/settings_store.h"

namespace quillaro {

// A controller made for the main window, and how to acquire it again when the window is
// activated (empty: nothing to do).
struct WindowController {
  std::unique_ptr<ControllerSource> source;
  std::function<void()> reacquire;
  // Tells the controller whether the window hears of devices arriving (empty: it never
  // assumes so, and the engine looks every two seconds). Before the engine starts.
  std::function<void(bool)> arrivalsNotified;
};

// The backends the engine runs on. Empty members take the system's: DirectInput on the
// window, SystemMultimediaTimer(), MultimediaClock, Win32OutputSink.
struct EngineBackends {
  std::function<WindowController(HWND window)> makeController;
  PeriodicTimerApi* timer = nullptr;
  std::unique_ptr<Clock> clock;
  std::unique_ptr<OutputSink> sink;
};

class EngineHook {
 public:
  EngineHook(SettingsStore& settings, EngineBackends backends, EngineHost& host,
             std::int32_t screenWidth, std::int32_t screenHeight);
  ~EngineHook();  // stops a running engine
  EngineHook(const EngineHook&) = delete;
  EngineHook& operator=(const EngineHook&) = delete;

  // Called with every message of the main window, before the window's own handling.
  void OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  // The engine, from the window's WM_CREATE on; null before.
  Engine* GetEngine() const { return engine_.get(); }
  // Whether the engine runs: from a successful start to the stop.
  bool Running() const { return driver_ != nullptr && driver_->Running(); }
  // The engine stop of WM_DESTROY; safe more than once and without a start.
  void Stop();

 private:
  void Start(HWND window);

  SettingsStore& settings_;
  EngineBackends backends_;
  EngineHost& host_;
  std::int32_t screenWidth_;
  std::int32_t screenHeight_;
  WindowController controller_;
  HDEVNOTIFY devices_ = nullptr;  // the HID devices' notifications to the window
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<MultimediaTimerDriver> driver_;
};

}  // namespace quillaro
