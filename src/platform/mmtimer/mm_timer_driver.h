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
// look for one: the periodic event then ends, and the driver's rest thread waits for
// kArrivalPollMs (no timer event: a long one-shot keeps Wine's timer thread waking), or
// less when the program reports a change of the system's devices (DeviceChanged, from the
// main window's WM_DEVICECHANGE); the look is the first tick of the periodic event started
// again, which gives way again if it finds nothing. A controller found brings the ticks
// back; the tray follows one tick later, as always. These left-out ticks would have
// changed nothing: a tick without a controller neither reads nor advances the engine's
// time.
//
// With a controller open and at rest (Engine::Next::kOnInput), where the controller
// notifies its input to the engine's waiter, the periodic event ends too. The rest thread
// then waits on the waiter, without a deadline (as on Linux): for the controller's input,
// or for Wake (a change of the settings or of the suspend counter, the system's devices
// changing). What ends the rest is seen by the tick on the next deadline of the 20 ms grid
// (TickScheduler), a one-shot event, which carries the ticks left out (Engine::Tick's
// `skipped`); the periodic event follows from it. The left-out ticks are invisible: the
// engine accounts for them as the ticks they would have been. Otherwise every tick runs
// while a controller is open.
//
// While a controller that notifies is open and the ticks run, the same thread waits for its
// input between ticks too and reads the buttons' edges at once (Engine::ReadEdges, as the
// tick on the grid's next deadline would send them); the ticks keep the rest.
//
// While Stop or DeviceChanged waits for a running tick it handles the messages sent to its
// thread's windows: a tick that waits for that thread (SendMessage to the main window or
// one of its dialogs) finishes instead of holding it forever.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/engine.h"
#include "engine/tick_scheduler.h"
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
  // Whether the ticks wait for a controller to arrive (a look every kArrivalPollMs).
  bool Looking();
  // Whether the ticks wait for the open controller's input.
  bool Resting();

 private:
  void OnTimer(std::uint32_t timerId) override;
  // Takes tickMutex_, handling sent messages while a tick holds it.
  void LockOutTicks();
  // Starts the periodic event (under tickMutex_); false when the timer refused.
  bool Schedule();
  // Under tickMutex_, with no event alive: the rest thread looks for a controller.
  void Look();
  // Under tickMutex_, with no event alive: hands the wait to the rest thread.
  void Rest();
  // Under tickMutex_, resting: the one-shot tick on the grid's next deadline. Returns the
  // time to that deadline (0: due now).
  std::uint32_t EndRest();
  // Under tickMutex_: whether the rest thread waits for input between ticks too.
  void Watch(bool watch);
  void RestLoop();
  void StopRestThread();

  Engine& engine_;
  PeriodicTimerApi& timer_;
  bool running_ = false;  // Start and Stop's thread
  std::mutex tickMutex_;  // held by every tick; Stop takes it to wait out a running one
  // Under tickMutex_:
  bool ticking_ = false;                    // callbacks reach the engine
  std::uint32_t timerId_ = 0;               // the live event: the periodic one, or the waking tick
  bool looking_ = false;                    // no event: the rest thread looks for a controller
  bool resting_ = false;                    // no event: the ticks wait for the controller's input
  bool waking_ = false;                     // the live event is the one-shot tick that ends a rest
  std::uint64_t looks_ = 0;                 // counts the looks begun
  bool waitingForInput_ = false;            // the rest thread waits for the controller's input
  bool watching_ = false;                   // a controller that notifies its input is open
  std::optional<std::uint32_t> edgesRead_;  // the millisecond of the last read between ticks
  TickScheduler grid_;  // the deadlines, and the ticks the waking one stands for

  // The rest thread sleeps on restChanged_ until a rest begins or the driver stops.
  std::thread restThread_;
  std::mutex restMutex_;
  std::condition_variable restChanged_;
  bool restBegun_ = false;  // under restMutex_
  bool restQuit_ = false;   // under restMutex_
  bool restWatch_ = false;  // under restMutex_: watching_
};

}  // namespace quillaro
