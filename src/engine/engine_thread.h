// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Runs an Engine on its own thread, on the TickScheduler's 20 ms grid of deadlines on the
// engine's clock.
//
// The thread ticks at every deadline while anything is under way. When the engine says
// that no tick can produce anything (no controller, or a controller at rest), it sleeps
// on the engine's waiter until the controller may have changed, another thread wakes it
// or, where no notice of arrivals exists, kArrivalPollMs have passed; it then ticks at the
// first deadline of the grid that has not passed and tells the engine how many it left
// out. With no controller and nothing happening it does not wake at all.
//
// Start: Engine::Start, then the thread. Stop: wakes and joins the thread promptly (it
// never waits for the user-interface thread), then Engine::Stop. After a fatal error in a
// tick the thread stops ticking by itself; Stop is still needed to release the engine.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/engine.h"

namespace quillaro {

// Timer resolution: min(max(periodMin, 1), periodMax), unsigned.
std::uint32_t ChooseTimerPeriod(std::uint32_t periodMin, std::uint32_t periodMax);

// How the thread's waits meet the engine's clock: a deadline is a time of that clock.
// The program's (RealThreadTime) waits on the engine's waiter in real time; tests that run
// the thread on a clock of their own give one that moves that clock instead.
class ThreadTime {
 public:
  virtual ~ThreadTime() = default;
  // Blocks as ControllerWait::Wait does, until the engine's clock reads `deadline`
  // (nullopt: no deadline). Engine thread only.
  virtual void Wait(ControllerWait& waiter, ControllerWait::Until until,
                    std::optional<std::uint32_t> deadline) = 0;
};

// Real time: the engine's clock counts milliseconds of steady_clock.
class RealThreadTime final : public ThreadTime {
 public:
  explicit RealThreadTime(const Clock& clock) : clock_(clock) {}
  void Wait(ControllerWait& waiter, ControllerWait::Until until,
            std::optional<std::uint32_t> deadline) override;

 private:
  const Clock& clock_;
};

class EngineThread {
 public:
  static constexpr std::uint32_t kTickPeriodMs = Engine::kTickPeriodMs;

  explicit EngineThread(Engine& engine);
  // On a time of the caller's, which must outlive the thread.
  EngineThread(Engine& engine, ThreadTime& time);
  ~EngineThread();  // stops if still running
  EngineThread(const EngineThread&) = delete;
  EngineThread& operator=(const EngineThread&) = delete;

  bool Start();  // false when Engine::Start failed (the fatal error was reported)
  void Stop();
  bool Running() const;

 private:
  void Run();

  Engine& engine_;
  RealThreadTime realTime_;
  ThreadTime& time_;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::atomic<bool> stopRequested_{false};
  bool running_ = false;
  std::uint32_t timerId_ = 0;
};

}  // namespace quillaro
