// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The settings files byte for byte: the folders under tests/settings/fixtures/every-value
// and first-start were written by earlier versions, and every version must read them as
// the same settings and write them again without changing a byte. Between them they hold
// every key of both files in every value form (negative, zero, the largest and smallest
// integers, both truth values, values outside their enumerations).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

#include "settings/path_text.h"
#include "settings/records.h"
#include "settings/settings_store.h"
#include "settings/storage.h"

namespace quillaro {
namespace {

namespace fs = std::filesystem;

constexpr const char* kEveryValueFavourite = "ゲーム";
constexpr int kEveryValuePage = 2;

PadButtonArray EveryValueButtons() {
  PadButtonArray buttons{};
  constexpr std::int32_t kLParams[] = {0, 0x001E0001, -1073741823, 0x7FFFFFFF};
  for (int i = 0; i < kPadButtonCount; ++i) {
    CPadButton& b = buttons[static_cast<std::size_t>(i)];
    b.m_eButtonType = static_cast<EButtonType>(i % 4);
    b.m_eMouseButton = static_cast<EMouseButton>((i + 1) % 4);
    b.m_eScrollSetting = static_cast<EScrollSetting>((i + 2) % 4);
    b.m_eFunctionButton = static_cast<EFunctionButton>(i % 12);
    b.m_nKeyboardVKey = i == 0 ? 0 : 0x40 + i;
    b.m_nKeyboardLParam = kLParams[i % 4];
    b.m_bRF = i % 2 == 1;
    b.m_bReverse = i % 3 == 1;
    b.SetRFSpeed(i % 11);
    b.m_iRFWaitTime = (i * 150) % 2100;
  }
  buttons[30].m_eButtonType = static_cast<EButtonType>(77);
  buttons[30].m_eFunctionButton = static_cast<EFunctionButton>(-3);
  buttons[31].m_nKeyboardVKey = -2147483647 - 1;
  buttons[31].SetRFSpeed(-4);
  return buttons;
}

CStickOption EveryValueStick() {
  CStickOption s;
  s.m_eMode = STICK_ANALOG_RELATIVE;
  s.m_iDRel_Speed = 2000;
  s.m_iDRel_SpeedS = 58;
  s.m_iDRel_SpeedT = 5000;
  s.m_iDRel_ButtonS = -1;
  s.m_iDRel_ButtonT = 31;
  s.m_iARel_StillRegion = 0;
  s.m_iARel_Speed = 500;
  s.m_iARel_SpeedS = 73;
  s.m_iARel_SpeedT = 6000;
  s.m_iARel_ButtonS = 0;
  s.m_iARel_ButtonT = -1;
  s.m_ptAAbs_TopLeftX = -850;
  s.m_ptAAbs_TopLeftY = 1000;
  return s;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

fs::path Fixture(std::string_view name) {
  return Utf8ToPath(QUILLARO_SOURCE_DIR) / Utf8ToPath("tests/settings/fixtures") / Utf8ToPath(name);
}

fs::path FavouriteFile(const fs::path& dir, std::string_view name) {
  return dir / Utf8ToPath("ButtonSetting") / Utf8ToPath(std::string(name) + ".ini");
}

class GoldenFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("quillaro-golden-" + std::to_string(rd()));
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // The files of `dir_` are those of the fixture, byte for byte.
  void ExpectFilesOf(std::string_view fixture, std::string_view favourite) {
    const fs::path source = Fixture(fixture);
    ASSERT_FALSE(Read(source / "Quillaro.ini").empty()) << fixture;
    EXPECT_EQ(Read(dir_ / "Quillaro.ini"), Read(source / "Quillaro.ini"));
    EXPECT_EQ(Read(FavouriteFile(dir_, favourite)), Read(FavouriteFile(source, favourite)));
  }

  fs::path dir_;
};

TEST_F(GoldenFilesTest, EveryValueWrittenAfreshGivesTheStoredFiles) {
  SettingsStore settings;
  Storage storage(settings, dir_);
  storage.SerializeAppVersion(true);
  storage.SetCurrentFavourite(kEveryValueFavourite);
  settings.SetPadButtons(EveryValueButtons());
  storage.SerializeFavourite(true);
  settings.SetStickOption(EveryValueStick());
  storage.SerializeStickOption(true);
  storage.SaveLastActivePage(kEveryValuePage);
  ExpectFilesOf("every-value", kEveryValueFavourite);
}

TEST_F(GoldenFilesTest, EveryValueReadsBackAndSavesWithoutAChange) {
  fs::copy(Fixture("every-value"), dir_, fs::copy_options::recursive);
  SettingsStore settings;
  Storage storage(settings, dir_);
  storage.LoadAtStartUp();
  EXPECT_EQ(settings.Favourite(), kEveryValueFavourite);
  EXPECT_EQ(settings.PadButtons(), EveryValueButtons());
  EXPECT_EQ(settings.StickOption(), EveryValueStick());
  EXPECT_EQ(storage.LoadLastActivePage(), kEveryValuePage);

  storage.SerializeFavourite(true);
  storage.SerializeStickOption(true);
  storage.SaveLastActivePage(kEveryValuePage);
  storage.SerializeAppVersion(true);
  ExpectFilesOf("every-value", kEveryValueFavourite);
}

// A start in an empty folder writes the new favourite with the read defaults, and its
// end writes the version marker.
TEST_F(GoldenFilesTest, FirstStartWritesTheStoredFiles) {
  SettingsStore settings;
  Storage storage(settings, dir_);
  storage.LoadAtStartUp();
  storage.SerializeAppVersion(true);
  ExpectFilesOf("first-start", "新規設定");
}

}  // namespace
}  // namespace quillaro
