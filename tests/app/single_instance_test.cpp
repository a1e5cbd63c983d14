// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The single-instance address, the requests between two copies, and the cases where a
// name is squatted or the first copy does not answer.
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <vector>

#include "app/single_instance.h"

using namespace quillaro;

namespace {

// Runs real SingleInstance objects against each other, and against a forked process that holds the
// same address with plain sockets. Each test builds an InstanceAddress from a private folder made
// anew by init(), or an abstract one, then checks what Send and Listen report for that holder.
// StartStoppedCopy must be followed by WaitUntilStopped before the address is used, and by EndCopy
// to release it. The names carry the process id and a tag, so test runs going on at the same time,
// or a real running copy, do not meet on one address.
QString UniqueName(const char* tag) {
  return InstanceName(getuid(), QStringLiteral(":%1-%2").arg(getpid()).arg(tag));
}

// A running copy elsewhere that never answers, as a stopped one: it holds the lock and
// listens, then stops itself. Plain system calls only, so the fork needs no Qt.
pid_t StartStoppedCopy(const InstanceAddress& address, uid_t asUser) {
  // The parent gets the child's id at once, possibly before the child has bound anything. The
  // child never returns from here: it ends with status 2, 3 or 4 for a failed user change, lock or
  // socket, or stays until it is killed.
  const pid_t child = fork();
  if (child != 0) return child;
  // The group is changed before the user, because a process that has given up root can no longer
  // change its group.
  if (asUser != getuid() && (setgid(asUser) != 0 || setuid(asUser) != 0)) _exit(2);
  if (!address.abstract) {
    // The descriptor is left open on purpose: flock belongs to the open file, so the lock lasts
    // until this process dies. An abstract address has no lock file to hold.
    const int lock = open(QFile::encodeName(address.lockPath).constData(), O_RDWR | O_CREAT, 0600);
    if (lock < 0 || flock(lock, LOCK_EX) != 0) _exit(3);
  }
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un where{};
  where.sun_family = AF_UNIX;
  const QByteArray path = QFile::encodeName(address.socketPath);
  socklen_t size = sizeof(sa_family_t);
  // An abstract name begins after a zero byte and is exactly as long as the given size says. For a
  // name of 20 bytes the size is the family field plus 21; passing the whole structure would make
  // the trailing zeros part of the name, and clients would look for another one.
  if (address.abstract) {
    std::memcpy(where.sun_path + 1, path.constData(), static_cast<std::size_t>(path.size()));
    size += static_cast<socklen_t>(1 + path.size());
  } else {
    // bind fails when the path exists, even if nobody listens there, so an old socket file has to
    // go first. Here the size counts the path and its ending zero.
    unlink(path.constData());
    std::memcpy(where.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    size += static_cast<socklen_t>(path.size() + 1);
  }
  if (bind(fd, reinterpret_cast<sockaddr*>(&where), size) != 0 || listen(fd, 4) != 0) _exit(4);
  // Stopping only after listen makes the stop itself the sign that the address is ready. A later
  // SIGCONT continues into the pause loop, so connections queue up but are not accepted.
  raise(SIGSTOP);
  for (;;) pause();
}

void WaitUntilStopped(pid_t pid) {
  int status = 0;
  // WUNTRACED makes waitpid return for a stopped child as well as an ended one. A child that left
  // early with one of its error statuses fails the WIFSTOPPED check instead of being mistaken for
  // a ready copy.
  QCOMPARE(waitpid(pid, &status, WUNTRACED), pid);
  QVERIFY(WIFSTOPPED(status));
}

void EndCopy(pid_t pid) {
  // SIGKILL ends a stopped process too, without a SIGCONT. Waiting for it afterwards means that
  // its lock and its listening socket are gone when this returns, and that no zombie stays behind.
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

}  // namespace

class SingleInstanceTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void names_data();
  void names();
  void addressUsesOnlyAPrivateRuntimeFolder();
  void requestsReachTheRunningCopy_data();
  void requestsReachTheRunningCopy();
  void aDeadCopyLeavesNothingThatStopsTheNextStart();
  void aStoppedCopyIsReportedAndNeverJoinedByASecond_data();
  void aStoppedCopyIsReportedAndNeverJoinedByASecond();
  void aNameHeldByAnotherUserIsNeverTrusted();
  void otherTrafficIsIgnored();

 private:
  InstanceAddress Address(bool abstract, const char* tag) const {
    const QByteArray folder = QFile::encodeName(runtime_->path());
    // Without a runtime folder ChooseInstanceAddress falls back to an abstract name, which is how
    // a test picks that kind.
    return ChooseInstanceAddress(getuid(), UniqueName(tag),
                                 abstract ? nullptr : folder.constData());
  }
  // Replaced before every test and every data row. Destroying the old object deletes its folder
  // along with any socket and lock files left there.
  std::unique_ptr<QTemporaryDir> runtime_;
};

void SingleInstanceTest::init() {
  runtime_ = std::make_unique<QTemporaryDir>();
  QVERIFY(runtime_->isValid());
  QVERIFY(QFile::setPermissions(
      runtime_->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
}

void SingleInstanceTest::names_data() {
  QTest::addColumn<unsigned>("uid");
  QTest::addColumn<QString>("display");
  QTest::addColumn<QString>("expected");
  QTest::newRow("plain") << 1000u << ":0"
                         << "QuillaroClass-1000-_0";
  QTest::newRow("screen number dropped") << 1000u << ":0.0"
                                         << "QuillaroClass-1000-_0";
  // Only the screen number after the colon is cut, so the dot in the host name stays:
  // "host.example:10.1" becomes "host.example_10".
  QTest::newRow("remote display") << 7u << "host.example:10.1"
                                  << "QuillaroClass-7-host.example_10";
  QTest::newRow("wayland socket") << 1000u << "wayland-0"
                                  << "QuillaroClass-1000-wayland-0";
  QTest::newRow("no display") << 0u << ""
                              << "QuillaroClass-0-nodisplay";
  // Slashes, spaces and colons become underscores, while dots are kept. Without a slash, ".."
  // cannot lead out of the folder the name is put in.
  QTest::newRow("path characters replaced") << 5u << "/tmp/../x y:1"
                                            << "QuillaroClass-5-_tmp_.._x_y_1";
}

void SingleInstanceTest::names() {
  QFETCH(unsigned, uid);
  QFETCH(QString, display);
  QFETCH(QString, expected);
  QCOMPARE(InstanceName(uid, display), expected);
}

void SingleInstanceTest::addressUsesOnlyAPrivateRuntimeFolder() {
  const QString dir = runtime_->path();
  const QByteArray bytes = QFile::encodeName(dir);
  const InstanceAddress good = ChooseInstanceAddress(getuid(), QStringLiteral("n"), bytes);
  QVERIFY(!good.abstract);
  QCOMPARE(good.socketPath, dir + QStringLiteral("/n.sock"));
  QCOMPARE(good.lockPath, dir + QStringLiteral("/n.lock"));

  QVERIFY(ChooseInstanceAddress(getuid(), QStringLiteral("n"), nullptr).abstract);
  QVERIFY(ChooseInstanceAddress(getuid(), QStringLiteral("n"), "relative/dir").abstract);
  QVERIFY(ChooseInstanceAddress(getuid() + 1, QStringLiteral("n"), bytes).abstract);  // not ours
  // A socket path must fit in sun_path, 108 bytes on Linux. The 120 characters are too many before
  // the folder and ".sock" are even added.
  QVERIFY(ChooseInstanceAddress(getuid(), QString(120, u'x'), bytes).abstract);       // too long
  chmod(bytes.constData(), 0750);  // others may look in
  QVERIFY(ChooseInstanceAddress(getuid(), QStringLiteral("n"), bytes).abstract);
  // The mode is put back so that the next check can fail for one reason only: the path is a link,
  // though it leads to a good folder.
  chmod(bytes.constData(), 0700);
  const QByteArray link = bytes + "-link";
  QVERIFY(symlink(bytes.constData(), link.constData()) == 0);
  QVERIFY(ChooseInstanceAddress(getuid(), QStringLiteral("n"), link).abstract);
  // The link lies beside the temporary folder, not in it, so removing the folder would leave it
  // behind.
  unlink(link.constData());
}

void SingleInstanceTest::requestsReachTheRunningCopy_data() {
  QTest::addColumn<bool>("abstract");
  QTest::newRow("runtime folder") << false;
  QTest::newRow("abstract name") << true;
}

void SingleInstanceTest::requestsReachTheRunningCopy() {
  QFETCH(bool, abstract);
  const InstanceAddress address = Address(abstract, "requests");
  SingleInstance first(address);
  QString detail;
  // Nobody listens yet, so there is no copy to take the request. This is the answer on which a
  // start goes on to Listen.
  QCOMPARE(first.Send(SingleInstance::Request::kShowSettings, detail),
           SingleInstance::Reply::kNone);
  QString error;
  QVERIFY2(first.Listen(error), qPrintable(error));
  if (!abstract) QVERIFY(QFileInfo(address.socketPath).exists());
  QSignalSpy shows(&first, &SingleInstance::showSettingsRequested);
  QSignalSpy quits(&first, &SingleInstance::quitRequested);

  // The requests are answered from the event loop, so they are sent from another thread.
  const auto send = [&address](SingleInstance::Request request) {
    SingleInstance::Reply reply = SingleInstance::Reply::kNone;
    // The thread captures local variables by reference, which holds because the lambda does not
    // return before wait has succeeded. That wait also makes it safe to read the reply written by
    // the other thread.
    QThread* sender = QThread::create([&] {
      SingleInstance second(address);
      QString d;
      reply = second.Send(request, d);
    });
    sender->start();
    while (!sender->wait(1)) QCoreApplication::processEvents();
    delete sender;
    return reply;
  };
  QCOMPARE(send(SingleInstance::Request::kShowSettings), SingleInstance::Reply::kDone);
  // The sender's reply does not prove that the signal has been emitted yet, so the event loop
  // keeps running until it has or the time is up.
  QTRY_COMPARE(shows.count(), 1);
  QCOMPARE(send(SingleInstance::Request::kQuit), SingleInstance::Reply::kDone);
  QTRY_COMPARE(quits.count(), 1);
  QCOMPARE(shows.count(), 1);

  // The name is taken while the first copy runs.
  SingleInstance rival(address);
  QVERIFY(!rival.Listen(error));
  QVERIFY(error.isEmpty());  // not a fault: hand the request over instead
}

void SingleInstanceTest::aDeadCopyLeavesNothingThatStopsTheNextStart() {
  // Only the folder kind can leave something behind: an abstract name disappears with the last
  // socket that holds it.
  const InstanceAddress address = Address(false, "dead");
  // What a killed copy leaves: its socket file, no listener, and its lock file unlocked.
  const pid_t dead = StartStoppedCopy(address, getuid());
  WaitUntilStopped(dead);
  EndCopy(dead);
  // Checks that the leftover is really there; otherwise the rest would only repeat an ordinary
  // first start.
  QVERIFY(QFileInfo::exists(address.socketPath));
  SingleInstance next(address);
  QString detail;
  QCOMPARE(next.Send(SingleInstance::Request::kShowSettings, detail), SingleInstance::Reply::kNone);
  QString error;
  QVERIFY2(next.Listen(error), qPrintable(error));
}

void SingleInstanceTest::aStoppedCopyIsReportedAndNeverJoinedByASecond_data() {
  requestsReachTheRunningCopy_data();
}

void SingleInstanceTest::aStoppedCopyIsReportedAndNeverJoinedByASecond() {
  QFETCH(bool, abstract);
  const InstanceAddress address = Address(abstract, "stopped");
  const pid_t stopped = StartStoppedCopy(address, getuid());
  WaitUntilStopped(stopped);

  // More connections than its backlog holds: the later ones cannot even connect.
  std::vector<int> queued;
  for (int i = 0; i < 64; ++i) {
    // Non-blocking, so that connect returns at once when the queue is full instead of hanging the
    // test. The results are not looked at, since some of these are expected to fail.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(address.socketPath);
    socklen_t size = sizeof(sa_family_t);
    // The length must follow the same rule as in StartStoppedCopy, or these would connect to a
    // different abstract name and leave the queue empty.
    if (abstract) {
      std::memcpy(where.sun_path + 1, path.constData(), static_cast<std::size_t>(path.size()));
      size += static_cast<socklen_t>(1 + path.size());
    } else {
      std::memcpy(where.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
      size += static_cast<socklen_t>(path.size() + 1);
    }
    ::connect(fd, reinterpret_cast<sockaddr*>(&where), size);
    queued.push_back(fd);
  }

  QElapsedTimer took;
  took.start();
  SingleInstance second(address);
  QString detail;
  QCOMPARE(second.Send(SingleInstance::Request::kShowSettings, detail),
           SingleInstance::Reply::kNoAnswer);
  // The answer timeout has to cover connecting as well as waiting for a reply. The extra 2000 ms
  // leaves room for a slow machine.
  QVERIFY(took.elapsed() < SingleInstance::kAnswerTimeoutMs + 2000);
  QString error;
  QVERIFY(!second.Listen(error));  // and it never becomes a second running copy
  for (int fd : queued) close(fd);
  EndCopy(stopped);
}

void SingleInstanceTest::aNameHeldByAnotherUserIsNeverTrusted() {
  if (getuid() != 0) QSKIP("needs root to act as another user");
  // Abstract names have no file permissions, so any user can bind one first. The private folder
  // would keep the other user out before the case could arise.
  const InstanceAddress address = Address(true, "squatted");
  const pid_t squatter = StartStoppedCopy(address, 65534);
  WaitUntilStopped(squatter);
  kill(squatter, SIGCONT);  // it listens and would accept, as a squatter does

  SingleInstance ours(address);
  QString detail;
  QCOMPARE(ours.Send(SingleInstance::Request::kShowSettings, detail),
           SingleInstance::Reply::kForeign);
  // The detail has to name the user who holds the address, here the id given to StartStoppedCopy.
  QVERIFY2(detail.contains(QStringLiteral("65534")), qPrintable(detail));
  QString error;
  QVERIFY(!ours.Listen(error));
  EndCopy(squatter);
}

void SingleInstanceTest::otherTrafficIsIgnored() {
  const InstanceAddress address = Address(false, "garbage");
  SingleInstance running(address);
  QString error;
  QVERIFY(running.Listen(error));
  QSignalSpy shows(&running, &SingleInstance::showSettingsRequested);
  QSignalSpy quits(&running, &SingleInstance::quitRequested);

  // The two request words come without a line end, "hello" is a complete line but no request, and
  // the last is a long run without any line end. Each goes over its own connection, so the pieces
  // cannot join into a valid request.
  for (const QByteArray& junk : {QByteArray("show-settings"), QByteArray("quit"),
                                 QByteArray("hello\n"), QByteArray(4096, 'x')}) {
    QLocalSocket socket;
    socket.connectToServer(address.socketPath);
    QVERIFY(socket.waitForConnected(2000));
    socket.write(junk);
    socket.waitForBytesWritten(2000);
    socket.disconnectFromServer();
  }
  // There is no event to wait for when the right outcome is silence. The loop runs for 200 ms so
  // that the running copy reads everything before the counts are checked.
  QTest::qWait(200);
  QCOMPARE(shows.count(), 0);
  QCOMPARE(quits.count(), 0);
}

// The sockets need an event loop but no window, so the test runs without a display.
QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "single_instance_test.moc"
