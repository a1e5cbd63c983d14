// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "settings/atomic_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "settings/path_text.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#endif

namespace quillaro {
namespace {

namespace fs = std::filesystem;

// A fresh folder with a Japanese name, so that every step works on wide names on Windows.
class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir_ = fs::temp_directory_path() / Utf8ToPath("quillaro-書き込み-" + std::to_string(rd()));
    fs::create_directories(dir_);
    target_ = dir_ / Utf8ToPath("新規設定.ini");
  }

  void TearDown() override {
    std::error_code ec;
    fs::permissions(target_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }

  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Every entry of the folder: after any write, only the target may be there.
  std::vector<fs::path> Entries() const {
    std::vector<fs::path> entries;
    for (const fs::directory_entry& e : fs::directory_iterator(dir_)) {
      entries.push_back(e.path().filename());
    }
    return entries;
  }

  std::vector<fs::path> OnlyTarget() const { return {target_.filename()}; }

  fs::path dir_;
  fs::path target_;
};

TEST_F(AtomicFileTest, WritesAndReplacesLeavingOnlyTheFile) {
  ASSERT_TRUE(WriteFileAtomically(target_, "first\r\n"));
  EXPECT_EQ(Read(target_), "first\r\n");
  EXPECT_EQ(Entries(), OnlyTarget());
  ASSERT_TRUE(WriteFileAtomically(target_, std::string(100000, 'x')));
  EXPECT_EQ(Read(target_), std::string(100000, 'x'));
  ASSERT_TRUE(WriteFileAtomically(target_, ""));
  EXPECT_EQ(Read(target_), "");
  EXPECT_EQ(Entries(), OnlyTarget());
}

TEST_F(AtomicFileTest, ReadOnlyFileIsNeverReplaced) {
  ASSERT_TRUE(WriteFileAtomically(target_, "kept"));
  // On Windows this sets the read-only attribute.
  fs::permissions(target_, fs::perms::owner_read | fs::perms::group_read);
  std::error_code error;
  EXPECT_FALSE(WriteFileAtomically(target_, "lost", &error));
  EXPECT_EQ(error, WriteRefusal::kReadOnlyFile);
  EXPECT_EQ(Read(target_), "kept");
  EXPECT_EQ(Entries(), OnlyTarget());
  EXPECT_EQ(fs::status(target_).permissions() & fs::perms::owner_write, fs::perms::none);
}

TEST_F(AtomicFileTest, WhatCannotBeAFileIsLeftAlone) {
  fs::create_directory(target_);
  std::error_code error;
  EXPECT_FALSE(WriteFileAtomically(target_, "x", &error));
  EXPECT_EQ(error, WriteRefusal::kNotAFile);
  EXPECT_TRUE(fs::is_directory(target_));
  EXPECT_EQ(Entries(), OnlyTarget());
  EXPECT_FALSE(WriteFileAtomically(dir_ / "missing" / "file.ini", "x", &error));
  EXPECT_EQ(error, std::errc::no_such_file_or_directory);
  EXPECT_EQ(Entries(), OnlyTarget());
}

// A write that fails half way leaves the old file whole and no temporary file.
TEST_F(AtomicFileTest, AFailedWriteLeavesTheOldFile) {
  ASSERT_TRUE(WriteFileAtomically(target_, "old"));
#ifdef _WIN32
  // Held open without sharing, the file cannot be replaced: the rename fails.
  const HANDLE held = ::CreateFileW(target_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const bool written = WriteFileAtomically(target_, "new");
  ::CloseHandle(held);
#else
  // A file size limit makes the temporary file's write fail.
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 16;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::error_code error;
  const bool written = WriteFileAtomically(target_, std::string(64, 'n'), &error);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(error, std::errc::file_too_large);
#endif
  EXPECT_FALSE(written);
  EXPECT_EQ(Read(target_), "old");
  EXPECT_EQ(Entries(), OnlyTarget());
}

#ifdef _WIN32
// Held open for a moment by another program that does not share it for deletion (as
// readers commonly open files): the save waits for it instead of being lost.
TEST_F(AtomicFileTest, AFileHeldForAMomentIsReplacedOnceLetGo) {
  ASSERT_TRUE(WriteFileAtomically(target_, "old"));
  const HANDLE held =
      ::CreateFileW(target_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  std::thread reader([held] {
    ::Sleep(60);
    ::CloseHandle(held);
  });
  const bool written = WriteFileAtomically(target_, "new");
  reader.join();
  EXPECT_TRUE(written);
  EXPECT_EQ(Read(target_), "new");
  EXPECT_EQ(Entries(), OnlyTarget());
}
#else
TEST_F(AtomicFileTest, ReplacedFileKeepsItsPermissions) {
  ASSERT_TRUE(WriteFileAtomically(target_, "a"));
  fs::permissions(target_, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(WriteFileAtomically(target_, "b"));
  EXPECT_EQ(fs::status(target_).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// A file on a full disk: the write fails with the system's reason, and nothing of it
// stays behind. A small tmpfs where the test may mount one.
TEST_F(AtomicFileTest, AFullDiskKeepsTheOldFileAndSaysSo) {
  const fs::path mount = dir_ / "small";
  fs::create_directory(mount);
  if (::mount("quillaro-test", mount.c_str(), "tmpfs", 0, "size=16k") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  }
  const fs::path file = mount / "Quillaro.ini";
  const bool first = WriteFileAtomically(file, "old");
  std::error_code error;
  const bool big = WriteFileAtomically(file, std::string(64 * 1024, 'x'), &error);
  std::vector<fs::path> left;
  for (const fs::directory_entry& e : fs::directory_iterator(mount)) {
    left.push_back(e.path().filename());
  }
  const std::string kept = Read(file);
  ::umount2(mount.c_str(), MNT_DETACH);
  EXPECT_TRUE(first);
  EXPECT_FALSE(big);
  EXPECT_EQ(error, std::errc::no_space_on_device);
  EXPECT_EQ(kept, "old");
  EXPECT_EQ(left, std::vector<fs::path>{"Quillaro.ini"});
}

// A settings file that is a link is saved through it: the file at its end is replaced in
// its own folder, the link stays a link, and no temporary file is left on either side.
TEST_F(AtomicFileTest, LinksAreSavedThroughAndKept) {
  const fs::path real = dir_ / "real";
  const fs::path linked = dir_ / "linked";  // a folder reached through a link
  fs::create_directories(real / "deep");
  fs::create_directory_symlink("real", linked);
  struct Case {
    const char* what;
    fs::path file;                                      // the file at the end of the links
    std::vector<std::pair<fs::path, fs::path> > links;  // link, what it holds
  };
  const Case cases[] = {
      {"relative link", real / "a.ini", {{target_, "real/a.ini"}}},
      {"absolute link", real / "b.ini", {{target_, real / "b.ini"}}},
      {"chain of links",
       real / "deep" / "c.ini",
       {{target_, "hop"}, {dir_ / "hop", "linked/deep/c.ini"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(c.file, std::ios::binary) << "old";
    fs::permissions(c.file, fs::perms::owner_read | fs::perms::owner_write);
    for (const auto& [link, to] : c.links) fs::create_symlink(to, link);

    std::error_code error;
    EXPECT_TRUE(WriteFileAtomically(target_, "new", &error)) << error.message();
    EXPECT_EQ(Read(c.file), "new");
    for (const auto& [link, to] : c.links) {
      EXPECT_TRUE(fs::is_symlink(link));
      EXPECT_EQ(fs::read_symlink(link), to);
    }
    EXPECT_EQ(fs::status(c.file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    for (const fs::path& folder : {dir_, real, real / "deep"}) {
      for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
        EXPECT_FALSE(IsTemporaryFileName(e.path().filename())) << e.path();
      }
    }
    for (const auto& [link, to] : c.links) fs::remove(link);
    fs::remove(c.file);
  }
}

// A link that leads nowhere, round in a circle or to something that is not a file is
// refused: nothing is created at the place it names and the link stays.
TEST_F(AtomicFileTest, LinksThatCannotBeSavedThroughAreRefused) {
  fs::create_directory(dir_ / "folder");
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  struct Case {
    const char* what;
    std::vector<std::pair<fs::path, fs::path> > links;
    std::error_code refusal;
  };
  const Case cases[] = {
      {"dangling", {{target_, "nowhere.ini"}}, WriteRefusal::kDanglingLink},
      {"dangling into a missing folder", {{target_, "gone/x.ini"}}, WriteRefusal::kDanglingLink},
      {"loop", {{target_, "other"}, {dir_ / "other", target_.filename()}}, WriteRefusal::kLinkLoop},
      {"to itself", {{target_, target_.filename()}}, WriteRefusal::kLinkLoop},
      {"to a folder", {{target_, "folder"}}, WriteRefusal::kLinkTargetNotAFile},
      {"to a FIFO", {{target_, "fifo"}}, WriteRefusal::kLinkTargetNotAFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [link, to] : c.links) fs::create_symlink(to, link);
    const std::vector<fs::path> before = Entries();
    std::error_code error;
    EXPECT_FALSE(WriteFileAtomically(target_, "new", &error));
    EXPECT_EQ(error, c.refusal) << error.message();
    EXPECT_EQ(Entries(), before);
    EXPECT_TRUE(fs::is_symlink(target_));
    EXPECT_TRUE(fs::is_empty(dir_ / "folder"));
    for (const auto& [link, to] : c.links) fs::remove(link);
  }
}
#endif

// The pattern a clean-up of interrupted writes relies on.
TEST(AtomicFileNames, TemporaryFilesAreRecognised) {
  struct Case {
    const char* name;
    bool temporary;
  };
  const Case cases[] = {
      {".Quillaro.ini.tmp0a1b2c3d", true},
      {".新規設定.ini.tmpzzzzzzzz", true},
      {"Quillaro.ini", false},
      {".Quillaro.ini", false},
      {".Quillaro.ini.tmp0A1B2C3D", false},
      {".Quillaro.ini.tmp0a1b2c3", false},
      {".x.tmp0a1b2c3d", true},
      {".tmp0a1b2c3d", false},
      {"x.ini.tmp0a1b2c3d", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsTemporaryFileName(Utf8ToPath(c.name)), c.temporary) << c.name;
  }
}

}  // namespace
}  // namespace quillaro
