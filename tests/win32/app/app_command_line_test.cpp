// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The command line of Quillaro.exe: its modes, the folder option's two spellings, and the
// clear refusal of anything else.
#include "app/cli/command_line.h"

#include <gtest/gtest.h>

#include "support/help_options.h"

namespace quillaro {
namespace {

using Mode = RunMode;

CommandLine ParseAppCommandLine(const std::vector<std::string>& arguments) {
  return ParseCommandLine(CliProgram::kQuillaroExe, arguments);
}

// One row of the table. The test compares mode, settingsDir and error for every row, so a row also
// pins what must stay unset: a refusal expects no folder, and a successful parse expects an empty
// error.
struct Case {
  std::vector<std::string> arguments;
  Mode mode;
  std::optional<std::string> settingsDir;
  std::string error;
};

TEST(AppCommandLineTest, ModesFolderAndRefusals) {
  const Case cases[] = {
      {{}, Mode::kDesktop, std::nullopt, ""},
      {{"--settings-dir", "C:\\設定"}, Mode::kDesktop, "C:\\設定", ""},
      {{"--settings-dir=D:\\a b"}, Mode::kDesktop, "D:\\a b", ""},
      {{"--settings-dir", "--version"}, Mode::kDesktop, "--version", ""},  // a folder so named
      {{"--version"}, Mode::kVersion, std::nullopt, ""},
      {{"--settings-dir", "x", "--version"}, Mode::kVersion, std::nullopt, ""},
      {{"--help"}, Mode::kHelp, std::nullopt, ""},
      {{"-h", "--version"}, Mode::kHelp, std::nullopt, ""},
      {{"/?"}, Mode::kHelp, std::nullopt, ""},
      {{"--quit"}, Mode::kQuit, std::nullopt, ""},
      {{"--settings-dir"}, Mode::kError, std::nullopt, "--settings-dir needs a folder"},
      {{"--settings-dir="}, Mode::kError, std::nullopt, "--settings-dir needs a folder"},
      {{"--quit", "--settings-dir", "x"},
       Mode::kError,
       std::nullopt,
       "--quit cannot be used with --settings-dir"},
      {{"--verbose"}, Mode::kError, std::nullopt, "unknown option '--verbose'"},
      {{"--version=2"}, Mode::kError, std::nullopt, "option '--version' takes no value"},
      {{"settings"}, Mode::kError, std::nullopt, "unexpected argument 'settings'"},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseAppCommandLine(c.arguments);
    const std::string shown = ::testing::PrintToString(c.arguments);
    EXPECT_EQ(line.mode, c.mode) << shown;
    EXPECT_EQ(line.settingsDir, c.settingsDir) << shown;
    EXPECT_EQ(line.error, c.error) << shown;
  }
}

TEST(AppCommandLineTest, HelpNamesTheOptionsAndTheFolderRule) {
  const std::string help = HelpText(CliProgram::kQuillaroExe, "C:\\Users\\a\\Quillaro");
  for (const char* part :
       {"--settings-dir DIR", "--quit", "--version", "--help",
        "(default: the program's folder when Quillaro.ini\n", "else %APPDATA%\\Quillaro)\n",
        "(here: C:\\Users\\a\\Quillaro)\n", "Exit status"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
}

// Every option the help lists, with a folder where it names a value, is taken by the parser.
TEST(AppCommandLineTest, TheHelpListsOnlyWhatTheParserTakes) {
  const std::vector<test::ListedOption> listed =
      test::ListedOptions(HelpText(CliProgram::kQuillaroExe, "a folder"));
  std::vector<std::string> names;
  for (const test::ListedOption& option : listed) {
    std::vector<std::string> arguments = {option.name};
    if (!option.valueName.empty()) arguments.push_back("C:\\設定");
    const CommandLine line = ParseAppCommandLine(arguments);
    EXPECT_NE(line.mode, Mode::kError) << option.name << ": " << line.error;
    names.push_back(option.name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"--settings-dir", "--quit", "-h", "--help", "/?",
                                             "--version"}));
}

}  // namespace
}  // namespace quillaro
