// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "app/cli/simulate_args.h"

#include <cstdint>

#include "app/cli/cli_options.h"

namespace quillaro {

namespace {

// Turns arguments into a SimulateArgs in two stages: a loop stores each option's text unread, then
// the checks after it convert the texts and fill the result. One option table serves both the
// lookups and the help text. A bad argument ends parsing at once with a kError result, while help
// and version are weighed after the loop, so "--help --bogus" is an error.
SimulateArgs Fail(std::string error) {
  SimulateArgs result;
  result.mode = SimulateArgs::Mode::kError;
  result.error = std::move(error);
  return result;
}

// Every option, with the description --help prints: the parser looks names up here.
struct SimulateOptionTable {
  // The value name feeds the help text; whether an option takes a value is decided by the slot it
  // gets in ParseSimulateArgs. A new option therefore needs an entry here, one in All() and a
  // branch there.
  CliOption simulate{{"--simulate"}, "REPLAY", "the replay file (JSON Lines)", {}};
  // The description ends in a colon because SimulateHelpText puts the default folder's lines below
  // it as details.
  CliOption settingsDir{
      {"--settings-dir"}, "DIR", "the folder of Quillaro.ini and ButtonSetting; default:", {}};
  CliOption screen{{"--screen"}, "WxH", "screen size (default 1024x768)", {}};
  CliOption cursor{{"--cursor"}, "X,Y", "cursor start (default: screen centre)", {}};
  CliOption help{{"-h", "--help"}, "", "show this help and exit", {}};
  CliOption version{{"--version"}, "", "show the version and exit", {}};

  // In the order --help lists them.
  CliOptions All() const { return {&simulate, &settingsDir, &screen, &cursor, &help, &version}; }
};

}  // namespace

SimulateArgs ParseSimulateArgs(const std::vector<std::string>& arguments) {
  // Unset means not given, which differs from given but empty: "--screen=" is rejected below,
  // while no --screen keeps the default size. A repeated option overwrites the earlier text.
  std::optional<std::string> replay;
  std::optional<std::string> settingsDir;
  std::optional<std::string> screen;
  std::optional<std::string> cursor;
  bool help = false;
  bool version = false;
  const SimulateOptionTable table;
  // These are pointers into `table`, so the lookups below can be told apart by address.
  const CliOptions options = table.All();
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const CliOption* flag = FindCliOption(options, argument);
    if (flag == &table.help) {
      help = true;
      continue;
    }
    if (flag == &table.version) {
      version = true;
      continue;
    }
    if (!argument.starts_with("--")) return Fail("unexpected argument '" + argument + "'");
    const std::size_t equals = argument.find('=');
    // Without '=' this is the whole argument, since substr accepts npos as a length. "--help=x"
    // gets here too and, having no slot, is reported as unknown.
    const std::string name = argument.substr(0, equals);
    const CliOption* option = FindCliOption(options, name);
    std::optional<std::string>* slot = option == &table.simulate      ? &replay
                                       : option == &table.settingsDir ? &settingsDir
                                       : option == &table.screen      ? &screen
                                       : option == &table.cursor      ? &cursor
                                                                      : nullptr;
    if (slot == nullptr) return Fail("unknown option '" + name + "'");
    // The first '=' splits, so "--simulate=a=b" gives "a=b". Otherwise the next argument is taken
    // whatever it looks like: "--simulate --help" names a replay "--help".
    if (equals != std::string::npos) {
      *slot = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      *slot = arguments[++i];
    } else {
      return Fail("missing value after '" + name + "'");
    }
  }

  SimulateArgs result;
  if (help) {
    result.mode = SimulateArgs::Mode::kHelp;
    return result;
  }
  if (version) {
    result.mode = SimulateArgs::Mode::kVersion;
    return result;
  }
  if (!replay) return Fail("--simulate REPLAY is needed");
  if (replay->empty()) return Fail("--simulate needs a replay file");
  result.options.replayPath = *replay;
  if (settingsDir) {
    if (settingsDir->empty()) return Fail("--settings-dir needs a folder");
    result.settingsDir = *settingsDir;
  }
  if (screen &&
      !ParseScreenSize(*screen, result.options.screenWidth, result.options.screenHeight)) {
    return Fail("bad --screen value '" + *screen + "' (expected WxH, for example 1024x768)");
  }
  if (cursor) {
    // The range is not checked here: "-5,10" parses, and RunSimulate rejects it against the screen
    // size.
    std::int32_t x = 0;
    std::int32_t y = 0;
    if (!ParseCursorPos(*cursor, x, y)) {
      return Fail("bad --cursor value '" + *cursor + "' (expected X,Y, for example 512,384)");
    }
    result.options.cursorX = x;
    result.options.cursorY = y;
  }
  return result;
}

std::string SimulateHelpText(std::string_view program,
                             const std::vector<std::string>& defaultDirLines) {
  SimulateOptionTable table;
  table.settingsDir.details = defaultDirLines;
  std::string text = "Usage: ";
  text += program;
  text +=
      " --simulate REPLAY [OPTION]...\n"
      "Runs a recorded controller through the input engine on virtual time and prints the\n"
      "output calls, one line each.\n"
      "\n";
  text += CliOptionList(table.All());
  text +=
      "\n"
      "Exit status: 0 with the trace on standard output; 2 with a message on standard\n"
      "error when the command line, the replay or the settings folder is wrong.\n";
  return text;
}

}  // namespace quillaro
