// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The command line of a program that only simulates (the Windows quillaro-sim), parsed
// without any toolkit. The options and their messages are those of the desktop
// program's --simulate mode:
//   --simulate REPLAY [--settings-dir DIR] [--screen WxH] [--cursor X,Y]
//   --help | -h, --version
// An option's value follows as the next argument or after '=' (--screen=800x600).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/simulate.h"

namespace quillaro {

struct SimulateArgs {
  enum class Mode { kSimulate, kHelp, kVersion, kError };
  Mode mode = Mode::kSimulate;
  SimulateOptions options;                 // settingsDir is left as it is
  std::optional<std::string> settingsDir;  // --settings-dir as given (UTF-8)
  std::string error;                       // kError only: one line saying what is wrong
};

// `arguments` are UTF-8 and do not include the program's name.
SimulateArgs ParseSimulateArgs(const std::vector<std::string>& arguments);

// The usage text; `defaultDirLines` describe the default settings folder.
std::string SimulateHelpText(std::string_view program,
                             const std::vector<std::string>& defaultDirLines);

}  // namespace quillaro
