// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "app/cli/simulate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "app/cli/command_line.h"
#include "settings/path_text.h"
#include "support/deadline.h"

namespace quillaro {
namespace {

namespace fs = std::filesystem;

const fs::path kSourceDir = QUILLARO_SOURCE_DIR;

// Reads the bytes without line end conversion. A file that can't be opened gives an empty string,
// not an error.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Creates the missing parent folders first, as ofstream does not. The stream is a temporary, so
// the file is written and closed by the end of the statement and the run can read it at once.
void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A fresh folder per test holding the replay and the settings.
class SimulateTest : public ::testing::Test {
 protected:
  // The test's name and the process id keep tests that run at the same time apart. Anything an
  // earlier process with the same id left behind is removed first. The settings folder is created
  // but stays empty, so a test that writes no settings begins with a fresh one.
  SimulateTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("quillaro-simulate-" + std::string(info->name()) + "-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "settings");
    options.replayPath = PathToUtf8(dir_ / "replay.jsonl");
    options.settingsDir = PathToUtf8(dir_ / "settings");
  }
  ~SimulateTest() override { fs::remove_all(dir_); }

  // Names "f" as the last favourite, which is why the buttons go to ButtonSetting/f.ini. The
  // global text lands after the [ButtonSetting] section's line, so it must open its own section
  // for keys that belong elsewhere.
  void Settings(const std::string& global, const std::string& favourite = "") {
    WriteFile(dir_ / "settings" / "Quillaro.ini",
              "[ButtonSetting]\nm_strLastFavourite=f\n" + global);
    WriteFile(dir_ / "settings" / "ButtonSetting" / "f.ini", favourite);
  }

  // Writes the test's replay file and runs the options (which need not name that file).
  int Run(const std::string& replay) {
    WriteFile(dir_ / "replay.jsonl", replay);
    // Both streams are emptied, so the texts compared afterwards come from this run alone. A test
    // that calls RunSimulate directly does not get this.
    out.str("");
    err.str("");
    return RunSimulate(options, out, err);
  }

  fs::path dir_;
  // Shared by all runs of one test: a change made for one run stays until the test undoes it.
  SimulateOptions options;
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(SimulateTest, TheExampleReplayGivesItsDocumentedTrace) {
  // The settings are copied because a run may create files in its settings folder, which must not
  // happen in the source tree. The replay is used where it lies. The trace is compared byte for
  // byte with the fixture, so a change to the example needs a new fixture.
  fs::copy(kSourceDir / "examples" / "settings", dir_ / "settings",
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  options.replayPath = PathToUtf8(kSourceDir / "examples" / "demo.jsonl");
  ASSERT_EQ(RunSimulate(options, out, err), 0) << err.str();
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(out.str(), ReadFile(kSourceDir / "tests" / "app" / "cli" / "fixtures" / "demo.trace"));
}

TEST_F(SimulateTest, AFreshSettingsFolderIsSetUpAsAtStartUp) {
  // The cursor starts in the middle of the default 1024x768 screen, at 512,384. A full deflection
  // to the right adds the 16 pixels, which gives 528. The settings folder was empty, so the
  // favourite checked below can only come from the run.
  ASSERT_EQ(Run("{\"t\": 0}\n{\"t\": 40, \"x\": 1000}\n"), 0) << err.str();
  // The read defaults: digital mode at 825 px/s, so 16 pixels in 20 ms.
  EXPECT_EQ(out.str(), "t=20 tray connected\nt=40 cursor 528 384\n");
  EXPECT_TRUE(fs::exists(dir_ / "settings" / "ButtonSetting" / Utf8ToPath("新規設定.ini")));
}

// One replay with its settings and the exact trace expected, used for two runs. An empty screen or
// cursor text leaves the default of SimulateOptions in place.
struct Scenario {
  const char* name;
  std::string global;     // added to Quillaro.ini
  std::string favourite;  // ButtonSetting/f.ini
  std::string screen;     // "" for the default
  std::string cursor;     // "" for the default
  std::string replay;
  std::string trace;
};

TEST_F(SimulateTest, Scenarios) {
  const std::string keyboardStick = "[CStickOption/Stick]\nm_eMode=3\n";
  const std::string absoluteStick = "[CStickOption/Stick]\nm_eMode=1\n";
  // Button 0 is a key and button 1 the middle mouse button. 65 is 0x41 in the trace; 1966081 is
  // 0x1E0001, whose bits 16 to 23 hold the scan code 0x1E printed after it.
  const std::string keyAndMiddle =
      "[PadButton0]\nm_eButtonType=2\nm_nKeyboardVKey=65\nm_nKeyboardLParam=1966081\n"
      "[PadButton1]\nm_eButtonType=1\nm_eMouseButton=2\n";
  const std::string leftClick = "[PadButton0]\nm_eButtonType=1\n";
  // Ticks come every 20 ms. On the 1030 pixel wide screen 1020 + 16 is 1036, clamped to the last
  // column 1029, and 5 - 16 is clamped to 0. A button down at 45 and up at 55 falls between the
  // ticks at 40 and 60. A replay that ends at 70 has its last tick at 60, where held outputs are
  // released. Unplugged at 50, the key goes up at 60, and the tray changes one tick later, at 80.
  const Scenario scenarios[] = {
      {"a set cursor is clamped to the screen", "", "", "1030x700", "1020,5",
       "{\"t\": 0, \"x\": 1000, \"y\": -1000}\n{\"t\": 40}\n",
       "t=20 tray connected\nt=20 cursor 1029 0\nt=40 cursor 1029 0\n"},
      {"a change shorter than a tick is missed", "", leftClick, "", "",
       "{\"t\": 0}\n{\"t\": 45, \"buttons\": [0]}\n{\"t\": 55, \"buttons\": []}\n{\"t\": 80}\n",
       "t=20 tray connected\n"},
      {"held at the end: released at the last tick, buttons then arrows", keyboardStick,
       keyAndMiddle, "", "",
       "{\"t\": 0}\n{\"t\": 40, \"x\": -1000, \"y\": -1000, \"buttons\": [1, 0]}\n{\"t\": 70}\n",
       "t=20 tray connected\n"
       "t=40 key down 0x25 0x4B\nt=40 key down 0x26 0x48\n"
       "t=40 key down 0x41 0x1E\nt=40 mouse middle down 32767 32767\n"
       "t=60 key up 0x41 0x1E\nt=60 mouse middle up 32767 32767\n"
       "t=60 key up 0x25 0x4B\nt=60 key up 0x26 0x48\n"},
      {"unplugged: the held outputs are released when the read fails", "", keyAndMiddle, "", "",
       "{\"t\": 0, \"buttons\": [0]}\n{\"t\": 50, \"connected\": false}\n"
       "{\"t\": 90, \"connected\": true}\n{\"t\": 120}\n",
       "t=20 tray connected\nt=20 key down 0x41 0x1E\n"
       "t=60 key up 0x41 0x1E\n"
       "t=80 tray disconnected\nt=120 tray connected\n"},
      {"never connected: no tray change, nothing at all", "", "", "", "",
       "{\"t\": 0, \"connected\": false}\n{\"t\": 100}\n", ""},
      {"the absolute mode on a given screen", absoluteStick, "", "800x600", "",
       "{\"t\": 0}\n{\"t\": 20}\n{\"t\": 40, \"x\": -900, \"y\": 900}\n",
       "t=20 tray connected\nt=20 cursor 400 300\nt=40 cursor 0 599\n"},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    // Starts each scenario from an empty folder, so that no file written by the scenario before it
    // takes effect.
    fs::remove_all(dir_ / "settings");
    fs::create_directories(dir_ / "settings");
    Settings(s.global, s.favourite);
    // The options outlive each pass of the loop, so the screen and cursor return to their defaults
    // before this scenario's own values are set.
    const SimulateOptions defaults;
    options.screenWidth = defaults.screenWidth;
    options.screenHeight = defaults.screenHeight;
    options.cursorX.reset();
    options.cursorY.reset();
    if (!s.screen.empty()) {
      ASSERT_TRUE(ParseScreenSize(s.screen, options.screenWidth, options.screenHeight));
    }
    if (!s.cursor.empty()) {
      // ParseCursorPos fills plain integers while the options hold optional ones, hence the two
      // locals.
      std::int32_t x = 0;
      std::int32_t y = 0;
      ASSERT_TRUE(ParseCursorPos(s.cursor, x, y));
      options.cursorX = x;
      options.cursorY = y;
    }
    EXPECT_EQ(Run(s.replay), 0) << err.str();
    EXPECT_EQ(out.str(), s.trace);
    EXPECT_EQ(err.str(), "");
    // The same with every tick of the period run, none left out at rest.
    options.everyTick = true;
    // Run writes the same replay again and clears the streams, so this trace stands alone and must
    // equal the one from the shorter schedule.
    EXPECT_EQ(Run(s.replay), 0) << err.str();
    EXPECT_EQ(out.str(), s.trace);
    // Without this the next scenario would run every tick both times, and the schedule that rests
    // would no longer be tested.
    options.everyTick = false;
  }
}

// Paths are UTF-8 text: a Japanese folder and replay name reach the files themselves.
TEST_F(SimulateTest, JapanesePathsNameTheirFiles) {
  const fs::path folder = dir_ / Utf8ToPath("設定 フォルダ");
  WriteFile(folder / "Quillaro.ini", "[ButtonSetting]\nm_strLastFavourite=ゲーム\n");
  WriteFile(folder / "ButtonSetting" / Utf8ToPath("ゲーム.ini"), "[PadButton0]\nm_eButtonType=1\n");
  WriteFile(dir_ / Utf8ToPath("リプレイ.jsonl"),
            "{\"t\": 0}\n{\"t\": 20, \"buttons\": [0]}\n{\"t\": 60}\n");
  options.settingsDir = PathToUtf8(folder);
  options.replayPath = PathToUtf8(dir_ / Utf8ToPath("リプレイ.jsonl"));
  ASSERT_EQ(RunSimulate(options, out, err), 0) << err.str();
  EXPECT_EQ(
      out.str(),
      "t=20 tray connected\nt=20 mouse left down 32767 32767\nt=60 mouse left up 32767 32767\n");

  options.replayPath = PathToUtf8(dir_ / Utf8ToPath("ない.jsonl"));
  EXPECT_EQ(RunSimulate(options, out, err), 2);
  EXPECT_EQ(err.str(), "quillaro: " + options.replayPath +
                           ": cannot open the file: No such file or directory\n");
}

TEST_F(SimulateTest, FaultsPrintOneMessageAndNoTrace) {
  const std::string replayPath = options.replayPath;
  struct Case {
    const char* name;
    std::string replay;
    SimulateOptions options;
    std::string message;
  };
  SimulateOptions missingReplay = options;
  missingReplay.replayPath = PathToUtf8(dir_ / "none.jsonl");
  SimulateOptions missingSettings = options;
  missingSettings.settingsDir = PathToUtf8(dir_ / "no-such-folder");
  SimulateOptions offScreen = options;
  offScreen.cursorX = 1024;
  offScreen.cursorY = 0;
  SimulateOptions negative = options;
  negative.cursorY = -1;
  SimulateOptions noScreen = options;
  noScreen.screenWidth = 0;
#ifndef _WIN32
  SimulateOptions zero = options;
  zero.replayPath = "/dev/zero";
  SimulateOptions fifo = options;
  fifo.replayPath = PathToUtf8(dir_ / "fifo.jsonl");
  ASSERT_EQ(mkfifo(fifo.replayPath.c_str(), 0600), 0);
#endif
  const std::string good = "{\"t\": 0}\n";
  const Case cases[] = {
      {"a fault in the replay", "{\"t\": 0, \"x\": 1}\n# fine so far\n{\"t\": 20, \"x\": 1e3}\n",
       options, "quillaro: " + replayPath + ":3: \"x\" must be an integer\n"},
      {"a decreasing time", "{\"t\": 40}\n{\"t\": 20}\n", options,
       "quillaro: " + replayPath + ":2: \"t\" is 20, smaller than the previous line's 40\n"},
      {"an empty replay", "\n# nothing\n", options,
       "quillaro: " + replayPath + ": no controller state (every line is blank or a comment)\n"},
      {"a missing replay", good, missingReplay,
       "quillaro: " + missingReplay.replayPath +
           ": cannot open the file: No such file or directory\n"},
      {"a missing settings folder", good, missingSettings,
       "quillaro: the settings folder " + missingSettings.settingsDir + " does not exist\n"},
      {"a cursor beyond the right edge", good, offScreen,
       "quillaro: the cursor 1024,0 lies outside the 1024x768 screen\n"},
      {"a cursor above the screen", good, negative,
       "quillaro: the cursor 512,-1 lies outside the 1024x768 screen\n"},
      {"no screen", good, noScreen, "quillaro: the screen size must be positive, not 0x768\n"},
      {"a line too long", good + "{\"t\": 20, \"x\": 1" + std::string(1 << 20, '0') + "}\n",
       options, "quillaro: " + replayPath + ":2: the line is longer than 1048576 bytes\n"},
#ifndef _WIN32
      {"an endless device", good, zero,
       "quillaro: /dev/zero: is not a regular file, not a replay file\n"},
      {"a FIFO", good, fifo,
       "quillaro: " + fifo.replayPath + ": is not a regular file, not a replay file\n"},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    options = c.options;
#ifndef _WIN32
    // A device or a FIFO taken for a replay must not block the run.
    EXPECT_EQ(test::WithDeadline([&] { return Run(c.replay); }), 2);
#else
    // No case here can block; under Wine a thread started for a deadline can stall for
    // seconds under load, so the run stays on this thread and ctest's timeout guards it.
    EXPECT_EQ(Run(c.replay), 2);
#endif
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), c.message);
    // Nothing ran, so start-up did not set up the settings folder either.
    EXPECT_FALSE(fs::exists(dir_ / "settings" / "ButtonSetting"));
  }
}

// The two parsers differ in range: a screen size must be positive, while a cursor may be negative.
// Whether the cursor lies on the screen is only checked in RunSimulate, where the size is known.
TEST(SimulateOptionsTest, ScreenSizeAndCursorTexts) {
  struct SizeCase {
    const char* text;
    bool ok;
    std::int32_t w = 0;
    std::int32_t h = 0;
  };
  // The "x" may be a capital, but blanks, a plus sign and a third number are refused. 99999999999
  // does not fit in 32 bits and must fail rather than wrap.
  for (const SizeCase& c :
       {SizeCase{"1024x768", true, 1024, 768}, SizeCase{"1X1", true, 1, 1},
        SizeCase{"1920x1080", true, 1920, 1080}, SizeCase{"0x768", false},
        SizeCase{"-1x768", false}, SizeCase{"1024x", false}, SizeCase{"x768", false},
        SizeCase{"1024", false}, SizeCase{" 1024x768", false}, SizeCase{"1024x768 ", false},
        SizeCase{"+1024x768", false}, SizeCase{"1024x768x2", false},
        SizeCase{"99999999999x1", false}, SizeCase{"", false}}) {
    // 7 appears in no accepted size, so finding it afterwards proves that a refused text left both
    // outputs untouched.
    std::int32_t w = 7;
    std::int32_t h = 7;
    EXPECT_EQ(ParseScreenSize(c.text, w, h), c.ok) << c.text;
    EXPECT_EQ(w, c.ok ? c.w : 7) << c.text;
    EXPECT_EQ(h, c.ok ? c.h : 7) << c.text;
  }
  struct CursorCase {
    const char* text;
    bool ok;
    std::int32_t x = 0;
    std::int32_t y = 0;
  };
  // The separator is a bare comma: "5, 6" fails for its blank, and a text with one number or three
  // fails as a whole.
  for (const CursorCase& c :
       {CursorCase{"512,384", true, 512, 384}, CursorCase{"0,0", true, 0, 0},
        CursorCase{"-5,10", true, -5, 10}, CursorCase{"5", false}, CursorCase{"5,", false},
        CursorCase{",5", false}, CursorCase{"5,6,7", false}, CursorCase{"5, 6", false},
        CursorCase{"+5,6", false}, CursorCase{"a,b", false}}) {
    // The same check as for sizes: a refused text such as "5,6,7" must not leave its first numbers
    // in the outputs.
    std::int32_t x = 7;
    std::int32_t y = 7;
    EXPECT_EQ(ParseCursorPos(c.text, x, y), c.ok) << c.text;
    EXPECT_EQ(x, c.ok ? c.x : 7) << c.text;
    EXPECT_EQ(y, c.ok ? c.y : 7) << c.text;
  }
}

}  // namespace
}  // namespace quillaro
