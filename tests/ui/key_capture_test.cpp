// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The key capture: what it records for a keystroke and which keystrokes it takes away
// from the widgets around the key box.
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "ui/key_capture.h"

namespace quillaro {
namespace {

constexpr int kXKeycodeA = 30 + 8;  // the physical A key under X

// A dialog with a read-only key box, a default button and a button with a mnemonic.
struct Fixture {
  QDialog dialog;
  QLineEdit* box;
  QPushButton* other;
  QPushButton* apply;
  KeyCapture* capture;

  Fixture() {
    auto* layout = new QVBoxLayout(&dialog);
    box = new QLineEdit(&dialog);
    box->setReadOnly(true);
    other = new QPushButton(QStringLiteral("OK"), &dialog);
    other->setDefault(true);
    apply = new QPushButton(QStringLiteral("&Apply"), &dialog);
    layout->addWidget(box);
    layout->addWidget(other);
    layout->addWidget(apply);
    capture = new KeyCapture(box);
  }

  bool ShowWithFocusInBox() {
    dialog.show();
    dialog.activateWindow();
    if (!QTest::qWaitForWindowActive(&dialog)) return false;
    QTest::mouseClick(box, Qt::LeftButton);
    return QApplication::focusWidget() == box && capture->IsCapturing();
  }
};

}  // namespace

class KeyCaptureTest : public QObject {
  Q_OBJECT

 private slots:
  void encodesKeystrokeParameter_data();
  void encodesKeystrokeParameter();
  void derivesKeyWithoutNativeCode_data();
  void derivesKeyWithoutNativeCode();
  void nativeKeyCodeNamesThePhysicalKey();
  void takesKeysAwayFromTheDialog();
  void capturesOnlyWhileFocused();
};

void KeyCaptureTest::encodesKeystrokeParameter_data() {
  QTest::addColumn<int>("scan");
  QTest::addColumn<bool>("extended");
  QTest::addColumn<bool>("release");
  QTest::addColumn<bool>("autoRepeat");
  QTest::addColumn<bool>("alt");
  QTest::addColumn<quint32>("expected");
  QTest::newRow("A press") << 0x1E << false << false << false << false << 0x001E0001u;
  QTest::newRow("A release") << 0x1E << false << true << false << false << 0xC01E0001u;
  QTest::newRow("A auto-repeat") << 0x1E << false << false << true << false << 0x401E0001u;
  QTest::newRow("Left press (extended)") << 0x4B << true << false << false << false << 0x014B0001u;
  QTest::newRow("Alt press") << 0x38 << false << false << false << true << 0x20380001u;
  QTest::newRow("Alt+F4 release") << 0x3E << false << true << false << true << 0xE03E0001u;
}

void KeyCaptureTest::encodesKeystrokeParameter() {
  QFETCH(int, scan);
  QFETCH(bool, extended);
  QFETCH(bool, release);
  QFETCH(bool, autoRepeat);
  QFETCH(bool, alt);
  QFETCH(quint32, expected);
  const keymap::VirtualKey key{0, static_cast<std::uint8_t>(scan), extended};
  QCOMPARE(static_cast<quint32>(EncodeKeystrokeParam(key, release, autoRepeat, alt)), expected);
}

void KeyCaptureTest::derivesKeyWithoutNativeCode_data() {
  QTest::addColumn<int>("qtKey");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<int>("vkey");
  QTest::addColumn<quint32>("pressParam");
  const int none = Qt::NoModifier;
  const int keypad = Qt::KeypadModifier;
  QTest::newRow("A") << int(Qt::Key_A) << none << 0x41 << 0x001E0001u;
  QTest::newRow("Z") << int(Qt::Key_Z) << none << 0x5A << 0x002C0001u;
  QTest::newRow("0") << int(Qt::Key_0) << none << 0x30 << 0x000B0001u;
  QTest::newRow("keypad 0") << int(Qt::Key_0) << keypad << 0x60 << 0x00520001u;
  QTest::newRow("Esc") << int(Qt::Key_Escape) << none << 0x1B << 0x00010001u;
  QTest::newRow("Return") << int(Qt::Key_Return) << none << 0x0D << 0x001C0001u;
  QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << keypad << 0x0D << 0x011C0001u;
  QTest::newRow("Tab") << int(Qt::Key_Tab) << none << 0x09 << 0x000F0001u;
  QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << 0x09
                             << 0x000F0001u;
  QTest::newRow("Space") << int(Qt::Key_Space) << none << 0x20 << 0x00390001u;
  QTest::newRow("F1") << int(Qt::Key_F1) << none << 0x70 << 0x003B0001u;
  QTest::newRow("F12") << int(Qt::Key_F12) << none << 0x7B << 0x00580001u;
  QTest::newRow("Left") << int(Qt::Key_Left) << none << 0x25 << 0x014B0001u;
  QTest::newRow("Down") << int(Qt::Key_Down) << none << 0x28 << 0x01500001u;
  QTest::newRow("Delete") << int(Qt::Key_Delete) << none << 0x2E << 0x01530001u;
  QTest::newRow("Shift") << int(Qt::Key_Shift) << none << 0x10 << 0x002A0001u;
  // A modifier's own press reports the modifier held: the context bit is set.
  QTest::newRow("Alt") << int(Qt::Key_Alt) << none << 0x12 << 0x20380001u;
  QTest::newRow("keypad *") << int(Qt::Key_Asterisk) << keypad << 0x6A << 0x00370001u;
  QTest::newRow("@ (Japanese layout)") << int(Qt::Key_At) << none << 0xC0 << 0x001A0001u;
  QTest::newRow(": (Japanese layout)") << int(Qt::Key_Colon) << none << 0xBA << 0x00280001u;
  QTest::newRow("henkan") << int(Qt::Key_Henkan) << none << 0x1C << 0x00790001u;
}

void KeyCaptureTest::derivesKeyWithoutNativeCode() {
  QFETCH(int, qtKey);
  QFETCH(int, modifiers);
  QFETCH(int, vkey);
  QFETCH(quint32, pressParam);
  const QKeyEvent press(QEvent::KeyPress, qtKey, Qt::KeyboardModifiers(modifiers));
  const auto key = CaptureKeyEvent(press);
  QVERIFY(key.has_value());
  QCOMPARE(key->vkey, vkey);
  QCOMPARE(static_cast<quint32>(key->lparam), pressParam);
}

void KeyCaptureTest::nativeKeyCodeNamesThePhysicalKey() {
  // On a French layout the physical A key types "q": the record names the physical key,
  // so it replays as the same key.
  const QKeyEvent azerty(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, kXKeycodeA, 0, 0,
                         QStringLiteral("q"));
  auto key = CaptureKeyEvent(azerty);
  QVERIFY(key.has_value());
  QCOMPARE(key->vkey, 0x41);
  QCOMPARE(static_cast<quint32>(key->lparam), 0x001E0001u);

  // A native code the table does not know falls back to the Qt key.
  const QKeyEvent unknownNative(QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, 8 + 600, 0, 0,
                                QStringLiteral("b"));
  key = CaptureKeyEvent(unknownNative);
  QVERIFY(key.has_value());
  QCOMPARE(key->vkey, 0x42);
  QCOMPARE(static_cast<quint32>(key->lparam), 0xC0300001u);

  // Neither known: nothing to record.
  const QKeyEvent unknown(QEvent::KeyPress, Qt::Key_Launch0, Qt::NoModifier);
  QVERIFY(!CaptureKeyEvent(unknown).has_value());
}

void KeyCaptureTest::takesKeysAwayFromTheDialog() {
  Fixture f;
  QVERIFY(f.ShowWithFocusInBox());
  QSignalSpy captured(f.capture, &KeyCapture::keyCaptured);
  QSignalSpy okClicked(f.other, &QPushButton::clicked);
  QSignalSpy applyClicked(f.apply, &QPushButton::clicked);

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
  // An unknown key is taken as well, only not recorded.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Launch0);

  QVERIFY(f.dialog.isVisible());
  QCOMPARE(f.dialog.result(), 0);
  QCOMPARE(okClicked.count(), 0);
  QCOMPARE(applyClicked.count(), 0);
  QCOMPARE(QApplication::focusWidget(), f.box);
  QVERIFY(f.box->text().isEmpty());
  // Esc, Enter and Tab down and up; Alt down, A down and up, Alt up.
  QCOMPARE(captured.count(), 10);
  QCOMPARE(captured.at(0).at(0).toInt(), 0x1B);
  QCOMPARE(captured.at(1).at(0).toInt(), 0x1B);
  QCOMPARE(static_cast<quint32>(captured.at(1).at(1).toInt()), 0xC0010001u);
  QCOMPARE(captured.at(4).at(0).toInt(), 0x09);
  QCOMPARE(captured.at(6).at(0).toInt(), 0x12);
  QCOMPARE(captured.at(7).at(0).toInt(), 0x41);
  QCOMPARE(static_cast<quint32>(captured.at(7).at(1).toInt()), 0x201E0001u);
}

void KeyCaptureTest::capturesOnlyWhileFocused() {
  Fixture f;
  QVERIFY(f.ShowWithFocusInBox());
  QSignalSpy captured(f.capture, &KeyCapture::keyCaptured);
  f.other->setFocus(Qt::MouseFocusReason);
  QVERIFY(!f.capture->IsCapturing());
  QTest::keyClick(f.box, Qt::Key_A);
  QCOMPARE(captured.count(), 0);

  // Back in the box, and Esc no longer reaches the dialog.
  QTest::mouseClick(f.box, Qt::LeftButton);
  QVERIFY(f.capture->IsCapturing());
  QTest::keyClick(f.box, Qt::Key_Escape);
  QCOMPARE(captured.count(), 2);
  QVERIFY(f.dialog.isVisible());

  // Outside the box Esc closes the dialog as usual.
  f.other->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(f.other, Qt::Key_Escape);
  QVERIFY(!f.dialog.isVisible());
}

}  // namespace quillaro

QTEST_MAIN(quillaro::KeyCaptureTest)
#include "key_capture_test.moc"
