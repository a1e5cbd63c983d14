// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The controller state record and the controller's capabilities.
#pragma once

#include <array>
#include <cstdint>

namespace quillaro {

inline constexpr int kJoyButtonCount = 128;
inline constexpr std::uint32_t kPovCentred = 0xFFFFFFFFu;  // a centred hat; shown as -1

// One read of the controller, laid out like DirectInput's joystick state, whose name it
// keeps: the Windows backend reads it as DirectInput fills it, the other backends convert
// to it. Every axis ranged -1000..1000 with 0 in the centre (negative is left and up),
// hats in hundredths of a degree clockwise from up, buttons pressed when bit 7 is set.
struct DIJOYSTATE2 {
  std::int32_t lX = 0;
  std::int32_t lY = 0;
  std::int32_t lZ = 0;
  std::int32_t lRx = 0;
  std::int32_t lRy = 0;
  std::int32_t lRz = 0;
  std::array<std::int32_t, 2> rglSlider{};
  std::array<std::uint32_t, 4> rgdwPOV{};
  std::array<std::uint8_t, kJoyButtonCount> rgbButtons{};

  bool ButtonDown(int index) const {
    return index >= 0 && index < kJoyButtonCount &&
           (rgbButtons[static_cast<std::size_t>(index)] & 0x80) != 0;
  }

  friend bool operator==(const DIJOYSTATE2&, const DIJOYSTATE2&) = default;
};

// The axes in the order a backend fills them: axis i of the device fills entry i.
enum JoyAxis : int {
  AXIS_X = 0,
  AXIS_Y,
  AXIS_Z,
  AXIS_RX,
  AXIS_RY,
  AXIS_RZ,
  AXIS_SLIDER0,
  AXIS_SLIDER1,
  kJoyAxisCount
};

// What the open controller has, for the controller test page.
struct ControllerCaps {
  std::array<bool, kJoyAxisCount> hasAxis{};
  int dwPOVs = 0;     // number of point-of-view hats
  int dwButtons = 0;  // number of buttons (at most 128 are read)

  friend bool operator==(const ControllerCaps&, const ControllerCaps&) = default;
};

}  // namespace quillaro
