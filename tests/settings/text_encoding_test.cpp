// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "settings/text_encoding.h"

#include <gtest/gtest.h>

namespace quillaro {
namespace {

TEST(Utf8, ValidityFollowsTheStrictRules) {
  struct Case {
    std::string_view text;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {"plain ascii", true},
      {"新規設定", true},
      {"\xF0\x9F\x8E\xAE", true},   // U+1F3AE, four bytes
      {"\xC0\xAF", false},          // overlong '/'
      {"\xE0\x80\xAF", false},      // overlong '/' in three bytes
      {"\xED\xA0\x80", false},      // surrogate
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"\xE6\x96", false},          // cut short
      {"\x90\x56\x8B\x4B", false},  // Shift-JIS for 新規
      {"\x83\x5C", false},          // Shift-JIS ソ
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidUtf8(c.text), c.valid) << c.text;
}

TEST(Cp932, DecodesDoubleByteHalfWidthAndBadBytes) {
  struct Case {
    std::string_view sjis;
    std::string_view utf8;
  };
  const Case cases[] = {
      {"\x90\x56\x8B\x4B\x90\xDD\x92\xE8", "新規設定"},
      {"\x83\x5C\x95\x5C", "ソ表"},  // trail bytes equal to '\'
      {"\xB5\xCC\xDF\xBC\xAE\xDD", "ｵﾌﾟｼｮﾝ"},
      {"abc\x82\xA0", "abcあ"},
      {"\x87\x40", "①"},              // NEC special row
      {"\x82", "\xEF\xBF\xBD"},       // lead byte at the end
      {"\x82\x20", "\xEF\xBF\xBD "},  // lead byte without a trail byte: the next byte stays
      {"\x85\x40", "\xEF\xBF\xBD@"},  // unassigned pair: the trail byte is read again
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeCp932(c.sjis), c.utf8);
}

TEST(Cp932, ToUtf8KeepsValidUtf8Unchanged) {
  EXPECT_EQ(ToUtf8("新規設定2"), "新規設定2");
  EXPECT_EQ(ToUtf8("\x90\x56\x8B\x4B\x90\xDD\x92\xE8\x32"), "新規設定2");
}

TEST(CompareNoCase, OrdersByBytesWithCapitalsLowered) {
  EXPECT_EQ(CompareNoCase("ABC", "abc"), 0);
  EXPECT_LT(CompareNoCase("a b.ini", "a.ini"), 0);               // space 0x20 < dot 0x2E
  EXPECT_LT(CompareNoCase("新規設定.ini", "新規設定2.ini"), 0);  // dot < '2'
  // Capitals are lowered, not small letters raised: '_' (0x5F) sorts before 'A' (0x61).
  EXPECT_LT(CompareNoCase("_", "A"), 0);
  EXPECT_LT(CompareNoCase("ab", "abc"), 0);
  EXPECT_FALSE(EqualsNoCase("\xC3\x84", "\xC3\xA4"));  // only ASCII letters fold
}

}  // namespace
}  // namespace quillaro
