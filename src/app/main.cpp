// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// quillaro: the tray program, and the command-line modes that need no display.
#include <QApplication>
#include <QCryptographicHash>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/app_icons.h"
#include "app/cli/command_line.h"
#include "app/cli/simulate.h"
#include "app/desktop_display.h"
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

// What a copy runs with, as far as a later start can ask for it: its settings folder
// (resolved as far as it exists) and its output.
QByteArray Identity(const std::filesystem::path& settingsDir, const OutputBackend& output) {
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::weakly_canonical(settingsDir, ec);
  if (ec) dir = std::filesystem::absolute(settingsDir, ec).lexically_normal();
  QCryptographicHash hash(QCryptographicHash::Sha256);
  const std::string& bytes = dir.native();
  hash.addData(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  hash.addData(QByteArray(1, '\0') +
               QByteArray(output.name.data(), static_cast<qsizetype>(output.name.size())));
  return hash.result().toHex().left(32);
}

// Hands the settings request to a running copy. The exit status when this start is to end
// here (handed over, refused, or a running copy that cannot be trusted or does not
// answer); nullopt when no copy runs. With an `identity` the running copy takes the
// request only when it runs with that settings folder and output.
std::optional<int> HandOver(SingleInstance& instance, const QByteArray& identity) {
  QString detail;
  switch (instance.Send(SingleInstance::Request::kShowSettings, detail, identity)) {
    case SingleInstance::Reply::kDone:
      return kExitOk;
    case SingleInstance::Reply::kNone:
      return std::nullopt;
    case SingleInstance::Reply::kOtherIdentity:
      StandardError() << "quillaro: a copy is already running (" << detail.toStdString()
                      << ") with another settings folder or output, and it keeps them; end it "
                         "first ('quillaro --quit') to start with --settings-dir or --output\n";
      return kExitBadUsage;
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
    case SingleInstance::Reply::kOtherIdentity:  // not given for --quit
      return kExitFailure;
  }
  return kExitFailure;
}

// `conditional`: the settings folder or the output was given, and a running copy takes
// the request only when it runs with them.
int RunDesktop(int& argc, char** argv, const std::filesystem::path& settingsDir,
               const OutputBackend& output, bool conditional) {
  // Without a display that Qt can use it would abort; say what is missing instead.
  if (const std::string error = PrepareDesktopDisplay(); !error.empty()) {
    StandardError() << "quillaro: " << error << '\n';
    return kExitBadUsage;
  }

  // A second start hands over before Qt starts on the display: it shows nothing, prints
  // nothing, creates nothing and ends at once. A copy that does not answer is never joined
  // by a second.
  const QByteArray identity = Identity(settingsDir, output);
  const QByteArray asked = conditional ? identity : QByteArray();
  SingleInstance instance(CurrentInstanceAddress());
  if (const std::optional<int> status = HandOver(instance, asked)) return *status;
  instance.SetIdentity(identity);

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
    if (error.isEmpty()) return HandOver(instance, asked).value_or(kExitFailure);
    StandardError() << "quillaro: " << error.toStdString()
                    << "; a second start will not find this copy\n";
  }
  if (std::string error; !PrepareSettingsDir(settingsDir, error)) {
    StandardError() << "quillaro: " << error << '\n';
    return kExitBadUsage;
  }

  SignalBridge bridge(stopSignals);

  auto clock = std::make_unique<SteadyClock>();
  // Gathered as text, and standard output made only for the trace: a stream made here
  // would set up the locale for a tray program that never prints.
  std::string outputError;
  OutputRequest request;
  request.backend = &output;
  if (&output == &kTraceOutput) request.traceOut = &StandardOutput();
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

  // An ending program takes no request: their senders look again and find it gone.
  instance.TakeRequestsWhile([&frame] { return !frame.Exiting(); });
  QObject::connect(&instance, &SingleInstance::showSettingsRequested, &frame,
                   [&frame] { frame.Shell().Instance(InstanceRequest::kShowSettings); });
  QObject::connect(&instance, &SingleInstance::quitRequested, &frame,
                   [&frame] { frame.Shell().Instance(InstanceRequest::kQuit); });
  // Also while the fatal error's box is shown: the program then ends with the error's
  // status.
  QObject::connect(&bridge, &SignalBridge::received, &frame, [&frame, &displayLoss](int cause) {
    if (cause == StopSignals::kDisplayLost) {
      displayLoss.Announce();
      frame.Exit(kExitFailure);
      return;
    }
    frame.Exit(kExitOk);
  });
  QObject::connect(
      &frame, &CMainFrame::finished, &app, [](int status) { QCoreApplication::exit(status); },
      Qt::QueuedConnection);
  frame.Create();
  return QApplication::exec();
}

int Run(int argc, char** argv) {
  // The arguments' bytes as they are: a path need not be valid text.
  const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
  const CommandLine commandLine = ParseCommandLine(CliProgram::kQuillaro, arguments);
  switch (commandLine.mode) {
    case RunMode::kError:
      StandardError() << "quillaro: " << commandLine.error
                      << "\nTry 'quillaro --help' for more information.\n";
      return kExitBadUsage;
    case RunMode::kHelp:
      StandardOutput() << HelpText(CliProgram::kQuillaro);
      return 0;
    case RunMode::kVersion:
      StandardOutput() << kVersionText << '\n';
      return 0;
    case RunMode::kQuit:
      return RunQuit();
    default:
      break;
  }

  const std::filesystem::path settingsDir = commandLine.settingsDir
                                                ? std::filesystem::path(*commandLine.settingsDir)
                                                : DefaultSettingsDir();
  // The simulation reads the folder as it finds it and refuses a missing one; the tray
  // program prepares it once it knows that no copy runs already.
  if (commandLine.mode == RunMode::kSimulate) {
    SimulateOptions options = commandLine.simulate;
    options.settingsDir = settingsDir.string();
    return RunSimulate(options, StandardOutput(), StandardError());
  }
  if (commandLine.mode == RunMode::kHeadless) {
    if (std::string error; !PrepareSettingsDir(settingsDir, error)) {
      StandardError() << "quillaro: " << error << '\n';
      return kExitBadUsage;
    }
    return RunHeadless({.settingsDir = settingsDir.string(), .output = commandLine.output},
                       StandardOutput(), StandardError());
  }
  return RunDesktop(argc, argv, settingsDir, *commandLine.output,
                    commandLine.settingsDir.has_value() || commandLine.outputGiven);
}

}  // namespace
}  // namespace quillaro

int main(int argc, char** argv) {
  return quillaro::Run(argc, argv);
}
