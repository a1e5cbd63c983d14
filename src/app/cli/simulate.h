// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The simulation command: the engine on virtual time against a recorded controller,
// printing one line per output call. Standard C++ only; the command line is parsed in
// command_line.h.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace quillaro {

// Paths are UTF-8 text (on Linux: the file system's bytes), see settings/path_text.h.
struct SimulateOptions {
  std::string replayPath;
  std::string settingsDir = ".";
  std::int32_t screenWidth = 1024;
  std::int32_t screenHeight = 768;
  std::optional<std::int32_t> cursorX;  // default: screen centre
  std::optional<std::int32_t> cursorY;
  // Every tick of the period is run, none left out at rest: the schedule that the one the
  // program keeps must match, output for output.
  bool everyTick = false;
  // Begins every message: "<programName>: what is wrong".
  std::string programName = "quillaro";
};

// Runs the simulation. Returns the exit status: 0 with the trace on `out`, 2 with one
// message on `err` and nothing on `out`: "quillaro: REPLAY:LINE: what is wrong" for a
// fault of the replay, "quillaro: " and what is wrong otherwise.
int RunSimulate(const SimulateOptions& options, std::ostream& out, std::ostream& err);

}  // namespace quillaro
