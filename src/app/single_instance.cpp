#include "app/single_instance.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>

namespace quillaro {

namespace {

constexpr QByteArrayView kShowSettings = "show-settings\n";
constexpr int kConnectTimeoutMs = 2000;

// Only the same user may ask or answer: an abstract socket has no file permissions.
bool PeerIsSameUser(const QLocalSocket& socket) {
  ucred peer{};
  socklen_t size = sizeof(peer);
  const auto fd = static_cast<int>(socket.socketDescriptor());
  if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return false;
  return peer.uid == getuid();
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

QString CurrentInstanceName() {
  QString display = qEnvironmentVariable("DISPLAY");
  if (display.isEmpty()) display = qEnvironmentVariable("WAYLAND_DISPLAY");
  return InstanceName(getuid(), display);
}

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent), name_(std::move(name)) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::HandOver() {
  QLocalSocket socket;
  socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
  socket.connectToServer(name_);
  if (!socket.waitForConnected(kConnectTimeoutMs)) return false;
  if (!PeerIsSameUser(socket)) return false;
  socket.write(kShowSettings.data(), kShowSettings.size());
  const bool sent = socket.waitForBytesWritten(kConnectTimeoutMs) || socket.bytesToWrite() == 0;
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState) {
    socket.waitForDisconnected(kConnectTimeoutMs);
  }
  return sent;
}

bool SingleInstance::Listen(QString& error) {
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::AbstractNamespaceOption);
  connect(server_, &QLocalServer::newConnection, this, &SingleInstance::OnNewConnection);
  if (server_->listen(name_)) return true;
  error = QStringLiteral("cannot take the instance name %1: %2").arg(name_, server_->errorString());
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
        if (socket->bytesAvailable() > 64) socket->abort();
        return;
      }
      const QByteArray line = socket->readLine(64);
      if (line == kShowSettings) emit showSettingsRequested();
      socket->disconnectFromServer();
    });
  }
}

}  // namespace quillaro
