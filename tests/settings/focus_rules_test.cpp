// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The rules that follow the window in front, as the global settings file keeps them: what
// hand-edited or hostile text reads as, what a save leaves of the rest of the file, and
// how renaming and deleting favourites carry over to the rules.
#include "settings/focus_rules.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "settings/favourites.h"
#include "settings/profile.h"
#include "settings/storage.h"
#include "settings/text_encoding.h"

namespace quillaro {
namespace {

namespace fs = std::filesystem;

FocusRule Rule(std::string program, std::string title, std::string favourite) {
  return FocusRule{std::move(program), std::move(title), std::move(favourite)};
}

}  // namespace

void PrintTo(const FocusRules& rules, std::ostream* os) {
  *os << (rules.enabled ? "on" : "off");
  for (const FocusRule& r : rules.rules) {
    *os << " {" << r.program << "|" << r.title << "|" << r.favourite << "}";
  }
}

namespace {

struct ReadCase {
  const char* name;
  std::string text;
  FocusRules expected;
};

TEST(FocusRulesRead, HandEditedAndHostileText) {
  static constexpr char kJunk[] = "[AutoSwitch]\n\xff\xfe\x00\x01=\x80\nProgram1=\xff\n";
  const std::string huge(200000, 'x');
  const ReadCase cases[] = {
      {"no section", "[App]\niSaveVersion=1\n", {}},
      {"empty section", "[AutoSwitch]\n", {}},
      {"enabled, one rule",
       "[AutoSwitch]\nbEnabled=1\nProgram1=game.exe\nTitle1=\nFavourite1=ゲーム\n",
       {true, {Rule("game.exe", "", "ゲーム")}}},
      {"not a number enables nothing", "[AutoSwitch]\nbEnabled=yes\n", {}},
      {"numbers give the order, gaps and all",
       "[AutoSwitch]\nProgram10=c\nProgram2=b\nFavourite10=C\nProgram1=a\n",
       {false, {Rule("a", "", ""), Rule("b", "", ""), Rule("c", "", "C")}}},
      {"first of duplicate keys, case ignored",
       "[AutoSwitch]\nProgram1=first\nprogram1=second\n",
       {false, {Rule("first", "", "")}}},
      {"keys that are no rule's are ignored",
       "[AutoSwitch]\nProgram=x\nProgram0=x\nProgram01=x\nProgram-1=x\nProgram1x=x\n"
       "Program99999999999=x\nNote=hello\n",
       {}},
      {"Shift-JIS text reads decoded",
       "[AutoSwitch]\nProgram1=a\nFavourite1=\x83\x51\x81\x5B\x83\x80\n",
       {false, {Rule("a", "", "ゲーム")}}},
      {"quoted value keeps its blanks",
       "[AutoSwitch]\nTitle1=\" - Editor \"\n",
       {false, {Rule("", " - Editor ", "")}}},
      {"a huge value", "[AutoSwitch]\nProgram1=" + huge + "\n", {false, {Rule(huge, "", "")}}},
      {"binary junk",
       std::string(kJunk, sizeof kJunk - 1),
       {false, {Rule(ToUtf8("\xff"), "", "")}}},
  };
  for (const ReadCase& c : cases) {
    EXPECT_EQ(ReadFocusRules(ProfileFile::Parse(c.text)), c.expected) << c.name;
  }
}

TEST(FocusRulesRead, ThousandsOfRulesReadWholeAndInOrder) {
  std::string text = "[CStickOption]\nm_eMode=2\n[AutoSwitch]\nbEnabled=1\n";
  constexpr int kRules = 5000;
  for (int i = kRules; i >= 1; --i) {  // written backwards: the numbers decide
    text += "Program" + std::to_string(i) + "=p" + std::to_string(i) + "\n";
    text += "Favourite" + std::to_string(i) + "=f" + std::to_string(i) + "\n";
  }
  const ProfileFile profile = ProfileFile::Parse(text);
  const FocusRules rules = ReadFocusRules(profile);
  ASSERT_EQ(rules.rules.size(), static_cast<std::size_t>(kRules));
  EXPECT_EQ(rules.rules.front(), Rule("p1", "", "f1"));
  EXPECT_EQ(rules.rules.back(), Rule("p5000", "", "f5000"));
  EXPECT_EQ(profile.GetProfileInt("CStickOption", "m_eMode", 0), 2);

  // Saved again, they stay the same rules, numbered in order.
  ProfileFile again = ProfileFile::Parse(text);
  WriteFocusRules(rules, again);
  EXPECT_EQ(ReadFocusRules(ProfileFile::Parse(again.Text())), rules);
}

TEST(FocusRulesWrite, EndsOfFilesAndSections) {
  struct Case {
    const char* name;
    std::string before;
    FocusRules rules;
    std::string after;
  };
  const Case cases[] = {
      {"a new section at the end",
       "[App]\niSaveVersion=1",
       {true, {Rule("a", "", "A")}},
       "[App]\niSaveVersion=1\n[AutoSwitch]\nbEnabled=1\nProgram1=a\nTitle1=\nFavourite1=A\n"},
      {"the file's last line removed",
       "[AutoSwitch]\nbEnabled=1\nProgram1=a\nProgram2=b",
       {true, {Rule("a", "", "")}},
       "[AutoSwitch]\nbEnabled=1\nProgram1=a\nTitle1=\nFavourite1="},
      {"a duplicate section emptied of rule keys",
       "[AutoSwitch]\nProgram1=a\n[App]\nx=1\n[autoswitch]\nProgram1=b\nTitle7=c\n",
       {},
       "[AutoSwitch]\nbEnabled=0\n[App]\nx=1\n[autoswitch]\n"},
  };
  for (const Case& c : cases) {
    ProfileFile profile = ProfileFile::Parse(c.before);
    WriteFocusRules(c.rules, profile);
    EXPECT_EQ(profile.Text(), c.after) << c.name;
    EXPECT_EQ(ReadFocusRules(ProfileFile::Parse(profile.Text())), c.rules) << c.name;
  }
}

class FocusRulesStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("quillaro-focus-rules-test-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
    storage_ = std::make_unique<Storage>(settings_, dir_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void WriteGlobal(const std::string& text) {
    std::ofstream(dir_ / "Quillaro.ini", std::ios::binary) << text;
  }
  std::string ReadGlobal() const {
    std::ifstream in(dir_ / "Quillaro.ini", std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  fs::path dir_;
  SettingsStore settings_;
  std::unique_ptr<Storage> storage_;
};

TEST_F(FocusRulesStorageTest, SaveTouchesNothingOutsideItsKeys) {
  const std::string before =
      "; hand-written\r\n[ButtonSetting]\r\nm_strLastFavourite=a\r\n"
      "[AutoSwitch]\r\n; my note\r\nNote=keep me\r\nProgram3=old\r\nTitle3=old\r\n"
      "[PropsheetMain]\r\niLastActivePage=2";
  WriteGlobal(before);
  FocusRules rules{true, {Rule("game.exe", "Level", "ゲーム"), Rule("line\nbreak", "", "b")}};
  storage_->SaveFocusRules(rules);
  const std::string after = ReadGlobal();
  EXPECT_EQ(after,
            "; hand-written\r\n[ButtonSetting]\r\nm_strLastFavourite=a\r\n"
            "[AutoSwitch]\r\n; my note\r\nNote=keep me\r\nbEnabled=1\r\nProgram1=game.exe\r\n"
            "Title1=Level\r\nFavourite1=ゲーム\r\nProgram2=line break\r\nTitle2=\r\n"
            "Favourite2=b\r\n[PropsheetMain]\r\niLastActivePage=2");

  // Fewer rules: the keys of the ones gone go with them; a new Storage reads the file.
  rules.rules.pop_back();
  rules.enabled = false;
  storage_->SaveFocusRules(rules);
  EXPECT_EQ(ReadGlobal().find("Program2"), std::string::npos);
  SettingsStore otherSettings;
  Storage other(otherSettings, dir_);
  EXPECT_EQ(other.LoadFocusRules(), rules);
  EXPECT_EQ(other.LoadLastActivePage(), 2);
}

TEST_F(FocusRulesStorageTest, RenameCarriesOverAndDeleteKeepsTheRules) {
  Favourites favourites(*storage_);
  for (const char* name : {"game", "other"}) {
    settings_.SetFavourite(name);
    storage_->SerializeFavourite(true);
  }
  favourites.Choose("game");
  storage_->SaveFocusRules(
      {true, {Rule("a.exe", "", "game"), Rule("b.exe", "", "GAME"), Rule("c.exe", "", "other")}});

  ASSERT_TRUE(favourites.Rename("game", "ゲーム"));
  EXPECT_EQ(storage_->LoadFocusRules().rules,
            (std::vector{Rule("a.exe", "", "ゲーム"), Rule("b.exe", "", "ゲーム"),
                         Rule("c.exe", "", "other")}));

  const std::vector<std::string> shown = favourites.Listing();
  favourites.Delete(shown, 0);  // "other"
  EXPECT_FALSE(favourites.IsTaken("other"));
  EXPECT_EQ(storage_->LoadFocusRules().rules.back(), Rule("c.exe", "", "other"));
}

}  // namespace
}  // namespace quillaro
