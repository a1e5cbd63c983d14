// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The per-tick cost of the SDL controller: the look for a controller while none is
// attached (every tick then makes it), and one read of an open pad.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "platform/sdl/sdl_controller.h"

namespace quillaro {
namespace {

void BM_SdlOpenWithNoController(benchmark::State& state) {
  SdlController controller;
  if (!controller.Init()) {
    state.SkipWithError(controller.InitError().c_str());
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(controller.Open());
  controller.Free();
}
BENCHMARK(BM_SdlOpenWithNoController);

void BM_SdlReadVirtualPad(benchmark::State& state) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
    state.SkipWithError("SDL joystick subsystem unavailable");
    return;
  }
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 8, 32, 1);
  SdlController controller;
  if (index < 0 || !controller.Init() ||
      controller.Open() != ControllerSource::OpenResult::kOpened) {
    state.SkipWithError("no virtual pad");
    return;
  }
  DIJOYSTATE2 joy{};
  for (auto _ : state) benchmark::DoNotOptimize(controller.Read(joy));
  controller.Free();
  SDL_JoystickDetachVirtual(index);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}
BENCHMARK(BM_SdlReadVirtualPad);

}  // namespace
}  // namespace quillaro

BENCHMARK_MAIN();
