// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The command line of every Quillaro program, defined once: which options each program
// has, what each means (the help's and the man page's words), which modes take which
// option, and the parser that reads them. No toolkit and no display, so that the modes
// without windows never connect to one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/cli_options.h"
#include "app/cli/simulate.h"
#include "app/outputs/output_backends.h"

namespace quillaro {

enum class CliProgram {
  kQuillaro,     // quillaro: the tray program on Linux and its modes without a desktop
  kQuillaroExe,  // Quillaro.exe: the tray program on Windows
  kQuillaroSim,  // quillaro-sim.exe: the simulation alone, on Windows
};

enum class RunMode {
  kDesktop,   // the tray program (a second start opens the running copy's settings)
  kHelp,      // print the usage and exit 0
  kVersion,   // print the version and exit 0
  kSimulate,  // --simulate REPLAY
  kHeadless,  // --headless
  kQuit,      // --quit: ask the running copy to end
  kError,     // a bad command line: print `error` and exit 2
};

enum class CliOptionId {
  kSettingsDir,
  kOutput,
  kHeadless,
  kQuit,
  kSimulate,
  kScreen,
  kCursor,
  kHelp,
  kVersion,
};

struct CommandLine {
  RunMode mode = RunMode::kDesktop;
  std::optional<std::string> settingsDir;  // --settings-dir, its bytes as given
  // The program's output backend: --output's, or the system's default. nullptr in the
  // programs without --output.
  const OutputBackend* output = nullptr;
  bool outputGiven = false;  // --output was on the command line
  SimulateOptions simulate;  // replay, screen and cursor of --simulate; settingsDir unset
  std::string error;         // kError only: one line saying what is wrong
};

// `arguments` are those after the program's name, as bytes (UTF-8 on Windows): paths come
// out byte for byte, whatever their encoding. An option's value follows as the next
// argument, whatever it looks like, or after '=' (--settings-dir=DIR); a word after a
// single dash is a long name too (-help); "--" ends the options.
CommandLine ParseCommandLine(CliProgram program, const std::vector<std::string>& arguments);

// The program's name in its messages and its usage line: "quillaro", "Quillaro",
// "quillaro-sim".
std::string_view CliProgramName(CliProgram program);

// The usage, every option with its description, and the exit statuses. `currentFolder`,
// when given, is where the default settings folder is on this machine.
std::string HelpText(CliProgram program, const std::optional<std::string>& currentFolder = {});

// The options of the program as --help lists them, each with its id; `currentFolder` as
// for HelpText.
struct ListedCliOption {
  CliOptionId id;
  CliOption option;
};
std::vector<ListedCliOption> ProgramOptions(CliProgram program,
                                            const std::optional<std::string>& currentFolder = {});

// Every name the program takes, as written on the command line ("-h", "--help", ...).
std::vector<std::string> CommandLineOptionNames(CliProgram program);

// The modes the program can run in, help and version left out, and whether the program
// takes `option` in `mode`.
std::vector<RunMode> ProgramModes(CliProgram program);
bool ModeTakes(CliProgram program, RunMode mode, CliOptionId option);
// The option that asks for `mode` in `program`; nullopt for the mode without one.
std::optional<CliOptionId> ModeOption(CliProgram program, RunMode mode);

// "WxH" with both positive; false on anything else.
bool ParseScreenSize(const std::string& text, std::int32_t& width, std::int32_t& height);
// "X,Y"; false on anything else.
bool ParseCursorPos(const std::string& text, std::int32_t& x, std::int32_t& y);

// The backends --output takes in `program`, the default first; empty without --output.
std::vector<const OutputBackend*> ProgramOutputBackends(CliProgram program);

}  // namespace quillaro
