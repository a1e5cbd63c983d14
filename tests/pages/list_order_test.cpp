// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The order of a sorted list box and its prefix search.
#include "pages/list_order.h"

#include <gtest/gtest.h>

namespace quillaro {
namespace {

using Names = std::vector<std::string>;

TEST(ListOrderTest, SortedWithoutRegardToCaseEqualItemsInTheirOrder) {
  struct Case {
    Names given;
    Names shown;
  };
  const Case cases[] = {
      {{"c", "A b", "b", "ab", "Ä"}, {"A b", "ab", "b", "c", "Ä"}},  // a space sorts first
      {{"b", "C", "a b", "A", "ab"}, {"A", "a b", "ab", "b", "C"}},
      {{"B", "b", "a"}, {"a", "B", "b"}},  // equal: as given
      {{"b", "B", "a"}, {"a", "b", "B"}},
      {{"ｂ", "Ａ", "ａ", "B"}, {"B", "Ａ", "ａ", "ｂ"}},  // full-width letters fold as well
      {{"新規設定2", "新規設定", "Σ", "σ"}, {"Σ", "σ", "新規設定", "新規設定2"}},
      {{"😀", "ｚ"}, {"😀", "ｚ"}},  // UTF-16 order: a surrogate pair before U+FF5A
      {{}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SortForListBox(c.given), c.shown);
}

TEST(ListOrderTest, PrefixSearch) {
  const Names items = {"A", "a b", "ab", "b", "C"};
  struct Case {
    int start;
    std::string prefix;
    int row;
  };
  const Case cases[] = {
      {-1, "A", 0}, {0, "a", 1},                  // after the start row
      {2, "a", 0},                                // going round to the top
      {-1, "c", 4}, {-1, "x", -1},  {9, "b", 3},  // a start naming no row: from the top
      {-1, "", 0},  {-1, "A B", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindListPrefix(items, c.start, c.prefix), c.row) << c.start << " " << c.prefix;
  }
  EXPECT_EQ(FindListPrefix({}, -1, "a"), -1);
  EXPECT_EQ(FindListPrefix({"Ｗork"}, -1, "ｗ"), 0);
}

TEST(ListOrderTest, FoldCase) {
  const std::pair<char32_t, char32_t> cases[] = {
      {U'A', U'a'}, {U'z', U'z'},      {U'Ä', U'ä'},   {U'Ā', U'ā'},       {U'ā', U'ā'},
      {U'Σ', U'σ'}, {U'ς', U'σ'},      {U'Ａ', U'ａ'}, {U'ß', U'ß'},       {U'ẞ', U'ß'},
      {U'K', U'k'}, {U'\u212A', U'k'}, {U'あ', U'あ'}, {0x10400, 0x10428},
  };
  for (const auto& [c, folded] : cases) {
    EXPECT_EQ(FoldCase(c), folded) << std::hex << static_cast<unsigned>(c);
  }
  // Bytes that are not UTF-8 count as U+FFFD each.
  EXPECT_EQ(FoldedKey("a\xFF"), std::u16string(u"a\uFFFD"));
}

}  // namespace
}  // namespace quillaro
