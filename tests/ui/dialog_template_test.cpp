// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The template machinery every page and dialog stands on: dialog units, controls by
// identifier, radio groups, the list order agreeing with Qt's, the property sheet's page
// activation, and how the real templates look: fixed-size dialogs in the dialog font, group
// captions on their frames, slider marks that show.
#include <QButtonGroup>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QtTest>

#include "pages/list_order.h"
#include "ui/dialog_template.h"
#include "ui/property_sheet.h"

using namespace quillaro;

namespace {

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
    {13, ControlKind::kRadio, "d", 4, 34, 20, 10, kFlagTabStop},
};
constexpr DialogTemplate kTemplate{900, "試験", 90, 60, kControls};

// Every page and dialog the program builds from a template.
const DialogTemplate* const kRealTemplates[] = {
    &kButtonPageTemplate,           &kStickPageTemplate,
    &kDigitalSpeedDialogTemplate,   &kAnalogAbsoluteDialogTemplate,
    &kAssignPageTemplate,           &kDetectButtonDialogTemplate,
    &kAnalogRelativeDialogTemplate, &kTestPageTemplate,
    &kInputNameDialogTemplate,      &kRapidPageTemplate,
    &kAutoSwitchPageTemplate,       &kFocusRuleDialogTemplate};

// Whether `colour` is within a few steps of `wanted` in each channel.
bool Near(QColor colour, QColor wanted) {
  constexpr int kSlack = 24;
  return std::abs(colour.red() - wanted.red()) <= kSlack &&
         std::abs(colour.green() - wanted.green()) <= kSlack &&
         std::abs(colour.blue() - wanted.blue()) <= kSlack;
}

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
  void radioGroupsBeginAtTabStops();
  void listOrderAgreesWithQt();
  void sheetActivatesPagesWhenShownAndWhenLeft();
  void okStaysOpenWhenThePageRefusesToBeLeft();
  void everyDialogIsFixedWithoutMinimiseOrMaximise();
  void everyControlDrawsInTheDialogFont();
  void groupCaptionsSitOnTheFrameLine();
  void sliderMarksShowEnabledAndDisabled();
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

// A group runs from a radio that is a tab stop (or the first) over the radios without one,
// also across other controls between them.
void DialogTemplateTest::radioGroupsBeginAtTabStops() {
  DialogPanel panel(kTemplate);
  panel.show();
  auto* a = panel.ControlAs<QRadioButton>(10);
  auto* b = panel.ControlAs<QRadioButton>(11);
  auto* c = panel.ControlAs<QRadioButton>(12);
  auto* d = panel.ControlAs<QRadioButton>(13);
  QVERIFY(a->group() != nullptr && d->group() != nullptr);
  QCOMPARE(a->group()->buttons(), (QList<QAbstractButton*>{a, b, c}));
  QCOMPARE(d->group()->buttons(), (QList<QAbstractButton*>{d}));
  QTest::mouseClick(a, Qt::LeftButton);
  QTest::mouseClick(c, Qt::LeftButton);  // past the static text: a is unchecked
  QVERIFY(!a->isChecked() && c->isChecked());
  QTest::mouseClick(d, Qt::LeftButton);  // another group: c stays checked
  QVERIFY(c->isChecked() && d->isChecked());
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

// The window manager offers no resizing, minimising or maximising for a dialog whose
// minimum and maximum sizes agree and whose flags ask for none, and keeps it above the
// window it was opened from (its parent).
void DialogTemplateTest::everyDialogIsFixedWithoutMinimiseOrMaximise() {
  QWidget owner;
  std::vector<QDialog*> dialogs;
  for (const DialogTemplate* tmpl : kRealTemplates)
    dialogs.push_back(new TemplateDialog(*tmpl, &owner));
  auto* sheet =
      new PropertySheet(QStringLiteral("sheet"), PropertySheet::Buttons::kOkCancel, &owner);
  sheet->AddPage(new PropertyPage(kAssignPageTemplate, sheet));
  sheet->AddPage(new PropertyPage(kRapidPageTemplate, sheet));
  dialogs.push_back(sheet);
  for (QDialog* dialog : dialogs) {
    dialog->show();
    const QString what = dialog->windowTitle();
    QVERIFY2(dialog->windowType() == Qt::Dialog, qPrintable(what));
    const Qt::WindowFlags flags = dialog->windowFlags();
    QVERIFY2(!(flags & Qt::WindowMinimizeButtonHint), qPrintable(what));
    QVERIFY2(!(flags & Qt::WindowMaximizeButtonHint), qPrintable(what));
    QVERIFY2(flags & Qt::WindowCloseButtonHint, qPrintable(what));
    QVERIFY2(dialog->minimumSize() == dialog->maximumSize(), qPrintable(what));
    QVERIFY2(dialog->size() == dialog->minimumSize(), qPrintable(what));
    QVERIFY2(dialog->parentWidget() == &owner, qPrintable(what));
    dialog->hide();
  }
}

// Texts in another face (a monospaced fallback, say) would leave their template boxes.
void DialogTemplateTest::everyControlDrawsInTheDialogFont() {
  const QString family = QFontInfo(DialogFont()).family();
  for (const DialogTemplate* tmpl : kRealTemplates) {
    DialogPanel panel(*tmpl);
    panel.show();
    for (size_t i = 0; i < tmpl->controls.size(); ++i) {
      const QWidget* control = panel.ControlAt(i);
      QVERIFY(control != nullptr);
      const QString what = QStringLiteral("%1 control %2 (%3)")
                               .arg(tmpl->resourceId)
                               .arg(i)
                               .arg(QString::fromUtf8(tmpl->controls[i].text));
      QVERIFY2(QFontInfo(control->font()).family() == family, qPrintable(what));
      QVERIFY2(!QFontInfo(control->font()).fixedPitch(), qPrintable(what));
    }
  }
}

// The frame's top runs through the middle of the caption's line, beside the caption, and
// the caption stands clear of the line.
void DialogTemplateTest::groupCaptionsSitOnTheFrameLine() {
  DialogPanel panel(kStickPageTemplate);
  panel.show();
  const QList<QGroupBox*> boxes = panel.findChildren<QGroupBox*>();
  QVERIFY(!boxes.isEmpty());
  for (QGroupBox* box : boxes) {
    const QImage image = box->grab().toImage();
    const QFontMetrics metrics(box->font());
    const int middle = metrics.height() / 2;
    const QColor window = box->palette().color(QPalette::Window);
    int lineLeft = 0;
    int lineRight = 0;
    const int textStart = metrics.averageCharWidth();
    const int textEnd = textStart + metrics.horizontalAdvance(box->title());
    for (int x = 1; x < image.width() - 2; ++x) {
      const bool line = !Near(image.pixelColor(x, middle), window);
      if (line && x < textStart - 2) ++lineLeft;
      if (line && x > textEnd + 2) ++lineRight;
    }
    QVERIFY2(lineLeft >= textStart - 4, qPrintable(box->title()));
    QVERIFY2(lineRight >= image.width() - textEnd - 8, qPrintable(box->title()));
  }
}

// Each mark of a slider shows in the colour of its texts, enabled or not.
void DialogTemplateTest::sliderMarksShowEnabledAndDisabled() {
  DialogPanel panel(kRapidPageTemplate);
  panel.show();
  const QList<QSlider*> sliders = panel.findChildren<QSlider*>();
  QVERIFY(!sliders.isEmpty());
  for (QSlider* slider : sliders) {
    slider->setRange(1, 10);
    slider->setTickInterval(1);
    for (const bool enabled : {true, false}) {
      slider->setEnabled(enabled);
      const QImage image = slider->grab().toImage();
      const QColor ink = slider->palette().color(enabled ? QPalette::Active : QPalette::Disabled,
                                                 QPalette::WindowText);
      int marks = 0;
      bool previous = false;
      for (int x = 0; x < image.width(); ++x) {
        bool inked = false;
        for (int y = 0; y < image.height() / 2 && !inked; ++y) {
          inked = Near(image.pixelColor(x, y), ink);
        }
        // A mark is a run of inked columns; count where each starts.
        if (inked && !previous) ++marks;
        previous = inked;
      }
      QVERIFY2(marks == 10,
               qPrintable(QStringLiteral("enabled %1: %2 marks").arg(enabled).arg(marks)));
    }
  }
}

QTEST_MAIN(DialogTemplateTest)
#include "dialog_template_test.moc"
