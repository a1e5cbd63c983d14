// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "settings/path_text.h"

#include <gtest/gtest.h>

namespace quillaro {
namespace {

namespace fs = std::filesystem;

// Shift-JIS bytes of "ソフト".
constexpr std::string_view kSjisSoft = "\x83\x5C\x83\x74\x83\x67";

#ifdef _WIN32

TEST(PathText, WindowsPathsHoldTheCharactersOfTheText) {
  EXPECT_EQ(Utf8ToPath("新規設定/😀.ini").native(), L"新規設定/😀.ini");
  // Text that is not UTF-8 is read as Shift-JIS, like the settings' other text.
  EXPECT_EQ(Utf8ToPath(kSjisSoft).native(), L"ソフト");
  EXPECT_EQ(PathToUtf8(fs::path(L"C:\\ユーザー\\😀")), "C:\\ユーザー\\😀");
  // Unpaired surrogates, which a Windows name may hold, become U+FFFD.
  EXPECT_EQ(PathToUtf8(fs::path(std::wstring{L'a', wchar_t(0xD800), L'b', wchar_t(0xDC00)})),
            "a\uFFFDb\uFFFD");
}

#else

TEST(PathText, PosixPathsKeepTheirBytes) {
  EXPECT_EQ(Utf8ToPath("新規設定/😀.ini").native(), "新規設定/😀.ini");
  EXPECT_EQ(Utf8ToPath(kSjisSoft).native(), kSjisSoft);
  EXPECT_EQ(PathToUtf8(fs::path(std::string(kSjisSoft) + ".ini")), std::string(kSjisSoft) + ".ini");
}

#endif

TEST(PathText, TextRoundTripsThroughAPath) {
  for (const char* text : {"", "a/b c.ini", "設定 フォルダ/ゲーム.ini", "Äpfel", "😀"}) {
    EXPECT_EQ(PathToUtf8(Utf8ToPath(text)), text);
  }
}

}  // namespace
}  // namespace quillaro
