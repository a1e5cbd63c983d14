// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "win32/app/engine_hook.h"

#include <dbt.h>

#include "platform/dinput/dinput_controller.h"
#include "platform/win32/win32_output_sink.h"

namespace quillaro {

// Ties the engine's life to the main window's messages: WM_CREATE builds the controller, the
// engine and the timer driver in that order, and WM_DESTROY stops the driver. Empty backends are
// filled in by the constructor, so Start can use them unchecked; the controller alone waits for
// the window handle. Stop keeps the objects, so GetEngine still answers afterwards.
EngineHook::EngineHook(SettingsStore& settings, EngineBackends backends, EngineHost& host,
                       std::int32_t screenWidth, std::int32_t screenHeight)
    : settings_(settings),
      backends_(std::move(backends)),
      host_(host),
      screenWidth_(screenWidth),
      screenHeight_(screenHeight) {
  if (!backends_.clock) backends_.clock = std::make_unique<MultimediaClock>();
  if (backends_.timer == nullptr) backends_.timer = &SystemMultimediaTimer();
  if (!backends_.sink) backends_.sink = std::make_unique<Win32OutputSink>();
}

// After the stop, members go in reverse order: the driver before the engine it refers to, the
// engine before its controller.
EngineHook::~EngineHook() {
  Stop();
}

void EngineHook::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_CREATE:
      Start(window);
      break;
    case WM_DESTROY:
      Stop();
      break;
    case WM_ACTIVATE:
      // Activated in any manner; with no controller open there is nothing to acquire.
      if (wParam != 0 && controller_.reacquire && Running()) controller_.reacquire();
      break;
    case WM_DEVICECHANGE:
      // A controller came (any device: DBT_DEVNODES_CHANGED, which every top-level window
      // gets; a HID device: DBT_DEVICEARRIVAL), or one went, which DirectInput does not
      // tell its waiter: the open controller's next read finds out.
      if (wParam == DBT_DEVNODES_CHANGED || wParam == DBT_DEVICEARRIVAL ||
          wParam == DBT_DEVICEREMOVECOMPLETE) {
        if (driver_) driver_->DeviceChanged();
      }
      break;
    default:
      break;
  }
}

void EngineHook::Start(HWND window) {
  if (engine_) return;  // one engine per window
  if (backends_.makeController) {
    controller_ = backends_.makeController(window);
  } else {
    auto directInput = std::make_unique<DirectInputController>(window);
    DirectInputController* device = directInput.get();
    controller_.source = std::move(directInput);
    controller_.reacquire = [device] { device->Reacquire(); };
    controller_.arrivalsNotified = [device](bool on) { device->SetArrivalsNotified(on); };
  }
  // The HID interface class: every game controller DirectInput lists is one.
  static constexpr GUID kHidInterface = {
      0x4d1e55b2, 0xf16f, 0x11cf, {0x88, 0xcb, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};
  DEV_BROADCAST_DEVICEINTERFACE_W filter{};
  filter.dbcc_size = sizeof filter;
  filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  filter.dbcc_classguid = kHidInterface;
  devices_ = ::RegisterDeviceNotificationW(window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
  if (controller_.arrivalsNotified) controller_.arrivalsNotified(devices_ != nullptr);
  engine_ = std::make_unique<Engine>(settings_, *controller_.source, *backends_.sink,
                                     *backends_.clock, &host_);
  engine_->SetScreenSize(screenWidth_, screenHeight_);
  driver_ = std::make_unique<MultimediaTimerDriver>(*engine_, *backends_.timer);
  // A failed start has reported its fatal error to the host, which ends the program.
  driver_->Start();
}

void EngineHook::Stop() {
  if (driver_) driver_->Stop();
  if (devices_ != nullptr) {
    ::UnregisterDeviceNotification(devices_);
    devices_ = nullptr;
  }
}

}  // namespace quillaro
