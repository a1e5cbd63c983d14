// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Every text of every template shows whole in the dialog font: the templates' own texts,
// and the longest of each control's texts as the models make them (filled states, the
// four-digit slider labels, the longest assignment rows). A text that needs more room than
// its control gives fails, unless it is a row made from the user's data that no form of
// the font can fit, which must then show whole as its tooltip. Screenshots show each
// template with its longest texts.
#include <QComboBox>
#include <QHelpEvent>
#include <QListWidget>
#include <QStringList>
#include <QToolTip>
#include <QtTest>
#include <algorithm>

#include "support/screenshot.h"
#include "support/template_texts.h"
#include "ui/dialog_template.h"
#include "ui/text_fit.h"

using namespace quillaro;

namespace {

QString Describe(const DialogTemplate& tmpl, int id, const QString& text, const TextRoom& room) {
  return QStringLiteral("dialog %1, control %2, \"%3\": needs %4 px, has %5")
      .arg(tmpl.resourceId)
      .arg(id)
      .arg(text)
      .arg(room.needed)
      .arg(room.available);
}

// The texts of `candidates` that need the most room in the dialog font, widest first.
QStringList Widest(const QWidget& control, ControlKind kind, const std::vector<std::string>& texts,
                   std::size_t count) {
  std::vector<std::pair<int, QString>> measured;
  for (const std::string& text : texts) {
    const QString shown = QString::fromStdString(text);
    const TextRoom room = MeasureText(control, kind, DialogFont(), shown);
    measured.emplace_back(room.needed, shown);
  }
  std::sort(measured.begin(), measured.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  QStringList widest;
  for (std::size_t i = 0; i < measured.size() && i < count; ++i) widest << measured[i].second;
  return widest;
}

const test::ControlTexts* Filled(const std::vector<test::ControlTexts>& filled, int id) {
  for (const test::ControlTexts& c : filled) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

}  // namespace

class TextFitTest : public QObject {
  Q_OBJECT

 private slots:
  void everyTextShowsWhole();
  void narrowerFormsOnlyWhereNeeded();
  void aListRowTooLongShowsAsItsTooltip();
  void theRowsSeenCutShowWholeOrAsTooltip();
};

void TextFitTest::everyTextShowsWhole() {
  QStringList failures;
  QStringList narrowed;
  for (const DialogTemplate* tmpl : test::AllTemplates()) {
    DialogPanel panel(*tmpl);
    const std::vector<test::ControlTexts> filled = test::TextsOf(*tmpl);
    for (const ControlTemplate& c : tmpl->controls) {
      QWidget* control = c.id != kNoId ? panel.Control(c.id) : nullptr;
      const test::ControlTexts* texts = Filled(filled, c.id);
      if (texts == nullptr) continue;  // fixed texts: checked below, as the panel holds them
      QVERIFY(control != nullptr);
      if (auto* list = qobject_cast<QListWidget*>(control)) {
        for (const std::string& text : texts->texts) list->addItem(QString::fromStdString(text));
        panel.FitControl(c.id);
        for (int row = 0; row < list->count(); ++row) {
          QListWidgetItem* item = list->item(row);
          const TextRoom room = MeasureText(*list, c.kind, list->font(), item->text());
          if (!room.Fits() && ListRowTooltip(*list, row) != item->text()) {
            failures << Describe(*tmpl, c.id, item->text(), room) + " and no tooltip";
          }
        }
        continue;
      }
      if (auto* combo = qobject_cast<QComboBox*>(control)) {
        for (const std::string& text : texts->texts) combo->addItem(QString::fromStdString(text));
        panel.FitControl(c.id);
        for (int i = 0; i < combo->count(); ++i) {
          const TextRoom room = MeasureText(*combo, c.kind, combo->font(), combo->itemText(i));
          if (!room.Fits()) failures << Describe(*tmpl, c.id, combo->itemText(i), room);
        }
        continue;
      }
      // The widest last, so that the screenshot shows it.
      QStringList widest = Widest(*control, c.kind, texts->texts, 4);
      std::reverse(widest.begin(), widest.end());
      for (const QString& text : widest) {
        panel.SetControlText(c.id, text);
        const TextRoom room = MeasureControl(*control, c.kind);
        if (room.Fits()) continue;
        if (texts->mayNeedTooltip && control->toolTip() == text) continue;
        failures << Describe(*tmpl, c.id, text, room);
      }
    }
    // Every control as it now shows: the template's texts and the widest filled ones.
    for (std::size_t i = 0; i < tmpl->controls.size(); ++i) {
      const ControlTemplate& c = tmpl->controls[i];
      const QWidget* control = panel.ControlAt(i);
      QVERIFY(control != nullptr);
      if (qobject_cast<const QListWidget*>(control) || qobject_cast<const QComboBox*>(control)) {
        continue;
      }
      const TextRoom room = MeasureControl(*control, c.kind);
      const test::ControlTexts* texts = Filled(filled, c.id);
      const bool tipped =
          texts != nullptr && texts->mayNeedTooltip && !control->toolTip().isEmpty();
      if (!room.Fits() && !tipped) {
        const QString shown = c.id != kNoId ? panel.ControlText(c.id) : QString::fromUtf8(c.text);
        failures << Describe(*tmpl, c.id, shown, room) + " (as shown)";
      }
      if (!(control->font() == panel.font())) {
        narrowed << QStringLiteral("%1/%2 %3%")
                        .arg(tmpl->resourceId)
                        .arg(c.id)
                        .arg(control->font().stretch());
      }
    }
    SaveScreenshot(&panel, QStringLiteral("fit_%1").arg(tmpl->resourceId));
  }
  if (!narrowed.isEmpty()) qInfo("drawn narrower: %s", qPrintable(narrowed.join(", ")));
  QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
}

// A text that fits keeps the dialog font, and one that fits only narrower gets the widest
// form that fits; a text that fits in none is drawn in the dialog font and shows as its
// tooltip, which goes again with a text that fits.
void TextFitTest::narrowerFormsOnlyWhereNeeded() {
  DialogPanel panel(kButtonPageTemplate);
  const int id = ButtonPageIds::RowValueId(0);
  QWidget* row = panel.Control(id);
  const ControlKind kind = ControlKind::kStatic;
  const auto formOf = [&] {
    for (std::size_t i = 0; i < std::size(kTextForms); ++i) {
      if (row->font() == FontInForm(panel.font(), kTextForms[i])) return int(i);
    }
    return -1;
  };

  panel.SetControlText(id, QStringLiteral("なし"));
  QCOMPARE(formOf(), 0);
  QVERIFY(row->toolTip().isEmpty());

  // Longer and longer texts of one character more each: the forms only ever narrow, and
  // each text is in the first form it fits.
  int last = 0;
  QString text;
  for (int n = 1; n < 60; ++n) {
    text = QString(n, QChar(0x30A2));  // ア
    panel.SetControlText(id, text);
    if (!row->toolTip().isEmpty()) break;
    const int form = formOf();
    QVERIFY(form >= last);
    last = form;
    QVERIFY(MeasureText(*row, kind, row->font(), text).Fits());
    if (form > 0) {
      QVERIFY(
          !MeasureText(*row, kind, FontInForm(panel.font(), kTextForms[form - 1]), text).Fits());
    }
  }
  QCOMPARE(last, int(std::size(kTextForms)) - 1);  // every form was needed on the way
  QCOMPARE(formOf(), 0);
  QCOMPARE(row->toolTip(), text);
  panel.SetControlText(id, QStringLiteral("なし"));
  QCOMPARE(formOf(), 0);
  QVERIFY(row->toolTip().isEmpty());
}

// The rows seen cut, in both columns of the button page: whole in a narrower form where
// one fits, else whole as the row's tooltip; and the four-digit labels of the stick
// dialogs, whole.
// A favourite's name too long for its row shows whole as the row's tooltip when the
// pointer rests on it; a name that fits shows none.
void TextFitTest::aListRowTooLongShowsAsItsTooltip() {
  DialogPanel page(kButtonPageTemplate);
  auto* list = page.ControlAs<QListWidget>(ButtonPageIds::IDC_FAVOURITES);
  const std::vector<std::string> names = test::LongFavouriteNames();
  for (const std::string& name : names) list->addItem(QString::fromStdString(name));
  page.FitControl(ButtonPageIds::IDC_FAVOURITES);
  page.show();
  QVERIFY(QTest::qWaitForWindowExposed(&page));
  for (int row = 0; row < list->count(); ++row) {
    const QString text = list->item(row)->text();
    const bool fits = MeasureText(*list, ControlKind::kListBox, list->font(), text).Fits();
    QCOMPARE(fits, row == 0);  // the usual name fits, the two long ones do not
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(list->viewport(), &help);
    QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), fits ? QString() : text);
  }
  QToolTip::hideText();
}

void TextFitTest::theRowsSeenCutShowWholeOrAsTooltip() {
  struct Row {
    const char* text;
    bool fits;  // in some form, in both columns
  };
  const Row rows[] = {
      {"<十字キースロー> & [ダブルクリック]", false},
      {"<十字キーターボ> & [ダブルクリック](連)", false},
      {"[ダブルクリック](連 反)", true},
      {"<十字キースロー> & A", true},
      {"<スティックターボ>(連 反)", true},
  };
  DialogPanel page(kButtonPageTemplate);
  for (int i = 0; i < ButtonPageIds::kRowCount; ++i) {
    const Row& row = rows[static_cast<std::size_t>(i) % std::size(rows)];
    const QString text = QString::fromUtf8(row.text);
    page.SetControlText(ButtonPageIds::RowValueId(i), text);
    QWidget* control = page.Control(ButtonPageIds::RowValueId(i));
    QCOMPARE(page.ControlText(ButtonPageIds::RowValueId(i)), text);  // the model's text, whole
    QVERIFY2(MeasureControl(*control, ControlKind::kStatic).Fits() == row.fits, row.text);
    QCOMPARE(control->toolTip(), row.fits ? QString() : text);
  }
  SaveScreenshot(&page, QStringLiteral("fit_107_rows"));

  for (const DialogTemplate* tmpl :
       {&kDigitalSpeedDialogTemplate, &kAnalogRelativeDialogTemplate}) {
    DialogPanel dialog(*tmpl);
    int fourDigits = 0;
    for (std::size_t i = 0; i < tmpl->controls.size(); ++i) {
      const QString text = QString::fromUtf8(tmpl->controls[i].text);
      if (text.size() != 4 || !text.endsWith(QStringLiteral("000"))) continue;
      ++fourDigits;
      QVERIFY2(MeasureControl(*dialog.ControlAt(i), ControlKind::kStatic).Fits(), qPrintable(text));
      QVERIFY(dialog.ControlAt(i)->toolTip().isEmpty());
    }
    QCOMPARE(fourDigits, tmpl == &kDigitalSpeedDialogTemplate ? 1 : 2);
  }
}

QTEST_MAIN(TextFitTest)
#include "text_fit_test.moc"
