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
// While Stop waits for a running tick it handles the messages sent to its thread's windows:
// a tick that waits for that thread (SendMessage to the main window or one of its dialogs)
// finishes instead of holding the stop forever.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "engine/engine.h"
#include "platform/mmtimer/mm_timer.h"

namespace quillaro {

class MultimediaTimerDriver final : private TimerTarget {
 public:
  static constexpr std::uint32_t kTickPeriodMs = 20;
  // The resolution asked of the periodic event; the system resolution is the engine's
  // choice, begun apart.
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
  // The running event's identifier; 0 when none runs.
  std::uint32_t TimerId() const { return timerId_; }

 private:
  void OnTimer(std::uint32_t timerId) override;
  // Takes tickMutex_, handling sent messages while a tick holds it.
  void LockOutTicks();

  Engine& engine_;
  PeriodicTimerApi& timer_;
  bool running_ = false;
  std::uint32_t timerId_ = 0;
  std::mutex tickMutex_;  // held by every tick; Stop takes it to wait out a running one
  bool ticking_ = false;  // under tickMutex_: callbacks reach the engine
};

}  // namespace quillaro
