// One running program per user and display. The running copy listens on a local socket
// in the abstract namespace (no file is left behind by a crash, so a dead copy never
// blocks the next start); a second start connects, asks it to show its settings and ends.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace quillaro {

// "QuillaroClass-<uid>-<display>" with every character outside [A-Za-z0-9._-] replaced
// by '_' and a trailing screen number (":0.0" -> ":0") dropped, so that one display gives
// one name.
QString InstanceName(unsigned uid, const QString& display);
// The name for this process: its user and $DISPLAY (or $WAYLAND_DISPLAY).
QString CurrentInstanceName();

class SingleInstance : public QObject {
  Q_OBJECT

 public:
  explicit SingleInstance(QString name, QObject* parent = nullptr);
  ~SingleInstance() override;

  // Asks a running copy to show its settings. true when one of this user took the request.
  bool HandOver();
  // Becomes the running copy. false with `error` set when the name is held by something
  // that is not a running copy of this user (another user's socket).
  bool Listen(QString& error);

  const QString& Name() const { return name_; }

 signals:
  void showSettingsRequested();

 private:
  void OnNewConnection();

  QString name_;
  QLocalServer* server_ = nullptr;
};

}  // namespace quillaro
