// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "app/cli/simulate.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string_view>

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/tick_scheduler.h"
#include "platform/replay/replay_controller.h"
#include "platform/replay/replay_file.h"
#include "platform/trace/trace_sink.h"
#include "settings/path_text.h"
#include "settings/settings_store.h"
#include "settings/storage.h"

namespace quillaro {

namespace {

constexpr std::uint32_t kSimulatedTimer = 1;
constexpr std::uint32_t kTickPeriodMs = Engine::kTickPeriodMs;

}  // namespace

int RunSimulate(const SimulateOptions& options, std::ostream& out, std::ostream& errors) {
  const auto err = [&]() -> std::ostream& { return errors << options.programName << ": "; };
  const std::int32_t width = options.screenWidth;
  const std::int32_t height = options.screenHeight;
  if (width <= 0 || height <= 0) {
    err() << "the screen size must be positive, not " << width << "x" << height << "\n";
    return 2;
  }
  const CursorPos start{options.cursorX.value_or(width / 2), options.cursorY.value_or(height / 2)};
  if (start.x < 0 || start.x >= width || start.y < 0 || start.y >= height) {
    err() << "the cursor " << start.x << "," << start.y << " lies outside the " << width << "x"
          << height << " screen\n";
    return 2;
  }
  const std::filesystem::path settingsDir = Utf8ToPath(options.settingsDir);
  std::error_code ec;
  if (!std::filesystem::is_directory(settingsDir, ec)) {
    err() << "the settings folder " << options.settingsDir
          << (std::filesystem::exists(settingsDir, ec) ? " is not a folder\n"
                                                       : " does not exist\n");
    return 2;
  }

  // Two passes over the file, each in constant memory: the first checks every line and
  // prints nothing, so that a fault leaves no trace on the output and the settings folder
  // untouched; the second plays the replay and prints the trace as it goes.
  ReplayReader reader;
  std::string error;
  if (!reader.Open(options.replayPath, error)) {
    err() << error << "\n";
    return 2;
  }
  std::uint64_t frames = 0;
  std::uint32_t endTime = 0;
  for (ReplayFrame frame;;) {
    const ReplayReader::Result result = reader.Next(frame, error);
    if (result == ReplayReader::Result::kEnd) break;
    if (result == ReplayReader::Result::kError) {
      err() << error << "\n";
      return 2;
    }
    ++frames;
    endTime = frame.t;
  }
  if (frames == 0) {
    err() << options.replayPath << ": no controller state (every line is blank or a comment)\n";
    return 2;
  }
  if (!reader.Rewind(error)) {
    err() << error << "\n";
    return 2;
  }

  // The settings as the program's start-up loads them.
  SettingsStore settings;
  Storage storage(settings, settingsDir);
  storage.SetNotices(&errors);
  storage.LoadAtStartUp();

  ManualClock clock(0);
  TraceSink sink(out, clock, width, height, start, /*flushEveryTick=*/false);
  TraceHost host(out, clock);
  ReplayController controller(reader, clock);
  Engine engine(settings, controller, sink, clock, &host);
  engine.SetScreenSize(width, height);
  if (!engine.Start()) {
    err() << "the simulated engine could not start\n";
    return 2;
  }
  engine.SetTimerId(kSimulatedTimer);
  // The ticks of the period up to the last line's time. As in the program, the engine
  // leaves out the ticks that cannot produce anything: at rest, or without a controller,
  // the next tick is the first that can see the controller's next line.
  const std::uint64_t end = endTime;
  std::uint64_t lastTick = 0;
  TickScheduler grid;
  grid.Begin(0);
  for (std::uint64_t t = 0; t <= end;) {
    clock.Set(static_cast<std::uint32_t>(t));
    engine.Tick(kSimulatedTimer, grid.LeftOut());
    lastTick = t;
    if (engine.Failed()) break;
    grid.Ticked(static_cast<std::uint32_t>(t));
    if (!options.everyTick && engine.WhatNext() != Engine::Next::kTick) {
      const std::optional<std::uint32_t> change = controller.NextChange();
      if (!change) break;  // nothing more can happen before the end
      grid.Woke(*change);
    }
    t += grid.Deadline() - static_cast<std::uint32_t>(t);
  }
  // Stopped as the program stops it; the releases carry the last tick's time, whether or
  // not that tick was left out.
  if (!engine.Failed()) lastTick = end / kTickPeriodMs * kTickPeriodMs;
  clock.Set(static_cast<std::uint32_t>(lastTick));
  engine.SetTimerId(0);
  engine.Stop();

  out.flush();
  if (!out) {
    err() << "the trace could not be written\n";
    return 2;
  }
  if (!controller.Error().empty()) {
    // The file changed or could not be read again after the first pass: what was printed
    // is incomplete.
    err() << controller.Error() << "\n";
    return 2;
  }
  if (host.Fatal()) {
    err() << "the simulated controller failed\n";
    return 2;
  }
  return 0;
}

}  // namespace quillaro
