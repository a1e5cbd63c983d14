// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "settings/text_encoding.h"

#include "settings/cp932_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST(Cp932, EncodesAsJapaneseWindowsDoes) {
  struct Case {
    std::string_view utf8;
    std::string_view sjis;
  };
  const Case cases[] = {
      {"新規設定", "\x90\x56\x8B\x4B\x90\xDD\x92\xE8"},
      {"ソ表abc",
       "\x83\x5C\x95\x5C"
       "abc"},
      {"ｵﾌﾟｼｮﾝ", "\xB5\xCC\xDF\xBC\xAE\xDD"},
      {"①", "\x87\x40"},
      // Characters with more than one code: JIS X 0208 first, then NEC's row 13, then
      // IBM's extensions before NEC's copy of them.
      {"≒∵￢", "\x81\xE0\x81\xE6\x81\xCA"},
      {"Ⅰ№㈱", "\x87\x54\x87\x82\x87\x8A"},
      {"ⅰ纊", "\xFA\x40\xFA\x5C"},
  };
  for (const Case& c : cases) EXPECT_EQ(EncodeCp932(c.utf8), c.sjis) << c.utf8;
  for (std::string_view none : {"😀", "a😀", "¥", "é", "\x90\x56"}) {
    EXPECT_EQ(EncodeCp932(none), std::nullopt) << none;
  }
}

TEST(Cp932, EveryCharacterOfTheTableEncodesToBytesThatDecodeToIt) {
  std::vector<std::string> codes;
  for (int b = 0x80; b <= 0xFF; ++b) {
    if (!cp932::IsLead(static_cast<unsigned char>(b))) codes.emplace_back(1, static_cast<char>(b));
  }
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!cp932::IsLead(static_cast<unsigned char>(lead))) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (cp932::IsTrail(static_cast<unsigned char>(trail)))
        codes.push_back({static_cast<char>(lead), static_cast<char>(trail)});
    }
  }
  int characters = 0;
  for (const std::string& code : codes) {
    const std::string utf8 = DecodeCp932(code);
    if (utf8.starts_with("\xEF\xBF\xBD")) continue;  // no character
    const std::optional<std::string> encoded = EncodeCp932(utf8);
    ASSERT_TRUE(encoded.has_value()) << utf8;
    EXPECT_EQ(DecodeCp932(*encoded), utf8);
    ++characters;
  }
  EXPECT_GT(characters, 7000);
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
