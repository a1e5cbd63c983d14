// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The order in which a sorted list box (kFlagSorted) shows its items, and the list box's
// prefix search, so that every front end shows the same order.
//
// Texts are compared without regard to case: both are folded with Unicode's simple case
// folding and compared as UTF-16 code units; items that compare equal keep the order in
// which they were given. Bytes that are not UTF-8 count as U+FFFD each.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillaro {

// Code points first, first + stride, ..., last fold to the code point `delta` higher.
struct CaseFoldRun {
  char32_t first;
  char32_t last;
  std::int32_t delta;
  std::int32_t stride;
};
extern const CaseFoldRun kCaseFoldRuns[];
extern const int kCaseFoldRunCount;

// The simple case folding of one code point (itself when it has none).
char32_t FoldCase(char32_t c);
// The text decoded from UTF-8, folded, as UTF-16 code units: the key the order compares.
std::u16string FoldedKey(std::string_view utf8);
// <0, 0 or >0 as `a` comes before, with or after `b` in a sorted list box.
int CompareListText(std::string_view a, std::string_view b);

// The items in the order a sorted list box shows them: sorted once, O(n log n).
std::vector<std::string> SortForListBox(std::vector<std::string> items);

// The first row after `start` (from the top when `start` is -1 or names no row), going
// round to the top, whose text begins with `prefix` without regard to case; -1 when none
// does. This is how a list box finds a row by the beginning of its text.
int FindListPrefix(const std::vector<std::string>& items, int start, std::string_view prefix);

}  // namespace quillaro
