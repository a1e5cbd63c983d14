// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The mapping between a slider's positions and the values of the field it sets, read from
// the field's RecordField: its range and its slider's first and last positions.
//
// Position to value: (p - first) * step + lowest, where step = (highest - lowest) / (last -
// first). Value to position: (v - lowest) * scale + first, where scale is 1 / step rounded
// to single precision: settings files written by any version open at the same positions,
// so the multiplier must not be widened. Both directions compute in double precision and
// round half away from zero. Every value on the grid goes back to its own position; a
// value off the grid (such as 825) opens at the nearest position.
#pragma once

#include <cstdint>

#include "pages/page_model.h"
#include "settings/records.h"

namespace quillaro {

// 0 stays 0; x > 0 gives floor(x + 0.5); x < 0 gives ceil(x - 0.5). Results beyond the
// 32-bit range are clamped to it.
std::int32_t RoundHalfAwayFromZero(double x);

std::int32_t SliderValue(const FieldSlider& slider, ValueRange range, int position);
// The rounded position; it may lie outside the slider's positions for a value outside the
// field's range (the slider clamps it).
std::int32_t SliderPosition(const FieldSlider& slider, ValueRange range, std::int32_t value);

template <class Record>
std::int32_t SliderValue(const RecordField<Record>& field, int position) {
  return SliderValue(*field.slider, field.range, position);
}
template <class Record>
std::int32_t SliderPosition(const RecordField<Record>& field, std::int32_t value) {
  return SliderPosition(*field.slider, field.range, value);
}
// The slider's range: its positions, a tick at each, one step per page.
constexpr SliderRange SliderRangeOf(const FieldSlider& slider) {
  return SliderRange{slider.first, slider.last, 1, 1};
}

}  // namespace quillaro
