// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// quillaro-sim.exe: the simulation command on Windows, a console program without a
// window. Its options, trace and messages are those of `quillaro --simulate` on Linux.
#include <iostream>

#include "app/cli/command_line.h"
#include "app/cli/simulate.h"
#include "build_info.h"
#include "settings/path_text.h"
#include "settings/settings_dir.h"
#include "win32/win32_process.h"

namespace {

constexpr int kExitBadUsage = 2;

}  // namespace

int main() {
  using namespace quillaro;
  UseUtf8BinaryOutput();
  SetProfileFormat(SystemProfileFormat());
  const CommandLine args = ParseCommandLine(CliProgram::kQuillaroSim, Utf8Arguments());
  switch (args.mode) {
    case RunMode::kError:
      std::cerr << "quillaro-sim: " << args.error
                << "\nTry 'quillaro-sim --help' for more information.\n";
      return kExitBadUsage;
    case RunMode::kHelp:
      std::cout << HelpText(CliProgram::kQuillaroSim, PathToUtf8(DefaultSettingsDir()));
      return 0;
    case RunMode::kVersion:
      std::cout << kVersionText << '\n';
      return 0;
    default:  // the simulation: the definition gives quillaro-sim no other mode
      break;
  }
  // Read as it is found: a missing folder is refused, not created.
  const std::filesystem::path dir =
      args.settingsDir ? Utf8ToPath(*args.settingsDir) : DefaultSettingsDir();
  SimulateOptions options = args.simulate;
  options.settingsDir = PathToUtf8(dir);
  options.programName = "quillaro-sim";
  return RunSimulate(options, std::cout, std::cerr);
}
