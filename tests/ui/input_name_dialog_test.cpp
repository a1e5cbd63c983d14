// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The name input dialog: what OK accepts and refuses, in new-name and rename mode.
#include <QLineEdit>
#include <QtTest>

#include "pages/input_name_model.h"
#include "support/message_box_capture.h"
#include "support/screenshot.h"
#include "support/ui_fixture.h"
#include "ui/model_binding.h"

using namespace quillaro;

namespace {

const QString kForbiddenText =
    QStringLiteral("名前には以下の文字は使用できません\r\n\\ / ? * \" < > |");

// Runs the dialog as the button page does, with `name` as its initial text. On OK the
// accepted name is stored in `name` and the result is true; otherwise `name` is left.
bool Ask(UiFixture& f, bool rename, QString& name) {
  InputNameModel model(f.context, rename, name.toStdString());
  ModelDialog dialog(model, nullptr);
  if (dialog.Run() != IDOK) return false;
  name = QString::fromStdString(model.m_strName);
  return true;
}

// Runs the dialog, types `typed` into the box and presses OK once; a refused name is
// then cancelled. Returns whether the name was accepted.
bool TypeAndOk(UiFixture& f, bool rename, QString& name, const QString& typed) {
  WhenDialog<InputNameModel>([typed](ModelDialog* d) {
    auto* edit = d->ControlAs<QLineEdit>(InputNameIds::IDC_NAME);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    // Key events with their text: keyClicks cannot send non-ASCII characters.
    for (QChar c : typed) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(edit, &press);
    }
    QTest::mouseClick(d->Control(1), Qt::LeftButton);
    if (d->isVisible()) d->reject();
  });
  return Ask(f, rename, name);
}

}  // namespace

class InputNameTest : public QObject {
  Q_OBJECT

 private slots:
  void opensWithTheNameSelected();
  void okAcceptsOrRefuses_data();
  void okAcceptsOrRefuses();
  void refusedNameStaysForCorrection();
  void enterIsOk();
};

void InputNameTest::opensWithTheNameSelected() {
  UiFixture f;
  ModelDialog dialog(std::make_unique<InputNameModel>(f.context, false, "新規設定"), nullptr);
  dialog.show();
  auto* edit = dialog.ControlAs<QLineEdit>(InputNameIds::IDC_NAME);
  QCOMPARE(dialog.windowTitle(), QStringLiteral("名前入力"));
  QCOMPARE(edit->text(), QStringLiteral("新規設定"));
  QCOMPARE(edit->selectedText(), QStringLiteral("新規設定"));
  QCOMPARE(dialog.focusWidget(), edit);
  QCOMPARE(dialog.Panel()->ControlText(2), QStringLiteral("ｷｬﾝｾﾙ"));
  SaveScreenshot(&dialog, QStringLiteral("dlg_input_name"));
  edit->setText(QStringLiteral("お気に入り 2"));
  SaveScreenshot(&dialog, QStringLiteral("dlg_input_name_filled"));
  dialog.reject();
}

// The rules are tabled with the favourites service and each refusal's message with the
// dialog's model; here what the Qt host adds: text typed into the box reaches the rules as
// UTF-8, and the message box gets the application's title when the model gives no
// caption, the error icon otherwise, and the dialog as its owner.
void InputNameTest::okAcceptsOrRefuses_data() {
  QTest::addColumn<bool>("rename");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("caption");  // empty: accepted
  QTest::addColumn<QString>("text");
  // Every name below is tested against the existing favourite "Taken".
  QTest::newRow("empty") << false << ""
                         << "Quillaro"
                         << "名前を入力してください。";
  QTest::newRow("slash") << false << "a/b"
                         << "使用禁止文字" << kForbiddenText;
  QTest::newRow("so and hyo") << false << "ソ表"
                              << ""
                              << "";
  QTest::newRow("existing name") << false << "Taken"
                                 << "名前重複"
                                 << "すでに同じ名前が存在します。違う名前を入力してください";
  QTest::newRow("84 kana, 252 bytes") << true << QString(84, QChar(0x3042)) << "名前の長さ"
                                      << "名前が長すぎます。短い名前を入力してください";
}

void InputNameTest::okAcceptsOrRefuses() {
  QFETCH(bool, rename);
  QFETCH(QString, typed);
  QFETCH(QString, caption);
  QFETCH(QString, text);
  UiFixture f;
  f.WriteFavourite("Taken");
  MessageBoxCapture boxes;
  QString name = QStringLiteral("before");
  const bool accepted = TypeAndOk(f, rename, name, typed);
  if (caption.isEmpty()) {
    QVERIFY(accepted);
    QCOMPARE(name, typed);
    QCOMPARE(boxes.Count(), 0);
    return;
  }
  QVERIFY(!accepted);
  QCOMPARE(name, QStringLiteral("before"));  // a cancelled dialog leaves the name
  QCOMPARE(boxes.Count(), 1);
  QCOMPARE(boxes.Last().caption, caption);
  QCOMPARE(boxes.Last().text, text);
  QCOMPARE(boxes.Last().buttons, MessageBoxButtons::kOk);
  QCOMPARE(boxes.Last().icon,
           caption == "Quillaro" ? MessageBoxIcon::kNone : MessageBoxIcon::kError);
  QCOMPARE(boxes.LastOwnerClass(), QStringLiteral("quillaro::ModelDialog"));
}

void InputNameTest::refusedNameStaysForCorrection() {
  UiFixture f;
  MessageBoxCapture boxes;
  QString name = QStringLiteral("a/b");
  WhenDialog<InputNameModel>([](ModelDialog* d) {
    QTest::mouseClick(d->Control(1), Qt::LeftButton);
    QVERIFY(d->isVisible());
    auto* edit = d->ControlAs<QLineEdit>(InputNameIds::IDC_NAME);
    QCOMPARE(edit->text(), QStringLiteral("a/b"));
    edit->setText(QStringLiteral("ab"));
    QTest::mouseClick(d->Control(1), Qt::LeftButton);
  });
  QVERIFY(Ask(f, false, name));
  QCOMPARE(name, QStringLiteral("ab"));
  QCOMPARE(boxes.Count(), 1);
}

void InputNameTest::enterIsOk() {
  UiFixture f;
  QString name = QStringLiteral("x");
  WhenDialog<InputNameModel>([](ModelDialog* d) {
    auto* edit = d->ControlAs<QLineEdit>(InputNameIds::IDC_NAME);
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, "yz");
    QTest::keyClick(edit, Qt::Key_Return);
  });
  QVERIFY(Ask(f, false, name));
  QCOMPARE(name, QStringLiteral("xyz"));
}

QTEST_MAIN(InputNameTest)
#include "input_name_dialog_test.moc"
