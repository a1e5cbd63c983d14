// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Quillaro.exe: the tray program on Windows, a GUI program without a console.
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "app/cli/command_line.h"
#include "app/shutdown/exit_status.h"
#include "build_info.h"
#include "pages/commands.h"
#include "settings/path_text.h"
#include "settings/settings_dir.h"
#include "win32/app/main_frame.h"
#include "win32/app/settings_windows_factory.h"
#include "win32/app/user_message.h"
#include "win32/win32_process.h"

namespace quillaro {
namespace {

// How long --quit waits for the running copy's window to go.
constexpr int kQuitWaitMs = 10000;

void Error(const std::string& text) {
  ShowUserMessage("Quillaro: " + text + "\n", MessageKind::kError);
}

// --quit: the running copy gets the tray menu's exit command and ends through its normal
// shutdown; this copy waits until its window has gone.
int RunQuit() {
  HWND running = ::FindWindowW(kFrameClassName, nullptr);
  if (running == nullptr) {
    Error("no running copy to quit");
    return kExitFailure;
  }
  ::PostMessageW(running, WM_COMMAND, ID_APP_EXIT, 0);
  for (int waited = 0; waited < kQuitWaitMs; waited += 20) {
    if (::IsWindow(running) == FALSE) return kExitOk;
    ::Sleep(20);
  }
  Error("the running copy does not answer");
  return kExitFailure;
}

int Run() {
  SetProfileFormat(SystemProfileFormat());
  const CommandLine commandLine = ParseCommandLine(CliProgram::kQuillaroExe, Utf8Arguments());
  switch (commandLine.mode) {
    case RunMode::kError:
      Error(commandLine.error + "\nTry 'Quillaro --help' for more information.");
      return kExitBadUsage;
    case RunMode::kHelp:
      ShowUserMessage(HelpText(CliProgram::kQuillaroExe, PathToUtf8(DefaultSettingsDir())),
                      MessageKind::kInformation);
      return kExitOk;
    case RunMode::kVersion:
      ShowUserMessage(std::string(kVersionText) + "\n", MessageKind::kInformation);
      return kExitOk;
    case RunMode::kQuit:
      return RunQuit();
    default:  // the tray program: the definition gives Quillaro.exe no other mode
      break;
  }

  // A running copy opens its settings; this one ends without a window.
  if (HWND running = ::FindWindowW(kFrameClassName, nullptr); running != nullptr) {
    ::PostMessageW(running, WM_COMMAND, ID_SHOWSETTINGDIALOG, 0);
    return kExitOk;
  }

  const std::filesystem::path settingsDir =
      commandLine.settingsDir ? Utf8ToPath(*commandLine.settingsDir) : DefaultSettingsDir();
  if (std::string error; !PrepareSettingsDir(settingsDir, error)) {
    Error(error);
    return kExitBadUsage;
  }

  INITCOMMONCONTROLSEX controls{sizeof controls,
                                ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES};
  ::InitCommonControlsEx(&controls);

  FrameOptions options;
  options.makeSettingsWindows = &MakeSettingsWindows;
  MainFrame frame(settingsDir, EngineBackends{}, std::move(options));
  if (!frame.Create()) {
    Error("the main window could not be created");
    return kExitFailure;
  }
  return frame.Run();
}

}  // namespace
}  // namespace quillaro

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  return quillaro::Run();
}
