// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The favourites service: the name rules, which favourite is current after each operation,
// and what each leaves on disk.
#include "settings/favourites.h"

#include <gtest/gtest.h>

#include <random>

#include "settings/profile.h"

namespace quillaro {
namespace {

namespace fs = std::filesystem;

constexpr int kKeyA = 0x41;
#ifdef _WIN32
constexpr bool kWindows = true;  // file names are counted in UTF-16 units; ':' is refused
#else
constexpr bool kWindows = false;
#endif

// A settings folder with favourites whose button 0 holds a key each (A, B, ...).
class FavouritesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("quillaro-favourites-test-" + std::to_string(std::random_device{}()));
    storage_ = std::make_unique<Storage>(settings_, dir_);
    favourites_ = std::make_unique<Favourites>(*storage_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Writes the favourites, then makes `current` current and loads it.
  void Given(const std::vector<std::string>& names, const std::string& current) {
    int key = kKeyA;
    for (const std::string& name : names) {
      PadButtonArray buttons{};
      buttons[0].m_eButtonType = BUTTON_KEYBOARD;
      buttons[0].m_nKeyboardVKey = key++;
      settings_.SetPadButtons(buttons);
      settings_.SetFavourite(name);
      storage_->SerializeFavourite(true);
    }
    favourites_->Choose(current);
  }

  // Button 0's key as its file holds it; -1 without a file.
  int StoredKey(const std::string& name) const {
    const std::optional<fs::path> path = storage_->FavouriteFile(name);
    if (!path || !fs::exists(*path)) return -1;
    return ProfileFile::Load(*path).GetProfileInt("PadButton0", "m_nKeyboardVKey", -1);
  }
  std::string Remembered() const {
    return ProfileFile::Load(dir_ / "Quillaro.ini")
        .GetProfileString("ButtonSetting", "m_strLastFavourite", "<none>");
  }
  int KeyInMemory() const { return settings_.PadButton(0).m_nKeyboardVKey; }

  fs::path dir_;
  SettingsStore settings_;
  std::unique_ptr<Storage> storage_;
  std::unique_ptr<Favourites> favourites_;
};

TEST_F(FavouritesTest, NameRules) {
  Given({"Taken"}, "Taken");
  struct Case {
    std::string name;
    bool mustBeNew;
    NameRefusal expected;
  };
  const Case cases[] = {
      {"", true, NameRefusal::kEmpty},
      {"", false, NameRefusal::kEmpty},
      {"   ", true, NameRefusal::kNone},  // spaces stay part of the name
      {"a:b..c", true, kWindows ? NameRefusal::kUnusable : NameRefusal::kNone},
      {"a/b", true, NameRefusal::kForbiddenCharacter},
      {"a\\b", false, NameRefusal::kForbiddenCharacter},
      {"say \"hi\"", true, NameRefusal::kForbiddenCharacter},
      {"a|b", true, NameRefusal::kForbiddenCharacter},
      {"*?", true, NameRefusal::kForbiddenCharacter},
      {"<a>", true, NameRefusal::kForbiddenCharacter},
      {"ソ表", true, NameRefusal::kNone},              // 0x5C only as a Shift-JIS trail byte
      {"/.", true, NameRefusal::kForbiddenCharacter},  // the character test comes first
      {".", true, NameRefusal::kUnusable},
      {"..", false, NameRefusal::kUnusable},
      {"...", true, NameRefusal::kNone},
      {"a\nb", true, NameRefusal::kUnusable},             // the global file could not remember it
      {std::string(251, 'x'), true, NameRefusal::kNone},  // "<name>.ini": 255 bytes
      {std::string(252, 'x'), true, NameRefusal::kTooLong},
      {[] {
         std::string kana;
         for (int i = 0; i < 84; ++i) kana += "あ";
         return kana;
       }(),
       false, kWindows ? NameRefusal::kNone : NameRefusal::kTooLong},  // 252 bytes
      {"Taken", true, NameRefusal::kTaken},
      {"tAKEN", true, NameRefusal::kTaken},  // the folder ignores ASCII case
      {"Taken", false, NameRefusal::kNone},  // rename mode does not test existence
      {"Taken/", true, NameRefusal::kForbiddenCharacter},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(favourites_->CheckName(c.name, c.mustBeNew), c.expected)
        << "'" << c.name << "' mustBeNew=" << c.mustBeNew;
  }
}

TEST_F(FavouritesTest, NextCurrentAfterDelete) {
  struct Case {
    std::size_t count;
    std::size_t index;
    std::optional<std::size_t> next;
  };
  const Case cases[] = {
      {1, 0, std::nullopt}, {2, 0, 1}, {2, 1, 0}, {3, 0, 1}, {3, 1, 0}, {3, 2, 1}, {5, 4, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Favourites::NextCurrentAfterDelete(c.count, c.index), c.next)
        << c.count << " entries, deleting " << c.index;
  }
}

TEST_F(FavouritesTest, DeleteMakesTheNeighbourCurrent) {
  struct Case {
    std::vector<std::string> shown;
    std::size_t index;
    std::string current;  // afterwards
    int key;              // its button 0, loaded from its file
  };
  const Case cases[] = {
      {{"a", "b", "c"}, 0, "b", kKeyA + 1},
      {{"a", "b", "c"}, 1, "a", kKeyA},
      {{"a", "b", "c"}, 2, "b", kKeyA + 1},
      // The only one: a new default-named favourite with default assignments.
      {{"新規設定"}, 0, "新規設定", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown[c.index]);
    TearDown();
    SetUp();
    Given(c.shown, c.shown[c.index]);
    favourites_->Delete(c.shown, c.index);
    EXPECT_EQ(favourites_->Current(), c.current);
    EXPECT_EQ(Remembered(), c.current);
    EXPECT_EQ(KeyInMemory(), c.key);
    EXPECT_EQ(favourites_->Listing().size(), c.shown.size() == 1 ? 1u : c.shown.size() - 1);
    if (c.shown.size() > 1) {
      EXPECT_EQ(StoredKey(c.shown[c.index]), -1);
    }
  }
}

TEST_F(FavouritesTest, DeleteOutsideTheListChangesNothing) {
  Given({"a", "b"}, "a");
  favourites_->Delete({"a", "b"}, 2);
  EXPECT_EQ(favourites_->Listing(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(favourites_->Current(), "a");
}

TEST_F(FavouritesTest, RenameWritesFromMemoryUnlessTheNameIsTaken) {
  struct Case {
    std::string newName;
    bool renamed;
    std::vector<std::string> listing;  // afterwards
    std::string current;
  };
  const Case cases[] = {
      {"renamed", true, {"other", "renamed"}, "renamed"},
      {"mine", true, {"mine", "other"}, "mine"},   // its own name: rewritten
      {"MINE", false, {"mine", "other"}, "mine"},  // a case variant is the same file
      {"other", false, {"mine", "other"}, "mine"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.newName);
    TearDown();
    SetUp();
    Given({"mine", "other"}, "mine");
    CPadButton inMemory = settings_.PadButton(0);
    inMemory.m_nKeyboardVKey = 0x5A;  // changed since the load
    settings_.SetPadButton(0, inMemory);
    EXPECT_EQ(favourites_->Rename("mine", c.newName), c.renamed);
    EXPECT_EQ(favourites_->Listing(), c.listing);
    EXPECT_EQ(favourites_->Current(), c.current);
    EXPECT_EQ(Remembered(), c.current);
    EXPECT_EQ(StoredKey(c.current), c.renamed ? 0x5A : kKeyA);
  }
}

TEST_F(FavouritesTest, CopySavesTheAssignmentsInMemoryUnderANewName) {
  Given({"base", "other"}, "base");
  EXPECT_FALSE(favourites_->CopyCurrentTo("OTHER"));
  EXPECT_EQ(favourites_->Current(), "base");
  EXPECT_EQ(StoredKey("other"), kKeyA + 1);

  EXPECT_TRUE(favourites_->CopyCurrentTo("copy"));
  EXPECT_EQ(favourites_->Current(), "copy");
  EXPECT_EQ(Remembered(), "copy");
  EXPECT_EQ(StoredKey("copy"), kKeyA);
  EXPECT_EQ(StoredKey("base"), kKeyA);  // untouched
}

TEST_F(FavouritesTest, ChooseLoadsWithoutSavingAndChooseAtTakesAFreshListing) {
  Given({"a b", "A", "b"}, "A");
  CPadButton unsaved = settings_.PadButton(0);
  unsaved.m_nKeyboardVKey = 0x5A;
  settings_.SetPadButton(0, unsaved);

  EXPECT_TRUE(favourites_->ChooseAt(0));  // listing order: "a b", "A", "b"
  EXPECT_EQ(favourites_->Current(), "a b");
  EXPECT_EQ(KeyInMemory(), kKeyA);
  EXPECT_EQ(StoredKey("A"), kKeyA + 1);  // the unsaved change was not written

  fs::remove(dir_ / "ButtonSetting" / "a b.ini");
  EXPECT_TRUE(favourites_->ChooseAt(1));
  EXPECT_EQ(favourites_->Current(), "b");
  EXPECT_FALSE(favourites_->ChooseAt(2));
  EXPECT_EQ(favourites_->Current(), "b");
}

TEST_F(FavouritesTest, CreateNewTakesTheFirstFreeDefaultName) {
  Given({"新規設定", "新規設定3"}, "新規設定");
  favourites_->CreateNew();
  EXPECT_EQ(favourites_->Current(), "新規設定2");
  EXPECT_EQ(Remembered(), "新規設定2");
  EXPECT_EQ(StoredKey("新規設定2"), 0);
  EXPECT_EQ(KeyInMemory(), 0);
}

}  // namespace
}  // namespace quillaro
