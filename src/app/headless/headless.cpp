#include "app/headless/headless.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <ostream>

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/engine_thread.h"
#include "platform/sdl/sdl_controller.h"
#include "platform/trace/trace_sink.h"
#include "settings/settings_store.h"
#include "settings/storage.h"

namespace quillaro {

namespace {

constexpr int kExitFailure = 2;

// The writing end of the wake pipe, for the signal handler.
std::atomic<int> g_wakeFd{-1};

extern "C" void OnStopSignal(int) {
  const int savedErrno = errno;
  const int fd = g_wakeFd.load();
  if (fd >= 0) {
    const char byte = 1;
    [[maybe_unused]] ssize_t written = write(fd, &byte, 1);
  }
  errno = savedErrno;
}

// Waits for SIGINT, SIGTERM or a wake from another thread. The handlers do nothing but
// write one byte to a pipe; the waiting thread reads it. The stop signals are unblocked
// in the constructing thread, so a signal that arrived while the caller had them blocked
// is taken as soon as the handlers are in place. One waiter at a time per process.
class StopWaiter {
 public:
  StopWaiter() {
    if (pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) {
      error_ = std::strerror(errno);
      fds_[0] = fds_[1] = -1;
      return;
    }
    g_wakeFd.store(fds_[1]);
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &oldInt_);
    sigaction(SIGTERM, &action, &oldTerm_);
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_UNBLOCK, &stops, &oldMask_);
    installed_ = true;
  }

  ~StopWaiter() {
    if (installed_) {
      pthread_sigmask(SIG_SETMASK, &oldMask_, nullptr);
      sigaction(SIGINT, &oldInt_, nullptr);
      sigaction(SIGTERM, &oldTerm_, nullptr);
    }
    g_wakeFd.store(-1);
    for (int fd : fds_) {
      if (fd >= 0) close(fd);
    }
  }

  StopWaiter(const StopWaiter&) = delete;
  StopWaiter& operator=(const StopWaiter&) = delete;

  bool Installed() const { return installed_; }
  const std::string& Error() const { return error_; }

  // Any thread.
  void Wake() { OnStopSignal(0); }

  void Wait() {
    for (;;) {
      pollfd fd{fds_[0], POLLIN, 0};
      if (poll(&fd, 1, -1) > 0) {
        char byte = 0;
        if (read(fds_[0], &byte, 1) == 1) return;
      }
    }
  }

 private:
  int fds_[2] = {-1, -1};
  bool installed_ = false;
  std::string error_;
  struct sigaction oldInt_ {};
  struct sigaction oldTerm_ {};
  sigset_t oldMask_{};
};

// Tray changes as lines on standard error (or the trace's own lines); a fatal error is
// kept for the main thread to report and wakes it.
class HeadlessHost final : public EngineHost {
 public:
  HeadlessHost(std::ostream& err, EngineHost* traceHost, StopWaiter& stop)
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
    fatal_.store(static_cast<int>(error));
    stop_.Wake();
  }

  std::optional<FatalError> Fatal() const {
    const int value = fatal_.load();
    if (value < 0) return std::nullopt;
    return static_cast<FatalError>(value);
  }

 private:
  std::ostream& err_;
  EngineHost* traceHost_;
  StopWaiter& stop_;
  std::atomic<int> fatal_{-1};
};

void ReportFatal(FatalError error, const SdlController& controller, std::ostream& err) {
  switch (error) {
    case FatalError::kControllerSystemInit:
      err << "quillaro: the controller system (SDL joystick) could not start: "
          << controller.InitError() << "\n";
      return;
    case FatalError::kTimerInit:
      err << "quillaro: no usable periodic timer\n";
      return;
    case FatalError::kControllerInit:
      err << "quillaro: a controller was found but could not be set up\n";
      return;
  }
}

}  // namespace

int RunHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& err) {
  StopWaiter stop;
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
  request.kind = options.output;
  request.traceOut = &out;
  request.clock = &clock;
  std::optional<OutputBundle> output = CreateOutput(request, err);
  if (!output) return kExitFailure;

  SdlController controller;
  std::optional<TraceHost> traceHost;
  if (options.output == OutputKind::kTrace) traceHost.emplace(out, clock);
  HeadlessHost host(err, traceHost ? &*traceHost : nullptr, stop);
  Engine engine(settings, controller, *output->sink, clock, &host);
  engine.SetScreenSize(output->screenWidth, output->screenHeight);
  EngineThread thread(engine);

  // Written before the engine's thread exists: from then on only the host writes to `err`.
  err << "quillaro: headless on a " << output->screenWidth << "x" << output->screenHeight
      << " screen; SIGINT or SIGTERM stops\n"
      << std::flush;
  if (!thread.Start()) {
    engine.Stop();
    ReportFatal(host.Fatal().value_or(FatalError::kControllerSystemInit), controller, err);
    return kExitFailure;
  }
  stop.Wait();
  thread.Stop();  // joins the engine's thread, then releases every output still held

  if (std::optional<FatalError> fatal = host.Fatal()) {
    ReportFatal(*fatal, controller, err);
    return kExitFailure;
  }
  return 0;
}

}  // namespace quillaro
