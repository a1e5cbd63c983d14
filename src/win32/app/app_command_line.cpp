// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "win32/app/app_command_line.h"

#include <string_view>

#include "app/cli/cli_options.h"

namespace quillaro {

namespace {

// Turns the program's arguments into an AppCommandLine and builds the --help text, both from
// AppOptionTable. ParseAppCommandLine goes through the arguments once, noting flags and the
// folder, and settles the mode after the loop; the first bad argument ends the scan through Fail.
// AppHelpText fills in a table of its own before listing it.
AppCommandLine Fail(std::string error) {
  AppCommandLine result;
  result.mode = AppCommandLine::Mode::kError;
  result.error = std::move(error);
  return result;
}

// Every option, with the description --help shows: the parser looks names up here.
struct AppOptionTable {
  CliOption settingsDir{
      {"--settings-dir"}, "DIR", "keep Quillaro.ini and ButtonSetting\\ in DIR", {}};
  CliOption quit{{"--quit"}, "", "ask the running copy to end, as its menu's exit does", {}};
  CliOption help{{"-h", "--help", "/?"}, "", "show this help and exit", {}};
  CliOption version{{"--version"}, "", "show the version and exit", {}};

  // In the order --help lists them.
  CliOptions All() const { return {&settingsDir, &quit, &help, &version}; }
};

}  // namespace

AppCommandLine ParseAppCommandLine(const std::vector<std::string>& arguments) {
  bool help = false;
  bool version = false;
  bool quit = false;
  std::optional<std::string> settingsDir;
  const AppOptionTable table;
  // The list holds the addresses of the table's members, so the table must outlive it. The loop
  // below tells options apart by those addresses.
  const CliOptions options = table.All();
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    std::string_view name = argument;
    std::optional<std::string> inlineValue;
    // Only names starting with two dashes are split, and at the first '=', so --settings-dir=a=b
    // gives the value a=b.
    if (const std::size_t equals = name.find('='); name.starts_with("--") && equals != name.npos) {
      inlineValue = argument.substr(equals + 1);
      name = name.substr(0, equals);
    }
    const CliOption* option = FindCliOption(options, name);
    if (option == &table.settingsDir) {
      std::string value;
      if (inlineValue) {
        value = *inlineValue;
      } else if (i + 1 < arguments.size()) {
        // The next argument is taken whatever it looks like: after --settings-dir, even --quit is
        // a folder name. Advancing i keeps it from being parsed again.
        value = arguments[++i];
      } else {
        return Fail("--settings-dir needs a folder");
      }
      // Catches both --settings-dir= and a separate empty argument.
      if (value.empty()) return Fail("--settings-dir needs a folder");
      // When the option is repeated, the last folder wins.
      settingsDir = value;
      continue;
    }
    // The one option with a value has been dealt with above, so --quit=1 ends here.
    if (inlineValue) return Fail("option '" + std::string(name) + "' takes no value");
    if (option == &table.help) {
      help = true;
    } else if (option == &table.version) {
      version = true;
    } else if (option == &table.quit) {
      quit = true;
    } else if (name.starts_with("-")) {
      return Fail("unknown option '" + argument + "'");
    } else {
      return Fail("unexpected argument '" + argument + "'");
    }
  }

  AppCommandLine result;
  // Help wins over version, and version over quit, whatever their order on the command line.
  if (help) {
    result.mode = AppCommandLine::Mode::kHelp;
  } else if (version) {
    result.mode = AppCommandLine::Mode::kVersion;
  } else if (quit) {
    // The running copy keeps its own folder; naming another one here would mislead.
    if (settingsDir) return Fail("--quit cannot be used with --settings-dir");
    result.mode = AppCommandLine::Mode::kQuit;
  } else {
    result.settingsDir = std::move(settingsDir);
  }
  return result;
}

std::string AppHelpText(const std::vector<std::string>& settingsRule) {
  AppOptionTable table;
  // The entries A and B become "(default: A" and "B)"; a single entry gets both the opening and
  // the closing.
  for (std::size_t i = 0; i < settingsRule.size(); ++i) {
    table.settingsDir.details.push_back((i == 0 ? "(default: " : "") + settingsRule[i] +
                                        (i + 1 == settingsRule.size() ? ")" : ""));
  }
  std::string text =
      "Usage: Quillaro [OPTION]...\n"
      "Lets a game controller drive the mouse and the keyboard. Without options the\n"
      "program starts in the notification area; started again, it opens the settings\n"
      "window of the running copy.\n"
      "\n";
  text += CliOptionList(table.All());
  text +=
      "\n"
      "Exit status: 0 on success; 1 after a fatal controller error or when --quit finds\n"
      "no running copy; 2 on a bad command line or an unusable settings folder.\n";
  return text;
}

}  // namespace quillaro
