// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "settings/profile.h"

#include <gtest/gtest.h>

#include <climits>

namespace quillaro {
namespace {

// Input of both the read test and the write test below, so a changed line affects both. Its CRLF
// endings also decide how added lines end.
constexpr std::string_view kHandEdited =
    "; settings copied from another machine\r\n"
    "\r\n"
    "[ App ]\r\n"
    "  iSaveVersion = 7  \r\n"
    "unknown=kept\r\n"
    "iSaveVersion=99\r\n"
    "; a comment closing the section\r\n"
    "\r\n"
    "[cstickoption/STICK]\r\n"
    "M_EMODE=3\r\n"
    ";m_iDRel_Speed=1\r\n"
    "m_iDRel_Speed\r\n"
    "[App]\r\n"
    "later=1\r\n"
    "iSaveVersion=55\r\n";

TEST(ProfileRead, FollowsThePrivateProfileRules) {
  const ProfileFile p = ProfileFile::Parse(kHandEdited);
  struct Case {
    std::string_view section, key;
    std::int32_t expected;
  };
  // The default -1 marks a key that was not found. iSaveVersion has three candidates: 7 wins over
  // 99 in the same section and over 55 in the repeated one.
  const Case cases[] = {
      {"App", "iSaveVersion", 7},  // trimmed, first of duplicates wins
      {"app", "ISAVEVERSION", 7},  // names ignore ASCII case
      {"CStickOption/Stick", "m_eMode", 3},
      {"CStickOption/Stick", "m_iDRel_Speed", -1},  // only a comment and a bare word
      {"App", "later", 1},                          // a repeated section still counts
      {"Missing", "iSaveVersion", -1},
      {"App", "missing", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(p.GetProfileInt(c.section, c.key, -1), c.expected) << c.section << "/" << c.key;
  }
  EXPECT_EQ(p.GetProfileString("App", "unknown", "d"), "kept");
  EXPECT_EQ(p.GetProfileString("App", "nothing", "d"), "d");
}

TEST(ProfileRead, IntegersThatAreNotDecimalReadAsTheDefault) {
  struct Case {
    std::string_view value;
    std::int32_t expected;
  };
  // The whole value must be a number that fits 32 bits. The default 42 differs from what a partial
  // parse would give: 12 for "12abc", 1 for "1.5", 0 or 16 for "0x10".
  const Case cases[] = {
      {"0", 0},
      {"-900", -900},
      {"+12", 12},
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
      {"2147483648", 42},  // out of range
      {"-2147483649", 42},
      {"12abc", 42},
      {"0x10", 42},
      {"1.5", 42},
      {"", 42},
      {"-", 42},
      {"+-3", 42},
      {"- 3", 42},
      {"\"5\"", 5},  // quotes are removed before the number is read
  };
  for (const Case& c : cases) {
    const ProfileFile p = ProfileFile::Parse("[s]\nk=" + std::string(c.value) + "\n");
    EXPECT_EQ(p.GetProfileInt("s", "k", 42), c.expected) << "value '" << c.value << "'";
  }
}

TEST(ProfileRead, MissingOrUnreadableFileIsEmpty) {
  const ProfileFile p = ProfileFile::Load("/nonexistent/quillaro/test.ini");
  EXPECT_EQ(p.Text(), "");
  EXPECT_EQ(p.GetProfileInt("App", "iSaveVersion", 1), 1);
}

TEST(ProfileRead, ByteOrderMarkDoesNotHideTheFirstSection) {
  // The mark stands before the "[", so unless it is skipped the first line does not start like a
  // section header and its keys are lost.
  const ProfileFile p = ProfileFile::Parse("\xEF\xBB\xBF[App]\niSaveVersion=4\n");
  EXPECT_EQ(p.GetProfileInt("App", "iSaveVersion", 1), 4);
}

TEST(ProfileRead, ShiftJisValueIsConverted) {
  const ProfileFile p =
      ProfileFile::Parse("[ButtonSetting]\r\nm_strLastFavourite=\x83\x5C\x83\x74\x83\x67\r\n");
  EXPECT_EQ(p.GetProfileString("ButtonSetting", "m_strLastFavourite", ""), "ソフト");
}

TEST(ProfileWrite, KeepsEveryOtherLineAsItWas) {
  ProfileFile p = ProfileFile::Parse(kHandEdited);
  p.WriteProfileInt("App", "iSaveVersion", 1);                    // replaced in place
  p.WriteProfileInt("CStickOption/Stick", "m_iDRel_Speed", 825);  // appended after M_EMODE
  p.WriteProfileInt("app", "added", -5);                          // after the section's last key
  p.WriteProfileString("ButtonSetting", "m_strLastFavourite", "新規設定");  // new section
  // The replaced line keeps its indentation and the spaces around "=", but loses the spaces after
  // the old value. New keys follow the last line of the form key=value, so they land before
  // closing comments and bare words. "added" goes to the first [App], not to the repeated one.
  EXPECT_EQ(p.Text(),
            "; settings copied from another machine\r\n"
            "\r\n"
            "[ App ]\r\n"
            "  iSaveVersion = 1\r\n"
            "unknown=kept\r\n"
            "iSaveVersion=99\r\n"
            "added=-5\r\n"
            "; a comment closing the section\r\n"
            "\r\n"
            "[cstickoption/STICK]\r\n"
            "M_EMODE=3\r\n"
            "m_iDRel_Speed=825\r\n"
            ";m_iDRel_Speed=1\r\n"
            "m_iDRel_Speed\r\n"
            "[App]\r\n"
            "later=1\r\n"
            "iSaveVersion=55\r\n"
            "[ButtonSetting]\r\n"
            "m_strLastFavourite=新規設定\r\n");
}

TEST(ProfileWrite, FileWithoutFinalLineEnding) {
  ProfileFile p = ProfileFile::Parse("[a]\nx=1");
  p.WriteProfileInt("a", "y", 2);
  // The missing line ending moves along with the end of the file: x=1 gains one, and the new last
  // line has none.
  EXPECT_EQ(p.Text(), "[a]\nx=1\ny=2");
  p.WriteProfileInt("b", "z", 3);
  // A new section first ends the open last line, and its own key line is ended too.
  EXPECT_EQ(p.Text(), "[a]\nx=1\ny=2\n[b]\nz=3\n");

  ProfileFile empty;
  empty.WriteProfileInt("s", "k", 1);
  EXPECT_EQ(empty.Text(), "[s]\nk=1\n");
}

TEST(ProfileWrite, TextValuesReadBackExactly) {
  // Reading trims spaces and removes surrounding quotes, so these values come back unchanged only
  // if the writer protects them. The check parses the written text afresh, as a later start would.
  for (std::string_view value : {"", "plain", "   ", " leading", "trailing\t", "\"quoted\"",
                                 "'single'", "\"", "a=b;c", "[x]", "新規設定"}) {
    ProfileFile p;
    p.WriteProfileString("ButtonSetting", "m_strLastFavourite", value);
    const ProfileFile reread = ProfileFile::Parse(p.Text());
    EXPECT_EQ(reread.GetProfileString("ButtonSetting", "m_strLastFavourite", "?"), value)
        << "value '" << value << "' written as " << p.Text();
  }
}

TEST(ProfileWrite, WritesThatWouldAddLinesAreIgnored) {
  ProfileFile p = ProfileFile::Parse("[ButtonSetting]\nm_strLastFavourite=old\n");
  const std::string before = p.Text();
  // Written as it stands, this value would add a section of its own and change the stick's mode at
  // the next load.
  p.WriteProfileString("ButtonSetting", "m_strLastFavourite", "x\n[CStickOption/Stick]\nm_eMode=0");
  p.WriteProfileString("ButtonSetting", "m_strLastFavourite", "x\ry");
  // The explicit length carries the NUL into the view; built from the literal alone, it would end
  // at "x".
  p.WriteProfileString("ButtonSetting", "m_strLastFavourite", std::string_view("x\0y", 3));
  p.WriteProfileString("a]b", "k", "v");
  // Would read back as key "k" with the value "v=v". Likewise ";k" below would read back as a
  // comment.
  p.WriteProfileString("s", "k=v", "v");
  p.WriteProfileString("s", "", "v");
  p.WriteProfileString("s", ";k", "v");
  p.WriteProfileString("s\n", "k", "v");
  EXPECT_EQ(p.Text(), before);
}

constexpr ProfileFormat kJapaneseWindows{.cp932 = true, .crlf = true};

TEST(ProfileFormat, FollowsTheCodePage) {
  EXPECT_EQ(ProfileFormatForCodePage(932), kJapaneseWindows);
  EXPECT_EQ(ProfileFormatForCodePage(1252), (ProfileFormat{.cp932 = false, .crlf = true}));
  EXPECT_EQ(ProfileFormatForCodePage(65001), (ProfileFormat{.cp932 = false, .crlf = true}));
  EXPECT_EQ(CurrentProfileFormat(), ProfileFormat{});  // until a program sets its own
}

// What a value is written as: in the platform's format where the file does not show one,
// else in the file's own; always so that it reads back as the same text.
TEST(ProfileFormat, TextIsWrittenInTheFilesOwnFormatElseThePlatformsAndReadsBack) {
  struct Case {
    const char* what;
    ProfileFormat format;
    std::string_view before;
    std::string_view value;
    std::string_view after;
  };
  const Case cases[] = {
      {"new file", kJapaneseWindows, "", "新規設定",
       "[ButtonSetting]\r\nm_strLastFavourite=\x90\x56\x8B\x4B\x90\xDD\x92\xE8\r\n"},
      {"emoji: that value stays UTF-8", kJapaneseWindows, "", "😀 smile",
       "[ButtonSetting]\r\nm_strLastFavourite=😀 smile\r\n"},
      {"Shift-JIS bytes that would read as UTF-8 (C3 BD: ý)", kJapaneseWindows, "", "ﾃｽ",
       "[ButtonSetting]\r\nm_strLastFavourite=ﾃｽ\r\n"},
      {"quoted", kJapaneseWindows, "", " ソ ",
       "[ButtonSetting]\r\nm_strLastFavourite=\" \x83\x5C \"\r\n"},
      {"an earlier version's file: its LF stays, the value replaced is not the file's own",
       kJapaneseWindows, "[ButtonSetting]\nm_strLastFavourite=新規設定\n", "ソフト",
       "[ButtonSetting]\nm_strLastFavourite=\x83\x5C\x83\x74\x83\x67\n"},
      {"a UTF-8 comment keeps the file UTF-8", kJapaneseWindows, "; メモ\n[ButtonSetting]\n",
       "ソフト", "; メモ\n[ButtonSetting]\nm_strLastFavourite=ソフト\n"},
      {"so does a byte-order mark", kJapaneseWindows, "\xEF\xBB\xBF[ButtonSetting]\r\n", "ソフト",
       "\xEF\xBB\xBF[ButtonSetting]\r\nm_strLastFavourite=ソフト\r\n"},
      {"Shift-JIS text wins over UTF-8 text", kJapaneseWindows,
       "; \x83\x81\x83\x82\n; メモ\n[ButtonSetting]\n", "ソ",
       "; \x83\x81\x83\x82\n; メモ\n[ButtonSetting]\nm_strLastFavourite=\x83\x5C\n"},
      {"one line without an ending", kJapaneseWindows, "[ButtonSetting]", "ソ",
       "[ButtonSetting]\r\nm_strLastFavourite=\x83\x5C"},
      {"Linux: UTF-8 and LF", ProfileFormat{}, "", "新規設定",
       "[ButtonSetting]\nm_strLastFavourite=新規設定\n"},
      {"Linux: UTF-8 into a Shift-JIS file", ProfileFormat{}, "; \x83\x81\r\n", "ソ",
       "; \x83\x81\r\n[ButtonSetting]\r\nm_strLastFavourite=ソ\r\n"},
      {"another code page: UTF-8", ProfileFormatForCodePage(1252), "", "Café",
       "[ButtonSetting]\r\nm_strLastFavourite=Café\r\n"},
  };
  for (const Case& c : cases) {
    ProfileFile p = ProfileFile::Parse(c.before, c.format);
    p.WriteProfileString("ButtonSetting", "m_strLastFavourite", c.value);
    EXPECT_EQ(p.Text(), c.after) << c.what;
    EXPECT_EQ(p.GetProfileString("ButtonSetting", "m_strLastFavourite", "?"), c.value) << c.what;
    EXPECT_EQ(
        ProfileFile::Parse(p.Text()).GetProfileString("ButtonSetting", "m_strLastFavourite", "?"),
        c.value)
        << c.what;
  }
  ProfileFile empty(kJapaneseWindows);
  empty.WriteProfileInt("s", "k", 1);
  EXPECT_EQ(empty.Text(), "[s]\r\nk=1\r\n");
}

}  // namespace
}  // namespace quillaro
