// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// quillaro-sim.exe: the simulation command on Windows, a console program without a
// window. Its options, trace and messages are those of `quillaro --simulate` on Linux.
#include <iostream>

#include "app/cli/simulate.h"
#include "app/cli/simulate_args.h"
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
  const SimulateArgs args = ParseSimulateArgs(Utf8Arguments());
  switch (args.mode) {
    case SimulateArgs::Mode::kError:
      std::cerr << "quillaro-sim: " << args.error
                << "\nTry 'quillaro-sim --help' for more information.\n";
      return kExitBadUsage;
    case SimulateArgs::Mode::kHelp:
      std::cout << SimulateHelpText(
          "quillaro-sim",
          {"the program's folder when Quillaro.ini stands beside it,", "else %APPDATA%\\Quillaro",
           "(here: " + PathToUtf8(DefaultSettingsDir()) + ")"});
      return 0;
    case SimulateArgs::Mode::kVersion:
      std::cout << kVersionText << '\n';
      return 0;
    case SimulateArgs::Mode::kSimulate:
      break;
  }
  // Read as it is found: a missing folder is refused, not created.
  const std::filesystem::path dir =
      args.settingsDir ? Utf8ToPath(*args.settingsDir) : DefaultSettingsDir();
  SimulateOptions options = args.options;
  options.settingsDir = PathToUtf8(dir);
  options.programName = "quillaro-sim";
  return RunSimulate(options, std::cout, std::cerr);
}
