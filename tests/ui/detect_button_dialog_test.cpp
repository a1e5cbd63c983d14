// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The button detection dialog in its Qt window: its look, Esc seen while another window of
// the program has the focus, and the engine's suspend counter held exactly while the
// window is open, however it goes. Which button it reports is tested with its model.
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "pages/detect_button_model.h"
#include "support/screenshot.h"
#include "support/ui_fixture.h"
#include "ui/model_binding.h"

using namespace quillaro;

namespace {

// The detection dialog with a model of its own.
struct DetectDialog : ModelDialog {
  explicit DetectDialog(UiContext& context)
      : ModelDialog(std::make_unique<DetectButtonModel>(context), nullptr) {}
  DetectButtonModel& Model() const { return ModelAs<DetectButtonModel>(); }
  void OnTimer() { Binding().FireTimer(DetectButtonModel::kTimerId); }
};

void OnTimer(ModelDialog* dialog) {
  dialog->Binding().FireTimer(DetectButtonModel::kTimerId);
}

}  // namespace

class DetectButtonTest : public QObject {
  Q_OBJECT

 private slots:
  void looksLikeItsTemplate();
  void escapeInTheSameEventWins();
  void releasesTheSuspendCounterOnEveryWayOut_data();
  void releasesTheSuspendCounterOnEveryWayOut();
};

void DetectButtonTest::looksLikeItsTemplate() {
  UiFixture f;
  f.SetControllerState({});  // a controller is attached: no line about its absence
  DetectDialog dialog(f.context);
  dialog.show();
  QVERIFY(!dialog.Control(DetectButtonIds::IDC_NO_CONTROLLER)->isVisible());
  QCOMPARE(dialog.windowTitle(), QStringLiteral("ボタン検出"));
  QCOMPARE(dialog.Panel()->ControlText(2), QStringLiteral("ｷｬﾝｾﾙ"));
  // The template's placeholder never shows.
  QCOMPARE(dialog.Panel()->ControlText(DetectButtonIds::IDC_EXTRA_MESSAGE), QString());
  QCOMPARE(dialog.focusWidget(), dialog.Control(2));
  SaveScreenshot(&dialog, QStringLiteral("dlg_detect_button"));
  dialog.reject();

  DetectDialog withExtra(f.context);
  withExtra.Model().m_strExtraMessage = "（キャンセルで無効にする）";
  withExtra.show();
  QCOMPARE(withExtra.Panel()->ControlText(DetectButtonIds::IDC_EXTRA_MESSAGE),
           QStringLiteral("（キャンセルで無効にする）"));
  SaveScreenshot(&withExtra, QStringLiteral("dlg_detect_button_extra"));
  withExtra.reject();

  // Without a controller one more line says so, under the others; it goes once one is
  // attached.
  f.controller.attached = false;
  f.Tick();
  DetectDialog waiting(f.context);
  waiting.Model().m_strExtraMessage = "（キャンセルで無効にする）";
  waiting.show();
  auto* line = waiting.ControlAs<QLabel>(DetectButtonIds::IDC_NO_CONTROLLER);
  QVERIFY(line->isVisible());
  QCOMPARE(line->text(), QStringLiteral("コントローラーが接続されていません"));
  QVERIFY(line->geometry().top() >=
          waiting.Control(DetectButtonIds::IDC_EXTRA_MESSAGE)->geometry().bottom());
  QVERIFY(line->geometry().bottom() < waiting.Control(2)->geometry().top());
  SaveScreenshot(&waiting, QStringLiteral("dlg_detect_button_no_controller"));
  f.controller.attached = true;
  f.Tick();
  waiting.OnTimer();
  QVERIFY(!line->isVisible());
  QVERIFY(waiting.isVisible());
  waiting.reject();
}

void DetectButtonTest::escapeInTheSameEventWins() {
  UiFixture f;
  f.SetControllerState(UiFixture::Pressed({5}));
  QWidget elsewhere;  // Esc goes down while another window of the program has the focus
  DetectDialog dialog(f.context);
  WhenDialog<DetectButtonModel>([&elsewhere](ModelDialog* d) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&elsewhere, &press);
    QVERIFY(d->isVisible());
    OnTimer(d);
  });
  QCOMPARE(dialog.exec(), int(QDialog::Rejected));
  QCOMPARE(dialog.Model().m_iButton, 5);

  // Released again: the next dialog detects normally.
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  DetectDialog next(f.context);
  WhenDialog<DetectButtonModel>([&](ModelDialog* d) {
    QApplication::sendEvent(&elsewhere, &release);
    OnTimer(d);
  });
  QCOMPARE(next.exec(), int(QDialog::Accepted));
}

void DetectButtonTest::releasesTheSuspendCounterOnEveryWayOut_data() {
  QTest::addColumn<QString>("way");
  QTest::newRow("button detected") << "button";
  QTest::newRow("Cancel clicked") << "cancel";
  QTest::newRow("Esc key") << "esc";
  QTest::newRow("close box") << "close";
  QTest::newRow("destroyed while open") << "destroy";
}

void DetectButtonTest::releasesTheSuspendCounterOnEveryWayOut() {
  QFETCH(QString, way);
  UiFixture f;
  auto* dialog = new DetectDialog(f.context);
  QCOMPARE(f.engine.SuspendCount(), 0);  // construction alone holds nothing
  dialog->show();
  QCOMPARE(f.engine.SuspendCount(), 1);
  if (way == "button") {
    f.SetControllerState(UiFixture::Pressed({1}));
    dialog->OnTimer();
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
  } else if (way == "cancel") {
    QTest::mouseClick(dialog->Control(2), Qt::LeftButton);
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
  } else if (way == "esc") {
    QTest::keyClick(dialog, Qt::Key_Escape);
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
  } else if (way == "close") {
    dialog->close();
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
  }
  if (way != "destroy") {
    QVERIFY(!dialog->isVisible());
    QCOMPARE(f.engine.SuspendCount(), 0);
    // The timer has stopped: a button pressed now changes nothing.
    f.SetControllerState(UiFixture::Pressed({9}));
    QTest::qWait(0);
    QVERIFY(dialog->Model().m_iButton != 9);
  }
  delete dialog;
  QCOMPARE(f.engine.SuspendCount(), 0);
}

QTEST_MAIN(DetectButtonTest)
#include "detect_button_dialog_test.moc"
