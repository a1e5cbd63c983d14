// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The per-button sheet driven through its widgets: its window, the key box, the rapid-fire
// page's check boxes and sliders, OK and Cancel, and the page remembered for the run. What
// the pages decide (which control a type enables, the option list, the wait mapping) is
// tested with the sheet's model.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <memory>

#include "pages/button_sheet_model.h"
#include "settings/records.h"
#include "support/slider_input.h"
#include "ui/model_binding.h"

namespace quillaro {
namespace {

// The per-button sheet with a model of its own.
struct ButtonSheet : ModelSheet {
  ButtonSheet(int index, const CPadButton& record)
      : ModelSheet(std::make_unique<ButtonSheetModel>(index, record), nullptr) {}
  ButtonSheetModel& Model() const { return ModelAs<ButtonSheetModel>(); }
  ModelPage* AssignPage() const { return PageAt(ButtonSheetModel::kAssignPage); }
  ModelPage* RapidPage() const { return PageAt(ButtonSheetModel::kRapidPage); }
};

QString U(const char* text) {
  return QString::fromUtf8(text);
}

QStringList Items(const QComboBox* combo) {
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  return items;
}

// A shown sheet for one button, with helpers that act as the user does.
class Sheet {
 public:
  explicit Sheet(const CPadButton& record, int index = 3)
      : sheet_(std::make_unique<ButtonSheet>(index, record)) {
    sheet_->show();
    sheet_->activateWindow();
    active_ = QTest::qWaitForWindowActive(sheet_.get());
  }

  ButtonSheet& operator*() const { return *sheet_; }
  ButtonSheet* operator->() const { return sheet_.get(); }
  bool Active() const { return active_; }
  ModelPage* Assign() const { return sheet_->AssignPage(); }
  ModelPage* Rapid() const { return sheet_->RapidPage(); }

  void ClickTab(int index) const {
    QTabBar* bar = sheet_->Tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
  }
  void Click(PropertyPage* page, int id) const {
    QTest::mouseClick(page->Control(id), Qt::LeftButton);
  }
  void ClickOk() const { Click(QStringLiteral("sheetOk")); }
  void ClickCancel() const { Click(QStringLiteral("sheetCancel")); }

  // Picks an item of a drop-down list with the keyboard, as the list reports a user's
  // choice (Home, then Down).
  void Choose(int id, int index) const {
    auto* combo = Assign()->ControlAs<QComboBox>(id);
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(combo, Qt::Key_Down);
  }

  // Clicks on the slider's handle without moving it: the press and the release.
  void ReleaseSlider(int id) const { ClickSliderHandle(Rapid()->ControlAs<QSlider>(id)); }

  QLineEdit* KeyBox() const { return Assign()->ControlAs<QLineEdit>(AssignPageIds::kEditKey); }
  bool FocusKeyBox() const {
    QTest::mouseClick(KeyBox(), Qt::LeftButton);
    return QApplication::focusWidget() == KeyBox();
  }

 private:
  void Click(const QString& name) const {
    QTest::mouseClick(sheet_->findChild<QPushButton*>(name), Qt::LeftButton);
  }
  std::unique_ptr<ButtonSheet> sheet_;
  bool active_ = false;
};

CPadButton KeyboardRecord(int vkey) {
  CPadButton record;
  record.m_eButtonType = BUTTON_KEYBOARD;
  record.m_nKeyboardVKey = vkey;
  return record;
}

}  // namespace

class PropsheetSettingButtonTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void titleAndPages_data();
  void titleAndPages();
  void keyBoxCapturesA();
  void keyBoxKeepsEscTabAndEnter();
  void keyBoxShowsANewSheetsFirstKey();
  void keyBoxColours();
  void rapidFireCheckBoxes();
  void slidersTakeValuesOnlyOnRelease();
  void okHandsOverAndCancelDiscards();
  void lastActivePageForTheRun();
};

void PropsheetSettingButtonTest::initTestCase() {
  // The run's start: the first sheet opens on the assignment page, no key seen yet.
  QCOMPARE(ButtonSheetModel::s_nLastActivePage, 0);
  QCOMPARE(AssignPageModel::s_nLastHookVKey, -1);
}

void PropsheetSettingButtonTest::init() {
  ButtonSheetModel::s_nLastActivePage = 0;
}

void PropsheetSettingButtonTest::titleAndPages_data() {
  QTest::addColumn<int>("index");
  QTest::addColumn<QString>("title");
  QTest::newRow("button 0") << 0 << U(" ボタン 0");
  QTest::newRow("button 7") << 7 << U(" ボタン 7");
  QTest::newRow("button 20 (no row on the button page)") << 20 << U(" ボタン 20");
  QTest::newRow("button 31") << 31 << U(" ボタン 31");
}

void PropsheetSettingButtonTest::titleAndPages() {
  QFETCH(int, index);
  QFETCH(QString, title);
  Sheet sheet(CPadButton{}, index);
  QCOMPARE(sheet->windowTitle(), title);
  QCOMPARE(sheet->Model().m_nButton, index);
  QCOMPARE(sheet->PageCount(), 2);
  QCOMPARE(sheet->Tabs()->tabText(0), U("割り当て"));
  QCOMPARE(sheet->Tabs()->tabText(1), U("連打・その他"));
  QCOMPARE(sheet->GetActiveIndex(), 0);
  QStringList buttons;
  for (auto* button : sheet->findChildren<QPushButton*>()) buttons << button->text();
  buttons.sort();
  QCOMPARE(buttons, (QStringList{U("OK"), U("キャンセル")}));
  // The lists are filled in enumeration order.
  QCOMPARE(Items(sheet.Assign()->ControlAs<QComboBox>(AssignPageIds::kComboMouseButton)),
           (QStringList{U("左クリック"), U("右クリック"), U("中央クリック"), U("ダブルクリック")}));
  const QStringList functions =
      Items(sheet.Assign()->ControlAs<QComboBox>(AssignPageIds::kComboFunction));
  QCOMPARE(functions.size(), 12);
  QCOMPARE(functions.front(), U("下スクロール"));
  QCOMPARE(functions.back(), U("次のウィンドウ"));
}

void PropsheetSettingButtonTest::keyBoxCapturesA() {
  Sheet sheet(KeyboardRecord(0));
  QVERIFY(sheet.Active());
  QCOMPARE(sheet.KeyBox()->text(), U("ボックス内でキーをタイプしてください"));
  QVERIFY(sheet.FocusKeyBox());

  QTest::keyPress(QApplication::focusWidget(), Qt::Key_A);
  QCOMPARE(sheet->Model().m_PadButton.m_nKeyboardVKey, 0x41);
  QCOMPARE(static_cast<quint32>(sheet->Model().m_PadButton.m_nKeyboardLParam), 0x001E0001u);
  QCOMPARE(sheet.KeyBox()->text(), U("A"));
  QTest::keyRelease(QApplication::focusWidget(), Qt::Key_A);
  QCOMPARE(sheet->Model().m_PadButton.m_nKeyboardVKey, 0x41);
  QCOMPARE(static_cast<quint32>(sheet->Model().m_PadButton.m_nKeyboardLParam), 0xC01E0001u);
  QCOMPARE(sheet.KeyBox()->text(), U("A"));
  QCOMPARE(AssignPageModel::s_nLastHookVKey, 0x41);

  // Leaving the box with the mouse ends the capture.
  sheet.Click(sheet.Assign(), AssignPageIds::kRadioKeyboard);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_B);
  QCOMPARE(sheet->Model().m_PadButton.m_nKeyboardVKey, 0x41);

  sheet.ClickOk();
  QCOMPARE(sheet->result(), int(QDialog::Accepted));
  QCOMPARE(sheet->Model().m_PadButton.m_eButtonType, BUTTON_KEYBOARD);
  QCOMPARE(static_cast<quint32>(sheet->Model().m_PadButton.m_nKeyboardLParam), 0xC01E0001u);
}

void PropsheetSettingButtonTest::keyBoxKeepsEscTabAndEnter() {
  Sheet sheet(KeyboardRecord(0x41));
  QVERIFY(sheet.Active());
  QVERIFY(sheet.FocusKeyBox());
  struct Case {
    Qt::Key key;
    int vkey;
    const char* shown;
  };
  const Case cases[] = {
      {Qt::Key_Escape, 0x1B, "Escape"},
      {Qt::Key_Tab, 0x09, "Tab"},
      {Qt::Key_Return, 0x0D, "Enter(テンキー)"},
      {Qt::Key_F4, 0x73, "F4"},
  };
  for (const Case& c : cases) {
    QTest::keyClick(QApplication::focusWidget(), c.key);
    QVERIFY2(sheet->isVisible(), c.shown);
    QCOMPARE(sheet->result(), 0);
    QCOMPARE(QApplication::focusWidget(), sheet.KeyBox());
    QCOMPARE(sheet->Model().m_PadButton.m_nKeyboardVKey, c.vkey);
    QCOMPARE(sheet.KeyBox()->text(), U(c.shown));
  }
  // Alt+F4 is stored as the two keys, the release of Alt last.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::AltModifier);
  QVERIFY(sheet->isVisible());
  QCOMPARE(sheet->Model().m_PadButton.m_nKeyboardVKey, 0x12);
  QCOMPARE(static_cast<quint32>(sheet->Model().m_PadButton.m_nKeyboardLParam), 0xC0380001u);
  QCOMPARE(sheet.KeyBox()->text(), U("Alt"));
}

void PropsheetSettingButtonTest::keyBoxShowsANewSheetsFirstKey() {
  // A captured in one sheet, then a sheet for a button holding B: typing A there must show
  // "A", although A was also the run's last captured key.
  {
    Sheet first(KeyboardRecord(0));
    QVERIFY(first.Active());
    QVERIFY(first.FocusKeyBox());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
    first.ClickCancel();
  }
  QCOMPARE(AssignPageModel::s_nLastHookVKey, 0x41);
  Sheet second(KeyboardRecord(0x42));
  QVERIFY(second.Active());
  QCOMPARE(second.KeyBox()->text(), U("B"));
  QVERIFY(second.FocusKeyBox());
  QTest::keyPress(QApplication::focusWidget(), Qt::Key_A);
  QCOMPARE(second->Model().m_PadButton.m_nKeyboardVKey, 0x41);
  QCOMPARE(second.KeyBox()->text(), U("A"));
}

void PropsheetSettingButtonTest::keyBoxColours() {
  Sheet sheet(KeyboardRecord(0x41));
  const QColor windowColour = QApplication::palette().color(QPalette::Active, QPalette::Base);
  const QPalette taking = sheet.KeyBox()->palette();
  QCOMPARE(taking.color(QPalette::Active, QPalette::Text), QColor(128, 128, 128));
  QCOMPARE(taking.color(QPalette::Inactive, QPalette::Text), QColor(128, 128, 128));
  QCOMPARE(taking.color(QPalette::Active, QPalette::Base), windowColour);

  sheet.Click(sheet.Assign(), AssignPageIds::kRadioMouse);
  const QPalette disabled = sheet.KeyBox()->palette();
  QCOMPARE(disabled.color(QPalette::Disabled, QPalette::Text),
           QApplication::palette(sheet.KeyBox()).color(QPalette::Disabled, QPalette::Text));
  QVERIFY(disabled.color(QPalette::Active, QPalette::Text) != QColor(128, 128, 128));
}

void PropsheetSettingButtonTest::rapidFireCheckBoxes() {
  Sheet sheet(CPadButton{});
  sheet.ClickTab(1);
  const int rfControls[] = {RapidPageIds::kSliderSpeed,
                            RapidPageIds::kSliderWaitTime,
                            1085,
                            1086,
                            1087,
                            1088,
                            1089,
                            1090};
  for (int id : rfControls) QVERIFY(!sheet.Rapid()->Control(id)->isEnabled());
  sheet.Click(sheet.Rapid(), RapidPageIds::kCheckRF);
  QVERIFY(sheet->Model().m_PadButton.m_bRF);
  for (int id : rfControls) QVERIFY(sheet.Rapid()->Control(id)->isEnabled());
  sheet.Click(sheet.Rapid(), RapidPageIds::kCheckReverse);
  QVERIFY(sheet->Model().m_PadButton.m_bReverse);
  sheet.Click(sheet.Rapid(), RapidPageIds::kCheckRF);
  QVERIFY(!sheet->Model().m_PadButton.m_bRF);
  for (int id : rfControls) QVERIFY(!sheet.Rapid()->Control(id)->isEnabled());
  QVERIFY(sheet.Rapid()->Control(RapidPageIds::kCheckReverse)->isEnabled());
}

void PropsheetSettingButtonTest::slidersTakeValuesOnlyOnRelease() {
  CPadButton record;
  record.m_bRF = true;
  record.SetRFSpeed(0);
  record.m_iRFWaitTime = 250;
  Sheet sheet(record);
  sheet.ClickTab(1);
  auto* speed = sheet.Rapid()->ControlAs<QSlider>(RapidPageIds::kSliderSpeed);
  auto* wait = sheet.Rapid()->ControlAs<QSlider>(RapidPageIds::kSliderWaitTime);
  QCOMPARE(speed->value(), 1);
  QCOMPARE(wait->value(), 2);
  QCOMPARE(sheet->Model().m_PadButton.m_iRFSpeed, 0);

  // The keyboard moves the sliders but hands nothing over.
  QTest::keyClick(speed, Qt::Key_Right);
  QTest::keyClick(speed, Qt::Key_Right);
  QTest::keyClick(wait, Qt::Key_Right);
  QCOMPARE(speed->value(), 3);
  QCOMPARE(wait->value(), 3);
  QVERIFY(sheet->Model().m_PadButton == record);

  // Letting go with the mouse takes the position.
  sheet.ReleaseSlider(RapidPageIds::kSliderSpeed);
  QCOMPARE(sheet->Model().m_PadButton.m_iRFSpeed, 3);
  QCOMPARE(sheet->Model().m_PadButton.m_fRFInterval, RFIntervalFromSpeed(3));
  QCOMPARE(sheet->Model().m_PadButton.m_iRFWaitTime, 250);
  sheet.ReleaseSlider(RapidPageIds::kSliderWaitTime);
  QCOMPARE(sheet->Model().m_PadButton.m_iRFWaitTime, 300);

  // A click beside the handle moves it on the press; the release hands the value over.
  const QPoint farRight(wait->width() - 2, wait->height() / 2);
  QTest::mousePress(wait, Qt::LeftButton, Qt::NoModifier, farRight);
  QVERIFY(wait->value() > 3);
  QCOMPARE(sheet->Model().m_PadButton.m_iRFWaitTime, 300);
  QTest::mouseRelease(wait, Qt::LeftButton, Qt::NoModifier, farRight);
  QCOMPARE(sheet->Model().m_PadButton.m_iRFWaitTime, PositionToWaitTime(wait->value()));

  // The stored 250 ms shows at 2; releasing there stores 200 ms.
  Sheet again(record);
  again.ClickTab(1);
  again.ReleaseSlider(RapidPageIds::kSliderWaitTime);
  QCOMPARE(again->Model().m_PadButton.m_iRFWaitTime, 200);
  QCOMPARE(again->Model().m_PadButton.m_iRFSpeed, 0);
}

void PropsheetSettingButtonTest::okHandsOverAndCancelDiscards() {
  CPadButton record;
  record.m_eButtonType = BUTTON_MOUSE;
  record.m_eMouseButton = MOUSE_RIGHT;
  const CPadButton original = record;
  for (bool ok : {false, true}) {
    ButtonSheet sheet(5, record);
    int result = -1;
    QTimer::singleShot(0, &sheet, [&] {
      QTest::mouseClick(sheet.AssignPage()->Control(AssignPageIds::kRadioFunction), Qt::LeftButton);
      QTest::mouseClick(sheet.findChild<QPushButton*>(ok ? QStringLiteral("sheetOk")
                                                         : QStringLiteral("sheetCancel")),
                        Qt::LeftButton);
    });
    result = sheet.exec();
    QCOMPARE(result, ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QVERIFY(record == original);  // only read
    QCOMPARE(sheet.Model().m_PadButton.m_eButtonType, BUTTON_FUNCTION);
  }
}

void PropsheetSettingButtonTest::lastActivePageForTheRun() {
  {
    Sheet sheet(CPadButton{});
    sheet.ClickTab(1);
    sheet.ClickCancel();
  }
  QCOMPARE(ButtonSheetModel::s_nLastActivePage, 1);
  {
    Sheet sheet(CPadButton{}, 9);
    QCOMPARE(sheet->GetActiveIndex(), 1);
    QVERIFY(sheet.Rapid()->isVisible());
    QVERIFY(sheet.Rapid()->Initialised());
    sheet.ClickTab(0);
    sheet.ClickOk();
  }
  QCOMPARE(ButtonSheetModel::s_nLastActivePage, 0);
  {
    Sheet sheet(CPadButton{});
    QCOMPARE(sheet->GetActiveIndex(), 0);
    sheet->close();  // the close box counts as Cancel
  }
  QCOMPARE(ButtonSheetModel::s_nLastActivePage, 0);
}

}  // namespace quillaro

QTEST_MAIN(quillaro::PropsheetSettingButtonTest)
#include "button_sheet_test.moc"
