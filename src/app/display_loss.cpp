// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "app/display_loss.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QThread>
#include <cstdio>
#include <ostream>

#include "app/shutdown/exit_status.h"
#include "app/shutdown/stop_signals.h"
#include "app/std_streams.h"

namespace quillaro {

namespace {

QtMessageHandler g_previous = nullptr;
std::function<void()>* g_end = nullptr;
bool g_announced = false;
bool g_ending = false;

bool OnUserInterfaceThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app != nullptr && QThread::currentThread() == app->thread();
}

void Print() {
  if (g_announced) return;
  g_announced = true;
  StandardError() << kDisplayClosedLine << '\n' << std::flush;
}

[[noreturn]] void EndProcess() {
  std::fflush(nullptr);
  // Qt's exit() would run the static destructors under the threads that still run; the
  // shutdown that matters has run.
  ::_exit(kExitFailure);
}

void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtWarningMsg || !DisplayLoss::IsLossMessage(message) || g_end == nullptr) {
    if (g_previous != nullptr) g_previous(type, context, message);
    return;
  }
  if (!OnUserInterfaceThread()) {
    // Another thread would end the process under the user-interface thread, which
    // notices the same loss on its next turn and ends it properly.
    for (;;) ::pause();
  }
  if (!g_ending) {
    // Not again if the shutdown itself runs into the loss once more: it ends here then.
    g_ending = true;
    (*g_end)();
  }
  Print();
  EndProcess();
}

}  // namespace

DisplayLoss::DisplayLoss(std::function<void()> end) {
  g_end = new std::function<void()>(std::move(end));
  g_announced = false;
  g_ending = false;
  g_previous = qInstallMessageHandler(OnMessage);
}

DisplayLoss::~DisplayLoss() {
  qInstallMessageHandler(g_previous);
  g_previous = nullptr;
  delete g_end;
  g_end = nullptr;
}

void DisplayLoss::Announce() {
  Print();
}

bool DisplayLoss::IsLossMessage(const QString& message) {
  // Qt's two texts: the xcb connection found broken by the event loop ("The X11
  // connection broke (error N). Did the X11 server die?") and its Xlib I/O error handler
  // ("The X11 connection broke: TEXT (code N)").
  return message.startsWith(QLatin1String("The X11 connection broke"));
}

}  // namespace quillaro
