// SIGINT and SIGTERM delivered to the event loop: the handler only writes the signal's
// number to a pipe, whose reading end wakes the user-interface thread.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace quillaro {

class SignalBridge : public QObject {
  Q_OBJECT

 public:
  // Installs the handlers for SIGINT and SIGTERM; at most one bridge exists at a time.
  explicit SignalBridge(QObject* parent = nullptr);
  // Restores the default dispositions.
  ~SignalBridge() override;

  bool Installed() const { return notifier_ != nullptr; }

 signals:
  void received(int signal);

 private:
  void OnReadable();

  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace quillaro
