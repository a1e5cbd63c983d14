// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The input engine: the tick that reads the controller and drives the stick handler and
// the button mapper, the suspend counter, and the state shared with the user interface.
//
// Threads: Tick runs on the engine's thread only (ticks never overlap). Start and Stop
// run where the engine is started and stopped, never concurrently with a Tick (the
// EngineThread guarantees this). The suspend counter, LatestState, HasController,
// DeviceId and Caps may be used from any thread.
//
// The public members are what the user interface, the programs and the backends may rely
// on; the private part is the engine's own and may change freely.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "engine/clock.h"
#include "engine/controller_source.h"
#include "engine/engine_host.h"
#include "engine/joy_state.h"
#include "engine/output_sink.h"
#include "settings/settings_store.h"

namespace quillaro {

class EngineCore;  // mapper, output actions and stick state (engine-private)

// The periodic timer's capabilities (finest and coarsest period in milliseconds).
struct TimerCaps {
  std::uint32_t wPeriodMin = 1;
  std::uint32_t wPeriodMax = 1000000;
};

// The platform's timer resolution: what its periodic timer offers, and the period begun
// for as long as the engine runs. Without one the engine only records its choice.
class TimerResolution {
 public:
  virtual ~TimerResolution() = default;
  // The timer's capabilities; nullopt when the timer cannot be used.
  virtual std::optional<TimerCaps> GetDevCaps() = 0;
  virtual void BeginPeriod(std::uint32_t period) = 0;
  virtual void EndPeriod(std::uint32_t period) = 0;
};

class Engine {
 public:
  // The tick period in milliseconds.
  static constexpr std::uint32_t kTickPeriodMs = 20;

  Engine(SettingsStore& settings, ControllerSource& controller, OutputSink& sink,
         const Clock& clock, EngineHost* host);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The screen size in pixels (g_nScreenWidth, g_nScreenHeight of the output actions and
  // the stick), taken once before the engine starts.
  void SetScreenSize(std::int32_t width, std::int32_t height);

  // Engine start: prepares the controller backend, then chooses the timer resolution. On
  // failure reports the fatal error to the host and returns false; no tick may run then.
  bool Start();
  // One tick. `timerId` is compared with the running timer's identifier;
  // a stale identifier only records the time. `skipped` counts the ticks of the 20 ms
  // period left out just before this one because WhatNext allowed it: they are accounted
  // as the ticks that they would have been, which change nothing but the time of the last
  // processed tick.
  void Tick(std::uint32_t timerId, std::uint32_t skipped = 0);

  // Between ticks, when the controller reported input (engine thread): reads it at once
  // and sends the press and release edges of the buttons that changed, as the tick due at
  // `deadline` would have sent them: their times count from that deadline, so that it and
  // the ticks after it send what they would have sent had it read this state. The stick
  // and rapid fire's repeats wait for the ticks. Nothing without an open controller, after
  // a fatal error, or from a timer that is not the running one; a failed read is left to
  // the next tick. The state read is published as a tick's is.
  void ReadEdges(std::uint32_t timerId, std::uint32_t deadline);

  // What the tick just run leaves for the next one (engine thread):
  enum class Next {
    kTick,       // tick again one period later: something is under way
    kOnArrival,  // no controller, and the tray says so: tick when one may have arrived
    kOnInput,    // at rest: no tick can produce output or change anything until the
                 // controller's state, the settings or the suspend counter change
  };
  Next WhatNext() const;

  // What the engine's thread sleeps on between ticks: the controller backend's waiter, or
  // a timer of the engine's own. Wake (any thread) ends its current or next wait; the
  // engine calls it itself when the suspend counter or the settings change.
  ControllerWait& Waiter() { return *waiter_; }
  // The clock the engine's times come from.
  const Clock& GetClock() const { return clock_; }
  void Wake() { waiter_->Wake(); }
  // The identifier that ticks of the running timer carry; 0 when no timer runs.
  void SetTimerId(std::uint32_t timerId);
  std::uint32_t TimerId() const;
  // Engine stop: ends the timer resolution that Start began, releases every output still
  // held down, closes the controller, frees the backend. Safe to call without a preceding
  // Start, and more than once.
  void Stop();

  // g_nSuspend: while not 0 the engine sends no output but keeps reading the controller.
  void RaiseSuspend();
  void LowerSuspend();
  std::int32_t SuspendCount() const;

  // The state of the last successful read (g_JoyState), copied whole under a lock.
  DIJOYSTATE2 LatestState() const;
  // Whether a controller is open.
  bool HasController() const;
  // Changes every time a controller is opened; 0 while none is open. Lets a page notice
  // that the controller object changed.
  std::uint32_t DeviceId() const;
  // Capabilities of the open controller (g_DevCaps and the axes); empty when none.
  ControllerCaps Caps() const;

  // Whether a fatal error was reported; the engine then ticks no more (Tick returns at
  // once) until it is stopped.
  bool Failed() const;
  // A fatal error met outside the engine by what drives it (a periodic timer that could
  // not be started): reported to the host like the engine's own.
  void Fail(FatalError error);

  // What the platform's timer offers; nullopt when there is no usable timer (the start
  // then fails with kTimerInit). The steady clock offers 1 ms and coarser by default.
  void SetTimerCaps(std::optional<TimerCaps> caps);
  // The platform's timer resolution, asked instead of the caps above; set before Start.
  // Start begins the chosen period through it and Stop ends it again.
  void SetTimerResolution(TimerResolution* resolution);
  // The resolution chosen by Start (g_uTimerPeriod); 1 before a start.
  std::uint32_t TimerPeriod() const;

 private:
  bool InitTimerResolution();
  void TickOnce(std::uint32_t timerId, std::uint32_t skipped);
  void ReportFatal(FatalError error);
  void CloseController();
  const SettingsStore::Snapshot& Settings();

  SettingsStore& settings_;
  ControllerSource& controller_;
  OutputSink& sink_;
  const Clock& clock_;
  EngineHost* host_;
  std::unique_ptr<EngineCore> core_;

  std::atomic<std::int32_t> g_nSuspend{0};
  std::atomic<std::uint32_t> g_uTimerID{0};
  std::uint32_t g_uTimerPeriod = 1;
  std::optional<TimerCaps> timerCaps_{TimerCaps{}};
  TimerResolution* timerResolution_ = nullptr;
  bool periodBegun_ = false;  // BeginPeriod(g_uTimerPeriod) is still to be ended
  std::atomic<bool> deviceOpen_{false};
  std::atomic<std::uint32_t> deviceId_{0};
  std::uint32_t nextDeviceId_ = 0;
  bool g_bIconConnected = false;  // what the host was last told; engine thread only
  bool haveLastTick_ = false;
  std::uint32_t lastTick_ = 0;          // time of the last processed tick
  bool resting_ = false;                // the last tick processed input and left the engine at rest
  SettingsStore::Snapshot snapshot_{};  // the settings of the last processed tick
  std::uint64_t snapshotGeneration_ = 0;
  bool haveSnapshot_ = false;
  std::atomic<bool> fatal_{false};
  bool controllerReady_ = false;  // the backend's Init succeeded and Free is still due

  TimedWait timedWait_;
  ControllerWait* waiter_;
  int settingsObserver_ = -1;

  mutable std::mutex stateMutex_;
  DIJOYSTATE2 g_JoyState{};  // engine thread writes; readers copy under stateMutex_
  ControllerCaps g_DevCaps{};
  DIJOYSTATE2 readBuffer_{};  // engine thread only
};

// Holds one count of the suspend counter for its lifetime.
class SuspendHold {
 public:
  explicit SuspendHold(Engine& engine) : engine_(&engine) { engine_->RaiseSuspend(); }
  ~SuspendHold() { Release(); }
  void Release() {
    if (engine_ != nullptr) engine_->LowerSuspend();
    engine_ = nullptr;
  }
  SuspendHold(const SuspendHold&) = delete;
  SuspendHold& operator=(const SuspendHold&) = delete;

 private:
  Engine* engine_;
};

}  // namespace quillaro
