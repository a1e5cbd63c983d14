// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The following of the window in front inside the program's shell: a rule's favourite made
// current through the shell, a choice from the tray counted as one by hand, the rules as
// stored (renamed in the settings) used, and what the tray shows after each.
#include "shell/foreground_following.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "pages/commands.h"
#include "settings/favourites.h"
#include "settings/settings_store.h"

namespace quillaro {
namespace {

namespace fs = std::filesystem;

class QuietHost final : public ShellHost {
 public:
  bool TrayAvailable() const override { return true; }
  bool ControllerConnected() const override { return false; }
  bool SettingsOpen() const override { return false; }
  bool AskedByButtonPage(const void*) const override { return false; }
  bool StartEngine() override { return true; }
  void StopEngine() override {}
  void ShowTrayIcon(TrayIconState) override {}
  void ShowSettings() override {}
  void CloseSettings() override {}
  void StoreSettingsPage() override {}
  void RefreshButtonPage() override {}
  void ShowFatalError(FatalError) override {}
  void ShowNoTrayNotice() override {}
  void ShowSaveNotice(const SaveNotice&) override {}
  void PrintLine(std::string_view) override {}
  void WriteVersionMarker() override {}
  void QuitLoop(int) override {}
};

ForegroundWindow Window(unsigned long long id, std::string program) {
  return ForegroundWindow{id, {std::move(program)}, "title", false};
}

class ForegroundFollowingTest : public ::testing::Test {
 protected:
  ForegroundFollowingTest()
      : dir_(fs::temp_directory_path() /
             ("quillaro-following-test-" + std::to_string(std::random_device{}()))),
        storage_(settings_, dir_),
        runs_([](ModalRunStack::Task task) { task(); }) {
    fs::create_directories(dir_ / "ButtonSetting");
    for (const char* name : {"Home", "Game", "Video"})
      std::ofstream(dir_ / "ButtonSetting" / (std::string(name) + ".ini"));
    std::ofstream(dir_ / "Quillaro.ini") << "[ButtonSetting]\nm_strLastFavourite=Home\n";
    storage_.LoadAtStartUp();
    storage_.SaveFocusRules({true, {{"game.exe", "", "Game"}, {"vlc", "", "Video"}}});
    shell_ = std::make_unique<ProgramShell>(host_, storage_, runs_);
    following_ = std::make_unique<ForegroundFollowing>(*shell_, storage_);
    following_->SetTrayChanged([this] { ++trayChanges_; });
  }
  ~ForegroundFollowingTest() override {
    following_.reset();
    shell_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string Tip() const { return following_->TrayTip(); }

  fs::path dir_;
  SettingsStore settings_;
  Storage storage_;
  ModalRunStack runs_;
  QuietHost host_;
  std::unique_ptr<ProgramShell> shell_;
  std::unique_ptr<ForegroundFollowing> following_;
  int trayChanges_ = 0;
};

TEST_F(ForegroundFollowingTest, RulesSwitchThroughTheShellAndTheTraySaysSo) {
  EXPECT_EQ(Tip(), "Quillaro - Home");
  following_->WindowInFront(Window(1, "game.exe"));
  EXPECT_EQ(settings_.Favourite(), "Game");
  EXPECT_EQ(shell_->CurrentOrigin(), ChoiceOrigin::kRule);
  EXPECT_EQ(Tip(), "Quillaro - Game（自動切替）");
  EXPECT_EQ(trayChanges_, 1);
  // Remembered as the last favourite, as a choice from the tray is.
  SettingsStore again;
  Storage reread(again, dir_);
  reread.LoadLastFavourite();
  EXPECT_EQ(again.Favourite(), "Game");

  // A choice from the tray while the game is in front stays, and is what comes back.
  shell_->TrayCommand(ID_CHOOSE_BUTTONSETTING_1 + 2);  // listing: Game, Home, Video
  EXPECT_EQ(settings_.Favourite(), "Video");
  EXPECT_EQ(Tip(), "Quillaro - Video");
  following_->WindowInFront(Window(1, "game.exe"));
  EXPECT_EQ(settings_.Favourite(), "Video");
  following_->WindowInFront(Window(2, "gedit"));
  EXPECT_EQ(settings_.Favourite(), "Video");
  EXPECT_FALSE(following_->ChosenByRule());

  // Renamed in the settings: the stored rules follow, and so does the switch.
  settings_.SetFavourite("Game");
  ASSERT_TRUE(Favourites(storage_).Rename("Game", "Play"));
  Favourites(storage_).Choose("Video");
  following_->WindowInFront(Window(1, "game.exe"));
  EXPECT_EQ(settings_.Favourite(), "Play");
  EXPECT_EQ(Tip(), "Quillaro - Play（自動切替）");

  // Turned off in the settings: the favourite in use stays, now as one by hand, and the
  // tip is the application's name alone again.
  following_->RulesChanged({false, storage_.LoadFocusRules().rules});
  EXPECT_EQ(following_->Current(), "Play");
  EXPECT_FALSE(following_->ChosenByRule());
  EXPECT_EQ(Tip(), "Quillaro");
}

}  // namespace
}  // namespace quillaro
