// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The program's command line. Parsing needs no application object and no display, so the
// modes without windows never connect to one.
#pragma once

#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/simulate.h"
#include "app/outputs/output_factory.h"
#include "app/shutdown/exit_status.h"

namespace quillaro {

enum class RunMode {
  kDesktop,   // the tray program
  kHelp,      // print the usage and exit 0
  kVersion,   // print the version and exit 0
  kSimulate,  // --simulate REPLAY
  kHeadless,  // --headless
  kQuit,      // --quit: ask the running copy to end
  kError,     // a bad command line: print `error` and exit 2
};

struct CommandLine {
  RunMode mode = RunMode::kDesktop;
  std::optional<std::string> settingsDir;  // --settings-dir, its bytes as given
  OutputKind output = OutputKind::kAuto;
  bool outputGiven = false;  // --output was on the command line
  SimulateOptions simulate;  // replay, screen and cursor of --simulate; settingsDir unset
  std::string error;         // kError only: one line saying what is wrong
};

// `arguments` is the whole argv, the program name first, as bytes: paths come out byte for
// byte, whatever their encoding.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The usage, every option with its description, and the exit statuses.
std::string HelpText();
// Every name the parser takes, as written on the command line ("-h", "--help", ...).
std::vector<std::string> CommandLineOptionNames();
std::string VersionText();  // "Quillaro Version " and the project's version

}  // namespace quillaro
