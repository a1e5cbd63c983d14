// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Runs an Engine on the multimedia timer: a periodic event every 20 ms whose callback
// runs the tick on the timer's own thread.
//
// Start and Stop run on the thread that owns the main window, never at the same time.
// Start: Engine::Start (the controller backend, then the timer's capabilities and the
// chosen resolution begun), then timeSetEvent(20, 1, ..., TIME_PERIODIC); the identifier
// is handed to the engine after the event started, so a callback that arrives before it
// only records the time. Stop: timeKillEvent, a wait for a tick still running, then
// Engine::Stop (the resolution ended, the timer identifier 0, every held output released,
// the controller closed, the backend freed).
//
// Without a controller, and with the tray already saying so, no tick can do anything but
// look for one: the periodic event then gives way to one look every kArrivalPollMs (a
// one-shot event), or at once when the program reports a change of the system's devices
// (DeviceChanged, from the main window's WM_DEVICECHANGE). A controller found by a look
// brings the periodic event back; the tray follows one tick later, as always. These
// left-out ticks would have changed nothing: a tick without a controller neither reads
// nor advances the engine's time. While a controller is open every tick runs.
//
// While Stop or DeviceChanged waits for a running tick it handles the messages sent to its
// thread's windows: a tick that waits for that thread (SendMessage to the main window or
// one of its dialogs) finishes instead of holding it forever.
#pragma once

#include <cstdint>
#include <mutex>

#include "engine/engine.h"
#include "platform/mmtimer/mm_timer.h"

namespace quillaro {

class MultimediaTimerDriver final : private TimerTarget {
 public:
  static constexpr std::uint32_t kTickPeriodMs = Engine::kTickPeriodMs;
  // The resolution asked of the events; the system resolution is the engine's choice,
  // begun apart.
  static constexpr std::uint32_t kEventResolutionMs = 1;

  // `timer` must outlive the driver; SystemMultimediaTimer() in the program.
  MultimediaTimerDriver(Engine& engine, PeriodicTimerApi& timer);
  ~MultimediaTimerDriver();  // stops if still running
  MultimediaTimerDriver(const MultimediaTimerDriver&) = delete;
  MultimediaTimerDriver& operator=(const MultimediaTimerDriver&) = delete;

  // false when the engine could not start or the timer gave no event; the fatal error was
  // reported to the engine's host, and nothing is left begun or running.
  bool Start();
  void Stop();
  bool Running() const { return running_; }
  // The system's devices changed (WM_DEVICECHANGE): a controller may have arrived, so the
  // next tick comes one period from now instead of at the next look. Nothing while a
  // controller is open or the driver is stopped. Any thread.
  void DeviceChanged();

  // The running event's identifier; 0 when none runs. Start and Stop's thread.
  std::uint32_t TimerId();
  // Whether the ticks wait for a controller to arrive (one look every kArrivalPollMs).
  bool Looking();

 private:
  void OnTimer(std::uint32_t timerId) override;
  // Takes tickMutex_, handling sent messages while a tick holds it.
  void LockOutTicks();
  // Replaces the current event (under tickMutex_); false when the timer refused.
  bool Schedule(bool periodic);

  Engine& engine_;
  PeriodicTimerApi& timer_;
  bool running_ = false;  // Start and Stop's thread
  std::mutex tickMutex_;  // held by every tick; Stop takes it to wait out a running one
  // Under tickMutex_:
  bool ticking_ = false;       // callbacks reach the engine
  std::uint32_t timerId_ = 0;  // the live event: the periodic one, or the pending look
  bool looking_ = false;       // the live event is a one-shot look for a controller
};

}  // namespace quillaro
