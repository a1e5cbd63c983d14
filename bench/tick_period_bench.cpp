// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The engine thread's tick period against real time: how far each interval between two
// ticks lies from 20 ms, idle and with other cores busy. One run per case lasts
// QUILLARO_FIGURE_SECONDS (default 60) seconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/engine_thread.h"
#include "figures.h"
#include "null_devices.h"
#include "settings/settings_store.h"

namespace quillaro {
namespace {

using figures::NoOutput;

using Steady = std::chrono::steady_clock;

// Every tick without a controller looks for one: the look marks the tick's time.
class TickRecorder final : public ControllerSource {
 public:
  explicit TickRecorder(std::size_t expected) { times_.reserve(expected); }
  bool Init() override { return true; }
  OpenResult Open() override {
    times_.push_back(Steady::now());
    return OpenResult::kNoController;
  }
  bool IsOpen() const override { return false; }
  bool Read(DIJOYSTATE2&) override { return false; }
  void Close() override {}
  ControllerCaps Caps() const override { return {}; }
  void Free() override {}
  const std::vector<Steady::time_point>& Times() const { return times_; }

 private:
  std::vector<Steady::time_point> times_;
};

// range(0): the number of threads that keep a core busy meanwhile.
void BM_TickPeriod(benchmark::State& state) {
  const int seconds = figures::CountFromEnv("QUILLARO_FIGURE_SECONDS", 60);
  const auto loadThreads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::atomic<bool> stop{false};
    std::vector<std::thread> load;
    for (int i = 0; i < loadThreads; ++i) {
      load.emplace_back([&stop] {
        std::uint64_t spin = 0;
        while (!stop.load(std::memory_order_relaxed)) benchmark::DoNotOptimize(++spin);
      });
    }

    SettingsStore settings;
    TickRecorder recorder(static_cast<std::size_t>(seconds) * 60);
    NoOutput sink;
    SteadyClock clock;
    Engine engine(settings, recorder, sink, clock, nullptr);
    EngineThread thread(engine);
    thread.Start();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    thread.Stop();

    stop.store(true);
    for (std::thread& t : load) t.join();

    std::vector<double> deviations;  // microseconds from 20 ms, absolute
    const auto& times = recorder.Times();
    for (std::size_t i = 1; i < times.size(); ++i) {
      const double us = std::chrono::duration<double, std::micro>(times[i] - times[i - 1]).count();
      deviations.push_back(std::abs(us - EngineThread::kTickPeriodMs * 1000.0));
    }
    std::sort(deviations.begin(), deviations.end());
    state.counters["ticks"] = static_cast<double>(times.size());
    state.counters["median_dev_us"] = figures::Percentile(deviations, 0.5);
    state.counters["p99_dev_us"] = figures::Percentile(deviations, 0.99);
    state.counters["max_dev_us"] = deviations.empty() ? 0 : deviations.back();
  }
}

const int kCores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

BENCHMARK(BM_TickPeriod)
    ->ArgName("load_threads")
    ->Arg(0)                        // idle
    ->Arg(std::max(1, kCores - 1))  // every other core busy
    ->Arg(kCores)                   // every core busy, the engine's included
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace quillaro

BENCHMARK_MAIN();
