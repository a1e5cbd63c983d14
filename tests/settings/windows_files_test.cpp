// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// A settings folder written by the Windows program on a Japanese system (Shift-JIS, CR LF;
// the Windows tests check that it writes exactly these bytes) serves this build as it is.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

#include "settings/path_text.h"
#include "settings/profile.h"
#include "settings/windows_settings_fixture.h"

namespace quillaro {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class WindowsFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("quillaro-windows-files-" + std::to_string(rd()));
    fs::copy(Source(), dir_, fs::copy_options::recursive);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  static fs::path Source() {
    return Utf8ToPath(QUILLARO_SOURCE_DIR) / Utf8ToPath(fixture::kWindowsCp932Folder);
  }
  static fs::path Global() { return Utf8ToPath("Quillaro.ini"); }
  static fs::path Favourite() {
    return Utf8ToPath("ButtonSetting/" + std::string(fixture::kFavourite) + ".ini");
  }

  fs::path dir_;
};

TEST_F(WindowsFilesTest, ReadAsWrittenAndSavedWithoutAChange) {
  ASSERT_NE(Read(Source() / Global()).find("=\x90\x56\x8b\x4b\x90\xdd\x92\xe8\r\n"),
            std::string::npos);
  SettingsStore settings;
  Storage storage(settings, dir_);
  storage.LoadAtStartUp();
  EXPECT_EQ(settings.Favourite(), fixture::kFavourite);
  EXPECT_EQ(storage.ListFavourites(), std::vector<std::string>{std::string(fixture::kFavourite)});
  EXPECT_EQ(settings.StickOption().m_eMode, fixture::StickOption().m_eMode);
  EXPECT_EQ(settings.StickOption().m_iDRel_Speed, fixture::StickOption().m_iDRel_Speed);
  EXPECT_EQ(settings.PadButton(0).m_eButtonType, fixture::Button0().m_eButtonType);
  EXPECT_EQ(settings.PadButton(0).m_nKeyboardVKey, fixture::Button0().m_nKeyboardVKey);
  EXPECT_EQ(settings.PadButton(0).m_nKeyboardLParam, fixture::Button0().m_nKeyboardLParam);
  EXPECT_EQ(storage.LoadLastActivePage(), fixture::kPage);

  // Saving the same settings here changes no byte: the numbers are the same and each
  // file keeps its line ends.
  storage.SerializeFavourite(true);
  storage.SerializeStickOption(true);
  storage.SaveLastActivePage(fixture::kPage);
  EXPECT_EQ(Read(dir_ / Global()), Read(Source() / Global()));
  EXPECT_EQ(Read(dir_ / Favourite()), Read(Source() / Favourite()));

  // Text this build writes is UTF-8 in the Shift-JIS file, and both read it; on Windows
  // the value goes back to Shift-JIS.
  storage.SetCurrentFavourite(std::string(fixture::kFavourite));
  const std::string mixed = Read(dir_ / Global());
  EXPECT_NE(mixed.find("m_strLastFavourite=新規設定\r\n"), std::string::npos) << mixed;
  ProfileFile windows = ProfileFile::Parse(mixed, ProfileFormatForCodePage(932));
  EXPECT_EQ(windows.GetProfileString("ButtonSetting", "m_strLastFavourite", ""), "新規設定");
  windows.WriteProfileString("ButtonSetting", "m_strLastFavourite", "新規設定");
  EXPECT_EQ(windows.Text(), Read(Source() / Global()));
}

}  // namespace
}  // namespace quillaro
