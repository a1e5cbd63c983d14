// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The command line of Quillaro.exe: its modes, the folder option's two spellings, and the
// clear refusal of anything else.
#include "win32/app/app_command_line.h"

#include <gtest/gtest.h>

#include "support/help_options.h"

namespace quillaro {
namespace {

using Mode = AppCommandLine::Mode;

// One row of the table. The test compares mode, settingsDir and error for every row, so a row also
// pins what must stay unset: a refusal expects no folder, and a successful parse expects an empty
// error.
struct Case {
  std::vector<std::string> arguments;
  Mode mode;
  std::optional<std::string> settingsDir;
  std::string error;
};

// The rows fix which option wins. Help beats version, and a folder given along with --version is
// dropped, so settingsDir is set only in the kRun rows. The separate spelling takes the next
// argument whatever it looks like: "--settings-dir", "--version" runs with a folder called
// "--version" and does not print the version.
TEST(AppCommandLineTest, ModesFolderAndRefusals) {
  const Case cases[] = {
      {{}, Mode::kRun, std::nullopt, ""},
      {{"--settings-dir", "C:\\設定"}, Mode::kRun, "C:\\設定", ""},
      {{"--settings-dir=D:\\a b"}, Mode::kRun, "D:\\a b", ""},
      {{"--settings-dir", "--version"}, Mode::kRun, "--version", ""},  // a folder so named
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
    const AppCommandLine line = ParseAppCommandLine(c.arguments);
    const std::string shown = ::testing::PrintToString(c.arguments);
    EXPECT_EQ(line.mode, c.mode) << shown;
    // An unset optional differs from one holding an empty string, so "--settings-dir=" must leave
    // the folder unset as well as report the error.
    EXPECT_EQ(line.settingsDir, c.settingsDir) << shown;
    EXPECT_EQ(line.error, c.error) << shown;
  }
}

TEST(AppCommandLineTest, HelpNamesTheOptionsAndTheFolderRule) {
  // The default is passed as two lines because the help wraps it in one pair of brackets:
  // "(default: " goes before the first line and ")" after the last. The newlines in the expected
  // parts check that each piece ends its line.
  const std::string help = AppHelpText({"first line,", "second line"});
  for (const char* part : {"--settings-dir DIR", "--quit", "--version", "--help",
                           "(default: first line,\n", "second line)\n", "Exit status"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
}

// Every option the help lists, with a folder where it names a value, is taken by the parser.
TEST(AppCommandLineTest, TheHelpListsOnlyWhatTheParserTakes) {
  const std::vector<test::ListedOption> listed = test::ListedOptions(AppHelpText({"a folder"}));
  std::vector<std::string> names;
  for (const test::ListedOption& option : listed) {
    std::vector<std::string> arguments = {option.name};
    // Without the folder, an option that needs one would be refused for the missing value. Each
    // option is parsed alone, so --quit never meets --settings-dir, a pair the parser refuses.
    if (!option.valueName.empty()) arguments.push_back("C:\\設定");
    const AppCommandLine line = ParseAppCommandLine(arguments);
    EXPECT_NE(line.mode, Mode::kError) << option.name << ": " << line.error;
    names.push_back(option.name);
  }
  // The exact list, in the help's order, also catches an empty listing, for which the loop would
  // check nothing.
  EXPECT_EQ(names, (std::vector<std::string>{"--settings-dir", "--quit", "-h", "--help", "/?",
                                             "--version"}));
}

}  // namespace
}  // namespace quillaro
