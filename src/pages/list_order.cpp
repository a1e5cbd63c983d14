// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "pages/list_order.h"

#include <algorithm>
#include <numeric>
#include <optional>

#include "settings/text_encoding.h"

namespace quillaro {
namespace {

// Orders and searches list texts by a key: UTF-8 is decoded to code points, each is folded through
// a table of runs, and the result is written as UTF-16 units. Sorting, comparing and prefix search
// all go through FoldedKey, so they agree on which texts are equal. FoldCase relies on the runs
// being sorted by their first code point.
constexpr char32_t kReplacement = 0xFFFD;

// The next code point of `text` from `i`, advancing `i`; an invalid sequence gives U+FFFD
// and skips one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
  if (const std::optional<char32_t> cp = NextUtf8(text, i)) return *cp;
  ++i;
  return kReplacement;
}

}  // namespace

char32_t FoldCase(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
  const CaseFoldRun* end = kCaseFoldRuns + kCaseFoldRunCount;
  // Finds the first run that starts after `c`; only the run before it can contain `c`.
  const CaseFoldRun* run = std::upper_bound(
      kCaseFoldRuns, end, c, [](char32_t value, const CaseFoldRun& r) { return value < r.first; });
  if (run == kCaseFoldRuns) return c;
  --run;
  // Code points between the steps of a run stay as they are: in a run from 0x100 with stride 2,
  // 0x101 leaves remainder 1.
  if (c > run->last || (c - run->first) % static_cast<char32_t>(run->stride) != 0) return c;
  return static_cast<char32_t>(static_cast<std::int64_t>(c) + run->delta);
}

std::u16string FoldedKey(std::string_view utf8) {
  std::u16string key;
  key.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t cp = FoldCase(NextCodePoint(utf8, i));
    if (cp >= 0x10000) {
      // U+1F600 less 0x10000 is 0xF600, which splits into 0x3D and 0x200 and gives D83D DE00.
      key.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      key.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      key.push_back(static_cast<char16_t>(cp));
    }
  }
  return key;
}

int CompareListText(std::string_view a, std::string_view b) {
  return FoldedKey(a).compare(FoldedKey(b));
}

std::vector<std::string> SortForListBox(std::vector<std::string> items) {
  std::vector<std::u16string> keys;
  keys.reserve(items.size());
  // Keys are built once per item and row numbers are sorted, so no comparison has to fold text
  // again.
  for (const std::string& item : items) keys.push_back(FoldedKey(item));
  std::vector<std::size_t> order(items.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  std::vector<std::string> sorted;
  sorted.reserve(items.size());
  for (std::size_t i : order) sorted.push_back(std::move(items[i]));
  return sorted;
}

int FindListPrefix(const std::vector<std::string>& items, int start, std::string_view prefix) {
  const int count = static_cast<int>(items.size());
  if (count == 0) return -1;
  const std::u16string folded = FoldedKey(prefix);
  // Row `start` itself is tried last: with 3 items and `start` 2, `first` is 3 and the rows tested
  // are 0, 1, 2.
  const int first = (start < 0 || start >= count) ? 0 : start + 1;
  for (int n = 0; n < count; ++n) {
    const int row = (first + n) % count;
    if (FoldedKey(items[static_cast<std::size_t>(row)]).starts_with(folded)) return row;
  }
  return -1;
}

}  // namespace quillaro
