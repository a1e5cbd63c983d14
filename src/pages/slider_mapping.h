// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The mappings between the stick dialogs' slider positions (1..21) and the stored speeds.
//
// Position to value: (p - 1) * step + base. Value to position: (v - base) * scale + 1,
// where scale is a single-precision constant: settings files written by any version open
// at the same positions, so the constant must not be widened. Both directions compute in double
// precision and round half away from zero. Every value on the grid goes back to its own position; a
// value off the grid (such as 825) opens at the nearest position.
#pragma once

#include <cstdint>

namespace quillaro {

inline constexpr int kSliderMinPosition = 1;
inline constexpr int kSliderMaxPosition = 21;

struct SliderMapping {
  double step;
  double base;
  float scale;
};

// Digital mode: normal, turbo and slow speed in dots per second.
inline constexpr SliderMapping kDRelSpeedMapping{90.0, 200.0, 0.011111111f};
inline constexpr SliderMapping kDRelSpeedTMapping{150.0, 2000.0, 0.006666667f};
inline constexpr SliderMapping kDRelSpeedSMapping{7.5, 50.0, 0.13333334f};
// Analog relative mode: dead zone, then normal, turbo and slow speed.
inline constexpr SliderMapping kARelStillRegionMapping{15.0, 0.0, 0.06666667f};
inline constexpr SliderMapping kARelSpeedMapping{125.0, 500.0, 0.008f};
inline constexpr SliderMapping kARelSpeedTMapping{150.0, 3000.0, 0.006666667f};
inline constexpr SliderMapping kARelSpeedSMapping{22.5, 50.0, 0.044444446f};

// 0 stays 0; x > 0 gives floor(x + 0.5); x < 0 gives ceil(x - 0.5). Results beyond the
// 32-bit range are clamped to it.
std::int32_t RoundHalfAwayFromZero(double x);

std::int32_t SliderValue(const SliderMapping& mapping, int position);
// The rounded position; it may lie outside 1..21 for a value outside the slider's range
// (the slider clamps it).
std::int32_t SliderPosition(const SliderMapping& mapping, std::int32_t value);

}  // namespace quillaro
