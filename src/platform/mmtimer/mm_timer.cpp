// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "platform/mmtimer/mm_timer.h"

// windows.h first: mmsystem.h builds on it.
#include <windows.h>

#include <mmsystem.h>

#include <condition_variable>
#include <map>
#include <mutex>

namespace quillaro {

namespace {

// The events not killed yet, and the callbacks under way. Without TIME_KILL_SYNCHRONOUS the
// timer's thread may call an event's callback just after timeKillEvent has returned; the
// callback finds its target here, and a target is destroyed only after AwaitCallbacks.
struct LiveEvents {
  struct Event {
    TimerTarget* target;
    bool periodic;
  };
  std::mutex mutex;
  std::condition_variable idle;
  std::map<UINT, Event> events;
  std::map<TimerTarget*, int> running;
};

LiveEvents& Live() {
  // Never destroyed: a callback may come while the process ends.
  static LiveEvents* live = new LiveEvents;
  return *live;
}

void CALLBACK DeliverTimerEvent(UINT timerId, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
  LiveEvents& live = Live();
  TimerTarget* target = nullptr;
  {
    std::lock_guard lock(live.mutex);
    const auto event = live.events.find(timerId);
    if (event == live.events.end()) return;  // killed
    target = event->second.target;
    if (!event->second.periodic) live.events.erase(event);  // it fires once
    ++live.running[target];
  }
  target->OnTimer(timerId);
  std::lock_guard lock(live.mutex);
  if (--live.running[target] == 0) {
    live.running.erase(target);
    live.idle.notify_all();
  }
}

class WinmmTimer final : public PeriodicTimerApi {
 public:
  std::optional<TimerCaps> GetDevCaps() override {
    TIMECAPS caps{};
    if (::timeGetDevCaps(&caps, sizeof caps) != TIMERR_NOERROR) return std::nullopt;
    return TimerCaps{caps.wPeriodMin, caps.wPeriodMax};
  }
  void BeginPeriod(std::uint32_t period) override { ::timeBeginPeriod(period); }
  void EndPeriod(std::uint32_t period) override { ::timeEndPeriod(period); }

  // Without TIME_KILL_SYNCHRONOUS: with it, timeKillEvent would wait for a running callback
  // without handling the messages that callback may be waiting on. The driver waits itself.
  std::uint32_t SetEvent(std::uint32_t delayMs, std::uint32_t resolutionMs, TimerTarget& target,
                         bool periodic) override {
    // Under the lock, so that the first callback finds the event.
    LiveEvents& live = Live();
    std::lock_guard lock(live.mutex);
    const UINT id =
        ::timeSetEvent(delayMs, resolutionMs, &DeliverTimerEvent, 0,
                       (periodic ? TIME_PERIODIC : TIME_ONESHOT) | TIME_CALLBACK_FUNCTION);
    if (id != 0) live.events[id] = {&target, periodic};
    return id;
  }
  void KillEvent(std::uint32_t timerId) override {
    {
      LiveEvents& live = Live();
      std::lock_guard lock(live.mutex);
      live.events.erase(timerId);
    }
    ::timeKillEvent(timerId);
  }
  void AwaitCallbacks(TimerTarget& target) override {
    LiveEvents& live = Live();
    std::unique_lock lock(live.mutex);
    live.idle.wait(lock, [&] { return live.running.find(&target) == live.running.end(); });
  }
};

}  // namespace

PeriodicTimerApi& SystemMultimediaTimer() {
  static WinmmTimer timer;
  return timer;
}

std::uint32_t MultimediaClock::Now() const {
  return ::timeGetTime();
}

}  // namespace quillaro
