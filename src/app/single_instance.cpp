#include "app/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QThread>

namespace quillaro {

namespace {

constexpr QByteArrayView kShowSettings = "show-settings\n";
constexpr QByteArrayView kQuit = "quit\n";
constexpr QByteArrayView kOk = "ok\n";
constexpr int kMaxLine = 64;
constexpr int kRetryMs = 50;

bool PeerOf(const QLocalSocket& socket, ucred& peer) {
  socklen_t size = sizeof(peer);
  const auto fd = static_cast<int>(socket.socketDescriptor());
  return fd >= 0 && getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0;
}

// Only the same user may ask or answer; the runtime folder already ensures it, the
// abstract name does not.
bool PeerIsSameUser(const QLocalSocket& socket) {
  ucred peer{};
  return PeerOf(socket, peer) && peer.uid == getuid();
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
  static const QRegularExpression screenSuffix(QStringLiteral("(:\\d+)\\.\\d+$"));
  shown.replace(screenSuffix, QStringLiteral("\\1"));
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
  if (server_ != nullptr) server_->close();  // removes the socket file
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

SingleInstance::Reply SingleInstance::Send(Request request, QString& detail) {
  QElapsedTimer elapsed;
  elapsed.start();
  const auto remaining = [&elapsed] {
    return std::max<int>(0, kAnswerTimeoutMs - static_cast<int>(elapsed.elapsed()));
  };

  QLocalSocket socket;
  if (address_.abstract) socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
  for (;;) {
    // A free lock means no copy runs, whatever socket file a dead one left.
    if (!address_.abstract && !LockHeldElsewhere()) return Reply::kNone;
    socket.connectToServer(address_.socketPath);
    if (socket.waitForConnected(remaining())) break;
    const QLocalSocket::LocalSocketError error = socket.error();
    socket.abort();
    const bool nobodyListens =
        error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError;
    if (address_.abstract) return nobodyListens ? Reply::kNone : Reply::kNoAnswer;
    // The lock's holder is starting and not listening yet, or it is stopped.
    if (remaining() == 0) return Reply::kNoAnswer;
    QThread::msleep(kRetryMs);
  }

  ucred peer{};
  if (!PeerOf(socket, peer)) return Reply::kNoAnswer;
  detail = QStringLiteral("process %1").arg(peer.pid);
  if (peer.uid != getuid()) {
    detail = QStringLiteral("process %1 of user %2").arg(peer.pid).arg(peer.uid);
    return Reply::kForeign;
  }
  const QByteArrayView line = request == Request::kQuit ? kQuit : kShowSettings;
  socket.write(line.data(), line.size());
  socket.flush();
  while (!socket.canReadLine() && socket.bytesAvailable() < kMaxLine) {
    if (remaining() == 0 || !socket.waitForReadyRead(remaining())) break;
  }
  const bool answered = socket.canReadLine() && socket.readLine(kMaxLine) == kOk;
  socket.abort();
  return answered ? Reply::kDone : Reply::kNoAnswer;
}

bool SingleInstance::Listen(QString& error) {
  error.clear();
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
    QLocalServer::removeServer(address_.socketPath);
  }
  server_ = new QLocalServer(this);
  server_->setSocketOptions(address_.abstract ? QLocalServer::AbstractNamespaceOption
                                              : QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, &SingleInstance::OnNewConnection);
  if (server_->listen(address_.socketPath)) return true;
  const bool taken = server_->serverError() == QAbstractSocket::AddressInUseError;
  if (!taken || !address_.abstract) {
    error =
        QStringLiteral("cannot listen on %1: %2").arg(address_.socketPath, server_->errorString());
  }
  delete server_;
  server_ = nullptr;
  return false;
}

void SingleInstance::OnNewConnection() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!PeerIsSameUser(*socket)) {
      socket->abort();
      continue;
    }
    // A request is one short line; anything else is dropped with the connection.
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxLine) socket->abort();
        return;
      }
      const QByteArray line = socket->readLine(kMaxLine);
      const bool show = line == kShowSettings;
      const bool quit = line == kQuit;
      if (show || quit) {
        socket->write(kOk.data(), kOk.size());
        socket->flush();
      }
      socket->disconnectFromServer();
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
