// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "pages/slider_mapping.h"

#include <cmath>
#include <limits>

namespace quillaro {

// Converts slider positions to stored values and back, both through one rounding function that
// also limits results to 32 bits.
std::int32_t RoundHalfAwayFromZero(double x) {
  // A NaN fails both comparisons and so keeps this 0.
  double rounded = 0.0;
  if (x > 0.0) {
    rounded = std::floor(x + 0.5);
  } else if (x < 0.0) {
    rounded = std::ceil(x - 0.5);
  }
  constexpr double kMin = std::numeric_limits<std::int32_t>::min();
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  if (std::isnan(rounded)) return 0;
  // Clamping comes before the cast, as casting an out-of-range double is undefined.
  if (rounded <= kMin) return std::numeric_limits<std::int32_t>::min();
  if (rounded >= kMax) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(rounded);
}

std::int32_t SliderValue(const SliderMapping& mapping, int position) {
  // With step 90 and base 200, position 3 gives 380.
  return RoundHalfAwayFromZero(static_cast<double>(position - 1) * mapping.step + mapping.base);
}

std::int32_t SliderPosition(const SliderMapping& mapping, std::int32_t value) {
  return RoundHalfAwayFromZero(
      (static_cast<double>(value) - mapping.base) * static_cast<double>(mapping.scale) + 1.0);
}

}  // namespace quillaro
