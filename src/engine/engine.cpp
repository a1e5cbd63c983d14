// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "engine/engine.h"

#include "engine/engine_core.h"
#include "engine/engine_thread.h"

namespace quillaro {

Engine::Engine(SettingsStore& settings, ControllerSource& controller, OutputSink& sink,
               const Clock& clock, EngineHost* host)
    : settings_(settings),
      controller_(controller),
      sink_(sink),
      clock_(clock),
      host_(host),
      core_(std::make_unique<EngineCore>(sink)),
      waiter_(controller.Waiter() != nullptr ? controller.Waiter() : &timedWait_) {
  // A change of the settings can end a rest: the thread must tick to see it.
  settingsObserver_ = settings_.AddObserver([this] { Wake(); });
}

Engine::~Engine() {
  settings_.RemoveObserver(settingsObserver_);
}

void Engine::SetScreenSize(std::int32_t width, std::int32_t height) {
  core_->SetScreenSize(width, height);
}

bool Engine::Start() {
  if (!controllerReady_) {
    if (!controller_.Init()) {
      ReportFatal(FatalError::kControllerSystemInit);
      return false;
    }
    controllerReady_ = true;
  }
  if (!InitTimerResolution()) {
    ReportFatal(FatalError::kTimerInit);
    return false;
  }
  // No controller is opened here: the first tick looks for one.
  return true;
}

bool Engine::InitTimerResolution() {
  if (periodBegun_) return true;  // started before and not stopped since
  const std::optional<TimerCaps> caps =
      timerResolution_ != nullptr ? timerResolution_->GetDevCaps() : timerCaps_;
  if (!caps) return false;
  g_uTimerPeriod = ChooseTimerPeriod(caps->wPeriodMin, caps->wPeriodMax);
  // Without a platform resolution (the steady clock) the choice is only kept for the record.
  if (timerResolution_ != nullptr) {
    timerResolution_->BeginPeriod(g_uTimerPeriod);
    periodBegun_ = true;
  }
  return true;
}

void Engine::Tick(std::uint32_t timerId, std::uint32_t skipped) {
  if (fatal_.load()) return;
  TickOnce(timerId, skipped);
  if (!fatal_.load() && WhatNext() != Next::kTick) sink_.Quiet();
}

void Engine::TickOnce(std::uint32_t timerId, std::uint32_t skipped) {
  const std::uint32_t now = clock_.Now();
  if (!haveLastTick_) {
    lastTick_ = now;
    haveLastTick_ = true;
  }
  // Each tick left out at rest would have read the same state, sent nothing and set the
  // time of the last processed tick to its own time, one period after the one before.
  if (resting_) lastTick_ += skipped * kTickPeriodMs;
  resting_ = false;
  const std::uint32_t elapsed = now - lastTick_;

  // A tick of a timer that is no longer (or not yet) the running one.
  if (timerId != g_uTimerID.load()) {
    lastTick_ = now;
    return;
  }

  const bool connected = deviceOpen_.load();
  if (connected != g_bIconConnected) {
    g_bIconConnected = connected;
    if (host_ != nullptr) host_->UpdateTrayIcon(connected);
  }

  // The tick that looks for a controller neither reads it nor advances the elapsed time.
  if (!connected) {
    switch (controller_.Open()) {
      case ControllerSource::OpenResult::kOpened: {
        if (++nextDeviceId_ == 0) ++nextDeviceId_;
        {
          std::lock_guard lock(stateMutex_);
          g_DevCaps = controller_.Caps();
        }
        deviceId_.store(nextDeviceId_);
        deviceOpen_.store(true);
        break;
      }
      case ControllerSource::OpenResult::kNoController:
        break;
      case ControllerSource::OpenResult::kFailed:
        ReportFatal(FatalError::kControllerInit);
        break;
    }
    return;
  }

  if (!controller_.Read(readBuffer_)) {
    // A lost controller must not leave keys or buttons held on the desktop.
    core_->ReleaseAll();
    sink_.Flush();
    CloseController();
    return;
  }
  {
    std::lock_guard lock(stateMutex_);
    g_JoyState = readBuffer_;
  }

  const SettingsStore::Snapshot& settings = Settings();
  const bool suspended = g_nSuspend.load() != 0;
  core_->Process(now, elapsed, readBuffer_, settings, suspended);
  sink_.Flush();
  lastTick_ = now;
  // A change of the settings or of the suspend counter from here on wakes the thread (it
  // calls Wake), so a rest found now cannot outlive what it was found on.
  resting_ = core_->AtRest(kTickPeriodMs, readBuffer_, settings, suspended);
}

void Engine::ReadEdges(std::uint32_t timerId, std::uint32_t deadline) {
  if (fatal_.load() || timerId != g_uTimerID.load() || !deviceOpen_.load()) return;
  if (!controller_.Read(readBuffer_)) return;
  {
    std::lock_guard lock(stateMutex_);
    g_JoyState = readBuffer_;
  }
  core_->mapper.MapEdges(deadline, readBuffer_, Settings().padButtons, g_nSuspend.load() != 0);
  sink_.Flush();
}

const SettingsStore::Snapshot& Engine::Settings() {
  // A copy of the settings only when they changed since the last one was taken.
  if (!haveSnapshot_ || settings_.Generation() != snapshotGeneration_) {
    snapshot_ = settings_.TakeSnapshot(snapshotGeneration_);
    haveSnapshot_ = true;
  }
  return snapshot_;
}

void Engine::SetTimerId(std::uint32_t timerId) {
  g_uTimerID.store(timerId);
}

Engine::Next Engine::WhatNext() const {
  const bool open = deviceOpen_.load();
  // The tray follows the controller one tick behind: that tick must come.
  if (fatal_.load() || open != g_bIconConnected) return Next::kTick;
  if (!open) return Next::kOnArrival;
  return resting_ ? Next::kOnInput : Next::kTick;
}

std::uint32_t Engine::TimerId() const {
  return g_uTimerID.load();
}

void Engine::Stop() {
  // Only a period that was begun is ended: the platform counts them in pairs.
  if (periodBegun_) {
    timerResolution_->EndPeriod(g_uTimerPeriod);
    periodBegun_ = false;
  }
  g_uTimerID.store(0);
  // Held outputs go up whether or not the engine is suspended: nothing may stay down
  // after the engine is gone.
  core_->ReleaseAll();
  sink_.Flush();
  CloseController();
  if (controllerReady_) {
    controller_.Free();
    controllerReady_ = false;
  }
}

void Engine::CloseController() {
  if (controller_.IsOpen()) controller_.Close();
  deviceOpen_.store(false);
  deviceId_.store(0);
  std::lock_guard lock(stateMutex_);
  g_DevCaps = ControllerCaps{};
}

void Engine::ReportFatal(FatalError error) {
  fatal_.store(true);
  if (host_ != nullptr) host_->ReportFatalError(error);
}

void Engine::RaiseSuspend() {
  g_nSuspend.fetch_add(1);
  Wake();
}

void Engine::LowerSuspend() {
  g_nSuspend.fetch_sub(1);
  Wake();
}

std::int32_t Engine::SuspendCount() const {
  return g_nSuspend.load();
}

DIJOYSTATE2 Engine::LatestState() const {
  std::lock_guard lock(stateMutex_);
  return g_JoyState;
}

bool Engine::HasController() const {
  return deviceOpen_.load();
}

std::uint32_t Engine::DeviceId() const {
  return deviceId_.load();
}

ControllerCaps Engine::Caps() const {
  std::lock_guard lock(stateMutex_);
  return g_DevCaps;
}

bool Engine::Failed() const {
  return fatal_.load();
}

void Engine::Fail(FatalError error) {
  ReportFatal(error);
}

void Engine::SetTimerCaps(std::optional<TimerCaps> caps) {
  timerCaps_ = caps;
}

void Engine::SetTimerResolution(TimerResolution* resolution) {
  timerResolution_ = resolution;
}

std::uint32_t Engine::TimerPeriod() const {
  return g_uTimerPeriod;
}

}  // namespace quillaro
