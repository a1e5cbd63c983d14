// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "pages/slider_mapping.h"

#include <cmath>
#include <limits>

namespace quillaro {
namespace {

double Step(const FieldSlider& slider, ValueRange range) {
  return (static_cast<double>(range.highest) - static_cast<double>(range.lowest)) /
         static_cast<double>(slider.last - slider.first);
}

}  // namespace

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

std::int32_t SliderValue(const FieldSlider& slider, ValueRange range, int position) {
  return RoundHalfAwayFromZero(static_cast<double>(position - slider.first) * Step(slider, range) +
                               static_cast<double>(range.lowest));
}

std::int32_t SliderPosition(const FieldSlider& slider, ValueRange range, std::int32_t value) {
  const float scale = static_cast<float>(1.0 / Step(slider, range));
  return RoundHalfAwayFromZero((static_cast<double>(value) - static_cast<double>(range.lowest)) *
                                   static_cast<double>(scale) +
                               static_cast<double>(slider.first));
}

}  // namespace quillaro
