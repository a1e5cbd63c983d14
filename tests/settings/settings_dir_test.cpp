// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "settings/settings_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "settings/path_text.h"

namespace quillaro {
namespace {

namespace fs = std::filesystem;

// Each test works in its own folder tree. Only program_ is created; appData_ stays a bare path, so
// WindowsSettingsDir has to answer without that folder existing.
class SettingsDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    root_ = fs::temp_directory_path() / Utf8ToPath("quillaro-設定-" + std::to_string(rd()));
    program_ = root_ / "program";
    // Made absolute because WindowsSettingsDir treats a relative application data path like an
    // empty one and falls back to the program's folder.
    appData_ = fs::absolute(root_ / "roaming");
    fs::create_directories(program_);
  }
  void TearDown() override {
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  fs::path root_;
  fs::path program_;
  fs::path appData_;
};

TEST_F(SettingsDirTest, WindowsKeepsSettingsBesideAProgramThatHasThem) {
  EXPECT_EQ(WindowsSettingsDir(program_, appData_), appData_ / "Quillaro");
  // Only a file counts: a folder of that name is no settings file.
  fs::create_directory(program_ / "Quillaro.ini");
  EXPECT_EQ(WindowsSettingsDir(program_, appData_), appData_ / "Quillaro");
  fs::remove(program_ / "Quillaro.ini");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // next call looks for it.
  std::ofstream(program_ / "Quillaro.ini") << "[App]\n";
  EXPECT_EQ(WindowsSettingsDir(program_, appData_), program_);
}

TEST_F(SettingsDirTest, WindowsWithoutAnApplicationDataFolderUsesTheProgramsFolder) {
  EXPECT_EQ(WindowsSettingsDir(program_, fs::path()), program_);
  EXPECT_EQ(WindowsSettingsDir(program_, "relative"), program_);
}

TEST_F(SettingsDirTest, PreparingMakesTheFolderOrSaysWhyNot) {
  std::string error;
  const fs::path nested = root_ / Utf8ToPath("ユーザー") / "Quillaro";
  EXPECT_TRUE(PrepareSettingsDir(nested, error)) << error;
  EXPECT_TRUE(fs::is_directory(nested));
  // A folder that already exists counts as success, so preparing may be repeated.
  EXPECT_TRUE(PrepareSettingsDir(nested, error));
  const fs::path file = root_ / Utf8ToPath("ファイル");
  std::ofstream(file) << "x";
  EXPECT_FALSE(PrepareSettingsDir(file, error));
  EXPECT_EQ(error, "the settings folder " + PathToUtf8(file) + " exists but is not a folder");
}

}  // namespace
}  // namespace quillaro
