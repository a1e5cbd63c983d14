// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The option tables' help, and the simulation command's help against its parser.
#include "app/cli/cli_options.h"

#include <gtest/gtest.h>

#include <map>

#include "app/cli/command_line.h"
#include "support/help_options.h"

namespace quillaro {
namespace {

// The synopsis "--settings-dir DIR" is the widest at 18 characters; with two blanks on each side
// the descriptions start after 22. The first description line ends at 77 characters, as "it" would
// bring it to 80. The run of blanks before "its" shrinks to one, while the detail line keeps its
// blanks and its length and is not wrapped.
TEST(CliOptions, ListFillsDescriptionsAndKeepsDetailsWhole) {
  const CliOption flag{{"-h", "--help"}, "", "show this help and exit", {}};
  const CliOption valued{{"--settings-dir"},
                         "DIR",
                         "keep the settings in DIR, a folder that is created when it is "
                         "missing, together with   its subfolder",
                         {"(here: C:\\Users\\A Name With Spaces\\AppData\\Roaming\\Quillaro\\"
                          "and\\a\\long\\tail)"}};
  // An option without a description is still padded to the description column, so its line ends in
  // blanks.
  const CliOption bare{{"--x"}, "", "", {}};
  EXPECT_EQ(CliOptionSynopsis(valued), "--settings-dir DIR");
  EXPECT_EQ(CliOptionList({&flag, &valued, &bare}),
            "  -h, --help          show this help and exit\n"
            "  --settings-dir DIR  keep the settings in DIR, a folder that is created when\n"
            "                      it is missing, together with its subfolder\n"
            "                      (here: C:\\Users\\A Name With Spaces\\AppData\\Roaming\\"
            "Quillaro\\and\\a\\long\\tail)\n"
            "  --x                 \n");
  // The result is the very pointer passed in, not a copy. Only a whole name matches:
  // "--settings-dir=x" finds nothing, so a value after "=" has to be split off before the lookup.
  EXPECT_EQ(FindCliOption({&flag, &valued}, "--help"), &flag);
  EXPECT_EQ(FindCliOption({&flag, &valued}, "--settings-dir=x"), nullptr);
  EXPECT_EQ(CliOptionNames({&flag, &valued}),
            (std::vector<std::string>{"-h", "--help", "--settings-dir"}));
}

// Every option the help lists, with a value where it names one, is taken by the parser.
TEST(CliOptions, TheSimulationHelpListsOnlyWhatItsParserTakes) {
  const std::map<std::string, std::string> values = {
      {"REPLAY", "r.jsonl"}, {"DIR", "d"}, {"WxH", "800x600"}, {"X,Y", "1,2"}};
  const std::vector<test::ListedOption> listed =
      test::ListedOptions(HelpText(CliProgram::kQuillaroSim, "the default folder"));
  std::vector<std::string> names;
  for (const test::ListedOption& option : listed) {
    std::vector<std::string> arguments = {"--simulate", "r.jsonl", option.name};
    if (!option.valueName.empty()) {
      ASSERT_TRUE(values.contains(option.valueName)) << option.valueName;
      arguments.push_back(values.at(option.valueName));
    }
    const CommandLine parsed = ParseCommandLine(CliProgram::kQuillaroSim, arguments);
    EXPECT_NE(parsed.mode, RunMode::kError) << option.name << ": " << parsed.error;
    names.push_back(option.name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"--simulate", "--settings-dir", "--screen", "--cursor",
                                             "-h", "--help", "--version"}));
}

}  // namespace
}  // namespace quillaro
