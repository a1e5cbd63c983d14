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
#include <string>

namespace quillaro {

namespace {

constexpr QByteArrayView kShowSettings = "show-settings\n";
constexpr QByteArrayView kQuit = "quit\n";
constexpr QByteArrayView kOk = "ok\n";
constexpr QByteArrayView kGo = "go\n";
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

// Writes all of `bytes`, or fails; a peer that has gone is an error, not SIGPIPE.
bool SendAll(int fd, QByteArrayView bytes) {
  ssize_t sent;
  do {
    sent = send(fd, bytes.data(), static_cast<std::size_t>(bytes.size()), MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  return sent == bytes.size();
}

// Creates a missing absolute `path` as the session does: every missing folder with mode
// 0700. Anything that exists is left as it is, for the checks to judge.
void CreateMissingFolder(const char* path) {
  struct stat info {};
  if (path == nullptr || path[0] != '/' || lstat(path, &info) == 0 || errno != ENOENT) return;
  std::string partial;
  for (const char* at = path; *at != '\0';) {
    const char* end = std::strchr(at + 1, '/');
    if (end == nullptr) end = at + std::strlen(at);
    partial.append(at, end);
    at = end;
    if (partial.size() > 1 && partial.back() != '/' && mkdir(partial.c_str(), 0700) != 0 &&
        errno != EEXIST) {
      return;
    }
  }
}

// A folder of `uid` that nobody else may use, and that this process can write in: a
// read-only mount or mode 0500 is not such a folder (root writes through 0500).
bool PrivateFolderOf(unsigned uid, const char* path) {
  if (path == nullptr || path[0] != '/') return false;
  struct stat info {};
  if (lstat(path, &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  return info.st_uid == uid && (info.st_mode & 077) == 0 && access(path, W_OK | X_OK) == 0;
}

bool AllDigits(QStringView text) {
  return !text.isEmpty() &&
         std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

QString NormalDisplayName(const QString& display) {
  // [protocol/][host]:number[.screen]
  const qsizetype colon = display.lastIndexOf(u':');
  if (colon < 0) return display;
  QStringView number = QStringView(display).mid(colon + 1);
  if (const qsizetype dot = number.indexOf(u'.'); dot >= 0) {
    if (!AllDigits(number.mid(dot + 1))) return display;
    number = number.left(dot);
  }
  if (!AllDigits(number)) return display;
  while (number.size() > 1 && number.front() == u'0') number = number.mid(1);
  QStringView host = QStringView(display).left(colon);
  // A socket path names its display as it is.
  const auto named = [number](QStringView where) {
    QString text = where.toString();
    text.append(u':').append(number);
    return text;
  };
  if (host.startsWith(u'/')) return named(host);
  QStringView protocol;
  if (const qsizetype slash = host.lastIndexOf(u'/'); slash >= 0) {
    protocol = host.left(slash);
    host = host.mid(slash + 1);
  }
  // What the X library connects to through the local socket.
  const bool local = host.isEmpty() || host == u"unix" || protocol == u"unix";
  return named(local ? QString() : host.toString().toLower());
}

QString InstanceName(unsigned uid, const QString& display) {
  const QString shown =
      display.isEmpty() ? QStringLiteral("nodisplay") : NormalDisplayName(display);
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
  CreateMissingFolder(runtimeDir);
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
  // Last: the quit's sender returns once the address is free for the next start.
  if (quitFd_ >= 0) close(quitFd_);
}

bool SingleInstance::LockHeldElsewhere() const {
  const int fd = open(QFile::encodeName(address_.lockPath).constData(),
                      O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;  // no lock file: no copy ever ran here
  const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(fd);
  return held;
}

namespace {

enum class Exchange {
  kAnswered,  // the copy said "ok"
  kOther,     // the copy runs with another identity and did nothing
  kClosed,    // it closed the connection without answering: it is ending
  kNoAnswer,  // no answer in time, or not the answer of a copy
};

// Sends `line` and reads the answer, for at most `remaining()` milliseconds.
template <typename Remaining>
Exchange Ask(int fd, QByteArrayView line, const Remaining& remaining) {
  if (!SendAll(fd, line)) return Exchange::kClosed;
  QByteArray answer;
  char buffer[kMaxLine];
  while (!answer.contains('\n') && answer.size() < kMaxLine) {
    if (remaining() == 0 || !WaitFor(fd, POLLIN, remaining())) return Exchange::kNoAnswer;
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) return Exchange::kClosed;
    answer.append(buffer, got);
  }
  if (answer == kOther) return Exchange::kOther;
  return answer == kOk ? Exchange::kAnswered : Exchange::kNoAnswer;
}

}  // namespace

SingleInstance::Reply SingleInstance::Send(Request request, QString& detail,
                                           const QByteArray& identity) {
  QElapsedTimer elapsed;
  elapsed.start();
  const int timeout = answerTimeoutMs_;
  const auto remaining = [&elapsed, timeout] {
    return std::max<int>(0, timeout - static_cast<int>(elapsed.elapsed()));
  };
  sockaddr_un where{};
  socklen_t size = 0;
  if (!SocketAddressOf(address_, where, size)) return Reply::kNone;

  for (;;) {
    // A free lock means no copy runs, whatever socket file a dead one left.
    if (!address_.abstract && !LockHeldElsewhere()) return Reply::kNone;
    const int fd = NewSocket();
    if (fd < 0) return Reply::kNoAnswer;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&where), size) != 0) {
      const int error = errno;
      close(fd);
      // Nobody listens; else the copy's queue is full (it does not accept) or it failed.
      const bool nobodyListens = error == ENOENT || error == ECONNREFUSED;
      if (address_.abstract && nobodyListens) return Reply::kNone;
      // The lock's holder is starting and not listening yet, or it is stopped.
      if (remaining() == 0) return Reply::kNoAnswer;
      QThread::msleep(kRetryMs);
      continue;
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
    Exchange exchange = Ask(fd, line, remaining);
    if (exchange == Exchange::kOther) {
      close(fd);
      return Reply::kOtherIdentity;
    }
    // Without the confirmation the copy never acts: a request given up here is withdrawn.
    if (exchange == Exchange::kAnswered && !SendAll(fd, kGo)) exchange = Exchange::kClosed;
    if (exchange == Exchange::kAnswered) {
      if (request == Request::kQuit) {
        // The copy closes this connection once its address is free.
        QElapsedTimer ending;
        ending.start();
        char buffer[kMaxLine];
        for (int left = timeout; left > 0 && WaitFor(fd, POLLIN, left);
             left = timeout - static_cast<int>(ending.elapsed())) {
          const ssize_t got = read(fd, buffer, sizeof buffer);
          if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) break;
        }
      }
      close(fd);
      return Reply::kDone;
    }
    close(fd);
    if (exchange == Exchange::kNoAnswer || remaining() == 0) return Reply::kNoAnswer;
    // An ending copy: look again until it has gone.
    QThread::msleep(kRetryMs);
  }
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
    // A request is one short line, answered "ok" and carried out on "go"; anything else,
    // or a sender that has gone, ends the connection and the request with it.
    auto* readable = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    struct Pending {
      QByteArray received;
      bool answered = false;
      bool quit = false;
    };
    auto pending = std::make_shared<Pending>();
    connect(readable, &QSocketNotifier::activated, this, [this, fd, readable, pending] {
      const auto drop = [fd, readable] {
        readable->setEnabled(false);
        readable->deleteLater();
        close(fd);
      };
      char buffer[kMaxLine + 1];
      const ssize_t got = read(fd, buffer, sizeof buffer);
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
      if (got <= 0) return drop();  // the sender has gone (or withdrew)
      pending->received.append(buffer, got);
      for (;;) {
        const qsizetype end = pending->received.indexOf('\n');
        if (end < 0) {
          if (pending->received.size() > kMaxLine) drop();
          return;  // else more to come
        }
        const QByteArray line = pending->received.left(end + 1);
        pending->received.remove(0, end + 1);
        if (!pending->answered) {
          const bool conditional = line.startsWith(kShowSettingsIf);
          const bool show =
              line == kShowSettings || (conditional && !identity_.isEmpty() &&
                                        line == kShowSettingsIf.toByteArray() + identity_ + '\n');
          if (conditional && !show) {
            // Another folder or output: told so, and nothing is done.
            if (TakingRequests()) SendAll(fd, kOther);
            return drop();
          }
          pending->quit = line == kQuit;
          // Closed unanswered while the program ends: the sender looks again.
          if ((!show && !pending->quit) || !TakingRequests() || !SendAll(fd, kOk)) {
            return drop();
          }
          pending->answered = true;
          continue;
        }
        if (line != kGo || !TakingRequests()) return drop();
        break;
      }
      // Queued, so that the sender is released before the program acts (and perhaps ends).
      if (pending->quit) {
        // Nothing more is taken; later starts wait in the queue until this copy is gone.
        ending_ = true;
        listening_->setEnabled(false);
        readable->setEnabled(false);
        readable->deleteLater();
        quitFd_ = fd;
        QMetaObject::invokeMethod(this, &SingleInstance::quitRequested, Qt::QueuedConnection);
        return;
      }
      drop();
      QMetaObject::invokeMethod(this, &SingleInstance::showSettingsRequested, Qt::QueuedConnection);
    });
  }
}

}  // namespace quillaro
