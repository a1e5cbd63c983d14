// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "platform/keymap/keymap.h"

#include <gtest/gtest.h>

#include <set>

namespace quillaro::keymap {
namespace {

struct Case {
  std::uint8_t vk;
  int linuxCode;
  std::uint8_t scan;
};

// The Japanese layout's keys are where the mapping is easiest to get wrong.
TEST(Keymap, JapaneseAndCommonKeysMapToTheirPhysicalKeys) {
  const Case cases[] = {
      {0x41, 30, 0x1E},   // A
      {0x0D, 28, 0x1C},   // Enter
      {0xBA, 40, 0x28},   // ":"
      {0xBB, 39, 0x27},   // ";"
      {0xC0, 26, 0x1A},   // "@"
      {0xDE, 13, 0x0D},   // "^"
      {0xDC, 124, 0x7D},  // "|" yen key
      {0xE2, 89, 0x73},   // "\" ro key
      {0x1C, 92, 0x79},   // henkan
      {0x1D, 94, 0x7B},   // muhenkan
      {0xF0, 58, 0x3A},   // eisuu / CapsLock
      {0xF2, 93, 0x70},   // hiragana
      {0xF3, 85, 0x29},   // hankaku
      {0x26, 103, 0x48},  // Up (extended)
  };
  for (const Case& c : cases) {
    auto key = FromVirtualKey(c.vk);
    ASSERT_TRUE(key.has_value()) << std::hex << int(c.vk);
    EXPECT_EQ(key->linuxCode, c.linuxCode) << std::hex << int(c.vk);
    EXPECT_EQ(key->scan, c.scan) << std::hex << int(c.vk);
  }
}

TEST(Keymap, CodesWithoutAKeyHaveNone) {
  for (std::uint8_t vk : {0x00, 0x01, 0x07, 0x0A, 0xFF}) {
    EXPECT_FALSE(FromVirtualKey(vk).has_value()) << int(vk);
  }
}

// Every key the backends can press must be captured back as a virtual key that presses
// the same physical key, or a capture would replay as another key.
TEST(Keymap, CaptureOfEverySentKeyReplaysTheSameKey) {
  for (int code : AllLinuxCodes()) {
    auto vk = FromLinuxCode(code);
    ASSERT_TRUE(vk.has_value()) << code;
    auto back = FromVirtualKey(vk->vk);
    ASSERT_TRUE(back.has_value()) << code;
    // Right-hand modifiers and keypad Enter come back as their generic key.
    const std::set<int> generic = {54, 97, 100, 96};
    if (!generic.contains(code)) {
      EXPECT_EQ(back->linuxCode, code) << code;
    }
  }
}

TEST(Keymap, ModifiersCaptureAsGenericKeys) {
  EXPECT_EQ(FromLinuxCode(54)->vk, 0x10);  // right Shift
  EXPECT_EQ(FromLinuxCode(97)->vk, 0x11);  // right Ctrl
  EXPECT_TRUE(FromLinuxCode(97)->extended);
  EXPECT_EQ(FromLinuxCode(100)->vk, 0x12);  // right Alt
  EXPECT_FALSE(FromLinuxCode(0).has_value());
}

TEST(Keymap, XKeycodeIsLinuxCodePlusEight) {
  EXPECT_EQ(XKeycodeFromLinux(30), 38);
  EXPECT_EQ(LinuxFromXKeycode(38), 30);
}

}  // namespace
}  // namespace quillaro::keymap
