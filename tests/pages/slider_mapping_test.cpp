// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The stick dialogs' slider mappings: the positions the stored values open at, the values
// each position stores, and the rounding of halves.
#include "pages/slider_mapping.h"

#include <gtest/gtest.h>

namespace quillaro {
namespace {

struct NamedMapping {
  const char* name;
  const SliderMapping* mapping;
  int first;  // value at position 1
  int last;   // value at position 21
};

constexpr NamedMapping kMappings[] = {
    {"digital normal", &kDRelSpeedMapping, 200, 2000},
    {"digital turbo", &kDRelSpeedTMapping, 2000, 5000},
    {"digital slow", &kDRelSpeedSMapping, 50, 200},
    {"analog dead zone", &kARelStillRegionMapping, 0, 300},
    {"analog normal", &kARelSpeedMapping, 500, 3000},
    {"analog turbo", &kARelSpeedTMapping, 3000, 6000},
    {"analog slow", &kARelSpeedSMapping, 50, 500},
};

TEST(SliderMappingTest, Rounding) {
  const std::pair<double, std::int32_t> cases[] = {
      {0.0, 0},
      {57.5, 58},
      {-72.5, -73},
      {7.49, 7},
      {-0.49, 0},
      {1e12, 2147483647},
      {-1e12, -2147483647 - 1},
  };
  for (const auto& [x, rounded] : cases) EXPECT_EQ(RoundHalfAwayFromZero(x), rounded) << x;
}

// The positions the read defaults open at, and what releasing there stores.
TEST(SliderMappingTest, Defaults) {
  struct Case {
    const SliderMapping* mapping;
    int value;
    int position;
    int stored;
  };
  const Case cases[] = {
      {&kDRelSpeedMapping, 825, 8, 830},   {&kDRelSpeedTMapping, 3000, 8, 3050},
      {&kDRelSpeedSMapping, 100, 8, 103},  {&kARelStillRegionMapping, 195, 14, 195},
      {&kARelSpeedMapping, 1000, 5, 1000}, {&kARelSpeedTMapping, 5000, 14, 4950},
      {&kARelSpeedSMapping, 100, 3, 95},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SliderPosition(*c.mapping, c.value), c.position) << c.value;
    EXPECT_EQ(SliderValue(*c.mapping, c.position), c.stored) << c.value;
  }
}

TEST(SliderMappingTest, HalvesRoundAwayFromZero) {
  EXPECT_EQ(SliderValue(kDRelSpeedSMapping, 2), 58);  // 57.5
  EXPECT_EQ(SliderValue(kARelSpeedSMapping, 2), 73);  // 72.5
}

// Positions 1 and 21 give the ends of each range, and every grid value goes back to its
// own position (the single-precision scales must not push one over a half).
TEST(SliderMappingTest, RangeEndsAndGrid) {
  for (const NamedMapping& m : kMappings) {
    EXPECT_EQ(SliderValue(*m.mapping, kSliderMinPosition), m.first) << m.name;
    EXPECT_EQ(SliderValue(*m.mapping, kSliderMaxPosition), m.last) << m.name;
    for (int p = kSliderMinPosition; p <= kSliderMaxPosition; ++p) {
      const int value = SliderValue(*m.mapping, p);
      EXPECT_EQ(SliderPosition(*m.mapping, value), p) << m.name << ": position " << p;
    }
  }
}

// Hand-edited values far outside a range give positions outside 1..21 (the slider limits
// them) without overflowing.
TEST(SliderMappingTest, ValuesOutsideTheRange) {
  EXPECT_LT(SliderPosition(kDRelSpeedMapping, -2147483647 - 1), kSliderMinPosition);
  EXPECT_GT(SliderPosition(kDRelSpeedSMapping, 2147483647), kSliderMaxPosition);
  EXPECT_EQ(SliderPosition(kARelStillRegionMapping, 0), 1);
}

}  // namespace
}  // namespace quillaro
