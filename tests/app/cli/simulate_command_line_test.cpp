// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "app/cli/command_line.h"

#include <gtest/gtest.h>

namespace quillaro {
namespace {

using Mode = RunMode;

CommandLine ParseSimulateArgs(const std::vector<std::string>& arguments) {
  return ParseCommandLine(CliProgram::kQuillaroSim, arguments);
}

TEST(SimulateArgs, OptionsAsTheDesktopProgramTakesThem) {
  const CommandLine a = ParseSimulateArgs({"--simulate", "リプレイ.jsonl", "--settings-dir=設定",
                                           "--screen", "800x600", "--cursor=-5,7"});
  ASSERT_EQ(a.mode, Mode::kSimulate) << a.error;
  EXPECT_EQ(a.simulate.replayPath, "リプレイ.jsonl");
  EXPECT_EQ(a.settingsDir, "設定");
  EXPECT_EQ(a.simulate.screenWidth, 800);
  EXPECT_EQ(a.simulate.screenHeight, 600);
  EXPECT_EQ(a.simulate.cursorX, -5);
  EXPECT_EQ(a.simulate.cursorY, 7);

  const CommandLine plain = ParseSimulateArgs({"--simulate", "r.jsonl"});
  ASSERT_EQ(plain.mode, Mode::kSimulate);
  EXPECT_FALSE(plain.settingsDir.has_value());
  EXPECT_FALSE(plain.simulate.cursorX.has_value());
  EXPECT_EQ(plain.simulate.screenWidth, 1024);

  EXPECT_EQ(ParseSimulateArgs({"--simulate", "r", "-h"}).mode, Mode::kHelp);
  EXPECT_EQ(ParseSimulateArgs({"--version"}).mode, Mode::kVersion);
}

TEST(SimulateArgs, EveryFaultIsOneLine) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  const Case cases[] = {
      {{}, "--simulate REPLAY is needed"},
      {{"--simulate="}, "--simulate needs a replay file"},
      {{"--simulate"}, "missing value after '--simulate'"},
      {{"r.jsonl"}, "unexpected argument 'r.jsonl'"},
      {{"--simulate", "r", "--output", "x11"}, "unknown option '--output'"},
      {{"--simulate", "r", "--settings-dir", ""}, "--settings-dir needs a folder"},
      {{"--simulate", "r", "--screen", "0x5"},
       "bad --screen value '0x5' (expected WxH, for example 1024x768)"},
      {{"--simulate", "r", "--cursor", "1;2"},
       "bad --cursor value '1;2' (expected X,Y, for example 512,384)"},
  };
  for (const Case& c : cases) {
    const CommandLine a = ParseSimulateArgs(c.arguments);
    EXPECT_EQ(a.mode, Mode::kError) << c.error;
    EXPECT_EQ(a.error, c.error);
  }
}

}  // namespace
}  // namespace quillaro
