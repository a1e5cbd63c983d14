// The single-instance name and the hand-over between two copies.
#include <unistd.h>

#include <QLocalSocket>
#include <QSignalSpy>
#include <QtTest>

#include "app/single_instance.h"

using namespace quillaro;

namespace {

QString UniqueName(const char* tag) {
  return InstanceName(getuid(), QStringLiteral(":%1-%2").arg(getpid()).arg(tag));
}

}  // namespace

class SingleInstanceTest : public QObject {
  Q_OBJECT

 private slots:
  void names_data();
  void names();
  void secondStartHandsOverToTheRunningCopy();
  void nameIsFreeAgainOnceTheCopyIsGone();
  void otherTrafficIsIgnored();
};

void SingleInstanceTest::names_data() {
  QTest::addColumn<unsigned>("uid");
  QTest::addColumn<QString>("display");
  QTest::addColumn<QString>("expected");
  QTest::newRow("plain") << 1000u << ":0"
                         << "QuillaroClass-1000-_0";
  QTest::newRow("screen number dropped") << 1000u << ":0.0"
                                         << "QuillaroClass-1000-_0";
  QTest::newRow("remote display") << 7u << "host.example:10.1"
                                  << "QuillaroClass-7-host.example_10";
  QTest::newRow("wayland socket") << 1000u << "wayland-0"
                                  << "QuillaroClass-1000-wayland-0";
  QTest::newRow("no display") << 0u << ""
                              << "QuillaroClass-0-nodisplay";
  QTest::newRow("path characters replaced") << 5u << "/tmp/../x y:1"
                                            << "QuillaroClass-5-_tmp_.._x_y_1";
}

void SingleInstanceTest::names() {
  QFETCH(unsigned, uid);
  QFETCH(QString, display);
  QFETCH(QString, expected);
  QCOMPARE(InstanceName(uid, display), expected);
}

void SingleInstanceTest::secondStartHandsOverToTheRunningCopy() {
  const QString name = UniqueName("handover");
  SingleInstance first(name);
  QVERIFY(!first.HandOver());  // nobody runs yet
  QString error;
  QVERIFY2(first.Listen(error), qPrintable(error));
  QSignalSpy requests(&first, &SingleInstance::showSettingsRequested);

  SingleInstance second(name);
  QVERIFY(second.HandOver());
  QVERIFY(requests.wait(5000));
  QCOMPARE(requests.count(), 1);

  SingleInstance third(name);
  QVERIFY(third.HandOver());
  QTRY_COMPARE(requests.count(), 2);

  // The name is taken while the first copy runs.
  SingleInstance rival(name);
  QVERIFY(!rival.Listen(error));
  QVERIFY(error.contains(name));
}

void SingleInstanceTest::nameIsFreeAgainOnceTheCopyIsGone() {
  const QString name = UniqueName("reuse");
  QString error;
  {
    SingleInstance gone(name);
    QVERIFY(gone.Listen(error));
  }
  SingleInstance next(name);
  QVERIFY(!next.HandOver());
  QVERIFY2(next.Listen(error), qPrintable(error));
}

void SingleInstanceTest::otherTrafficIsIgnored() {
  const QString name = UniqueName("garbage");
  SingleInstance running(name);
  QString error;
  QVERIFY(running.Listen(error));
  QSignalSpy requests(&running, &SingleInstance::showSettingsRequested);

  for (const QByteArray& junk :
       {QByteArray("show-settings"), QByteArray("hello\n"), QByteArray(4096, 'x')}) {
    QLocalSocket socket;
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(name);
    QVERIFY(socket.waitForConnected(2000));
    socket.write(junk);
    socket.waitForBytesWritten(2000);
    socket.disconnectFromServer();
  }
  // A real request after the junk still arrives, and it is the only one.
  SingleInstance second(name);
  QVERIFY(second.HandOver());
  QVERIFY(requests.wait(5000));
  QCOMPARE(requests.count(), 1);
}

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "single_instance_test.moc"
