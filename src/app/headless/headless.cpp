// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "app/headless/headless.h"

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/shutdown/exit_status.h"
#include "app/shutdown/fatal_error_report.h"
#include "app/shutdown/stop_signals.h"

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/engine_thread.h"
#include "platform/sdl/sdl_controller.h"
#include "platform/trace/trace_sink.h"
#include "settings/settings_store.h"
#include "settings/storage.h"

namespace quillaro {

namespace {

// Tray changes as lines on standard error (or the trace's own lines); a fatal error is
// kept for the main thread to report and wakes it.
class HeadlessHost final : public EngineHost {
 public:
  HeadlessHost(std::ostream& err, EngineHost* traceHost, StopSignals& stop)
      : err_(err), traceHost_(traceHost), stop_(stop) {}

  void UpdateTrayIcon(bool connected) override {
    if (traceHost_ != nullptr) {
      traceHost_->UpdateTrayIcon(connected);
    } else {
      err_ << (connected ? "quillaro: controller connected\n"
                         : "quillaro: controller disconnected\n")
           << std::flush;
    }
  }

  void ReportFatalError(FatalError error) override {
    if (fatal_.Set(error)) stop_.Wake();
  }

  std::optional<FatalError> Fatal() const { return fatal_.Get(); }

 private:
  std::ostream& err_;
  EngineHost* traceHost_;
  StopSignals& stop_;
  FatalErrorLatch fatal_;
};

std::string Detail(FatalError error, const ControllerSource& controller) {
  if (error != FatalError::kControllerSystemInit) return {};
  const auto* sdl = dynamic_cast<const SdlController*>(&controller);
  return sdl != nullptr ? sdl->InitError() : std::string();
}

}  // namespace

int RunHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& err) {
  StopSignals stop;
  if (!stop.Installed()) {
    err << "quillaro: cannot set up the stop signals: " << stop.Error() << "\n";
    return kExitFailure;
  }

  // The settings as the program loads them at start-up.
  SettingsStore settings;
  Storage storage(settings, options.settingsDir.empty() ? "." : options.settingsDir);
  storage.SetNotices(&err);
  storage.LoadAtStartUp();

  SteadyClock clock;
  OutputRequest request;
  request.backend = options.output;
  request.traceOut = &out;
  request.clock = &clock;
  // The X server's end, noticed by the output on the engine's thread, ends the program
  // here like a signal.
  request.onDisplayLost = [&stop] { stop.DisplayLost(); };
  std::optional<OutputBundle> output = CreateOutput(request, err);
  if (!output) return kExitBadUsage;

  std::unique_ptr<ControllerSource> ownController =
      options.makeController ? options.makeController() : std::make_unique<SdlController>();
  ControllerSource& controller = *ownController;
  std::optional<TraceHost> traceHost;
  if (options.output == &kTraceOutput) traceHost.emplace(out, clock);
  HeadlessHost host(err, traceHost ? &*traceHost : nullptr, stop);
  Engine engine(settings, controller, *output->sink, clock, &host);
  engine.SetScreenSize(output->screenWidth, output->screenHeight);
  EngineThread thread(engine);

  // Written before the engine's thread exists: from then on only the host writes to `err`.
  err << "quillaro: headless on a " << output->screenWidth << "x" << output->screenHeight
      << " screen; SIGINT or SIGTERM stops\n"
      << std::flush;
  int cause = StopSignals::kWoken;
  if (thread.Start()) {
    cause = stop.Wait();
    thread.Stop();  // joins the engine's thread, then releases every output still held
  } else {
    engine.Stop();
  }

  if (cause == StopSignals::kDisplayLost) {
    err << kDisplayClosedLine << "\n";
    return kExitFailure;
  }

  if (std::optional<FatalError> fatal = host.Fatal()) {
    err << FatalErrorLine(*fatal, Detail(*fatal, controller)) << "\n";
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace quillaro
