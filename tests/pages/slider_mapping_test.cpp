// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The sliders' mappings: the positions the stored values open at, the values each position
// stores, and the rounding of halves.
#include "pages/slider_mapping.h"

#include <gtest/gtest.h>

namespace quillaro {
namespace {

using StickField = RecordField<CStickOption>;

constexpr const StickField& kDRelSpeed = FieldOf<&CStickOption::m_iDRel_Speed>();
constexpr const StickField& kDRelSpeedT = FieldOf<&CStickOption::m_iDRel_SpeedT>();
constexpr const StickField& kDRelSpeedS = FieldOf<&CStickOption::m_iDRel_SpeedS>();
constexpr const StickField& kARelStillRegion = FieldOf<&CStickOption::m_iARel_StillRegion>();
constexpr const StickField& kARelSpeed = FieldOf<&CStickOption::m_iARel_Speed>();
constexpr const StickField& kARelSpeedT = FieldOf<&CStickOption::m_iARel_SpeedT>();
constexpr const StickField& kARelSpeedS = FieldOf<&CStickOption::m_iARel_SpeedS>();

struct NamedMapping {
  const char* name;
  const StickField* field;
  int first;    // value at position 1
  int last;     // value at position 21
  float scale;  // the value-to-position multiplier that settings files were opened with
};

constexpr NamedMapping kMappings[] = {
    {"digital normal", &kDRelSpeed, 200, 2000, 0.011111111f},
    {"digital turbo", &kDRelSpeedT, 2000, 5000, 0.006666667f},
    {"digital slow", &kDRelSpeedS, 50, 200, 0.13333334f},
    {"analog dead zone", &kARelStillRegion, 0, 300, 0.06666667f},
    {"analog normal", &kARelSpeed, 500, 3000, 0.008f},
    {"analog turbo", &kARelSpeedT, 3000, 6000, 0.006666667f},
    {"analog slow", &kARelSpeedS, 50, 500, 0.044444446f},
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
    const StickField* field;
    int position;
    int stored;
  };
  const Case cases[] = {
      {&kDRelSpeed, 8, 830},        {&kDRelSpeedT, 8, 3050}, {&kDRelSpeedS, 8, 103},
      {&kARelStillRegion, 14, 195}, {&kARelSpeed, 5, 1000},  {&kARelSpeedT, 14, 4950},
      {&kARelSpeedS, 3, 95},
  };
  for (const Case& c : cases) {
    const int value = c.field->readDefault;
    EXPECT_EQ(SliderPosition(*c.field, value), c.position) << c.field->key;
    EXPECT_EQ(SliderValue(*c.field, c.position), c.stored) << c.field->key;
  }
}

TEST(SliderMappingTest, HalvesRoundAwayFromZero) {
  EXPECT_EQ(SliderValue(kDRelSpeedS, 2), 58);  // 57.5
  EXPECT_EQ(SliderValue(kARelSpeedS, 2), 73);  // 72.5
}

// Positions 1 and 21 give the ends of each range, and every grid value goes back to its
// own position (the single-precision scales must not push one over a half). Every value
// opens where the single-precision multiplier puts it: a wider one would open settings
// files at other positions.
TEST(SliderMappingTest, RangeEndsAndGrid) {
  for (const NamedMapping& m : kMappings) {
    ASSERT_TRUE(m.field->slider) << m.name;
    EXPECT_EQ(m.field->slider->first, 1) << m.name;
    EXPECT_EQ(m.field->slider->last, 21) << m.name;
    EXPECT_EQ(SliderValue(*m.field, 1), m.first) << m.name;
    EXPECT_EQ(SliderValue(*m.field, 21), m.last) << m.name;
    for (int p = 1; p <= 21; ++p) {
      const int value = SliderValue(*m.field, p);
      EXPECT_EQ(SliderPosition(*m.field, value), p) << m.name << ": position " << p;
    }
    for (int value = m.first - 10; value <= m.last + 10; ++value) {
      const double expected =
          static_cast<double>(value - m.first) * static_cast<double>(m.scale) + 1.0;
      ASSERT_EQ(SliderPosition(*m.field, value), RoundHalfAwayFromZero(expected))
          << m.name << ": value " << value;
    }
  }
}

// Hand-edited values far outside a range give positions outside 1..21 (the slider limits
// them) without overflowing.
TEST(SliderMappingTest, ValuesOutsideTheRange) {
  EXPECT_LT(SliderPosition(kDRelSpeed, -2147483647 - 1), 1);
  EXPECT_GT(SliderPosition(kDRelSpeedS, 2147483647), 21);
  EXPECT_EQ(SliderPosition(kARelStillRegion, 0), 1);
}

}  // namespace
}  // namespace quillaro
