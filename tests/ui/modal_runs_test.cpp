// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The registry of modal runs: modal to the asking window only, ended innermost first with
// each run returned before the next is ended, the callback from outside all of them, and no
// run shown while they are being ended.
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/modal_runs.h"

using namespace quillaro;

namespace {

using Log = std::vector<std::string>;

// A dialog that logs how it is ended.
class LoggedDialog : public QDialog {
 public:
  LoggedDialog(std::string name, Log& log, QWidget* parent)
      : QDialog(parent), name_(std::move(name)), log_(log) {}
  void done(int result) override {
    log_.push_back("end " + name_ + " depth " + std::to_string(ModalRuns::Depth()));
    QDialog::done(result);
  }

 private:
  std::string name_;
  Log& log_;
};

// A click through the window system, which delivers it only to a window no modal run
// blocks.
void Click(QPushButton* button) {
  const QPoint at = button->mapTo(button->window(), button->rect().center());
  QTest::mouseClick(button->window()->windowHandle(), Qt::LeftButton, {}, at);
}

// Runs `dialog` modally and, once its loop runs, `inside`, which ends it in every case (the
// checks come after the run, so that a failure cannot leave a loop running).
std::optional<int> RunWith(QDialog& dialog, std::function<void()> inside) {
  QTimer::singleShot(0, &dialog, std::move(inside));
  return ExecModal(dialog);
}

}  // namespace

class ModalRunsTest : public QObject {
  Q_OBJECT

 private slots:
  void endsInnermostFirstThenCallsBackOutsideThem();
  void endingFromADepthKeepsTheRunsAboveIt();
  void withNothingOpenTheCallbackRunsAtOnce();
  void modalToTheAskingWindowOnly();
};

void ModalRunsTest::endsInnermostFirstThenCallsBackOutsideThem() {
  Log log;
  QWidget sheet;
  sheet.show();
  QWidget button(&sheet);
  LoggedDialog outer("outer", log, &button);
  LoggedDialog middle("middle", log, &outer);
  LoggedDialog inner("inner", log, &middle);
  QObject context;
  std::optional<int> refused = 0;
  int depth = -1;
  QDialog* innermost = nullptr;
  int askedBySheet = -1;
  int askedByMiddle = -1;

  const std::optional<int> outerResult = RunWith(outer, [&] {
    log.push_back("middle: " + std::to_string(*RunWith(middle, [&] {
                    const std::optional<int> innerResult = RunWith(inner, [&] {
                      depth = ModalRuns::Depth();
                      innermost = ModalRuns::Innermost();
                      askedBySheet =
                          ModalRuns::FirstAskedBy(sheet);  // asked by a control of the sheet
                      askedByMiddle = ModalRuns::FirstAskedBy(middle);
                      ModalRuns::EndAll(&context, [&] {
                        log.push_back("then depth " + std::to_string(ModalRuns::Depth()));
                      });
                      log.push_back("asked");
                    });
                    log.push_back("inner: " + std::to_string(*innerResult));
                    // What the code after a run does while the runs end: a new run is not shown.
                    QDialog late(&middle);
                    refused = ExecModal(late);
                  })));
  });
  log.push_back("outer: " + std::to_string(*outerResult));
  QCOMPARE(depth, 3);
  QCOMPARE(innermost, &inner);
  QCOMPARE(askedBySheet, 0);
  QCOMPARE(askedByMiddle, 2);
  QVERIFY(!refused.has_value());
  QVERIFY(ModalRuns::Ending());
  QCoreApplication::processEvents();
  QCOMPARE(log, Log({"asked", "end inner depth 3", "inner: 0", "end middle depth 2", "middle: 0",
                     "end outer depth 1", "outer: 0", "then depth 0"}));
  QVERIFY(!ModalRuns::Ending());
  QDialog again(&sheet);
  QVERIFY(RunWith(again, [&] { again.accept(); }) == QDialog::Accepted);
}

void ModalRunsTest::endingFromADepthKeepsTheRunsAboveIt() {
  Log log;
  QWidget page;
  LoggedDialog stick("stick", log, &page);
  LoggedDialog detect("detect", log, &stick);
  QObject context;
  RunWith(stick, [&] {
    RunWith(detect, [&] {
      ModalRuns::EndFrom(1, &context, [&] {
        log.push_back("then depth " + std::to_string(ModalRuns::Depth()));
        stick.reject();
      });
    });
  });
  QCOMPARE(log, Log({"end detect depth 2", "then depth 1", "end stick depth 1"}));

  // A callback whose context is gone is dropped.
  bool called = false;
  auto gone = std::make_unique<QObject>();
  LoggedDialog lone("lone", log, &page);
  RunWith(lone, [&] {
    ModalRuns::EndAll(gone.get(), [&] { called = true; });
    gone.reset();
  });
  QCoreApplication::processEvents();
  QVERIFY(!called);
  QVERIFY(!ModalRuns::Ending());
}

void ModalRunsTest::withNothingOpenTheCallbackRunsAtOnce() {
  QObject context;
  bool called = false;
  ModalRuns::EndAll(&context, [&] { called = true; });
  QVERIFY(called);
  QVERIFY(!ModalRuns::Ending());
}

// A dialog blocks the window that asked for it, not the program's other windows (the
// tray icon and its menu among them); a box without an owner blocks them all.
void ModalRunsTest::modalToTheAskingWindowOnly() {
  QWidget sheet;
  auto* sheetButton = new QPushButton(QStringLiteral("sheet"), &sheet);
  sheet.show();
  QWidget other;
  auto* otherButton = new QPushButton(QStringLiteral("other"), &other);
  other.show();
  int sheetClicks = 0;
  int otherClicks = 0;
  connect(sheetButton, &QPushButton::clicked, this, [&] { ++sheetClicks; });
  connect(otherButton, &QPushButton::clicked, this, [&] { ++otherClicks; });
  QVERIFY(QTest::qWaitForWindowExposed(&other));
  Click(sheetButton);
  QCOMPARE(sheetClicks, 1);

  QDialog owned(sheetButton);
  Qt::WindowModality modality = Qt::NonModal;
  RunWith(owned, [&] {
    modality = owned.windowModality();
    Click(sheetButton);
    Click(otherButton);
    owned.reject();
  });
  QCOMPARE(modality, Qt::WindowModal);
  QCOMPARE(sheetClicks, 1);
  QCOMPARE(otherClicks, 1);

  QDialog unowned;
  RunWith(unowned, [&] {
    modality = unowned.windowModality();
    Click(otherButton);
    unowned.reject();
  });
  QCOMPARE(modality, Qt::ApplicationModal);
  QCOMPARE(otherClicks, 1);
}

QTEST_MAIN(ModalRunsTest)
#include "modal_runs_test.moc"
