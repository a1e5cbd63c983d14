// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The engine's per-tick cost and the simulation's throughput.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <streambuf>
#include <string>

#include <unistd.h>

#include "app/cli/simulate.h"
#include "engine/engine.h"
#include "engine/engine_core.h"

namespace quillaro {
namespace {

class NullSink final : public OutputSink {
 public:
  void MouseButton(SinkMouseButton, bool, std::int32_t, std::int32_t) override {}
  void Key(std::uint8_t, std::uint8_t, bool) override {}
  CursorPos GetCursorPos() override { return cursor_; }
  void SetCursorPos(std::int32_t x, std::int32_t y, CursorMoveKind) override {
    // Negative input also lands in range: x = -1 becomes 1023 and y = -1 becomes 511. The result
    // is kept because GetCursorPos hands it back.
    cursor_ = {x & 1023, y & 511};  // stays on a screen-like range without branches
  }
  void Wheel(std::int32_t, std::int32_t, std::int32_t) override {}
  void VScroll(bool, std::int32_t, std::int32_t) override {}
  void Command(WindowCommand) override {}

 private:
  CursorPos cursor_{512, 384};
};

class NullBuffer final : public std::streambuf {
 protected:
  // No put area is set, so single characters arrive here. Returning the end-of-file value would
  // count as a failed write, and not_eof rules that out even when c is that value.
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  // Claiming all n characters keeps the stream good; a smaller count would set its badbit.
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

class SteadyController final : public ControllerSource {
 public:
  bool Init() override { return true; }
  OpenResult Open() override {
    open_ = true;
    return OpenResult::kOpened;
  }
  bool IsOpen() const override { return open_; }
  bool Read(DIJOYSTATE2& state) override {
    state = state_;
    return true;
  }
  void Close() override { open_ = false; }
  ControllerCaps Caps() const override { return {}; }
  void Free() override {}

  DIJOYSTATE2 state_;

 private:
  bool open_ = false;
};

// Buttons 0..7 assigned (keys with rapid fire, mouse buttons, a function), 2 and 5 held.
SettingsStore::Snapshot BusySettings(EStickMode mode) {
  SettingsStore::Snapshot s{};
  s.stickOption.m_eMode = mode;
  for (int i = 0; i < 8; ++i) {
    CPadButton& b = s.padButtons[static_cast<std::size_t>(i)];
    // Types cycle with the index: 0, 3 and 6 are mouse, 1, 4 and 7 keyboard, 2 and 5 function. The
    // two buttons that BusyState holds down are therefore both function buttons.
    b.m_eButtonType = (i % 3 == 0)   ? BUTTON_MOUSE
                      : (i % 3 == 1) ? BUTTON_KEYBOARD
                                     : BUTTON_FUNCTION;
    b.m_nKeyboardVKey = 0x41 + i;
    b.m_bRF = true;
    b.SetRFSpeed(10);
  }
  return s;
}

DIJOYSTATE2 BusyState() {
  DIJOYSTATE2 s;
  s.lX = 800;
  s.lY = -650;
  s.rgbButtons[2] = 0x80;
  s.rgbButtons[5] = 0x80;
  return s;
}

// One tick of the stick handler and the button mapper, the settings already taken.
void BM_MapperAndStickTick(benchmark::State& state) {
  NullSink sink;
  EngineCore core(sink);
  core.SetScreenSize(1024, 768);
  const auto settings = BusySettings(static_cast<EStickMode>(state.range(0)));
  const DIJOYSTATE2 joy = BusyState();
  std::uint32_t now = 0;
  for (auto _ : state) {
    // Advances by the same 20 that Process gets as its second argument, so the two stay in step.
    now += 20;
    core.Process(now, 20, joy, settings, false);
    // Nothing reads the core's results, so this makes the compiler treat memory as observed and
    // keep the writes.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MapperAndStickTick)
    ->ArgName("mode")
    ->Arg(STICK_ANALOG_RELATIVE)
    ->Arg(STICK_ANALOG_ABSOLUTE)
    ->Arg(STICK_DIGITAL)
    ->Arg(STICK_KEYBOARD);

// A whole Engine::Tick: controller read, state copy, settings snapshot, mapper and stick.
void BM_EngineTick(benchmark::State& state) {
  SettingsStore settings;
  const auto busy = BusySettings(STICK_ANALOG_RELATIVE);
  settings.SetPadButtons(busy.padButtons);
  settings.SetStickOption(busy.stickOption);
  SteadyController controller;
  controller.state_ = BusyState();
  NullSink sink;
  ManualClock clock;
  Engine engine(settings, controller, sink, clock, nullptr);
  engine.SetScreenSize(1024, 768);
  engine.Start();
  engine.SetTimerId(1);
  // Done before the loop so that opening the controller is not timed. The id must be the one given
  // to SetTimerId.
  engine.Tick(1);  // opens
  for (auto _ : state) {
    clock.Advance(20);
    engine.Tick(1);
  }
  engine.Stop();
}
BENCHMARK(BM_EngineTick);

// The simulation command end to end (reading the replay, loading the settings, ticking,
// printing into a stream that discards): ticks per second.
void BM_SimulationThroughput(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("quillaro-bench-" + std::to_string(getpid()));
  fs::create_directories(dir / "settings" / "ButtonSetting");
  {
    // The block closes both streams at its end, which flushes the files before the simulation
    // reads them.
    std::ofstream ini(dir / "settings" / "Quillaro.ini");
    ini << "[ButtonSetting]\nm_strLastFavourite=bench\n[CStickOption/Stick]\nm_eMode=0\n";
    std::ofstream fav(dir / "settings" / "ButtonSetting" / "bench.ini");
    for (int i = 0; i < 8; ++i) {
      fav << "[PadButton" << i << "]\nm_eButtonType=" << (1 + i % 3)
          << "\nm_nKeyboardVKey=65\nm_bRF=1\nm_iRFSpeed=10\n";
    }
  }
  const std::int64_t lines = state.range(0);
  {
    std::ofstream replay(dir / "replay.jsonl");
    for (std::int64_t i = 0; i < lines; ++i) {
      // The multipliers share no factor with 2001, so each axis passes through all values from
      // -1000 to 1000 before repeating. The two buttons always differ: i = 10 gives 2 and 1, while
      // i = 9 would give 1 twice, so the second becomes 8.
      replay << "{\"t\": " << i * 20 << ", \"x\": " << (i * 37 % 2001 - 1000)
             << ", \"y\": " << (i * 53 % 2001 - 1000) << ", \"buttons\": [" << (i % 8) << ", "
             << ((i / 8) % 8 == i % 8 ? 8 : (i / 8) % 8) << "]}\n";
    }
  }
  SimulateOptions options;
  options.replayPath = (dir / "replay.jsonl").string();
  options.settingsDir = (dir / "settings").string();
  NullBuffer discard;
  std::ostream out(&discard);
  std::ostream err(&discard);
  for (auto _ : state) {
    if (RunSimulate(options, out, err) != 0) state.SkipWithError("the simulation failed");
  }
  state.SetItemsProcessed(state.iterations() * lines);  // one tick per line: ticks/s
  fs::remove_all(dir);
}
// With 20 between lines, 50000 lines put the last "t" at 999980.
BENCHMARK(BM_SimulationThroughput)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillaro

BENCHMARK_MAIN();
