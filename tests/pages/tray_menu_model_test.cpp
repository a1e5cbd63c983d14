// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The tray menu's contents and its commands, built from a listing.
#include "pages/tray_menu_model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace quillaro {
namespace {

namespace fs = std::filesystem;

// One line per item: "text=command" with " [x]" for the check mark, "---" for separators.
std::vector<std::string> Describe(const std::vector<TrayMenuItem>& items) {
  std::vector<std::string> lines;
  for (const TrayMenuItem& item : items) {
    lines.push_back(item.separator ? "---"
                                   : item.text + "=" + std::to_string(item.command) +
                                         (item.checked ? " [x]" : ""));
  }
  return lines;
}

std::vector<std::string> Names(int count) {
  std::vector<std::string> names;
  // Appending to the prefix: at -O3 GCC 12 warns wrongly (-Wrestrict) about a literal added
  // to a temporary.
  for (int i = 0; i < count; ++i) names.emplace_back("n").append(std::to_string(10 + i));
  return names;
}

std::vector<std::string> With(std::vector<std::string> items) {
  for (const char* tail : {"---", "設定(&S)=32771", "終了(&X)=57665"}) items.push_back(tail);
  return items;
}

TEST(TrayMenuModelTest, Layout) {
  std::vector<std::string> firstTen;
  for (int k = 9; k >= 0; --k) {
    firstTen.emplace_back("n")
        .append(std::to_string(10 + k))
        .append("=")
        .append(std::to_string(32772 + k));
  }
  std::vector<std::string> firstTenChecked = firstTen;
  firstTenChecked[0] += " [x]";  // n19, the tenth of the listing
  struct Case {
    const char* what;
    std::vector<std::string> listing;
    std::string current;
    std::vector<std::string> expected;
    bool byRule = false;
  };
  const Case cases[] = {
      {"empty folder", {}, "", With({})},
      {"listing order reversed, first name above the separator",
       {"a b", "A", "b"},
       "A",
       With({"b=32774", "A=32773 [x]", "a b=32772"})},
      {"check mark compares bytes, not letters",
       {"abc", "ABC", "Abc"},
       "ABC",
       With({"Abc=32774", "ABC=32773 [x]", "abc=32772"})},
      {"no name equals the current one", {"abc"}, "abc ", With({"abc=32772"})},
      {"UTF-8 names and ampersands pass unchanged",
       {"新規設定", "R&D"},
       "新規設定",
       With({"R&D=32773", "新規設定=32772 [x]"})},
      {"ten of twelve, current among the first ten", Names(12), "n19", With(firstTenChecked)},
      {"ten of twelve, current beyond them: no check mark", Names(12), "n21", With(firstTen)},
      {"a rule chose the current one: marked after a tab",
       {"a", "b"},
       "b",
       With({"b\t自動切替=32773 [x]", "a=32772"}),
       true},
      {"a rule chose one the menu does not show: nothing marked",
       {"a"},
       "gone",
       With({"a=32772"}),
       true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Describe(BuildTrayMenu(c.listing, c.current, c.byRule)), c.expected) << c.what;
  }
}

TEST(TrayMenuModelTest, CommandPositions) {
  const std::pair<int, std::optional<std::size_t>> cases[] = {
      {32771, std::nullopt}, {32772, 0},        {32776, 4}, {32781, 9}, {32782, std::nullopt},
      {57665, std::nullopt}, {0, std::nullopt},
  };
  for (const auto& [command, position] : cases) {
    EXPECT_EQ(FavouritePosition(command), position) << command;
  }
}

// The model over a real folder: the menu follows the files, and a command takes the
// favourite at its position of the listing as it is when the command is handled.
TEST(TrayMenuModelTest, ChoosingTakesAFreshListing) {
  const fs::path dir =
      fs::temp_directory_path() / ("quillaro-tray-test-" + std::to_string(std::random_device{}()));
  SettingsStore settings;
  Storage storage(settings, dir);
  for (const char* name : {"a b", "A", "b"}) {
    settings.SetFavourite(name);
    storage.SerializeFavourite(true);
  }
  Favourites favourites(storage);
  favourites.Choose("a b");
  TrayMenuModel menu(favourites);
  EXPECT_EQ(Describe(menu.Items()), With({"b=32774", "A=32773", "a b=32772 [x]"}));

  EXPECT_TRUE(menu.Choose(32773));
  EXPECT_EQ(settings.Favourite(), "A");
  EXPECT_EQ(Describe(menu.Items()), With({"b=32774", "A=32773 [x]", "a b=32772"}));

  fs::remove(dir / "ButtonSetting" / "a b.ini");
  EXPECT_TRUE(menu.Choose(32773));
  EXPECT_EQ(settings.Favourite(), "b");
  for (int command : {32774, 32781, 32771, 32782, ID_APP_EXIT}) {
    EXPECT_FALSE(menu.Choose(command)) << command;
  }
  EXPECT_EQ(settings.Favourite(), "b");
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace quillaro
