// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "app/signal_bridge.h"

#include <QSocketNotifier>

#include "app/shutdown/stop_signals.h"

namespace quillaro {

// Watches the pipe's reading end only when the handlers were installed; otherwise the notifier
// stays null and nothing is emitted.
SignalBridge::SignalBridge(StopSignals& stop, QObject* parent) : QObject(parent), stop_(stop) {
  if (!stop_.Installed()) return;
  notifier_ = new QSocketNotifier(stop_.WakeFd(), QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &SignalBridge::OnReadable);
}

SignalBridge::~SignalBridge() = default;

void SignalBridge::OnReadable() {
  // Empties the pipe until Take gives -1; a Wake counts as an arrival and is emitted as 0.
  for (int got = stop_.Take(); got >= 0; got = stop_.Take()) emit received(got);
}

}  // namespace quillaro
