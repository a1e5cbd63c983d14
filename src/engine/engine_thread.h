// Runs an Engine on its own thread with a tick every 20 ms on absolute deadlines.
//
// Start: Engine::Start, then the thread. Stop: wakes and joins the thread promptly (it
// never waits for the user-interface thread), then Engine::Stop. After a fatal error in a
// tick the thread stops ticking by itself; Stop is still needed to release the engine.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "engine/engine.h"

namespace quillaro {

// Timer resolution: min(max(periodMin, 1), periodMax), unsigned.
std::uint32_t ChooseTimerPeriod(std::uint32_t periodMin, std::uint32_t periodMax);

class EngineThread {
 public:
  static constexpr std::uint32_t kTickPeriodMs = 20;

  explicit EngineThread(Engine& engine);
  ~EngineThread();  // stops if still running
  EngineThread(const EngineThread&) = delete;
  EngineThread& operator=(const EngineThread&) = delete;

  bool Start();  // false when Engine::Start failed (the fatal error was reported)
  void Stop();
  bool Running() const;

 private:
  void Run();

  Engine& engine_;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stopRequested_ = false;
  bool running_ = false;
  std::uint32_t timerId_ = 0;
};

}  // namespace quillaro
