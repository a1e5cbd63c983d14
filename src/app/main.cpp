// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// quillaro: the tray program, and the command-line modes that need no display.
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QStringList>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/app_icons.h"
#include "app/cli/simulate.h"
#include "app/command_line.h"
#include "app/display_loss.h"
#include "app/headless/headless.h"
#include "app/main_frame.h"
#include "app/outputs/output_factory.h"
#include "app/settings_dir.h"
#include "app/shutdown/exit_status.h"
#include "app/shutdown/stop_signals.h"
#include "app/signal_bridge.h"
#include "app/single_instance.h"
#include "app/std_streams.h"
#include "build_info.h"
#include "engine/clock.h"
#include "platform/sdl/sdl_controller.h"

namespace quillaro {
namespace {

// Hands the settings request to a running copy. The exit status when this start is to end
// here (handed over, or a running copy that cannot be trusted or does not answer);
// nullopt when no copy runs.
std::optional<int> HandOver(SingleInstance& instance) {
  QString detail;
  switch (instance.Send(SingleInstance::Request::kShowSettings, detail)) {
    case SingleInstance::Reply::kDone:
      return kExitOk;
    case SingleInstance::Reply::kNone:
      return std::nullopt;
    case SingleInstance::Reply::kNoAnswer:
      StandardError() << "quillaro: a running copy (" << detail.toStdString()
                      << ") does not answer; not starting a second one. End it, or wait until it "
                         "answers again\n";
      return kExitFailure;
    case SingleInstance::Reply::kForeign:
      StandardError()
          << "quillaro: the instance name " << instance.Address().socketPath.toStdString()
          << " is held by another user's " << detail.toStdString()
          << "; not starting. Set XDG_RUNTIME_DIR to a folder of your own (mode 0700)\n";
      return kExitFailure;
  }
  return kExitFailure;
}

// --quit: asks the running copy to end through its normal shutdown.
int RunQuit() {
  SingleInstance instance(CurrentInstanceAddress());
  QString detail;
  switch (instance.Send(SingleInstance::Request::kQuit, detail)) {
    case SingleInstance::Reply::kDone:
      return kExitOk;
    case SingleInstance::Reply::kNone:
      StandardError() << "quillaro: no running copy to quit\n";
      return kExitFailure;
    case SingleInstance::Reply::kNoAnswer:
      StandardError() << "quillaro: the running copy (" << detail.toStdString()
                      << ") does not answer\n";
      return kExitFailure;
    case SingleInstance::Reply::kForeign:
      StandardError() << "quillaro: the instance name is held by another user's "
                      << detail.toStdString() << "; it is not asked\n";
      return kExitFailure;
  }
  return kExitFailure;
}

int RunDesktop(int& argc, char** argv, const std::filesystem::path& settingsDir,
               OutputKind output) {
  // Without any display Qt would abort; say what is missing instead.
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    StandardError() << "quillaro: no desktop session found (neither DISPLAY nor WAYLAND_DISPLAY is "
                       "set); start it from the desktop, or use --headless\n";
    return kExitBadUsage;
  }

  // A second start hands over before it connects to the display: it shows nothing, prints
  // nothing and ends at once. A copy that does not answer is never joined by a second.
  SingleInstance instance(CurrentInstanceAddress());
  if (const std::optional<int> status = HandOver(instance)) return *status;

  // From here on every stop signal takes the one shutdown path, whatever the program is
  // doing when it arrives: it waits in the pipe until the event loop reads it.
  StopSignals stopSignals;
  if (!stopSignals.Installed()) {
    StandardError() << "quillaro: cannot set up the stop signals: " << stopSignals.Error() << "\n";
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quillaro"));
  QApplication::setApplicationVersion(QString::fromLatin1(kVersion));
  QApplication::setDesktopFileName(QString::fromLatin1(kAppId));
  QApplication::setQuitOnLastWindowClosed(false);
  // The X server's end as Qt notices it on this thread ends the program here.
  QPointer<CMainFrame> running;
  DisplayLoss displayLoss([&running] {
    if (running != nullptr) running->ExitWithoutDisplay();
  });

  if (QString error; !instance.Listen(error)) {
    // A copy that started at the same moment took the name first: it gets the request.
    if (error.isEmpty()) return HandOver(instance).value_or(kExitFailure);
    StandardError() << "quillaro: " << error.toStdString()
                    << "; a second start will not find this copy\n";
  }

  SignalBridge bridge(stopSignals);

  auto clock = std::make_unique<SteadyClock>();
  // Gathered as text, and standard output made only for the trace: a stream made here
  // would set up the locale for a tray program that never prints.
  std::string outputError;
  OutputRequest request;
  request.kind = output;
  if (output == OutputKind::kTrace) request.traceOut = &StandardOutput();
  request.clock = clock.get();
  // The X server's end as the output notices it on the engine's thread: through the pipe.
  request.onDisplayLost = [&stopSignals] { stopSignals.DisplayLost(); };
  // Sinks that cannot ask a display server (uinput) take the primary screen's size here.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    request.screenWidth = screen->size().width();
    request.screenHeight = screen->size().height();
  }
  std::optional<OutputBundle> bundle = CreateOutput(request, outputError);
  if (!bundle) {
    StandardError() << outputError;
    UseApplicationIcon();
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Quillaro"),
                    QString::fromStdString(outputError).trimmed(), QMessageBox::Ok);
    // A stop signal closes the box: the program ends as if it had been confirmed.
    QObject::connect(&bridge, &SignalBridge::received, &box, [&box] { box.done(QMessageBox::Ok); });
    box.exec();
    return kExitBadUsage;
  }

  EngineParts parts;
  parts.clock = std::move(clock);
  parts.controller = std::make_unique<SdlController>();
  parts.sink = std::move(bundle->sink);
  parts.screenWidth = bundle->screenWidth;
  parts.screenHeight = bundle->screenHeight;
  CMainFrame frame(settingsDir, std::move(parts));
  running = &frame;

  QObject::connect(&instance, &SingleInstance::showSettingsRequested, &frame,
                   &CMainFrame::OnShowSettingDialog);
  QObject::connect(&instance, &SingleInstance::quitRequested, &frame,
                   [&frame] { frame.Exit(frame.FatalReported() ? kExitFailure : kExitOk); });
  // Also while the fatal error's box is shown: the program then ends with the error's
  // status.
  QObject::connect(&bridge, &SignalBridge::received, &frame, [&frame, &displayLoss](int cause) {
    if (cause == StopSignals::kDisplayLost) {
      displayLoss.Announce();
      frame.Exit(kExitFailure);
      return;
    }
    frame.Exit(frame.FatalReported() ? kExitFailure : kExitOk);
  });
  QObject::connect(
      &frame, &CMainFrame::finished, &app, [](int status) { QCoreApplication::exit(status); },
      Qt::QueuedConnection);
  frame.Create();
  return QApplication::exec();
}

int Run(int argc, char** argv) {
  // The arguments' bytes as they are: a path need not be valid text.
  const std::vector<std::string> arguments(argv, argv + argc);
  const CommandLine commandLine = ParseCommandLine(arguments);
  switch (commandLine.mode) {
    case RunMode::kError:
      StandardError() << "quillaro: " << commandLine.error
                      << "\nTry 'quillaro --help' for more information.\n";
      return kExitBadUsage;
    case RunMode::kHelp:
      StandardOutput() << HelpText();
      return 0;
    case RunMode::kVersion:
      StandardOutput() << VersionText() << '\n';
      return 0;
    case RunMode::kQuit:
      return RunQuit();
    default:
      break;
  }

  const std::filesystem::path settingsDir = commandLine.settingsDir
                                                ? std::filesystem::path(*commandLine.settingsDir)
                                                : DefaultSettingsDir();
  if (std::string error; !PrepareSettingsDir(settingsDir, error)) {
    StandardError() << "quillaro: " << error << '\n';
    return kExitBadUsage;
  }

  if (commandLine.mode == RunMode::kSimulate) {
    SimulateOptions options = commandLine.simulate;
    options.settingsDir = settingsDir.string();
    return RunSimulate(options, StandardOutput(), StandardError());
  }
  if (commandLine.mode == RunMode::kHeadless) {
    return RunHeadless({.settingsDir = settingsDir.string(), .output = commandLine.output},
                       StandardOutput(), StandardError());
  }
  return RunDesktop(argc, argv, settingsDir, commandLine.output);
}

}  // namespace
}  // namespace quillaro

int main(int argc, char** argv) {
  return quillaro::Run(argc, argv);
}
