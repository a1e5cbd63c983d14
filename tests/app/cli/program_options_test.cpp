// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The one command-line definition as each program sees it: which option each mode of each
// program takes, how each program words a fault, the output backends it offers, and the
// man page's options made from it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/cli/command_line.h"
#include "app/cli/man_page.h"
#include "support/help_options.h"

namespace quillaro {
namespace {

constexpr CliProgram kLinux = CliProgram::kQuillaro;
constexpr CliProgram kExe = CliProgram::kQuillaroExe;
constexpr CliProgram kSim = CliProgram::kQuillaroSim;

std::string Shown(const std::vector<std::string>& arguments) {
  return ::testing::PrintToString(arguments);
}

// For each program and each way of asking for a mode, what the program makes of each of
// the options that some mode takes: 'y' taken in that mode, 'n' refused there, '?' an
// option the program does not have.
TEST(ProgramOptions, WhichModeOfWhichProgramTakesWhichOption) {
  const std::vector<std::vector<std::string>> options = {
      {"--settings-dir", "d"}, {"--output", "trace"}, {"--screen", "800x600"}, {"--cursor", "1,2"}};
  struct Row {
    CliProgram program;
    std::vector<std::string> chooser;
    RunMode mode;        // what the chooser alone gives
    std::string column;  // one character per option above
  };
  const Row rows[] = {
      {kLinux, {}, RunMode::kDesktop, "yynn"},
      {kLinux, {"--headless"}, RunMode::kHeadless, "yynn"},
      {kLinux, {"--simulate", "r"}, RunMode::kSimulate, "ynyy"},
      {kLinux, {"--quit"}, RunMode::kQuit, "nnnn"},
      {kExe, {}, RunMode::kDesktop, "y???"},
      {kExe, {"--quit"}, RunMode::kQuit, "n???"},
      {kSim, {"--simulate", "r"}, RunMode::kSimulate, "y?yy"},
  };
  for (const Row& row : rows) {
    const CommandLine alone = ParseCommandLine(row.program, row.chooser);
    EXPECT_EQ(alone.mode, row.mode) << Shown(row.chooser) << ": " << alone.error;
    for (std::size_t i = 0; i < options.size(); ++i) {
      std::vector<std::string> arguments = row.chooser;
      arguments.insert(arguments.end(), options[i].begin(), options[i].end());
      const CommandLine parsed = ParseCommandLine(row.program, arguments);
      std::string shown(CliProgramName(row.program));
      shown += ' ';
      shown += Shown(arguments);
      switch (row.column[i]) {
        case 'y':
          EXPECT_EQ(parsed.mode, row.mode) << shown << ": " << parsed.error;
          break;
        case 'n':
          EXPECT_EQ(parsed.mode, RunMode::kError) << shown;
          EXPECT_FALSE(parsed.error.starts_with("unknown option")) << shown << ": " << parsed.error;
          EXPECT_NE(parsed.error.find(options[i][0]), std::string::npos) << parsed.error;
          break;
        default:
          EXPECT_EQ(parsed.error.rfind("unknown option", 0), 0u) << shown << ": " << parsed.error;
      }
    }
  }
  // The modes a program lacks are options it does not know, and the simulation alone has
  // no mode without options.
  EXPECT_EQ(ParseCommandLine(kExe, {"--headless"}).error, "unknown option '--headless'");
  EXPECT_EQ(ParseCommandLine(kExe, {"--simulate", "r"}).error, "unknown option '--simulate'");
  EXPECT_EQ(ParseCommandLine(kSim, {"--quit"}).error, "unknown option '--quit'");
  EXPECT_EQ(ParseCommandLine(kSim, {"--settings-dir", "d"}).error, "--simulate REPLAY is needed");
}

TEST(ProgramOptions, ModesThatExcludeEachOther) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  const Case cases[] = {
      {{"--quit", "--headless"}, "--quit cannot be used with --headless"},
      {{"--headless", "--quit"}, "--quit cannot be used with --headless"},
      {{"--quit", "--simulate", "r"}, "--quit cannot be used with --simulate"},
      {{"--headless", "--simulate", "r"}, "--simulate and --headless cannot be used together"},
      {{"--simulate", "r", "--output", "x11"}, "--output cannot be used with --simulate"},
      {{"--cursor", "1,2"}, "--cursor is only used with --simulate"},
      {{"--quit", "--help"}, ""},  // help and version answer whatever else is given
      {{"--simulate", "r", "--headless", "--version"}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseCommandLine(kLinux, c.arguments).error, c.error) << Shown(c.arguments);
  }
}

// Each program keeps its own words for a fault; the rest is said alike everywhere.
TEST(ProgramOptions, EachProgramWordsAFaultAsItAlwaysHas) {
  struct Case {
    std::vector<std::string> arguments;
    std::string linux, exe, sim;  // "" : taken, not a fault
  };
  const Case cases[] = {
      {{"--bogus"},
       "unknown option 'bogus'",
       "unknown option '--bogus'",
       "unknown option '--bogus'"},
      {{"-x=1"}, "unknown option 'x'", "unknown option '-x'", "unknown option '-x'"},
      {{"--settings-dir"},
       "missing value after '--settings-dir'",
       "--settings-dir needs a folder",
       "missing value after '--settings-dir'"},
      {{"--version=2"},
       "option '--version' takes no value",
       "option '--version' takes no value",
       "option '--version' takes no value"},
      {{"--help", "--", "x"},
       "unexpected argument 'x'",
       "unexpected argument 'x'",
       "unexpected argument 'x'"},
      {{"--", "--help"},
       "unexpected argument '--help'",
       "unexpected argument '--help'",
       "unexpected argument '--help'"},
      {{"-", "--help"},
       "unexpected argument '-'",
       "unexpected argument '-'",
       "unexpected argument '-'"},
      {{"/?"}, "unexpected argument '/?'", "", "unexpected argument '/?'"},
      {{"-help"}, "", "", ""},
      {{"--h"}, "", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseCommandLine(kLinux, c.arguments).error, c.linux) << Shown(c.arguments);
    EXPECT_EQ(ParseCommandLine(kExe, c.arguments).error, c.exe) << Shown(c.arguments);
    EXPECT_EQ(ParseCommandLine(kSim, c.arguments).error, c.sim) << Shown(c.arguments);
  }
  // The last of a repeated value counts.
  EXPECT_EQ(ParseCommandLine(kLinux, {"--settings-dir", "a", "--settings-dir=b"}).settingsDir, "b");
}

// --output takes exactly the backends Linux has, in the registry's order, the first the
// default; a backend of another system is a bad value, named as such.
TEST(ProgramOptions, OutputBackendsComeFromTheRegistry) {
  std::vector<std::string> names;
  for (const OutputBackend* backend : ProgramOutputBackends(kLinux)) {
    names.emplace_back(backend->name);
    const CommandLine parsed = ParseCommandLine(kLinux, {"--output", names.back()});
    EXPECT_EQ(parsed.output, backend) << parsed.error;
    EXPECT_TRUE(parsed.outputGiven);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"auto", "x11", "trace", "uinput"}));
  EXPECT_EQ(ParseCommandLine(kLinux, {}).output, &kAutoOutput);
  EXPECT_FALSE(ParseCommandLine(kLinux, {}).outputGiven);
  EXPECT_EQ(ParseCommandLine(kLinux, {"--output", "win32"}).error,
            "bad --output value 'win32' (expected auto, x11, trace or uinput)");
  EXPECT_EQ(ParseCommandLine(kLinux, {"--simulate", "r"}).output, nullptr);
  EXPECT_TRUE(ProgramOutputBackends(kExe).empty());
  EXPECT_EQ(&DefaultOutputBackend(OutputSystem::kWindows), &kWin32Output);

  // The help describes each backend the option takes, and no other.
  const std::string help = HelpText(kLinux);
  for (const OutputBackend* backend : kOutputBackends) {
    const bool listed = help.find(std::string(backend->name) + " (") != std::string::npos;
    EXPECT_EQ(listed, backend->AvailableOn(OutputSystem::kLinux)) << backend->name;
  }
}

// Every option a program's help lists, with a value where it names one, is taken by its
// parser in some mode, and every line fits a terminal of 80 columns.
TEST(ProgramOptions, EachHelpListsWhatItsParserTakes) {
  const std::map<std::string, std::string> values = {
      {"REPLAY", "r.jsonl"}, {"DIR", "d"}, {"WxH", "800x600"}, {"X,Y", "1,2"}, {"KIND", "trace"}};
  const std::map<std::string, std::vector<std::string>> chooserOf = {
      {"--screen", {"--simulate", "r"}}, {"--cursor", {"--simulate", "r"}}};
  for (CliProgram program : {kLinux, kExe, kSim}) {
    const std::string help = HelpText(program, "C:\\Users\\name\\AppData\\Roaming\\Quillaro");
    EXPECT_TRUE(help.starts_with("Usage: " + std::string(CliProgramName(program)) + " "));
    std::vector<std::string> listedNames;
    for (const test::ListedOption& option : test::ListedOptions(help)) {
      std::vector<std::string> arguments;
      if (program == kSim || chooserOf.contains(option.name)) arguments = {"--simulate", "r"};
      arguments.push_back(option.name);
      if (!option.valueName.empty()) {
        ASSERT_TRUE(values.contains(option.valueName)) << option.valueName;
        arguments.push_back(values.at(option.valueName));
      }
      const CommandLine parsed = ParseCommandLine(program, arguments);
      EXPECT_NE(parsed.mode, RunMode::kError) << Shown(arguments) << ": " << parsed.error;
      listedNames.push_back(option.name);
    }
    EXPECT_EQ(listedNames, CommandLineOptionNames(program));
    std::size_t start = 0;
    while (start < help.size()) {
      const std::size_t end = help.find('\n', start);
      EXPECT_LT(end - start, 80u) << help.substr(start, end - start);
      start = end + 1;
    }
  }
  // An option that only a mode chosen by an option takes says so where there are others.
  EXPECT_NE(HelpText(kLinux).find("--screen WxH        with --simulate: the screen size"),
            std::string::npos)
      << HelpText(kLinux);
  EXPECT_EQ(HelpText(kSim).find("with --simulate"), std::string::npos) << HelpText(kSim);
  EXPECT_NE(HelpText(kExe).find("holds Quillaro.ini and ButtonSetting\\\n"), std::string::npos);
  EXPECT_NE(HelpText(kLinux).find("holds Quillaro.ini and ButtonSetting/\n"), std::string::npos);
}

const char* const kPageOptions =
    ".SH OPTIONS\n"
    ".\\\" a comment kept\n"
    "@option settings-dir\n"
    "The folder.\n"
    "@option output\n"
    "Where:\n"
    "@output-backends\n"
    "@option headless\n"
    "Headless.\n"
    "@option quit\n"
    "Quit.\n"
    "@option simulate\n"
    "Simulate.\n"
    "@option screen\n"
    "Screen.\n"
    "@option cursor\n"
    "Cursor.\n"
    "@option help\n"
    "Help.\n"
    "@option version\n"
    "Version.\n";

TEST(ManPage, TheSynopsisAndTheOptionsAreFilledFromTheDefinition) {
  const std::string page =
      std::string(".TH X 1\n.SH SYNOPSIS\n@synopsis\n") + kPageOptions + ".SH FILES\nfiles\n";
  std::string error;
  const std::optional<std::string> filled = FillManPageOptions(page, kLinux, error);
  ASSERT_TRUE(filled) << error;
  EXPECT_EQ(*filled,
            ".TH X 1\n.SH SYNOPSIS\n"
            ".B quillaro\n"
            "[\\fB\\-\\-settings\\-dir\\fR \\fIDIR\\fR] [\\fB\\-\\-output\\fR \\fIKIND\\fR]\n"
            ".br\n"
            ".B quillaro \\-\\-headless\n"
            "[\\fB\\-\\-settings\\-dir\\fR \\fIDIR\\fR] [\\fB\\-\\-output\\fR \\fIKIND\\fR]\n"
            ".br\n"
            ".B quillaro \\-\\-simulate\n"
            "\\fIREPLAY\\fR [\\fB\\-\\-settings\\-dir\\fR \\fIDIR\\fR] [\\fB\\-\\-screen\\fR\n"
            "\\fIW\\fRx\\fIH\\fR] [\\fB\\-\\-cursor\\fR \\fIX\\fR,\\fIY\\fR]\n"
            ".br\n"
            ".B quillaro \\-\\-quit\n"
            ".SH OPTIONS\n"
            ".\\\" a comment kept\n"
            ".TP\n.BI \\-\\-settings\\-dir \" DIR\"\nThe folder.\n"
            ".TP\n.BI \\-\\-output \" KIND\"\nWhere:\n"
            ".B auto\n"
            "(the default: the X display when one is reachable outside Wayland, otherwise\n"
            "/dev/uinput),\n"
            ".B x11\n(XTest on the X display),\n"
            ".B trace\n(one line per output call on standard output, for testing) or\n"
            ".B uinput\n(virtual devices through /dev/uinput).\n"
            ".TP\n.B \\-\\-headless\nHeadless.\n"
            ".TP\n.B \\-\\-quit\nQuit.\n"
            ".TP\n.BI \\-\\-simulate \" REPLAY\"\nSimulate.\n"
            ".TP\n.BI \\-\\-screen \" W\" x H\nScreen.\n"
            ".TP\n.BI \\-\\-cursor \" X\" , Y\nCursor.\n"
            ".TP\n.BR \\-h \", \" \\-\\-help\nHelp.\n"
            ".TP\n.B \\-\\-version\nVersion.\n"
            ".SH FILES\nfiles\n");
}

TEST(ManPage, APageThatDiffersFromTheDefinitionIsRefused) {
  const std::string good = kPageOptions;
  struct Case {
    std::string page;
    std::string error;
  };
  const auto without = [&good](const std::string& item) {
    std::string page = good;
    page.erase(page.find(item), item.size());
    return page;
  };
  const Case cases[] = {
      {"no options\n", "the page has no OPTIONS section"},
      {without("@option quit\nQuit.\n"), "the option --quit has no item"},
      {good + "@option verbose\nMore.\n",
       "an item for an option the program does not have: verbose"},
      {good + "@option quit\n", "the option quit has two items"},
      {good + "@backends\n", "an unknown line in the item of version: @backends"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(FillManPageOptions(c.page, kLinux, error)) << c.page;
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace quillaro
