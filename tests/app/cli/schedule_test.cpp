// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The ticks the engine leaves out at rest are invisible: every replay of the test corpus,
// and long random ones, give byte for byte the same trace (and the same exit status and
// messages) whether the simulation runs every tick of the 20 ms period or only those the
// engine asks for. Each replay runs against settings that rest often, seldom and never:
// every stick mode, rapid fire, reversed buttons, speeds of 0 and dead zones of 0.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/simulate.h"
#include "platform/replay/replay_file.h"
#include "settings/path_text.h"

namespace quillaro {
namespace {

namespace fs = std::filesystem;

const fs::path kSourceDir = QUILLARO_SOURCE_DIR;

void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

struct ButtonSpec {
  int index;
  std::string keys;  // the lines of its [PadButtonN] section
};

std::string Favourite(const std::vector<ButtonSpec>& buttons) {
  std::string text;
  for (const ButtonSpec& b : buttons) {
    text += "[PadButton" + std::to_string(b.index) + "]\n" + b.keys;
  }
  return text;
}

const std::string kMouseLeft = "m_eButtonType=1\nm_eMouseButton=0\n";
const std::string kDouble = "m_eButtonType=1\nm_eMouseButton=3\n";
const std::string kKeyA = "m_eButtonType=2\nm_nKeyboardVKey=65\nm_nKeyboardLParam=1966081\n";
const std::string kKeyZ = "m_eButtonType=2\nm_nKeyboardVKey=90\nm_nKeyboardLParam=2883585\n";
const std::string kWheelUp = "m_eButtonType=3\nm_eFunctionButton=1\nm_eScrollSetting=0\n";
const std::string kPageDown = "m_eButtonType=3\nm_eFunctionButton=0\nm_eScrollSetting=3\n";
const std::string kCopy = "m_eButtonType=3\nm_eFunctionButton=3\n";
const std::string kNextWindow = "m_eButtonType=3\nm_eFunctionButton=11\n";
const std::string kRapid10 = "m_bRF=1\nm_iRFSpeed=10\nm_iRFWaitTime=0\n";
const std::string kRapid3Late = "m_bRF=1\nm_iRFSpeed=3\nm_iRFWaitTime=250\n";
const std::string kRapidNever = "m_bRF=1\nm_iRFSpeed=0\nm_iRFWaitTime=0\n";
const std::string kReverse = "m_bReverse=1\n";

struct SettingsSpec {
  const char* name;
  std::string stick;  // lines of [CStickOption/Stick]
  std::vector<ButtonSpec> buttons;
};

std::vector<SettingsSpec> SettingsSets() {
  const std::vector<ButtonSpec> plain = {{0, kMouseLeft}, {1, kDouble}, {2, kKeyA},
                                         {3, kWheelUp},   {4, kCopy},   {5, kPageDown}};
  const std::vector<ButtonSpec> rapid = {
      {0, kMouseLeft + kRapid10},     {1, kKeyA + kRapid3Late},
      {2, kKeyZ + kRapidNever},       {3, kWheelUp + kRapid10},
      {4, kNextWindow + kRapid3Late}, {9, "m_eButtonType=0\n" + kRapid10}};
  const std::vector<ButtonSpec> reversed = {
      {0, kMouseLeft + kReverse}, {1, kKeyA}, {2, kKeyZ + kReverse}, {3, kCopy + kReverse}};
  const std::vector<ButtonSpec> neverAtRest = {{0, kKeyA}, {5, kKeyZ + kReverse + kRapid10}};
  return {
      {"digital", "m_eMode=2\n", plain},
      {"relative", "m_eMode=0\n", rapid},
      {"relative, crawling", "m_eMode=0\nm_iARel_StillRegion=0\nm_iARel_Speed=1\n", plain},
      {"relative, speed 0 and slow/turbo", "m_eMode=0\nm_iARel_Speed=0\nm_iARel_ButtonS=1\n",
       reversed},
      {"relative, no dead zone at all", "m_eMode=0\nm_iARel_StillRegion=-5\n", plain},
      {"absolute", "m_eMode=1\nm_ptAAbs_TopLeftX=-900\nm_ptAAbs_TopLeftY=-700\n", rapid},
      {"absolute, one axis", "m_eMode=1\nm_ptAAbs_TopLeftX=0\nm_ptAAbs_TopLeftY=-1000\n", plain},
      {"keyboard", "m_eMode=3\n", reversed},
      {"digital, fast", "m_eMode=2\nm_iDRel_Speed=99999\nm_iDRel_ButtonT=2\n", rapid},
      // After a stretch without a controller the first move is so large that a remainder
      // of many pixels is left, and it moves the cursor on ticks without any input.
      {"digital, the fastest", "m_eMode=2\nm_iDRel_Speed=2147483647\n", plain},
      {"no mode", "m_eMode=7\n", neverAtRest},
  };
}

// A replay as a person might record it: long quiet stretches, bursts of input, holds,
// changes shorter than a tick, several lines at one time, the controller unplugged.
std::string RandomReplay(unsigned seed, int lines) {
  std::mt19937 random(seed);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const int axisValues[] = {0, 0, 0, 1, -1, 195, 196, -196, 500, 501, -501, 1000, -1000, 120, -77};
  std::ostringstream text;
  std::uint32_t t = static_cast<std::uint32_t>(pick(60));
  for (int i = 0; i < lines; ++i) {
    switch (pick(10)) {
      case 0:
        t += static_cast<std::uint32_t>(500 + pick(8000));  // a pause
        break;
      case 1:
        break;  // the same time again
      default:
        t += static_cast<std::uint32_t>(pick(45));
        break;
    }
    text << "{\"t\": " << t;
    if (pick(3) == 0) text << ", \"x\": " << axisValues[pick(15)];
    if (pick(3) == 0) text << ", \"y\": " << axisValues[pick(15)];
    if (pick(8) == 0) text << ", \"z\": " << (pick(2001) - 1000) << ", \"rz\": " << pick(1000);
    if (pick(3) == 0) {
      text << ", \"buttons\": [";
      const int count = pick(4) == 0 ? pick(4) : 0;
      for (int b = 0, first = pick(12); b < count; ++b) {
        text << (b ? ", " : "") << (first + b);
      }
      text << "]";
    }
    if (pick(12) == 0) text << ", \"pov\": " << (pick(5) == 0 ? -1 : pick(36000));
    if (pick(40) == 0) text << ", \"connected\": " << (pick(2) ? "true" : "false");
    text << "}\n";
  }
  return text.str();
}

class ScheduleTest : public ::testing::Test {
 protected:
  ScheduleTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("quillaro-schedule-" + std::string(info->name()) + "-" + std::to_string(getpid()));
    fs::remove_all(dir_);
  }
  ~ScheduleTest() override { fs::remove_all(dir_); }

  struct Run {
    int status;
    std::string out;
    std::string err;
  };

  Run Simulate(SimulateOptions options, bool everyTick) {
    options.everyTick = everyTick;
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunSimulate(options, out, err);
    return {status, out.str(), err.str()};
  }

  // Both schedules on every settings set; fails with the first difference.
  void ExpectSameTraces(const fs::path& replay) {
    for (const SettingsSpec& set : SettingsSets()) {
      SCOPED_TRACE(std::string(set.name) + " with " + PathToUtf8(replay.filename()));
      const fs::path settings = dir_ / "settings";
      fs::remove_all(settings);
      WriteFile(settings / "Quillaro.ini",
                "[ButtonSetting]\nm_strLastFavourite=f\n[CStickOption/Stick]\n" + set.stick);
      WriteFile(settings / "ButtonSetting" / "f.ini", Favourite(set.buttons));
      SimulateOptions options;
      options.replayPath = PathToUtf8(replay);
      options.settingsDir = PathToUtf8(settings);
      options.screenWidth = 800;
      options.screenHeight = 600;
      const Run resting = Simulate(options, false);
      const Run everyTick = Simulate(options, true);
      EXPECT_EQ(resting.status, everyTick.status);
      EXPECT_EQ(resting.err, everyTick.err);
      ASSERT_EQ(resting.out.size(), everyTick.out.size());
      ASSERT_TRUE(resting.out == everyTick.out) << "the traces differ";
      ++compared_;
      lines_ += static_cast<std::size_t>(std::count(resting.out.begin(), resting.out.end(), '\n'));
    }
  }

  fs::path dir_;
  int compared_ = 0;
  std::size_t lines_ = 0;
};

// Simulated time beyond which running every tick would take minutes: a replay that lasts
// longer (the corpus has one line at the last millisecond of the clock) is left out.
constexpr std::uint32_t kLongestCompared = 3600 * 1000;

std::uint32_t EndTime(const fs::path& replay) {
  std::ifstream in(replay, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  Replay frames;
  std::string error;
  if (!ParseReplay(text.str(), "r", frames, error) || frames.frames.empty()) return 0;
  return frames.frames.back().t;
}

TEST_F(ScheduleTest, EveryReplayOfTheCorpusGivesTheSameTraceOnBothSchedules) {
  std::vector<fs::path> replays = {kSourceDir / "examples" / "demo.jsonl"};
  for (const auto& entry : fs::directory_iterator(kSourceDir / "fuzz" / "corpus" / "replay")) {
    if (EndTime(entry.path()) <= kLongestCompared) replays.push_back(entry.path());
  }
  ASSERT_GT(replays.size(), 5u);
  for (const fs::path& replay : replays) ExpectSameTraces(replay);
  EXPECT_EQ(compared_, static_cast<int>(replays.size() * SettingsSets().size()));
  EXPECT_GT(lines_, 100u);  // the corpus drives the engine, not only its faults
}

TEST_F(ScheduleTest, LongRandomReplaysGiveTheSameTraceOnBothSchedules) {
  for (unsigned seed : {1u, 2u}) {
    const fs::path replay = dir_ / ("random-" + std::to_string(seed) + ".jsonl");
    WriteFile(replay, RandomReplay(seed, 3000));
    ExpectSameTraces(replay);
  }
  EXPECT_GT(lines_, 10000u);
}

}  // namespace
}  // namespace quillaro
