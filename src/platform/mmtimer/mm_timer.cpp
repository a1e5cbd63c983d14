#include "platform/mmtimer/mm_timer.h"

// windows.h first: mmsystem.h builds on it.
#include <windows.h>

#include <mmsystem.h>

namespace quillaro {

namespace {

void CALLBACK DeliverTimerEvent(UINT timerId, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  reinterpret_cast<TimerTarget*>(user)->OnTimer(timerId);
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
    return ::timeSetEvent(delayMs, resolutionMs, &DeliverTimerEvent,
                          reinterpret_cast<DWORD_PTR>(&target),
                          (periodic ? TIME_PERIODIC : TIME_ONESHOT) | TIME_CALLBACK_FUNCTION);
  }
  void KillEvent(std::uint32_t timerId) override { ::timeKillEvent(timerId); }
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
