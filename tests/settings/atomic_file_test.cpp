// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "settings/atomic_file.h"

#include <gtest/gtest.h>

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
#include <sys/resource.h>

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
  EXPECT_FALSE(WriteFileAtomically(target_, "lost"));
  EXPECT_EQ(Read(target_), "kept");
  EXPECT_EQ(Entries(), OnlyTarget());
  EXPECT_EQ(fs::status(target_).permissions() & fs::perms::owner_write, fs::perms::none);
}

TEST_F(AtomicFileTest, WhatCannotBeAFileIsLeftAlone) {
  fs::create_directory(target_);
  EXPECT_FALSE(WriteFileAtomically(target_, "x"));
  EXPECT_TRUE(fs::is_directory(target_));
  EXPECT_EQ(Entries(), OnlyTarget());
  EXPECT_FALSE(WriteFileAtomically(dir_ / "missing" / "file.ini", "x"));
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
  const bool written = WriteFileAtomically(target_, std::string(64, 'n'));
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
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
