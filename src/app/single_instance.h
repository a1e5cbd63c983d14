// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// One running program per user and display, and the requests a later start sends it.
//
// The running copy listens on a local socket that no other user can take: a socket file
// in $XDG_RUNTIME_DIR (a folder of the user's own with mode 0700), next to a lock file
// that the running copy holds locked for its whole life, so a copy that died leaves
// nothing that stops the next start and two starts at the same moment never both run.
// Without a usable runtime folder, the socket has a name in the abstract namespace, which
// anybody could bind first; there the peer's credentials decide, and a name held by
// another user is never trusted (the start refuses with a clear message instead).
//
// A request is one line ("show-settings" or "quit"); the running copy answers "ok". A
// start that names its own settings folder or output sends "show-settings IDENTITY"
// (SetIdentity), which the running copy takes only when it runs with that identity and
// answers "other" otherwise, doing nothing. A
// copy that does not answer within a short time (stopped, hung) makes the request fail
// with kNoAnswer, so that a second engine is never started beside it.
#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

namespace quillaro {

// "QuillaroClass-<uid>-<display>" with every character outside [A-Za-z0-9._-] replaced
// by '_' and a trailing screen number (":0.0" -> ":0") dropped, so that one display gives
// one name.
QString InstanceName(unsigned uid, const QString& display);

// Where the running copy of `name` listens.
struct InstanceAddress {
  QString name;
  bool abstract = true;  // else: a socket file, with a lock file beside it
  QString socketPath;    // the file, or the abstract name
  QString lockPath;      // empty for the abstract name
};
// The runtime folder is used when it is an absolute path to a folder owned by `uid` with
// no permissions for group or others, and the socket's path fits a socket address.
InstanceAddress ChooseInstanceAddress(unsigned uid, const QString& name, const char* runtimeDir);
// The address for this process: its user, $DISPLAY (or $WAYLAND_DISPLAY) and
// $XDG_RUNTIME_DIR.
InstanceAddress CurrentInstanceAddress();

class SingleInstance : public QObject {
  Q_OBJECT

 public:
  enum class Request { kShowSettings, kQuit };
  enum class Reply {
    kDone,           // a running copy of this user took the request
    kNone,           // no copy runs
    kNoAnswer,       // a copy runs but did not answer in time
    kForeign,        // the name is held by another user (abstract name only)
    kOtherIdentity,  // the running copy runs with another identity and did nothing
  };
  static constexpr int kAnswerTimeoutMs = 3000;

  explicit SingleInstance(InstanceAddress address, QObject* parent = nullptr);
  ~SingleInstance() override;

  // Sends the request to the running copy and waits for its answer. `detail` names the
  // copy (its process) for the messages of kNoAnswer, kForeign and kOtherIdentity. A
  // non-empty `identity` (at most 40 characters from [0-9a-f]) makes kShowSettings
  // conditional on the running copy's.
  Reply Send(Request request, QString& detail, const QByteArray& identity = {});
  // What this copy runs with, for the conditional requests of later starts (see above).
  void SetIdentity(const QByteArray& identity) { identity_ = identity; }
  // Becomes the running copy. false with `error` set when another copy got there first
  // (`error` empty: send it the request) or the address cannot be used.
  bool Listen(QString& error);

  const InstanceAddress& Address() const { return address_; }

 signals:
  void showSettingsRequested();
  void quitRequested();

 private:
  bool LockHeldElsewhere() const;
  void OnNewConnection();

  InstanceAddress address_;
  int listenFd_ = -1;  // the socket this copy listens on
  QSocketNotifier* listening_ = nullptr;
  int lockFd_ = -1;
  QByteArray identity_;
};

}  // namespace quillaro
