// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The tray menu's contents in a QMenu (the contents themselves: tests/pages).
#include <QAction>
#include <QMenu>
#include <QtTest>
#include <string>
#include <vector>

#include "app/tray_menu.h"

using namespace quillaro;

namespace {

std::vector<std::string> Names(int count) {
  std::vector<std::string> names;
  // Appending to the prefix rather than writing "n" + std::to_string(...): at -O3 GCC 12
  // warns wrongly (-Wrestrict) about the inlined copy of a literal added to a temporary.
  for (int i = 0; i < count; ++i) names.emplace_back("n").append(std::to_string(10 + i));
  return names;
}

}  // namespace

class TrayMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void fillsAQMenu();
};

void TrayMenuTest::fillsAQMenu() {
  QMenu menu;
  FillTrayMenu(menu, BuildTrayMenu(Names(12), "n10"));
  FillTrayMenu(menu, BuildTrayMenu({"a&b", "c"}, "a&b"));  // refilled, not appended

  const QList<QAction*> actions = menu.actions();
  QCOMPARE(actions.size(), 5);
  QCOMPARE(actions[0]->text(), QStringLiteral("c"));
  QCOMPARE(actions[0]->data().toInt(), 32773);
  QVERIFY(!actions[0]->isCheckable());
  QCOMPARE(actions[1]->text(), QStringLiteral("a&b"));
  QVERIFY(actions[1]->isChecked());
  QVERIFY(actions[2]->isSeparator());
  QCOMPARE(actions[3]->text(), QStringLiteral("設定(&S)"));
  QCOMPARE(actions[3]->data().toInt(), 32771);
  QCOMPARE(actions[4]->text(), QStringLiteral("終了(&X)"));
  QCOMPARE(actions[4]->data().toInt(), 57665);
}

QTEST_MAIN(TrayMenuTest)
#include "tray_menu_test.moc"
