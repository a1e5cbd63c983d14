// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "settings/records.h"

#include <gtest/gtest.h>

#include <limits>

#include "settings/profile.h"

namespace quillaro {
namespace {

TEST(PadButton, RapidFireIntervalFollowsTheSpeed) {
  struct Case {
    std::int32_t speed;
    float interval;
  };
  // The interval is 1000 divided by the speed: 10 gives 100 and 3 gives 333.33334. Speed 0 gives
  // the largest float instead of a division by zero, and a negative speed is not clamped, so -4
  // gives -250.
  const Case cases[] = {
      {0, std::numeric_limits<float>::max()},
      {1, 1000.0f},
      {3, 333.33334f},
      {10, 100.0f},
      {-4, -250.0f},
  };
  for (const Case& c : cases) {
    CPadButton b;
    b.SetRFSpeed(c.speed);
    EXPECT_EQ(b.m_fRFInterval, c.interval) << c.speed;
  }
  // Ties the literal that the hand-edited test below compares with to the value used for speed 0.
  EXPECT_EQ(std::numeric_limits<float>::max(), 3.4028235e38f);
}

TEST(PadButton, ConstructionDefaultsDifferFromReadDefaultsInTheFunction) {
  const CPadButton constructed;
  EXPECT_EQ(constructed.m_eButtonType, BUTTON_NONE);
  EXPECT_EQ(constructed.m_eFunctionButton, FUNC_CUT);
  EXPECT_EQ(constructed.m_eScrollSetting, SCROLL_6_LINES);
  EXPECT_EQ(constructed.m_fRFInterval, 1000.0f);

  ProfileFile empty;
  CPadButton read = constructed;
  // With no section in the profile every key falls back to its read default. Only the function
  // differs from construction, so a new button and one loaded from an empty file are not equal.
  read.Serialize(false, 0, empty);
  CPadButton expected = constructed;
  expected.m_eFunctionButton = FUNC_SCROLL_DOWN;
  EXPECT_EQ(read, expected);
}

TEST(PadButton, SavesItsTenKeysInOrder) {
  CPadButton b;
  b.m_eButtonType = BUTTON_KEYBOARD;
  b.m_eMouseButton = MOUSE_DOUBLE;
  b.m_eScrollSetting = SCROLL_PAGE;
  b.m_eFunctionButton = FUNC_REDO;
  b.m_nKeyboardVKey = 0x41;
  // The bits 0xC0000001 as a signed 32-bit number: a value with its top bit set must be written
  // with its sign and read back the same.
  b.m_nKeyboardLParam = -1073741823;
  b.m_bRF = true;
  b.m_bReverse = true;
  b.SetRFSpeed(0);
  b.m_iRFWaitTime = 2000;
  ProfileFile p;
  b.Serialize(true, 31, p);
  // The interval has no key of its own; loading derives it again from m_iRFSpeed.
  EXPECT_EQ(p.Text(),
            "[PadButton31]\n"
            "m_eButtonType=2\n"
            "m_eMouseButton=3\n"
            "m_eScrollSetting=3\n"
            "m_eFunctionButton=6\n"
            "m_nKeyboardVKey=65\n"
            "m_nKeyboardLParam=-1073741823\n"
            "m_bRF=1\n"
            "m_bReverse=1\n"
            "m_iRFSpeed=0\n"
            "m_iRFWaitTime=2000\n");
  CPadButton back;
  back.Serialize(false, 31, p);
  EXPECT_EQ(back, b);
}

TEST(PadButton, LoadsHandEditedValues) {
  // Any nonzero flag loads as true, here 5 and -1, and is saved as 1. Enumerations are not checked
  // on loading, so code that uses them must cope with values such as 77 and -3.
  ProfileFile p = ProfileFile::Parse(
      "[PadButton2]\nm_bRF=5\nm_bReverse=-1\nm_iRFSpeed=0\nm_eButtonType=77\n"
      "m_eFunctionButton=-3\n");
  CPadButton b;
  b.Serialize(false, 2, p);
  EXPECT_TRUE(b.m_bRF);
  EXPECT_TRUE(b.m_bReverse);
  EXPECT_EQ(b.m_fRFInterval, 3.4028235e38f);
  EXPECT_EQ(static_cast<std::int32_t>(b.m_eButtonType), 77);  // kept for the round trip
  EXPECT_EQ(static_cast<std::int32_t>(b.m_eFunctionButton), -3);

  b.Serialize(true, 2, p);
  const ProfileFile reread = ProfileFile::Parse(p.Text());
  EXPECT_EQ(reread.GetProfileInt("PadButton2", "m_bRF", -1), 1);
  EXPECT_EQ(reread.GetProfileInt("PadButton2", "m_bReverse", -1), 1);
  EXPECT_EQ(reread.GetProfileInt("PadButton2", "m_eButtonType", -1), 77);
}

TEST(StickOption, MissingSectionReadsAsAFirstStart) {
  ProfileFile p = ProfileFile::Parse("[App]\niSaveVersion=1\n");
  CStickOption s;
  // Starts from values other than the defaults, to show that loading overwrites fields whose keys
  // are missing instead of leaving them.
  s.m_eMode = STICK_KEYBOARD;
  s.m_iDRel_Speed = 1;
  s.Serialize(false, p);
  EXPECT_EQ(s, CStickOption{});
  EXPECT_EQ(s.m_eMode, STICK_DIGITAL);
  // The literals pin the defaults themselves; the comparison above would still pass if
  // construction and reading changed together.
  EXPECT_EQ(s.m_iDRel_Speed, 825);
  EXPECT_EQ(s.m_ptAAbs_TopLeftX, -900);
  EXPECT_EQ(s.m_iARel_ButtonT, 7);
}

TEST(StickOption, SavesVersionAndFourteenKeysInOrder) {
  CStickOption s;
  s.m_eMode = STICK_ANALOG_ABSOLUTE;
  s.m_iDRel_ButtonS = -1;
  s.m_iARel_ButtonT = -1;
  s.m_ptAAbs_TopLeftX = -1000;
  s.m_ptAAbs_TopLeftY = -873;
  ProfileFile p;
  s.Serialize(true, p);
  // Two sections are written: the version goes to the parent section, the fields to the one below
  // it. Comparing the whole text fixes the order of the keys as well as their values.
  EXPECT_EQ(p.Text(),
            "[CStickOption]\n"
            "iSaveVersion=1\n"
            "[CStickOption/Stick]\n"
            "m_eMode=1\n"
            "m_ptAAbs_TopLeftX=-1000\n"
            "m_ptAAbs_TopLeftY=-873\n"
            "m_iDRel_Speed=825\n"
            "m_iDRel_SpeedS=100\n"
            "m_iDRel_SpeedT=3000\n"
            "m_iDRel_ButtonS=-1\n"
            "m_iDRel_ButtonT=7\n"
            "m_iARel_StillRegion=195\n"
            "m_iARel_Speed=1000\n"
            "m_iARel_SpeedS=100\n"
            "m_iARel_SpeedT=5000\n"
            "m_iARel_ButtonS=6\n"
            "m_iARel_ButtonT=-1\n");
  // Starts from the defaults, so the five fields changed above can match only if they were read
  // from the profile.
  CStickOption back;
  back.Serialize(false, p);
  EXPECT_EQ(back, s);
}

}  // namespace
}  // namespace quillaro
