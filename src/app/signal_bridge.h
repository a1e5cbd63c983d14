// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The stop signals (stop_signals.h) delivered to the Qt event loop: a socket notifier on
// their pipe wakes the user-interface thread, which emits received() for each arrival.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace quillaro {

class StopSignals;

class SignalBridge : public QObject {
  Q_OBJECT

 public:
  // `stop` must outlive the bridge. Needs the application object.
  explicit SignalBridge(StopSignals& stop, QObject* parent = nullptr);
  ~SignalBridge() override;

  bool Installed() const { return notifier_ != nullptr; }

 signals:
  void received(int signal);

 private:
  void OnReadable();

  StopSignals& stop_;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace quillaro
