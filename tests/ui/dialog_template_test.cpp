// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The template machinery every page and dialog stands on: dialog units, controls by
// identifier, radio groups, the list order agreeing with Qt's, and the property sheet's
// page activation.
#include <QButtonGroup>
#include <QFontMetricsF>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "pages/list_order.h"
#include "ui/dialog_template.h"
#include "ui/property_sheet.h"

using namespace quillaro;

namespace {

// Builds panels and property sheets from one small template and checks them against values worked
// out independently: Qt's font metrics for geometry, Qt's own string comparison for list order,
// and a text log for page activation. RecordingPage puts the same template into a sheet and
// appends a word for each callback, so a test reads the sheet's calls and their order as one
// string. The list order test needs no widgets and goes through code points, then pairs of names,
// then a whole sorted list.
constexpr ControlTemplate kControls[] = {
    {1, ControlKind::kDefPushButton, "OK", 10, 40, 30, 14, kFlagTabStop},
    {2, ControlKind::kPushButton, "ｷｬﾝｾﾙ", 50, 40, 30, 14, kFlagTabStop},
    {10, ControlKind::kRadio, "a", 4, 4, 20, 10},
    {11, ControlKind::kRadio, "b", 4, 14, 20, 10},
    {kNoId, ControlKind::kStatic, "between", 30, 4, 40, 8},
    {12, ControlKind::kRadio, "c", 4, 24, 20, 10},
    {20, ControlKind::kListBox, "", 30, 14, 50, 20, kFlagSorted},
    {21, ControlKind::kStatic, "short", 30, 35, 40, 5},
    {22, ControlKind::kEdit, "", 60, 4, 20, 12, kFlagReadOnly | kFlagDisabled},
};
constexpr DialogTemplate kTemplate{900, "試験", 90, 60, kControls};

// A page that records what the sheet tells it and may refuse to be left.
class RecordingPage : public PropertyPage {
 public:
  explicit RecordingPage(QWidget* parent = nullptr) : PropertyPage(kTemplate, parent) {}
  void OnInitDialog() override { log += "init "; }
  bool OnSetActive() override {
    log += "set ";
    return true;
  }
  bool OnKillActive() override {
    log += "kill ";
    return mayLeave;
  }
  QString log;
  bool mayLeave = true;
};

}  // namespace

class DialogTemplateTest : public QObject {
  Q_OBJECT

 private slots:
  void dialogUnitsFollowTheFontsNaturalWidth();
  void controlsSitAtTheirTemplateRectangles();
  void consecutiveRadiosFormOneGroup();
  void listOrderAgreesWithQt();
  void sheetActivatesPagesWhenShownAndWhenLeft();
  void okStaysOpenWhenThePageRefusesToBeLeft();
};

void DialogTemplateTest::dialogUnitsFollowTheFontsNaturalWidth() {
  QFont natural = DialogFont();
  natural.setStretch(QFont::Unstretched);
  const QFontMetricsF metrics(natural);
  // The expected horizontal base is the mean advance of the 52 letters, kept as a fraction; four
  // horizontal units make one base width, eight vertical units one line height. With an average of
  // 6.5, X(109) is 177.125 and so 177, while a base first rounded to 7 would give 191.
  const double average =
      metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52.0;
  const DialogUnits units(DialogFont());
  QCOMPARE(units.BaseX(), average);
  QCOMPARE(units.BaseY(), double(QFontMetrics(natural).height()));
  QCOMPARE(units.BaseX(), DialogUnits(natural).BaseX());  // condensing keeps the layout
  // Rounded to the nearest pixel.
  QCOMPARE(units.X(109), int(std::lround(109 * average / 4)));
  QCOMPARE(units.Y(8), int(std::lround(units.BaseY())));
  // Position and size are converted separately, so a width does not depend on where the control
  // starts. With an average of 6.5, X(4) is 7 and X(12) is 20, though X(16) less X(4) would give
  // 19.
  QCOMPARE(units.Rect(4, 8, 12, 16), QRect(units.X(4), units.Y(8), units.X(12), units.Y(16)));
}

void DialogTemplateTest::controlsSitAtTheirTemplateRectangles() {
  DialogPanel panel(kTemplate);
  const DialogUnits units(panel.font());
  QCOMPARE(panel.size(), units.Size(90, 60));
  QCOMPARE(panel.Control(1)->geometry(), units.Rect(10, 40, 30, 14));
  QCOMPARE(panel.Control(20)->geometry(), units.Rect(30, 14, 50, 20));
  QVERIFY(panel.Control(999) == nullptr);
  QCOMPARE(panel.ControlText(2), QStringLiteral("ｷｬﾝｾﾙ"));
  // A text lower than a line still shows the whole line.
  QCOMPARE(panel.Control(21)->height(), QFontMetrics(panel.font()).height());
  QVERIFY(!panel.Control(22)->isEnabled());
  QCOMPARE(panel.Control(1)->focusPolicy(), Qt::StrongFocus);
  // Radio 10 has no kFlagTabStop, so it takes focus by click but is skipped by Tab; control 1
  // carries the flag and takes both.
  QCOMPARE(panel.Control(10)->focusPolicy(), Qt::ClickFocus);
  panel.SetControlText(21, QStringLiteral("変更"));
  QCOMPARE(panel.ControlAs<QLabel>(21)->text(), QStringLiteral("変更"));
}

// The template's order decides the groups: 10 and 11 are neighbours, and the static text after
// them ends their group, so 12 stands alone. Moving an entry in kControls can therefore change
// which radios exclude each other.
void DialogTemplateTest::consecutiveRadiosFormOneGroup() {
  DialogPanel panel(kTemplate);
  panel.show();
  auto* a = panel.ControlAs<QRadioButton>(10);
  auto* b = panel.ControlAs<QRadioButton>(11);
  auto* c = panel.ControlAs<QRadioButton>(12);
  QTest::mouseClick(a, Qt::LeftButton);
  QTest::mouseClick(c, Qt::LeftButton);  // another group: a stays checked
  QVERIFY(a->isChecked() && c->isChecked());
  QTest::mouseClick(b, Qt::LeftButton);
  QVERIFY(!a->isChecked() && b->isChecked() && c->isChecked());
}

// The sorted list boxes are ordered by the models (pages/list_order.h): their order and
// prefix search agree with what Qt's case-blind comparison gives, for every code point.
void DialogTemplateTest::listOrderAgreesWithQt() {
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    if (FoldCase(c) != QChar::toCaseFolded(c)) {
      QFAIL(qPrintable(QString::asprintf("U+%04X folds to U+%04X, Qt gives U+%04X", unsigned(c),
                                         unsigned(FoldCase(c)), unsigned(QChar::toCaseFolded(c)))));
    }
  }
  // The names mix cases where simple orders part ways: the emoji sorts before the fullwidth
  // letters by UTF-16 units but after them by UTF-8 bytes, and U+212A, the Kelvin sign, folds to a
  // plain k. The empty string also tests the prefix search, since every name starts with it.
  const QStringList names = {"b",  "C", "a b", "A",  "ab", "Ä",        "ä",         "ß", "ẞ",
                             "Σσ", "ς", "Ａ",  "ａ", "ｂ", "新規設定", "新規設定2", "😀", "Ｚ",
                             "",   "İ", "ǅ",   "ﬀ",  "Ω",  "ω",        "\u212A"};
  for (const QString& a : names) {
    for (const QString& b : names) {
      const int ours = CompareListText(a.toStdString(), b.toStdString());
      const int qt = QString::compare(a, b, Qt::CaseInsensitive);
      if ((ours < 0) != (qt < 0) || (ours == 0) != (qt == 0)) {
        QFAIL(qPrintable(QStringLiteral("%1 against %2").arg(a, b)));
      }
      const bool prefix = FindListPrefix({a.toStdString()}, -1, b.toStdString()) == 0;
      QCOMPARE(prefix, a.startsWith(b, Qt::CaseInsensitive));
    }
  }
  // A space sorts before a letter, which puts "a b" ahead of "ab"; by plain code values "C" would
  // come before "a b".
  std::vector<std::string> sorted = SortForListBox({"b", "C", "a b", "A", "ab"});
  QCOMPARE(sorted, (std::vector<std::string>{"A", "a b", "ab", "b", "C"}));
}

void DialogTemplateTest::sheetActivatesPagesWhenShownAndWhenLeft() {
  PropertySheet sheet(QStringLiteral("sheet"), PropertySheet::Buttons::kOkCancel);
  auto* first = new RecordingPage(&sheet);
  auto* second = new RecordingPage(&sheet);
  sheet.AddPage(first);
  sheet.AddPage(second);
  sheet.SetActivePage(1);  // before the window exists only the index is recorded
  // An index past the last page is ignored and the recorded 1 stands, as the second page's log
  // shows after show().
  sheet.SetActivePage(5);
  QCOMPARE(first->log + second->log, QString());
  sheet.show();
  QCOMPARE(sheet.Tabs()->tabText(0), QStringLiteral("試験"));
  QCOMPARE(second->log, QStringLiteral("init set "));
  QVERIFY(!first->Initialised());
  second->mayLeave = false;
  sheet.SetActivePage(0);  // refused: the tab stays
  QCOMPARE(sheet.GetActiveIndex(), 1);
  QCOMPARE(sheet.Tabs()->currentIndex(), 1);
  second->mayLeave = true;
  sheet.SetActivePage(0);
  QCOMPARE(first->log, QStringLiteral("init set "));
  sheet.SetActivePage(1);
  // The two kills are the refused attempt and the one that went through; the closing set comes
  // from the return to page 1.
  QCOMPARE(second->log, QStringLiteral("init set kill kill set "));  // initialised once
  // Cancel leaves the page whatever it answers.
  second->mayLeave = false;
  QTest::mouseClick(sheet.findChild<QPushButton*>("sheetCancel"), Qt::LeftButton);
  QVERIFY(!sheet.isVisible());
  QCOMPARE(sheet.result(), int(QDialog::Rejected));
  QVERIFY(second->log.endsWith("set kill "));
}

void DialogTemplateTest::okStaysOpenWhenThePageRefusesToBeLeft() {
  PropertySheet sheet(QStringLiteral("sheet"), PropertySheet::Buttons::kOkCancel);
  auto* page = new RecordingPage(&sheet);
  sheet.AddPage(page);
  sheet.show();
  page->mayLeave = false;
  auto* ok = sheet.findChild<QPushButton*>("sheetOk");
  QTest::mouseClick(ok, Qt::LeftButton);
  QVERIFY(sheet.isVisible());
  page->mayLeave = true;
  // Each press of OK asks the page again, so the log ends with two kills: one refused, one
  // granted.
  QTest::mouseClick(ok, Qt::LeftButton);
  QVERIFY(!sheet.isVisible());
  QCOMPARE(sheet.result(), int(QDialog::Accepted));
  QCOMPARE(page->log, QStringLiteral("init set kill kill "));
}

QTEST_MAIN(DialogTemplateTest)
#include "dialog_template_test.moc"
