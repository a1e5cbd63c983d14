// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "app/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <poll.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <memory>

namespace quillaro {

namespace {

constexpr QByteArrayView kShowSettings = "show-settings\n";
constexpr QByteArrayView kQuit = "quit\n";
constexpr QByteArrayView kOk = "ok\n";
constexpr QByteArrayView kShowSettingsIf = "show-settings ";  // followed by an identity
constexpr QByteArrayView kOther = "other\n";
constexpr int kMaxLine = 64;
constexpr int kRetryMs = 50;

bool PeerOf(int fd, ucred& peer) {
  socklen_t size = sizeof(peer);
  return fd >= 0 && getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0;
}

// The socket address of `address`: the file, or the name in the abstract namespace (a
// leading NUL, and no NUL at the end: the name is the whole rest of the address).
bool SocketAddressOf(const InstanceAddress& address, sockaddr_un& where, socklen_t& size) {
  const QByteArray name = QFile::encodeName(address.socketPath);
  where = sockaddr_un{};
  where.sun_family = AF_UNIX;
  if (name.isEmpty() || static_cast<std::size_t>(name.size()) >= sizeof where.sun_path) {
    return false;
  }
  const std::size_t at = address.abstract ? 1 : 0;
  std::memcpy(where.sun_path + at, name.constData(), static_cast<std::size_t>(name.size()));
  size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + at +
                                static_cast<std::size_t>(name.size()) + (address.abstract ? 0 : 1));
  return true;
}

int NewSocket() {
  return socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

// Waits up to `ms` for `events` on `fd`.
bool WaitFor(int fd, short events, int ms) {
  pollfd ready{fd, events, 0};
  int result;
  do {
    result = poll(&ready, 1, ms);
  } while (result < 0 && errno == EINTR);
  return result > 0;
}

bool PrivateFolderOf(unsigned uid, const char* path) {
  if (path == nullptr || path[0] != '/') return false;
  struct stat info {};
  if (lstat(path, &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  return info.st_uid == uid && (info.st_mode & 077) == 0;
}

}  // namespace

QString InstanceName(unsigned uid, const QString& display) {
  QString shown = display.isEmpty() ? QStringLiteral("nodisplay") : display;
  // A trailing screen number, ":<display>.<screen>", goes.
  const auto digits = [](QStringView text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
  };
  const qsizetype dot = shown.lastIndexOf(u'.');
  const qsizetype colon = dot > 0 ? shown.lastIndexOf(u':', dot - 1) : -1;
  if (colon >= 0 && digits(QStringView(shown).mid(colon + 1, dot - colon - 1)) &&
      digits(QStringView(shown).mid(dot + 1))) {
    shown.truncate(dot);
  }
  QString name = QStringLiteral("QuillaroClass-%1-%2").arg(uid).arg(shown);
  for (QChar& c : name) {
    const bool keep = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
                      (c >= u'0' && c <= u'9') || c == u'.' || c == u'_' || c == u'-';
    if (!keep) c = u'_';
  }
  return name;
}

InstanceAddress ChooseInstanceAddress(unsigned uid, const QString& name, const char* runtimeDir) {
  InstanceAddress address;
  address.name = name;
  address.socketPath = name;
  if (!PrivateFolderOf(uid, runtimeDir)) return address;
  const QString folder = QFile::decodeName(runtimeDir);
  const QString socketPath = folder + QLatin1Char('/') + name + QStringLiteral(".sock");
  if (QFile::encodeName(socketPath).size() >=
      static_cast<qsizetype>(sizeof(sockaddr_un{}.sun_path))) {
    return address;
  }
  address.abstract = false;
  address.socketPath = socketPath;
  address.lockPath = folder + QLatin1Char('/') + name + QStringLiteral(".lock");
  return address;
}

InstanceAddress CurrentInstanceAddress() {
  QString display = qEnvironmentVariable("DISPLAY");
  if (display.isEmpty()) display = qEnvironmentVariable("WAYLAND_DISPLAY");
  const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
  return ChooseInstanceAddress(getuid(), InstanceName(getuid(), display),
                               runtimeDir.isEmpty() ? nullptr : runtimeDir.constData());
}

SingleInstance::SingleInstance(InstanceAddress address, QObject* parent)
    : QObject(parent), address_(std::move(address)) {}

SingleInstance::~SingleInstance() {
  if (listenFd_ >= 0) {
    delete listening_;
    close(listenFd_);
    // The socket file goes with the copy that made it (the lock says it was this one).
    if (!address_.abstract) unlink(QFile::encodeName(address_.socketPath).constData());
  }
  if (lockFd_ >= 0) close(lockFd_);
}

bool SingleInstance::LockHeldElsewhere() const {
  const int fd = open(QFile::encodeName(address_.lockPath).constData(),
                      O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;  // no lock file: no copy ever ran here
  const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(fd);
  return held;
}

SingleInstance::Reply SingleInstance::Send(Request request, QString& detail,
                                           const QByteArray& identity) {
  QElapsedTimer elapsed;
  elapsed.start();
  const auto remaining = [&elapsed] {
    return std::max<int>(0, kAnswerTimeoutMs - static_cast<int>(elapsed.elapsed()));
  };
  sockaddr_un where{};
  socklen_t size = 0;
  if (!SocketAddressOf(address_, where, size)) return Reply::kNone;

  int fd = -1;
  for (;;) {
    // A free lock means no copy runs, whatever socket file a dead one left.
    if (!address_.abstract && !LockHeldElsewhere()) return Reply::kNone;
    fd = NewSocket();
    if (fd < 0) return Reply::kNoAnswer;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&where), size) == 0) break;
    const int error = errno;
    close(fd);
    fd = -1;
    // Nobody listens; else the copy's queue is full (it does not accept) or it failed.
    const bool nobodyListens = error == ENOENT || error == ECONNREFUSED;
    if (address_.abstract && nobodyListens) return Reply::kNone;
    // The lock's holder is starting and not listening yet, or it is stopped.
    if (remaining() == 0) return Reply::kNoAnswer;
    QThread::msleep(kRetryMs);
  }

  ucred peer{};
  if (!PeerOf(fd, peer)) {
    close(fd);
    return Reply::kNoAnswer;
  }
  detail = QStringLiteral("process %1").arg(peer.pid);
  if (peer.uid != getuid()) {
    close(fd);
    detail = QStringLiteral("process %1 of user %2").arg(peer.pid).arg(peer.uid);
    return Reply::kForeign;
  }
  QByteArray line = request == Request::kQuit ? kQuit.toByteArray() : kShowSettings.toByteArray();
  if (request == Request::kShowSettings && !identity.isEmpty()) {
    line = kShowSettingsIf.toByteArray() + identity + '\n';
  }
  bool answered = false;
  if (write(fd, line.data(), static_cast<std::size_t>(line.size())) == line.size()) {
    QByteArray answer;
    char buffer[kMaxLine];
    while (!answer.contains('\n') && answer.size() < kMaxLine && remaining() > 0 &&
           WaitFor(fd, POLLIN, remaining())) {
      const ssize_t got = read(fd, buffer, sizeof buffer);
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (got <= 0) break;
      answer.append(buffer, got);
    }
    answered = answer == kOk;
    if (answer == kOther) {
      close(fd);
      return Reply::kOtherIdentity;
    }
  }
  close(fd);
  return answered ? Reply::kDone : Reply::kNoAnswer;
}

bool SingleInstance::Listen(QString& error) {
  error.clear();
  const QByteArray socketFile = QFile::encodeName(address_.socketPath);
  if (!address_.abstract) {
    // The lock decides who runs; a socket file left by a copy that died is then removed.
    lockFd_ = open(QFile::encodeName(address_.lockPath).constData(),
                   O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (lockFd_ < 0) {
      error = QStringLiteral("cannot open %1: %2").arg(address_.lockPath, qt_error_string(errno));
      return false;
    }
    if (flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
      close(lockFd_);
      lockFd_ = -1;
      return false;  // another copy holds it
    }
    unlink(socketFile.constData());
  }
  sockaddr_un where{};
  socklen_t size = 0;
  const int fd = NewSocket();
  const auto fail = [&](int errorNumber) {
    error = QStringLiteral("cannot listen on %1: %2")
                .arg(address_.socketPath, qt_error_string(errorNumber));
    if (fd >= 0) close(fd);
    return false;
  };
  if (!SocketAddressOf(address_, where, size)) return fail(ENAMETOOLONG);
  if (fd < 0) return fail(errno);
  if (bind(fd, reinterpret_cast<const sockaddr*>(&where), size) != 0) {
    // Another copy has the abstract name: not a fault, the request goes to it.
    if (errno == EADDRINUSE && address_.abstract) {
      close(fd);
      return false;
    }
    return fail(errno);
  }
  // Only this user may connect (the runtime folder already keeps others out).
  if (!address_.abstract) chmod(socketFile.constData(), 0600);
  if (listen(fd, 16) != 0) {
    const int errorNumber = errno;
    if (!address_.abstract) unlink(socketFile.constData());
    return fail(errorNumber);
  }
  listenFd_ = fd;
  listening_ = new QSocketNotifier(listenFd_, QSocketNotifier::Read, this);
  connect(listening_, &QSocketNotifier::activated, this, &SingleInstance::OnNewConnection);
  return true;
}

void SingleInstance::OnNewConnection() {
  for (;;) {
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      if (errno == EINTR) continue;
      return;  // none left (or the system refused one: the next start tries again)
    }
    // Only the same user may ask; the runtime folder already ensures it, the abstract
    // name does not.
    ucred peer{};
    if (!PeerOf(fd, peer) || peer.uid != getuid()) {
      close(fd);
      continue;
    }
    // A request is one short line; anything else is dropped with the connection.
    auto* readable = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    auto received = std::make_shared<QByteArray>();
    connect(readable, &QSocketNotifier::activated, this, [this, fd, readable, received] {
      char buffer[kMaxLine + 1];
      const ssize_t got = read(fd, buffer, sizeof buffer);
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
      if (got > 0) received->append(buffer, got);
      const qsizetype end = received->indexOf('\n');
      if (got > 0 && end < 0 && received->size() <= kMaxLine) return;  // more to come
      const QByteArray line = end >= 0 ? received->left(end + 1) : QByteArray();
      const bool conditional = line.startsWith(kShowSettingsIf);
      const bool show =
          line == kShowSettings || (conditional && !identity_.isEmpty() &&
                                    line == kShowSettingsIf.toByteArray() + identity_ + '\n');
      const bool other = conditional && !show;
      const bool quit = line == kQuit;
      if (show || quit) {
        [[maybe_unused]] const ssize_t sent = write(fd, kOk.data(), kOk.size());
      } else if (other) {
        [[maybe_unused]] const ssize_t sent = write(fd, kOther.data(), kOther.size());
      }
      readable->setEnabled(false);
      readable->deleteLater();
      close(fd);
      // Queued, so that the answer leaves before the program acts (and perhaps ends).
      if (show)
        QMetaObject::invokeMethod(this, &SingleInstance::showSettingsRequested,
                                  Qt::QueuedConnection);
      if (quit)
        QMetaObject::invokeMethod(this, &SingleInstance::quitRequested, Qt::QueuedConnection);
    });
  }
}

}  // namespace quillaro
