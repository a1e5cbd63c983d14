// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The removal of the temporary files that interrupted saves leave behind.
#include "settings/atomic_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "settings/profile.h"
#include "settings/storage.h"

namespace quillaro {
namespace {

namespace fs = std::filesystem;

// Checks the removal of leftover temporary files on a real folder tree that is made anew for each
// test. One test lays out entries by hand and checks which of them go; the other lets forked
// children save without pause, kills them, and then looks at what a start-up load leaves. Both
// work through a Storage set on the test's folder and judge the outcome mostly by what is on disk.
class TempFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("quillaro-temp-test-" + std::to_string(rd()));
    fs::create_directories(dir_ / "ButtonSetting");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Goes by name alone and does not descend, so a matching folder or link would be listed too, but
  // a file in a deeper folder would not.
  std::vector<std::string> Temps() const {
    std::vector<std::string> found;
    for (const fs::path& folder : {dir_, dir_ / "ButtonSetting"}) {
      for (const auto& entry : fs::directory_iterator(folder)) {
        if (IsTemporaryFileName(entry.path().filename())) {
          found.push_back(entry.path().string());
        }
      }
    }
    return found;
  }

  fs::path dir_;
};

TEST_F(TempFilesTest, CleanUpRemovesOnlyAbandonedFilesOfOurNaming) {
  const std::string stale = ".Quillaro.ini.tmp0a1b2c3d";
  const std::string held = ".Quillaro.ini.tmpzz00zz00";
  const std::string folderLike = ".a.ini.tmp12345678";
  const std::string linkLike = ".b.ini.tmpabcdefgh";
  std::ofstream(dir_ / stale) << "partial";
  std::ofstream(dir_ / "ButtonSetting" / stale) << "partial";
  std::ofstream(dir_ / held) << "being written";
  // Differs from the names above by the missing leading dot.
  std::ofstream(dir_ / "Quillaro.ini.tmpabcd1234") << "not ours";
  std::ofstream(dir_ / "keep.ini") << "[x]\n";
  fs::create_directory(dir_ / folderLike);
  fs::create_symlink(dir_ / "keep.ini", dir_ / linkLike);
  fs::create_directories(dir_ / "deeper");
  std::ofstream(dir_ / "deeper" / stale) << "not in a settings folder";

  // A save in progress holds its temporary file locked.
  const int fd = ::open((dir_ / held).c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  // A flock lock belongs to the open file description, so it also stands against a second open of
  // the file within this same process.
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);

  SettingsStore settings;
  Storage storage(settings, dir_);
  // The two are the stale files in the folder itself and in ButtonSetting; the one in "deeper" is
  // out of reach.
  EXPECT_EQ(storage.RemoveStaleTempFiles(), 2);
  ::close(fd);
  EXPECT_FALSE(fs::exists(dir_ / stale));
  EXPECT_FALSE(fs::exists(dir_ / "ButtonSetting" / stale));
  for (const fs::path& kept : {dir_ / held, dir_ / "Quillaro.ini.tmpabcd1234", dir_ / "keep.ini",
                               dir_ / folderLike, dir_ / linkLike, dir_ / "deeper" / stale}) {
    // symlink_status does not follow links, so this asks for the link itself and not for its
    // target.
    EXPECT_TRUE(fs::exists(fs::symlink_status(kept))) << kept;
  }
  // Once nobody holds it, it is a leftover like any other.
  EXPECT_EQ(storage.RemoveStaleTempFiles(), 1);
}

// A save through a link leaves its temporary file beside the file the link leads to: the
// next start removes it there, and nothing else of that folder.
TEST_F(TempFilesTest, LeftoversBesideALinksFileAreRemovedAndNothingElseThere) {
  const fs::path other = dir_ / "elsewhere";
  fs::create_directories(other);
  fs::create_directories(dir_ / "ButtonSetting");
  std::ofstream(other / "real.ini") << "[x]\n";
  std::ofstream(other / "pad.ini") << "[PadButton0]\n";
  fs::create_symlink(other / "real.ini", dir_ / "Quillaro.ini");
  fs::create_symlink(other / "pad.ini", dir_ / "ButtonSetting" / "pad.ini");
  for (const char* name :
       {".real.ini.tmpabcd1234", ".pad.ini.tmp0000zzzz", ".other.ini.tmpabcd1234",
        ".real.ini.tmpABCD1234", ".real.ini.tmpabcd12345"}) {
    std::ofstream(other / name) << "x";
  }
  SettingsStore settings;
  Storage storage(settings, dir_);
  EXPECT_EQ(storage.RemoveStaleTempFiles(), 2);
  EXPECT_FALSE(fs::exists(other / ".real.ini.tmpabcd1234"));
  EXPECT_FALSE(fs::exists(other / ".pad.ini.tmp0000zzzz"));
  for (const char* name :
       {".other.ini.tmpabcd1234", ".real.ini.tmpABCD1234", ".real.ini.tmpabcd12345", "real.ini"}) {
    EXPECT_TRUE(fs::exists(other / name)) << name;
  }
}

// Saves killed at random moments never leave a partial file, and the next start leaves
// no temporary file behind.
TEST_F(TempFilesTest, KilledSavesLeaveNothingAfterTheNextStart) {
  std::mt19937 rng(12345);
  for (int round = 0; round < 150; ++round) {
    int started[2];
    ASSERT_EQ(::pipe(started), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SettingsStore settings;
      Storage storage(settings, dir_);
      for (int i = 0;; ++i) {
        CStickOption stick = settings.StickOption();
        // Runs from 1000 to 1999 and starts over, so every saved speed meets the lower bound
        // checked at the end.
        stick.m_iDRel_Speed = 1000 + i % 1000;
        settings.SetStickOption(stick);
        storage.SerializeStickOption(true);
        storage.SerializeFavourite(true);
        if (i == 0 && ::write(started[1], "s", 1) != 1) ::_exit(1);
      }
    }
    // Killed at a random moment after its first whole save.
    char byte = 0;
    ::close(started[1]);
    // Blocks until the child has finished its first pass. With the parent's write end closed, a
    // child that dies earlier gives end of file, so read returns 0 and the test fails instead of
    // hanging.
    ASSERT_EQ(::read(started[0], &byte, 1), 1);
    ::close(started[0]);
    // Waits between 200 and 3199 microseconds.
    std::this_thread::sleep_for(std::chrono::microseconds(200 + rng() % 3000));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (fs::exists(dir_ / "Quillaro.ini")) {
      std::ifstream in(dir_ / "Quillaro.ini");
      const std::string text((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
      ASSERT_NE(text.find("m_iARel_ButtonT="), std::string::npos) << "a partial file:\n" << text;
    }
  }
  SettingsStore settings;
  Storage storage(settings, dir_);
  // All rounds save into the same folder, so this one load must leave it free of whatever the
  // killed children left.
  storage.LoadAtStartUp();
  EXPECT_EQ(Temps(), std::vector<std::string>{});
  EXPECT_GE(settings.StickOption().m_iDRel_Speed, 1000);
}

}  // namespace
}  // namespace quillaro
