// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "settings/names.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "settings/records.h"

namespace quillaro {
namespace {

// The tables are indexed by enumerator, so an entry inserted or dropped in the middle shifts every
// name after it.
TEST(Names, ListsAreCompleteAndInEnumerationOrder) {
  EXPECT_EQ(g_MouseButtonNames[MOUSE_LEFT], "左クリック");
  EXPECT_EQ(g_MouseButtonNames[MOUSE_DOUBLE], "ダブルクリック");
  EXPECT_EQ(g_FunctionNames[FUNC_SCROLL_DOWN], "下スクロール");
  EXPECT_EQ(g_FunctionNames[FUNC_PASTE], "貼り付け");
  EXPECT_EQ(g_FunctionNames[FUNC_NEXT_WINDOW], "次のウィンドウ");
  EXPECT_EQ(g_ScrollNames[SCROLL_3_LINES], "3ライン");
  EXPECT_EQ(g_ScrollNames[SCROLL_PAGE], "1ページ");
  // Written as escapes because the half-width form is easily mistaken for the full-width one. It
  // has six characters, not five, as the semi-voiced mark stands alone.
  EXPECT_EQ(kNoOptionText, "\uFF75\uFF8C\uFF9F\uFF7C\uFF6E\uFF9Dなし");  // half-width katakana
}

TEST(Names, KeyTableHasTheNamedCodesOnly) {
  struct Case {
    int code;
    std::string_view name;
  };
  // Names are not unique: 0x30 and 0x60 both give "0", so a code cannot be found back from its
  // name. A code without a name gives an empty text.
  const Case cases[] = {
      {0x00, "なし"},
      {0x0C, "5(テンキー)"},
      {0x0D, "Enter(テンキー)"},
      {0x1C, "変換"},
      {0x30, "0"},
      {0x60, "0"},
      {0x69, "9"},
      {0x41, "A"},
      {0x5A, "Z"},
      {0x5B, "Win(左)"},
      {0x6D, "-"},
      {0x70, "F1"},
      {0x7B, "F12"},
      {0xBD, "-"},
      {0xE2, "\\"},
      {0xF3, "半角"},
      {0x14, ""},
      {0x6C, ""},
      {0x7C, ""},
      {0xF1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyName(c.code), c.name) << c.code;
  // Catches names added or lost at codes that are not sampled above.
  EXPECT_EQ(std::count_if(g_KeyNames.begin(), g_KeyNames.end(),
                          [](std::string_view s) { return !s.empty(); }),
            106);
}

TEST(Names, ValuesOutsideATableGetADefinedText) {
  // Loaded records keep out-of-range values, so these functions must accept any int. 4 is the
  // first index past both tables.
  for (int bad : {-1, 4, 1000}) {
    EXPECT_EQ(MouseButtonName(bad), kUnknownValueText);
    EXPECT_EQ(ScrollName(bad), kUnknownValueText);
  }
  EXPECT_EQ(FunctionName(12), kUnknownValueText);
  EXPECT_EQ(FunctionName(-5), kUnknownValueText);
  EXPECT_EQ(FunctionName(FUNC_CLOSE), "閉じる");
  for (int code : {0xF4, 0xFF, 0x100, -1}) EXPECT_EQ(KeyName(code), "") << code;
}

TEST(Names, KeyBoxAsksForAKeyOnlyWhileNoneIsAssigned) {
  // Only the text for code 0 differs from KeyName here: a prompt instead of kNoneText.
  EXPECT_EQ(GetKeyDisplayName(0), "ボックス内でキーをタイプしてください");
  EXPECT_EQ(KeyName(0), kNoneText);
  EXPECT_EQ(GetKeyDisplayName(0x0D), "Enter(テンキー)");
  EXPECT_EQ(GetKeyDisplayName(0xF8), "");
}

}  // namespace
}  // namespace quillaro
