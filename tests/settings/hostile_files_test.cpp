// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Hostile entries at the paths of the settings files: the store neither throws, nor
// blocks, nor replaces them, names each once, and goes on with the defaults.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <random>
#include <sstream>

#include "hostile_entry.h"
#include "settings/atomic_file.h"
#include "settings/file_read.h"
#include "settings/profile.h"
#include "settings/storage.h"

namespace quillaro {
namespace {

namespace fs = std::filesystem;
using test_support::Hostile;

constexpr auto kDeadline = std::chrono::seconds(10);

// Runs `body` and fails the whole run when it does not return in time: a hang must not
// leave the test waiting for ever.
template <typename Body>
void WithinDeadline(const std::string& what, Body body) {
  auto done = std::async(std::launch::async, body);
  if (done.wait_for(kDeadline) != std::future_status::ready) {
    ADD_FAILURE() << what << " did not return within the deadline";
    // The future of std::async waits for its task when destroyed, so returning or throwing from
    // here would hang as well. _Exit ends the process without running destructors or TearDown, so
    // the temporary folder stays behind.
    std::_Exit(1);
  }
  // Rethrows in the calling thread what the body threw, so an exception from the store fails the
  // test.
  done.get();
}

// The stream is a temporary and closes at the end of its statement, so the text is on disk before
// the caller goes on. Binary mode keeps "\n" as one byte on Windows too.
void Write(const fs::path& path, std::string_view text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Moves on by one character after each hit, so overlapping hits count: "aa" is found twice in
// "aaa".
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++n;
  }
  return n;
}

// The speed 500 differs from the read default 825, which tells a file that was read from one that
// was not.
constexpr std::string_view kGlobal =
    "[ButtonSetting]\nm_strLastFavourite=cur\n[CStickOption/Stick]\nm_iDRel_Speed=500\n";
constexpr std::string_view kFavourite = "[PadButton3]\nm_eButtonType=2\nm_eFunctionButton=7\n";

// The path that gets the hostile entry. The chosen favourite, aaa.ini, is not the remembered one,
// so it is loaded only when the case selects it. The numeric value is also part of the case's
// folder name.
enum class Target { kGlobal, kCurrentFavourite, kChosenFavourite };

const char* TargetName(Target t) {
  switch (t) {
    case Target::kGlobal:
      return "Quillaro.ini";
    case Target::kCurrentFavourite:
      return "the current favourite";
    case Target::kChosenFavourite:
      return "a chosen favourite";
  }
  return "?";
}

struct Case {
  Hostile kind;
  Target target;
  fs::path dir;
};

// The whole life of the settings on one case: start-up, the tray's choice of a
// favourite, every kind of save, the version marker. Returns the number of failures.
int FailedParts() {
  // The parts add up over all the cases of the running test, so this count has a meaning only as
  // the difference between two calls.
  const ::testing::TestResult* result =
      ::testing::UnitTest::GetInstance()->current_test_info()->result();
  int failed = 0;
  for (int i = 0; i < result->total_part_count(); ++i) {
    if (result->GetTestPartResult(i).failed()) ++failed;
  }
  return failed;
}

// Takes a void pointer because RunAsNobody calls it through a plain function and context. The
// result, 1 when this case added failures, matters on that route; a direct call records its
// failures in the running test.
int RunCase(void* context) {
  const int failedBefore = FailedParts();
  const Case& c = *static_cast<const Case*>(context);
  const fs::path folder = c.dir / "ButtonSetting";
  const fs::path hostile = c.target == Target::kGlobal             ? c.dir / "Quillaro.ini"
                           : c.target == Target::kCurrentFavourite ? folder / "cur.ini"
                                                                   : folder / "aaa.ini";
  const bool unreadable =
      c.kind == Hostile::kOversized || c.kind == Hostile::kIoError || c.kind == Hostile::kWriteOnly;
  if (c.kind == Hostile::kIoError) test_support::FailReadsOf(hostile.filename().string());
  const std::string before = [&] {
    // The injected failure is lifted while the fingerprint is taken, as it is for the comparison
    // at the end, and armed again before the store opens the file.
    test_support::FailReadsOf("");
    std::string f = test_support::Fingerprint(hostile);
    if (c.kind == Hostile::kIoError) test_support::FailReadsOf(hostile.filename().string());
    return f;
  }();

  SettingsStore settings;
  Storage storage(settings, c.dir);
  std::ostringstream notices;
  // Set before the load, so that the notices of start-up are included in the count at the end.
  storage.SetNotices(&notices);
  WithinDeadline("start-up", [&] { storage.LoadAtStartUp(); });
  if (c.target == Target::kChosenFavourite) {
    WithinDeadline("choosing the favourite", [&] {
      // From here on aaa is the current favourite, so the saves below aim at the hostile entry and
      // not at cur.ini.
      storage.SetCurrentFavourite("aaa");
      storage.SerializeFavourite(false);
    });
    EXPECT_EQ(settings.Favourite(), "aaa");
    EXPECT_EQ(settings.PadButton(3).m_eButtonType, BUTTON_NONE);  // the read defaults
  }

  // What start-up made of it.
  if (c.target == Target::kGlobal) {
    // The defaults: the default favourite name and the stick's read defaults.
    EXPECT_EQ(settings.Favourite(), "新規設定");
    EXPECT_EQ(settings.StickOption().m_iDRel_Speed, 825);
  } else if (c.target == Target::kCurrentFavourite) {
    EXPECT_EQ(settings.StickOption().m_iDRel_Speed, 500);
    EXPECT_EQ(settings.PadButton(3).m_eButtonType, BUTTON_NONE);
    // A file that cannot be read keeps its name remembered; anything else reads as a
    // missing file and gives a new favourite.
    EXPECT_EQ(settings.Favourite(), unreadable ? "cur" : "新規設定");
  }

  // Every kind of save, then the version marker.
  WithinDeadline("saving", [&] {
    CPadButton b = settings.PadButton(9);
    b.m_eButtonType = BUTTON_MOUSE;
    settings.SetPadButton(9, b);
    storage.SerializeFavourite(true);
    CStickOption stick = settings.StickOption();
    stick.m_iDRel_Speed = 1234;
    settings.SetStickOption(stick);
    storage.SerializeStickOption(true);
    storage.SaveLastActivePage(2);
    (void)storage.ListFavourites();
    (void)storage.FavouriteExists("aaa");
    storage.SerializeAppVersion(true);
  });

  test_support::FailReadsOf("");
  EXPECT_EQ(test_support::Fingerprint(hostile), before) << "the entry was changed";
  // Loading and several saves meet the same entry, yet its path must appear exactly once: silence
  // fails, and so does a notice for each attempt.
  EXPECT_EQ(Count(notices.str(), hostile.string()), 1u) << notices.str();
  // The files that can be written were.
  if (c.target != Target::kGlobal) {
    const ProfileFile global = ProfileFile::Load(c.dir / "Quillaro.ini");
    EXPECT_EQ(global.GetProfileInt("CStickOption/Stick", "m_iDRel_Speed", 0), 1234);
    EXPECT_EQ(global.GetProfileInt("App", "iSaveVersion", 0), 1);
  }
  if (c.target != Target::kCurrentFavourite) {
    // In these cases cur.ini is not the current favourite when the saves run: the default name or
    // aaa is. Its button 3 must still have the type 2 that kFavourite gave it.
    const ProfileFile current = ProfileFile::Load(folder / "cur.ini");
    EXPECT_EQ(current.GetProfileInt("PadButton3", "m_eButtonType", 0), 2);
  }
  // No temporary file is left anywhere.
  for (const fs::path& f : {c.dir, folder}) {
    std::error_code ec;
    // With an error code, a folder that cannot be opened gives an empty range instead of an
    // exception. The iterator does not descend, hence both folders are listed.
    for (const auto& entry : fs::directory_iterator(f, ec)) {
      EXPECT_FALSE(IsTemporaryFileName(entry.path().filename())) << entry.path();
    }
  }
  return FailedParts() > failedBefore ? 1 : 0;
}

class HostileFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    root_ = fs::temp_directory_path() / ("quillaro-hostile-" + std::to_string(rd()));
  }
  void TearDown() override {
    // A case that ended with an exception may have left the read failure armed, which would reach
    // into later tests of this process.
    test_support::FailReadsOf("");
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  fs::path root_;
};

TEST_F(HostileFilesTest, NoCrashNoHangNothingReplacedAndTheRestStillWorks) {
  for (const Target target :
       {Target::kGlobal, Target::kCurrentFavourite, Target::kChosenFavourite}) {
    for (const Hostile kind : test_support::AllHostile()) {
      SCOPED_TRACE(std::string(test_support::HostileName(kind)) + " as " + TargetName(target));
      if (kind == Hostile::kIoError && !test_support::ReadFaultPresent()) {
        // Without the injected failure this case would prove nothing, so its absence is reported
        // as a failure and not skipped quietly.
        ADD_FAILURE() << "the injected read failure is not linked in";
        continue;
      }
      // Each pair gets its own folder, such as "1-0" for the current favourite and the kind with
      // value 0, so no case sees another's entries.
      Case c{kind, target,
             root_ / (std::to_string(static_cast<int>(target)) + "-" +
                      std::to_string(static_cast<int>(kind)))};
      Write(c.dir / "Quillaro.ini", kGlobal);
      Write(c.dir / "ButtonSetting" / "cur.ini", kFavourite);
      const fs::path hostile = target == Target::kGlobal ? c.dir / "Quillaro.ini"
                               : target == Target::kCurrentFavourite
                                   ? c.dir / "ButtonSetting" / "cur.ini"
                                   : c.dir / "ButtonSetting" / "aaa.ini";
      test_support::MakeHostile(kind, hostile,
                                std::string(target == Target::kGlobal ? kGlobal : kFavourite));
      // A write-only file is unreadable only to a user whom permissions bind, which root on POSIX
      // is not. There the case runs through RunAsNobody.
      if (kind == Hostile::kWriteOnly && !test_support::PermissionsApply()) {
        EXPECT_EQ(test_support::RunAsNobody(c.dir, RunCase, &c), 0);
      } else {
        RunCase(&c);
      }
    }
  }
}

TEST(ReadSettingsFile, ReadsOnlyWholeRegularFilesUpToTheLimit) {
  std::random_device rd;
  const fs::path dir = fs::temp_directory_path() / ("quillaro-read-" + std::to_string(rd()));
  fs::create_directories(dir);
  using Status = SettingsFileRead::Status;
  // The limit is inclusive: a file of exactly this size is still read whole.
  Write(dir / "exact", std::string(kMaxSettingsFileBytes, 'x'));
  Write(dir / "empty", "");
  EXPECT_EQ(ReadSettingsFile(dir / "exact").status, Status::kRead);
  EXPECT_EQ(ReadSettingsFile(dir / "exact").text.size(), kMaxSettingsFileBytes);
  EXPECT_EQ(ReadSettingsFile(dir / "empty").status, Status::kRead);
  EXPECT_EQ(ReadSettingsFile(dir / "none").status, Status::kMissing);
  // A path that goes through a regular file counts as missing, not as unreadable.
  EXPECT_EQ(ReadSettingsFile(dir / "exact" / "below").status, Status::kMissing);
  test_support::MakeHostile(Hostile::kOversized, dir / "big", "");
  EXPECT_EQ(ReadSettingsFile(dir / "big").status, Status::kUnreadable);
  EXPECT_EQ(ReadSettingsFile(dir / "big").problem, "larger than 1 MiB");
  // Opening a FIFO for reading normally blocks until a writer appears, and no deadline guards this
  // test.
  test_support::MakeHostile(Hostile::kFifo, dir / "fifo", "");
  EXPECT_EQ(ReadSettingsFile(dir / "fifo").problem, "a FIFO, not a file");
  EXPECT_EQ(ReadSettingsFile(dir).problem, "a folder, not a file");
  EXPECT_EQ(ReadSettingsFile("/dev/zero").problem, "a device, not a file");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace quillaro
