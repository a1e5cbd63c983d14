// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Latency from a pad button press to the key event a client window sees: a virtual SDL pad
// in this process, the SDL controller with the notice of each change of the pad
// (noticed_controller.h, as the kernel gives it for a real pad), the engine thread and the
// X11 sink, against a focused test client on its own connection. Needs an X display with
// a window manager:
//   tests/support/with-xvfb.sh --wm -- press_latency_bench
// The presses fall at random phases of the tick; QUILLARO_FIGURE_PRESSES (default 500)
// presses per run. Two ways: /0 the engine rests between presses; /1 the stick is held, so
// the engine ticks (and moves the cursor) on every period while the presses come. Then,
// for QUILLARO_FIGURE_SECONDS (default 10) without presses, the wake-ups per second of the
// threads but this one (the engine's): at rest, and with the stick held.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "../figures.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/engine_thread.h"
#include "noticed_controller.h"
#include "platform/sdl/sdl_controller.h"
#include "platform/x11/x11_output_sink.h"
#include "settings/settings_store.h"
// Last: Xlib's macros.
#include "thread_switches.h"
#include "x11_test_client.h"

namespace quillaro {
namespace {

using Steady = std::chrono::steady_clock;

using figures::OtherThreadSwitches;

void BM_PressLatency(benchmark::State& state) {
  test_support::X11TestClient client;
  if (!client.Open()) {
    state.SkipWithError(
        "needs an X display with a window manager (tests/support/with-xvfb.sh --wm)");
    return;
  }
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
    state.SkipWithError("SDL joystick subsystem unavailable");
    return;
  }
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
  SDL_Joystick* pad = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
  std::string error;
  auto sink = X11OutputSink::Create(nullptr, error, std::cerr);
  if (pad == nullptr || !sink) {
    state.SkipWithError(pad == nullptr ? "no virtual pad" : error.c_str());
    return;
  }

  SettingsStore settings;
  CPadButton key;
  key.m_eButtonType = BUTTON_KEYBOARD;
  key.m_nKeyboardVKey = 0x41;  // A
  key.m_nKeyboardLParam = 0x001E0001;
  settings.SetPadButton(0, key);
  const bool stickHeld = state.range(0) != 0;
  figures::NoticedController controller;
  const auto notice = [&] { controller.Notice(); };
  SteadyClock clock;
  Engine engine(settings, controller, *sink, clock, nullptr);
  engine.SetScreenSize(sink->ScreenWidth(), sink->ScreenHeight());

  // The pointer over the client window, where the clicks land.
  XWarpPointer(client.display(), 0, client.window(), 0, 0, 0, 0, 200, 150);
  XFlush(client.display());
  client.WaitFor([](const XEvent& e) { return e.type == MotionNotify; });

  EngineThread thread(engine);
  thread.Start();
  notice();  // the pad was attached before: it arrives
  while (!engine.HasController()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (stickHeld) {
    SDL_JoystickSetVirtualAxis(pad, 0, 32767);
    notice();
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  client.Drain();

  const int presses = figures::CountFromEnv("QUILLARO_FIGURE_PRESSES", 500);
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> phase(0, 19999);  // microseconds
  std::vector<double> latencies;                       // milliseconds
  int lost = 0;
  auto waitFor = [&client](int type) {
    return client.WaitFor([type](const XEvent& e) { return e.type == type; }).has_value();
  };
  for (auto _ : state) {
    for (int i = 0; i < presses; ++i) {
      std::this_thread::sleep_for(std::chrono::microseconds(phase(random)));
      const auto pressed = Steady::now();
      SDL_JoystickSetVirtualButton(pad, 0, SDL_PRESSED);
      notice();
      if (!waitFor(KeyPress)) {
        ++lost;
        continue;
      }
      latencies.push_back(
          std::chrono::duration<double, std::milli>(Steady::now() - pressed).count());
      SDL_JoystickSetVirtualButton(pad, 0, SDL_RELEASED);
      notice();
      if (!waitFor(KeyRelease)) ++lost;
    }
  }
  client.Drain();
  const int seconds = figures::CountFromEnv("QUILLARO_FIGURE_SECONDS", 10);
  const long switches = OtherThreadSwitches();
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  state.counters["wakeups_per_s"] = static_cast<double>(OtherThreadSwitches() - switches) / seconds;
  thread.Stop();
  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(index);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);

  std::sort(latencies.begin(), latencies.end());
  state.counters["presses"] = static_cast<double>(latencies.size());
  state.counters["lost"] = lost;
  state.counters["median_ms"] = figures::Percentile(latencies, 0.5);
  state.counters["p99_ms"] = figures::Percentile(latencies, 0.99);
  state.counters["max_ms"] = latencies.empty() ? 0 : latencies.back();
}

BENCHMARK(BM_PressLatency)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("stick_held")
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace quillaro

BENCHMARK_MAIN();
