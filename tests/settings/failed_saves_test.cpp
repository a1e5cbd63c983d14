// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Saves on a full disk, into a read-only settings folder and through symbolic links.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "settings/atomic_file.h"
#include "settings/favourites.h"
#include "settings/path_text.h"
#include "settings/profile.h"
#include "settings/storage.h"

namespace quillaro {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A settings folder on a small tmpfs where the test may mount one (as root, outside a
// restricted container); otherwise writes are made to fail by a file size limit, which
// a regular file passes only while it stays tiny.
class SmallDisk {
 public:
  explicit SmallDisk(const fs::path& folder) : folder_(folder) {
    fs::create_directories(folder_);
    mounted_ = ::mount("quillaro-test", folder_.c_str(), "tmpfs", 0, "size=64k,mode=0755") == 0;
  }
  ~SmallDisk() {
    Free();
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return mounted_; }
  // What a failing save reports.
  std::error_code Full() const {
    return std::make_error_code(mounted_ ? std::errc::no_space_on_device
                                         : std::errc::file_too_large);
  }

  void Fill() {
    if (!mounted_) {
      ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit_), 0);
      previous_ = std::signal(SIGXFSZ, SIG_IGN);
      rlimit small = limit_;
      small.rlim_cur = 16;
      ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
      filled_ = true;
      return;
    }
    const int fd = ::open((folder_ / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    for (std::size_t n = 512; n > 0; n /= 2) {
      while (::write(fd, block.data(), n) > 0) {
      }
    }
    ::close(fd);
    filled_ = true;
  }
  void Free() {
    if (!filled_) return;
    filled_ = false;
    if (!mounted_) {
      ::setrlimit(RLIMIT_FSIZE, &limit_);
      std::signal(SIGXFSZ, previous_);
      return;
    }
    fs::remove(folder_ / "filler");
  }
  // The folder read-only from now on; false where no mount is possible.
  bool MakeReadOnly() {
    return mounted_ &&
           ::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "size=64k") == 0;
  }

 private:
  fs::path folder_;
  bool mounted_ = false;
  bool filled_ = false;
  rlimit limit_{};
  void (*previous_)(int) = SIG_DFL;
};

class FailedSavesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    root_ = fs::temp_directory_path() / ("quillaro-failed-saves-" + std::to_string(rd()));
    dir_ = root_ / "config";
    disk_ = std::make_unique<SmallDisk>(dir_);
    storage_ = std::make_unique<Storage>(settings_, dir_);
    storage_->SetNotices(&notices_);
    storage_->SetSaveNoticeHandler([this](const SaveNotice& n) { shown_.push_back(n); });
  }
  void TearDown() override {
    storage_.reset();
    disk_.reset();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  fs::path Folder() const { return dir_ / "ButtonSetting"; }
  fs::path Global() const { return dir_ / "Quillaro.ini"; }
  fs::path FavouriteFile(std::string_view name) const {
    return Folder() / Utf8ToPath(std::string(name) + ".ini");
  }
  long NoticeLines() const {
    const std::string text = notices_.str();
    return std::count(text.begin(), text.end(), '\n');
  }
  void SetButton(int index, EButtonType type) {
    CPadButton b = settings_.PadButton(index);
    b.m_eButtonType = type;
    settings_.SetPadButton(index, b);
    storage_->SerializeFavourite(true);
  }

  fs::path root_;
  fs::path dir_;
  std::unique_ptr<SmallDisk> disk_;
  SettingsStore settings_;
  std::unique_ptr<Storage> storage_;
  std::ostringstream notices_;
  std::vector<SaveNotice> shown_;
};

// On a full disk: every save fails, the first is told, memory keeps every change, a new
// favourite is not made (the current one stays), and once there is room the next saves
// write everything that memory holds.
TEST_F(FailedSavesTest, AFullDiskLosesNothingAndIsToldOnce) {
  storage_->LoadAtStartUp();
  ASSERT_EQ(settings_.Favourite(), "新規設定");
  ASSERT_TRUE(fs::exists(FavouriteFile("新規設定")));
  const std::string favouriteBefore = Read(FavouriteFile("新規設定"));
  const std::string globalBefore = Read(Global());
  disk_->Fill();

  SetButton(3, BUTTON_FUNCTION);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].file, FavouriteFile("新規設定"));
  EXPECT_EQ(shown_[0].error, disk_->Full());
  EXPECT_EQ(NoticeLines(), 1);
  SetButton(4, BUTTON_MOUSE);
  CStickOption stick = settings_.StickOption();
  stick.m_iARel_Speed = 2222;
  settings_.SetStickOption(stick);
  storage_->SerializeStickOption(true);

  // 新規作成 fails visibly and changes nothing.
  const PadButtonArray buttons = settings_.PadButtons();
  EXPECT_FALSE(Favourites(*storage_).CreateNew());
  EXPECT_EQ(settings_.Favourite(), "新規設定");
  EXPECT_EQ(settings_.PadButtons(), buttons);
  EXPECT_FALSE(fs::exists(FavouriteFile("新規設定2")));
  EXPECT_EQ(storage_->LastSaveFailure()->file, FavouriteFile("新規設定2"));
  EXPECT_EQ(storage_->LastSaveFailure()->error, disk_->Full());

  EXPECT_EQ(shown_.size(), 1u);
  EXPECT_EQ(NoticeLines(), 3);  // the favourite, the global file, the new favourite
  EXPECT_EQ(Read(FavouriteFile("新規設定")), favouriteBefore);
  EXPECT_EQ(Read(Global()), globalBefore);
  for (const fs::path& folder : {dir_, Folder()}) {
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
      EXPECT_FALSE(IsTemporaryFileName(e.path().filename())) << e.path();
    }
  }

  disk_->Free();
  SetButton(5, BUTTON_KEYBOARD);
  storage_->SaveLastActivePage(1);
  const ProfileFile favourite = ProfileFile::Load(FavouriteFile("新規設定"));
  EXPECT_EQ(favourite.GetProfileInt("PadButton3", "m_eButtonType", -1), BUTTON_FUNCTION);
  EXPECT_EQ(favourite.GetProfileInt("PadButton4", "m_eButtonType", -1), BUTTON_MOUSE);
  EXPECT_EQ(favourite.GetProfileInt("PadButton5", "m_eButtonType", -1), BUTTON_KEYBOARD);
  const ProfileFile global = ProfileFile::Load(Global());
  EXPECT_EQ(global.GetProfileInt("CStickOption/Stick", "m_iARel_Speed", -1), 2222);
  EXPECT_EQ(global.GetProfileInt("PropsheetMain", "iLastActivePage", -1), 1);
  EXPECT_EQ(global.GetProfileString("ButtonSetting", "m_strLastFavourite", ""), "新規設定");
  EXPECT_FALSE(storage_->SaveFailure().has_value());

  EXPECT_TRUE(Favourites(*storage_).CreateNew());
  EXPECT_EQ(settings_.Favourite(), "新規設定2");
  EXPECT_TRUE(fs::exists(FavouriteFile("新規設定2")));
}

// Switching away from a favourite whose save failed saves it once more first.
TEST_F(FailedSavesTest, ChoosingAnotherFavouriteSavesTheUnsavedOneFirst) {
  storage_->LoadAtStartUp();
  storage_->SaveFavouriteAs("other");
  storage_->SetCurrentFavourite("新規設定");
  storage_->SerializeFavourite(false);
  disk_->Fill();
  SetButton(7, BUTTON_MOUSE);
  ASSERT_TRUE(storage_->CurrentFavouriteUnsaved());
  disk_->Free();
  Favourites(*storage_).Choose("other");
  EXPECT_EQ(
      ProfileFile::Load(FavouriteFile("新規設定")).GetProfileInt("PadButton7", "m_eButtonType", -1),
      BUTTON_MOUSE);
}

// A read-only settings folder at the first start: no favourite can be made, the remembered
// name stays current with the read defaults, and the notice waits for the front end.
TEST_F(FailedSavesTest, AReadOnlyFolderAtStartUpIsToldWhenTheFrontEndIsReady) {
  if (!disk_->Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  fs::create_directories(Folder());
  std::ofstream(Global()) << "[ButtonSetting]\nm_strLastFavourite=gone\n";
  ASSERT_TRUE(disk_->MakeReadOnly());
  Storage storage(settings_, dir_);
  std::ostringstream notices;
  storage.SetNotices(&notices);
  storage.LoadAtStartUp();
  EXPECT_EQ(settings_.Favourite(), "gone");
  std::vector<SaveNotice> shown;
  storage.SetSaveNoticeHandler([&shown](const SaveNotice& n) { shown.push_back(n); });
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].file, FavouriteFile("新規設定"));
  EXPECT_EQ(shown[0].error, std::errc::read_only_file_system);
  EXPECT_NE(shown[0].text.find("読み取り専用の場所です"), std::string::npos);
  EXPECT_NE(notices.str().find("cannot save the settings file"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(Folder()));
}

// Settings files that are links are saved through them; a link that leads nowhere is not
// followed and the failure is told.
TEST_F(FailedSavesTest, LinkedSettingsFilesAreSavedThroughTheirLinks) {
  const fs::path elsewhere = root_ / "dotfiles";
  fs::create_directories(elsewhere);
  fs::create_directories(Folder());
  std::ofstream(elsewhere / "Quillaro.ini") << "; mine\n[ButtonSetting]\nm_strLastFavourite=pad\n";
  std::ofstream(elsewhere / "pad.ini") << "; mine too\n[PadButton0]\nm_eButtonType=1\n";
  fs::create_symlink(elsewhere / "Quillaro.ini", Global());
  fs::create_symlink("../../dotfiles/pad.ini", FavouriteFile("pad"));
  fs::create_symlink(elsewhere / "missing.ini", FavouriteFile("gone"));

  storage_->LoadAtStartUp();
  ASSERT_EQ(settings_.Favourite(), "pad");
  EXPECT_EQ(settings_.PadButton(0).m_eButtonType, BUTTON_MOUSE);
  SetButton(1, BUTTON_FUNCTION);
  storage_->SaveLastActivePage(2);

  EXPECT_TRUE(fs::is_symlink(Global()));
  EXPECT_TRUE(fs::is_symlink(FavouriteFile("pad")));
  const ProfileFile favourite = ProfileFile::Load(elsewhere / "pad.ini");
  EXPECT_EQ(favourite.GetProfileInt("PadButton1", "m_eButtonType", -1), BUTTON_FUNCTION);
  EXPECT_TRUE(Read(elsewhere / "pad.ini").starts_with("; mine too\n"));
  EXPECT_EQ(ProfileFile::Load(elsewhere / "Quillaro.ini")
                .GetProfileInt("PropsheetMain", "iLastActivePage", -1),
            2);
  EXPECT_TRUE(shown_.empty());

  Favourites(*storage_).Choose("gone");
  SetButton(2, BUTTON_MOUSE);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].error, WriteRefusal::kDanglingLink);
  EXPECT_FALSE(fs::exists(elsewhere / "missing.ini"));
  EXPECT_TRUE(fs::is_symlink(FavouriteFile("gone")));
  EXPECT_EQ(settings_.PadButton(2).m_eButtonType, BUTTON_MOUSE);
}

}  // namespace
}  // namespace quillaro
