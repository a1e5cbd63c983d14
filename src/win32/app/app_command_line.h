// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The command line of Quillaro.exe: the options of the Linux tray program that make sense
// on Windows. Parsing needs no window, so the modes without one never create any.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quillaro {

struct AppCommandLine {
  enum class Mode {
    kRun,      // the tray program (a second start opens the running copy's settings)
    kHelp,     // the usage, exit 0
    kVersion,  // the version, exit 0
    kQuit,     // ask the running copy to end
    kError,    // a bad command line: `error`, exit 2
  };
  Mode mode = Mode::kRun;
  std::optional<std::string> settingsDir;  // --settings-dir, UTF-8 as given
  std::string error;                       // kError only: one line saying what is wrong
};

// `arguments` are the arguments after the program's name, as UTF-8. Options take their
// value as the next argument or after '=' (--settings-dir=DIR); "--" is not special.
AppCommandLine ParseAppCommandLine(const std::vector<std::string>& arguments);

// `settingsRule` describes the default settings folder, one line per entry.
std::string AppHelpText(const std::vector<std::string>& settingsRule);

}  // namespace quillaro
