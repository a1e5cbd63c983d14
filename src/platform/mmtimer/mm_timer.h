// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The multimedia timer of Windows: the periodic event that drives the engine, the system
// timer resolution, and the millisecond clock the engine's times come from.
#pragma once

#include <cstdint>

#include "engine/clock.h"
#include "engine/engine.h"

namespace quillaro {

// Receives the events of a periodic timer, one after another on the timer's own thread.
class TimerTarget {
 public:
  virtual void OnTimer(std::uint32_t timerId) = 0;

 protected:
  ~TimerTarget() = default;
};

// The timer calls the engine's driver makes: timeGetDevCaps, timeBeginPeriod and
// timeEndPeriod (the engine's TimerResolution), timeSetEvent and timeKillEvent.
class PeriodicTimerApi : public TimerResolution {
 public:
  // An event every `delayMs` milliseconds (periodic), or once after `delayMs`, with the
  // requested resolution, delivered to `target` on the timer's thread. Returns its
  // identifier; 0 when the timer refused.
  virtual std::uint32_t SetEvent(std::uint32_t delayMs, std::uint32_t resolutionMs,
                                 TimerTarget& target, bool periodic) = 0;
  // Ends the event. A callback that has already begun may still be running.
  virtual void KillEvent(std::uint32_t timerId) = 0;
  // Returns once no callback to `target` is running or can still begin; its events must
  // have been killed. The target may be destroyed afterwards.
  virtual void AwaitCallbacks(TimerTarget& target) { (void)target; }
};

// The system's multimedia timer (winmm).
PeriodicTimerApi& SystemMultimediaTimer();

// timeGetTime: milliseconds since Windows started, wrapping after about 49.7 days.
class MultimediaClock final : public Clock {
 public:
  std::uint32_t Now() const override;
};

}  // namespace quillaro
