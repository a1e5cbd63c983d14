// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "app/cli/simulate_args.h"

#include <cstdint>

namespace quillaro {

namespace {

SimulateArgs Fail(std::string error) {
  SimulateArgs result;
  result.mode = SimulateArgs::Mode::kError;
  result.error = std::move(error);
  return result;
}

}  // namespace

SimulateArgs ParseSimulateArgs(const std::vector<std::string>& arguments) {
  std::optional<std::string> replay;
  std::optional<std::string> settingsDir;
  std::optional<std::string> screen;
  std::optional<std::string> cursor;
  bool help = false;
  bool version = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "-h" || argument == "--help") {
      help = true;
      continue;
    }
    if (argument == "--version") {
      version = true;
      continue;
    }
    if (!argument.starts_with("--")) return Fail("unexpected argument '" + argument + "'");
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    std::optional<std::string>* slot = name == "--simulate"       ? &replay
                                       : name == "--settings-dir" ? &settingsDir
                                       : name == "--screen"       ? &screen
                                       : name == "--cursor"       ? &cursor
                                                                  : nullptr;
    if (slot == nullptr) return Fail("unknown option '" + name + "'");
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
  constexpr std::string_view kIndent = "                      ";
  std::string text = "Usage: ";
  text += program;
  text +=
      " --simulate REPLAY [OPTION]...\n"
      "Runs a recorded controller through the input engine on virtual time and prints the\n"
      "output calls, one line each.\n"
      "\n"
      "  --simulate REPLAY   the replay file (JSON Lines)\n"
      "  --settings-dir DIR  the folder of Quillaro.ini and ButtonSetting; default:\n";
  for (const std::string& line : defaultDirLines) {
    text += kIndent;
    text += line;
    text += '\n';
  }
  text +=
      "  --screen WxH        screen size (default 1024x768)\n"
      "  --cursor X,Y        cursor start (default: screen centre)\n"
      "  -h, --help          show this help and exit\n"
      "  --version           show the version and exit\n"
      "\n"
      "Exit status: 0 with the trace on standard output; 2 with a message on standard\n"
      "error when the command line, the replay or the settings folder is wrong.\n";
  return text;
}

}  // namespace quillaro
