// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// One running program per user and display, and the requests a later start sends it.
//
// The running copy listens on a local socket that no other user can take: a socket file
// in $XDG_RUNTIME_DIR (a folder of the user's own with mode 0700), next to a lock file
// that the running copy holds locked for its whole life, so a copy that died leaves
// nothing that stops the next start and two starts at the same moment never both run.
// A runtime folder that is named but missing is first created, as the session would,
// so that whether it exists yet never changes the address. Without a private folder
// that can be written, the socket has a name in the abstract namespace, and that name
// is itself the lock: binding it is exclusive, and it goes with the copy that holds it.
// Anybody could bind such a name first; there the peer's credentials decide, and a name
// held by another user is never trusted (the start refuses with a clear message).
//
// A request is one line ("show-settings" or "quit"); the running copy answers "ok", and
// acts only once the sender confirms with "go": a sender that gave up (its copy was
// stopped, hung) has withdrawn its request, which is then never carried out late. A copy
// that does not answer within the timeout makes the request fail with kNoAnswer, so that
// a second engine is never started beside it. A start that names its own settings folder
// or output sends "show-settings IDENTITY" (SetIdentity), which the running copy takes
// only when it runs with that identity, answering "other" otherwise and doing nothing. A copy that
// closes the connection without answering is ending: the sender looks again (until the timeout) and
// then finds it gone. A taken quit holds its connection open until the copy has given up its
// address, so that a start right after `--quit` finds no copy rather than the ending one.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QSocketNotifier;

namespace quillaro {

// An X display's name in one spelling: the local forms ("unix:0", "host/unix:0",
// "unix/:0") become ":0", leading zeros of the number go (":00" -> ":0"), as does a
// screen number (":0.1" -> ":0"), and a host name is lower-cased. Anything else (a
// Wayland socket's name, a socket path) is kept as it is, but for the screen number.
QString NormalDisplayName(const QString& display);
// "QuillaroClass-<uid>-<display>" of the normalised display, with every character outside
// [A-Za-z0-9._-] replaced by '_', so that one display gives one name.
QString InstanceName(unsigned uid, const QString& display);

// Where the running copy of `name` listens.
struct InstanceAddress {
  QString name;
  bool abstract = true;  // else: a socket file, with a lock file beside it
  QString socketPath;    // the file, or the abstract name
  QString lockPath;      // empty for the abstract name
};
// The runtime folder is used when it is an absolute path to a folder owned by `uid` with
// no permissions for group or others, this process may write in it, and the socket's
// path fits a socket address. An absolute path that does not exist is created first
// (missing folders with mode 0700), and then checked the same way.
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

  // How long Send waits for an answer (kAnswerTimeoutMs unless set; for tests).
  void SetAnswerTimeout(int ms) { answerTimeoutMs_ = ms; }
  // While `open` returns false (the program is ending) requests are closed unanswered,
  // so that their senders look again and find the copy gone. A taken quit ends the taking
  // of requests by itself.
  void TakeRequestsWhile(std::function<bool()> open) { open_ = std::move(open); }

  // Sends the request to the running copy and waits for its answer; kNoAnswer leaves
  // nothing behind that the copy would act on later. A quit that was taken waits (up to
  // the timeout again) until the copy has given up its address. `detail` names the copy
  // (its process) for the messages of kNoAnswer, kForeign and kOtherIdentity. A non-empty
  // `identity` (at most 40 characters from [0-9a-f]) makes kShowSettings conditional on
  // the running copy's.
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
  bool TakingRequests() const { return !ending_ && (!open_ || open_()); }
  void OnNewConnection();

  InstanceAddress address_;
  int answerTimeoutMs_ = kAnswerTimeoutMs;
  std::function<bool()> open_;
  int listenFd_ = -1;  // the socket this copy listens on
  QSocketNotifier* listening_ = nullptr;
  int lockFd_ = -1;
  bool ending_ = false;  // a quit was taken
  int quitFd_ = -1;      // its connection, closed after the address is given up
  QByteArray identity_;
};

}  // namespace quillaro
