// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The engine's tick period on the multimedia timer: how far each interval between two
// ticks lies from 20 ms, and the resolution the engine chose. Under Wine the timer runs on
// Linux's own timing underneath. One run lasts QUILLARO_FIGURE_SECONDS (default 60) s:
//   build/windows/wine-run.sh build/windows/bench/windows/win_tick_period_figure.exe
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "../figures.h"
#include "../null_devices.h"
#include "engine/engine.h"
#include "platform/mmtimer/mm_timer_driver.h"
#include "settings/settings_store.h"

namespace quillaro {
namespace {

using figures::NoOutput;

double Microseconds(LONGLONG ticks) {
  static const double frequency = [] {
    LARGE_INTEGER f;
    ::QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  return static_cast<double>(ticks) * 1e6 / frequency;
}

// An attached controller: every tick reads it, and the read marks the tick's time.
class TickRecorder final : public ControllerSource {
 public:
  explicit TickRecorder(std::size_t expected) { times_.reserve(expected); }
  bool Init() override { return true; }
  OpenResult Open() override { return OpenResult::kOpened; }
  bool IsOpen() const override { return true; }
  bool Read(DIJOYSTATE2&) override {
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    times_.push_back(now.QuadPart);
    return true;
  }
  void Close() override {}
  ControllerCaps Caps() const override { return {}; }
  void Free() override {}
  const std::vector<LONGLONG>& Times() const { return times_; }

 private:
  std::vector<LONGLONG> times_;
};

int Run() {
  const int seconds = figures::CountFromEnv("QUILLARO_FIGURE_SECONDS", 60);
  SettingsStore settings;
  TickRecorder recorder(static_cast<std::size_t>(seconds) * 60);
  NoOutput sink;
  MultimediaClock clock;
  Engine engine(settings, recorder, sink, clock, nullptr);
  MultimediaTimerDriver driver(engine, SystemMultimediaTimer());
  if (!driver.Start()) {
    std::fprintf(stderr, "win_tick_period_figure: the engine did not start\n");
    return 1;
  }
  ::Sleep(static_cast<DWORD>(seconds) * 1000);
  const std::uint32_t period = engine.TimerPeriod();
  driver.Stop();

  const std::vector<LONGLONG>& times = recorder.Times();
  std::vector<double> deviations;  // microseconds from 20 ms, absolute
  for (std::size_t i = 1; i < times.size(); ++i) {
    const double us = Microseconds(times[i] - times[i - 1]);
    deviations.push_back(std::abs(us - MultimediaTimerDriver::kTickPeriodMs * 1000.0));
  }
  std::sort(deviations.begin(), deviations.end());
  const double span = times.size() > 1 ? Microseconds(times.back() - times.front()) / 1000.0 : 0.0;
  std::printf("tick period on the multimedia timer, %d s (under Wine: Linux timing)\n", seconds);
  std::printf("  system resolution begun: %u ms\n", period);
  std::printf("  ticks: %zu in %.1f ms (mean interval %.3f ms)\n", times.size(), span,
              times.size() > 1 ? span / static_cast<double>(times.size() - 1) : 0.0);
  std::printf("  deviation from 20 ms: median %.0f us, p99 %.0f us, max %.0f us\n",
              figures::Percentile(deviations, 0.5), figures::Percentile(deviations, 0.99),
              deviations.empty() ? 0.0 : deviations.back());
  return 0;
}

}  // namespace
}  // namespace quillaro

int main() {
  return quillaro::Run();
}
