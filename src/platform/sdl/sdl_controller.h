// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The controller through SDL2's joystick API (raw axis, hat and button numbers; the
// game-controller remapping is not used, because saved favourites name raw buttons).
//
// Only SDL's joystick subsystem is started, with joystick events delivered while another
// program has the focus, without SDL's own SIGINT/SIGTERM handlers, and without its HIDAPI
// drivers: buttons, axes and hats are numbered as the kernel reports them, the same on
// every machine. Joystick events are
// not queued: every Open and Read updates SDL's joystick state itself.
//
// Threads: Init and Free run where the engine starts and stops, every other call on the
// engine's thread; the calls never overlap (the engine guarantees it).
#pragma once

#include <cstdint>
#include <string>

#include "engine/controller_source.h"
#include "platform/sdl/device_wait.h"

struct _SDL_Joystick;

namespace quillaro {

// SDL's axis range -32768..32767 to -1000..1000: v * 1000 / 32768 below 0 and
// v * 1000 / 32767 from 0 up, rounded half away from zero, so -32768 -> -1000,
// 0 -> 0 and 32767 -> 1000 exactly.
std::int32_t ScaleSdlAxis(std::int16_t value);

// An SDL hat position (SDL_HAT_* bits) in hundredths of a degree clockwise from up:
// up 0, right-up 4500, right 9000, ... left-up 31500. Centred, and the impossible
// combinations of opposite directions, give kPovCentred.
std::uint32_t PovFromSdlHat(std::uint8_t hat);

class SdlController final : public ControllerSource {
 public:
  SdlController() = default;
  ~SdlController() override;
  SdlController(const SdlController&) = delete;
  SdlController& operator=(const SdlController&) = delete;

  bool Init() override;
  // The first joystick in SDL's enumeration order that opens; kNoController when none is
  // attached or none opens. With none attached this is one device-list update and a count.
  OpenResult Open() override;
  bool IsOpen() const override { return joystick_ != nullptr; }
  // false once the joystick is detached; the engine then closes it and looks again.
  bool Read(DIJOYSTATE2& state) override;
  void Close() override;
  ControllerCaps Caps() const override { return caps_; }
  void Free() override;
  // The kernel's notices of arriving controllers and of the open one's input (see
  // DeviceWait).
  ControllerWait* Waiter() override { return &wait_; }

  // Why Init failed (SDL's message), empty otherwise.
  const std::string& InitError() const { return initError_; }

 private:
  void WatchForInput();

  bool initialised_ = false;
  _SDL_Joystick* joystick_ = nullptr;
  ControllerCaps caps_{};
  int axes_ = 0;
  int hats_ = 0;
  int buttons_ = 0;
  std::string initError_;
  DeviceWait wait_;
};

}  // namespace quillaro
