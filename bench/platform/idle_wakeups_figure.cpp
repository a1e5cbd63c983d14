// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Wake-ups and CPU of the engine with nothing to do, and with the stick held: the real
// engine, its thread and the SDL controller, an output that only counts, and SDL's
// virtual pad standing in for a controller (its input noticed as described in
// noticed_controller.h). Three phases of SECONDS each (default 60):
//   idle_wakeups_figure [SECONDS]
// 1. no controller: the thread sleeps on the controller's own notices of new devices;
// 2. a virtual pad attached and at rest;
// 3. the stick held to the right (the cursor moves on every tick).
// Prints, per phase, the context switches per second of every thread but the main one
// (which only sleeps through the phase) and the process's CPU time.
#include <SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/engine_thread.h"
#include "noticed_controller.h"
#include "settings/settings_store.h"
#include "thread_switches.h"

namespace quillaro {
namespace {

class CountingSink final : public OutputSink {
 public:
  void MouseButton(SinkMouseButton, bool, std::int32_t, std::int32_t) override { ++calls; }
  void Key(std::uint8_t, std::uint8_t, bool) override { ++calls; }
  CursorPos GetCursorPos() override { return cursor; }
  void SetCursorPos(std::int32_t x, std::int32_t y, CursorMoveKind) override {
    cursor = {x % 1024, y % 768};
    ++calls;
  }
  void Wheel(std::int32_t, std::int32_t, std::int32_t) override { ++calls; }
  void VScroll(bool, std::int32_t, std::int32_t) override { ++calls; }
  void Command(WindowCommand) override { ++calls; }
  std::atomic<long> calls{0};
  CursorPos cursor{512, 384};
};

using figures::OtherThreadSwitches;

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void Phase(const char* name, int seconds, CountingSink& sink) {
  const long switches = OtherThreadSwitches();
  const double cpu = CpuSeconds();
  const long calls = sink.calls.load();
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  const double wakeups = static_cast<double>(OtherThreadSwitches() - switches) / seconds;
  const double load = 100.0 * (CpuSeconds() - cpu) / seconds;
  std::printf("  %-28s %8.2f wake-ups/s  %7.3f %% CPU  %8ld output calls\n", name, wakeups, load,
              sink.calls.load() - calls);
  std::fflush(stdout);
}

int Run(int seconds) {
  SettingsStore settings;  // the defaults: the digital stick mode
  figures::NoticedController controller;
  CountingSink sink;
  SteadyClock clock;
  Engine engine(settings, controller, sink, clock, nullptr);
  engine.SetScreenSize(1024, 768);
  EngineThread thread(engine);
  if (!thread.Start()) {
    std::fprintf(stderr, "idle_wakeups_figure: the engine could not start\n");
    return 1;
  }
  std::printf("engine thread, %d s per phase\n", seconds);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the first tick is done
  Phase("no controller", seconds, sink);

  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 8, 0);
  SDL_Joystick* pad = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
  if (pad == nullptr) {
    std::fprintf(stderr, "idle_wakeups_figure: no virtual pad: %s\n", SDL_GetError());
    thread.Stop();
    return 1;
  }
  controller.Notice();
  while (!engine.HasController()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  Phase("virtual pad at rest", seconds, sink);

  SDL_JoystickSetVirtualAxis(pad, 0, 32767);
  controller.Notice();
  Phase("virtual pad, stick held", seconds, sink);

  SDL_JoystickSetVirtualAxis(pad, 0, 0);
  controller.Notice();
  thread.Stop();
  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(index);
  return 0;
}

}  // namespace
}  // namespace quillaro

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
  return quillaro::Run(seconds > 0 ? seconds : 60);
}
