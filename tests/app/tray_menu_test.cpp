// The tray menu's layout and its commands, built from a listing without the frame.
#include <QAction>
#include <QMenu>
#include <QtTest>
#include <string>
#include <vector>

#include "app/tray_menu.h"

using namespace quillaro;

namespace {

// One line per item: "text=command" with " [x]" for the check mark, "---" for separators.
QStringList Describe(const std::vector<TrayMenuItem>& items) {
  QStringList lines;
  for (const TrayMenuItem& item : items) {
    if (item.separator) {
      lines << QStringLiteral("---");
      continue;
    }
    lines << QString::fromStdString(item.text) + "=" + QString::number(item.command) +
                 (item.checked ? " [x]" : "");
  }
  return lines;
}

std::vector<std::string> Names(int count) {
  std::vector<std::string> names;
  // Appending to the prefix rather than writing "n" + std::to_string(...): at -O3 GCC 12
  // warns wrongly (-Wrestrict) about the inlined copy of a literal added to a temporary.
  for (int i = 0; i < count; ++i) names.emplace_back("n").append(std::to_string(10 + i));
  return names;
}

const QStringList kTail = {"---", "設定(&S)=32771", "終了(&X)=57665"};

}  // namespace

class TrayMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void layout_data();
  void layout();
  void commandPositions();
  void fillsAQMenu();
};

void TrayMenuTest::layout_data() {
  QTest::addColumn<std::vector<std::string>>("listing");
  QTest::addColumn<QString>("current");
  QTest::addColumn<QStringList>("expected");

  QTest::newRow("empty folder") << std::vector<std::string>{} << "" << kTail;
  QTest::newRow("listing order reversed, first name above the separator")
      << std::vector<std::string>{"a b", "A", "b"} << "A"
      << (QStringList{"b=32774", "A=32773 [x]", "a b=32772"} + kTail);
  QTest::newRow("check mark compares bytes, not letters")
      << std::vector<std::string>{"abc", "ABC", "Abc"} << "ABC"
      << (QStringList{"Abc=32774", "ABC=32773 [x]", "abc=32772"} + kTail);
  QTest::newRow("no name equals the current one")
      << std::vector<std::string>{"abc"} << "abc " << (QStringList{"abc=32772"} + kTail);
  QTest::newRow("UTF-8 names and ampersands pass unchanged")
      << std::vector<std::string>{"新規設定", "R&D"} << "新規設定"
      << (QStringList{"R&D=32773", "新規設定=32772 [x]"} + kTail);

  QStringList firstTen;
  for (int k = 9; k >= 0; --k) firstTen << QString("n%1=%2").arg(10 + k).arg(32772 + k);
  QTest::newRow("ten of twelve, current among the first ten")
      << Names(12) << "n19"
      << (QStringList(firstTen).replaceInStrings("n19=32781", "n19=32781 [x]") + kTail);
  QTest::newRow("ten of twelve, current beyond them: no check mark")
      << Names(12) << "n21" << (firstTen + kTail);
}

void TrayMenuTest::layout() {
  QFETCH(std::vector<std::string>, listing);
  QFETCH(QString, current);
  QFETCH(QStringList, expected);
  QCOMPARE(Describe(BuildTrayMenu(listing, current.toStdString())), expected);
}

void TrayMenuTest::commandPositions() {
  const std::vector<std::pair<int, std::optional<std::size_t>>> cases = {
      {32771, std::nullopt}, {32772, 0},        {32776, 4}, {32781, 9}, {32782, std::nullopt},
      {57665, std::nullopt}, {0, std::nullopt},
  };
  for (const auto& [command, position] : cases) {
    QVERIFY2(FavouritePosition(command) == position, qPrintable(QString::number(command)));
  }
}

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
