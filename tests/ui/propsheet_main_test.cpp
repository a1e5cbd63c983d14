// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The main settings sheet: its pages, the remembered page, closing, the refresh from the
// tray, and the suspend counter of the test page on every way out.
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QtTest>

#include "support/ui_fixture.h"
#include "ui/propsheet_main.h"

using namespace quillaro;

namespace {

QString RowText(CPropsheetMain& sheet, int row) {
  return sheet.ButtonPage()->ControlText(ButtonPageIds::RowValueId(row));
}

}  // namespace

class PropsheetMainTest : public QObject {
  Q_OBJECT

 private slots:
  void hasFourPagesAndNoButtons();
  void opensOnTheRememberedPage_data();
  void opensOnTheRememberedPage();
  void closingStoresThePageAndSignals_data();
  void closingStoresThePageAndSignals();
  void testPageReleasesTheEngineOnEveryWayOut_data();
  void testPageReleasesTheEngineOnEveryWayOut();
  void refreshFromTheTrayOnlyOnceTheButtonPageWasShown();
};

void PropsheetMainTest::hasFourPagesAndNoButtons() {
  UiFixture f;
  CPropsheetMain sheet(f.context, 0);
  sheet.show();
  QCOMPARE(sheet.windowTitle(), QStringLiteral("Quillaro"));
  QVERIFY(!sheet.isModal());
  QCOMPARE(sheet.PageCount(), 4);
  QCOMPARE(sheet.Page(CPropsheetMain::kButtonPage), sheet.ButtonPage());
  QCOMPARE(sheet.Page(CPropsheetMain::kStickPage), sheet.StickPage());
  QCOMPARE(sheet.Page(CPropsheetMain::kTestPage), sheet.TestPage());
  QCOMPARE(sheet.Page(CPropsheetMain::kAutoSwitchPage), sheet.AutoSwitchPage());
  QCOMPARE(sheet.Tabs()->tabText(0), QStringLiteral("ボタン設定"));
  for (int i = 0; i < sheet.PageCount(); ++i) {
    QCOMPARE(sheet.Tabs()->tabText(i), QString::fromUtf8(sheet.Page(i)->Template().caption));
  }
  // Modeless: no OK, Cancel or Apply of the sheet's own.
  for (QPushButton* button : sheet.findChildren<QPushButton*>()) {
    QVERIFY2(sheet.Tabs()->isAncestorOf(button), qPrintable(button->text()));
  }
  sheet.close();
}

void PropsheetMainTest::opensOnTheRememberedPage_data() {
  QTest::addColumn<int>("stored");
  QTest::addColumn<int>("active");
  QTest::newRow("nothing stored") << -100 << 0;
  QTest::newRow("stick page") << 1 << 1;
  QTest::newRow("test page") << 2 << 2;
  QTest::newRow("automatic switch page") << 3 << 3;
  QTest::newRow("no such page") << 4 << 0;
  QTest::newRow("negative") << -1 << 0;
}

void PropsheetMainTest::opensOnTheRememberedPage() {
  QFETCH(int, stored);
  QFETCH(int, active);
  UiFixture f;
  // Written before the sheet is built, so the value is in storage whenever the sheet reads it.
  if (stored != -100) f.storage.SaveLastActivePage(stored);
  CPropsheetMain sheet(f.context, 0);
  sheet.show();
  QCOMPARE(sheet.ActivePageIndex(), active);
  QCOMPARE(sheet.Tabs()->currentIndex(), active);
  QVERIFY(sheet.Page(active)->Initialised());
  // The other pages wait for their first activation.
  for (int i = 0; i < sheet.PageCount(); ++i) {
    // Pages are set up lazily. Code that touches a page's controls has to allow for a page that
    // was not active yet.
    if (i != active) QVERIFY(!sheet.Page(i)->Initialised());
  }
  sheet.close();
}

void PropsheetMainTest::closingStoresThePageAndSignals_data() {
  QTest::addColumn<QString>("way");
  QTest::newRow("close box") << "close";
  QTest::newRow("Esc") << "esc";
}

// Esc arrives as a key press while the close box is played by close(). Both must store the page
// and signal once.
void PropsheetMainTest::closingStoresThePageAndSignals() {
  QFETCH(QString, way);
  UiFixture f;
  CPropsheetMain sheet(f.context, 0);
  // Watches from before the sheet is shown, so a signal sent too early would be counted as well.
  QSignalSpy closed(&sheet, &CPropsheetMain::closed);
  sheet.show();
  // A real click on the second tab, so the page changes the way a user changes it and not through
  // SetActivePage().
  QTest::mouseClick(sheet.Tabs()->tabBar(), Qt::LeftButton, Qt::NoModifier,
                    sheet.Tabs()->tabBar()->tabRect(1).center());
  QCOMPARE(sheet.ActivePageIndex(), 1);
  if (way == "esc") {
    QTest::keyClick(&sheet, Qt::Key_Escape);
  } else {
    sheet.close();
  }
  QVERIFY(!sheet.isVisible());
  QCOMPARE(closed.count(), 1);
  QCOMPARE(f.storage.LoadLastActivePage(), 1);
  sheet.close();  // a second close (shutdown after the user closed it) changes nothing
  QCOMPARE(closed.count(), 1);
}

void PropsheetMainTest::testPageReleasesTheEngineOnEveryWayOut_data() {
  QTest::addColumn<QString>("way");
  QTest::newRow("other page chosen") << "tab";
  QTest::newRow("sheet closed") << "close";
  QTest::newRow("sheet destroyed") << "destroy";
}

void PropsheetMainTest::testPageReleasesTheEngineOnEveryWayOut() {
  QFETCH(QString, way);
  UiFixture f;
  f.storage.SaveLastActivePage(CPropsheetMain::kTestPage);
  // On the heap, so that the "destroy" row can delete the sheet while it is still open on the test
  // page.
  auto* sheet = new CPropsheetMain(f.context, 0);
  sheet->show();
  QCOMPARE(sheet->ActivePageIndex(), int(CPropsheetMain::kTestPage));
  QCOMPARE(f.engine.SuspendCount(), 1);
  if (way == "tab") {
    // Leaving and coming back takes the count from 1 to 0 and to 1 again. A release missed on
    // leaving would show as 2 after the return.
    sheet->SetActivePage(CPropsheetMain::kButtonPage);
    QCOMPARE(f.engine.SuspendCount(), 0);
    sheet->SetActivePage(CPropsheetMain::kTestPage);
    QCOMPARE(f.engine.SuspendCount(), 1);
    sheet->close();
  } else if (way == "close") {
    sheet->close();
    QCOMPARE(f.storage.LoadLastActivePage(), int(CPropsheetMain::kTestPage));
  }
  // In the "destroy" row the sheet is still open here and holds its suspension, so the count is
  // checked only after the delete.
  if (way != "destroy") QCOMPARE(f.engine.SuspendCount(), 0);
  delete sheet;
  // For the other rows this also shows that a destructor running after close() does not release a
  // second time, which would take the count below 0.
  QCOMPARE(f.engine.SuspendCount(), 0);
}

void PropsheetMainTest::refreshFromTheTrayOnlyOnceTheButtonPageWasShown() {
  UiFixture f;
  // Starts on another page, so that the button page is still uninitialised at the first refresh.
  f.storage.SaveLastActivePage(CPropsheetMain::kStickPage);
  CPropsheetMain sheet(f.context, 0);
  sheet.show();
  CPadButton key;
  key.m_eButtonType = BUTTON_KEYBOARD;
  key.m_nKeyboardVKey = 0x42;
  f.settings.SetPadButton(0, key);
  sheet.RefreshButtonPage();  // the button page has no window yet
  QCOMPARE(RowText(sheet, 0), QString());
  sheet.SetActivePage(CPropsheetMain::kButtonPage);  // first activation fills it
  QCOMPARE(RowText(sheet, 0), QStringLiteral("B"));
  // Hiding the page does not undo its set-up. The next refresh reaches it while the stick page is
  // in front, and row 0 changes from "B" to "C".
  sheet.SetActivePage(CPropsheetMain::kStickPage);
  key.m_nKeyboardVKey = 0x43;
  f.settings.SetPadButton(0, key);
  sheet.RefreshButtonPage();  // shown since the sheet opened: refreshed at once
  QCOMPARE(RowText(sheet, 0), QStringLiteral("C"));
  sheet.close();
}

QTEST_MAIN(PropsheetMainTest)
#include "propsheet_main_test.moc"
