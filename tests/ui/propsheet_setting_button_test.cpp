// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The per-button sheet driven through its widgets: the assignment page, the key box, the
// rapid-fire page's sliders, OK and Cancel, and the page remembered for the run.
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
#include <limits>
#include <memory>

#include "pages/button_sheet_model.h"
#include "settings/records.h"
#include "support/screenshot.h"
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

// Detail controls of the assignment page, in the order the tables below list them.
constexpr int kDetails[] = {AssignPageIds::kComboMouseButton, AssignPageIds::kEditKey,
                            AssignPageIds::kComboFunction, AssignPageIds::kComboOption};
constexpr int kRadios[] = {AssignPageIds::kRadioNone, AssignPageIds::kRadioMouse,
                           AssignPageIds::kRadioKeyboard, AssignPageIds::kRadioFunction};

// Turns a UTF-8 literal into a QString, for comparing the Japanese texts.
QString U(const char* text) {
  return QString::fromUtf8(text);
}

// Item texts in list order, so one comparison covers both the content and the order of a list.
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

  // Clicks the middle of the tab, so the page change runs through the tab bar's own signals. The
  // rapid-fire page has to be opened like this before its controls are clicked.
  void ClickTab(int index) const {
    QTabBar* bar = sheet_->Tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
  }
  void Click(PropertyPage* page, int id) const {
    QTest::mouseClick(page->Control(id), Qt::LeftButton);
  }
  // The buttons are found by object name and not by their text, which is Japanese for Cancel.
  void ClickOk() const { Click(QStringLiteral("sheetOk")); }
  void ClickCancel() const { Click(QStringLiteral("sheetCancel")); }

  // Picks an item of a drop-down list with the keyboard, as the list reports a user's
  // choice (Home, then Down).
  void Choose(int id, int index) const {
    // The index is also the enumeration value, because the lists are filled in enumeration order.
    // For SCROLL_PAGE, index 3, this is Home and three times Down. The list has to be enabled,
    // since a disabled one takes no keys.
    auto* combo = Assign()->ControlAs<QComboBox>(id);
    QTest::keyClick(combo, Qt::Key_Home);
    // Each Down is a choice of its own, so the sheet also passes through the items in between.
    // Tests look only at the state after the last one.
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

// A record of the keyboard type with just the key code set. With code 0 no key is assigned, and
// the key box shows its prompt.
CPadButton KeyboardRecord(int vkey) {
  CPadButton record;
  record.m_eButtonType = BUTTON_KEYBOARD;
  record.m_nKeyboardVKey = vkey;
  return record;
}

}  // namespace

// The last active page and the last captured key are static, so they outlive a sheet and are
// shared by all tests in the process. init() resets the page before each test, but the captured
// key carries over from one test to the next.
class PropsheetSettingButtonTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void titleAndPages_data();
  void titleAndPages();
  void typeEnablesOneDetailControl_data();
  void typeEnablesOneDetailControl();
  void storedValuesOutsideTheLists();
  void optionListFollowsTheFunction();
  void redoWarningFollowsTheFunctionAlone();
  void keyBoxCapturesA();
  void keyBoxKeepsEscTabAndEnter();
  void keyBoxShowsANewSheetsFirstKey();
  void keyBoxColours();
  void waitTimeMapping_data();
  void waitTimeMapping();
  void rapidFireCheckBoxes();
  void slidersTakeValuesOnlyOnRelease();
  void okHandsOverAndCancelDiscards();
  void lastActivePageForTheRun();
  void screenshots();
};

void PropsheetSettingButtonTest::initTestCase() {
  // The run's start: the first sheet opens on the assignment page, no key seen yet.
  QCOMPARE(ButtonSheetModel::s_nLastActivePage, 0);
  // Holds only before the first key is typed, which is why it is checked here and not in a test:
  // initTestCase() runs once, ahead of them all.
  QCOMPARE(AssignPageModel::s_nLastHookVKey, -1);
}

// Qt Test calls this before each test function and each data row. Without it, a test that ended
// its sheet on the second tab would make the next sheet open there, and clicks meant for the
// assignment page would reach a hidden page.
void PropsheetSettingButtonTest::init() {
  ButtonSheetModel::s_nLastActivePage = 0;
}

// The expected titles begin with a space, and the number is the index as it stands, without
// padding.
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

void PropsheetSettingButtonTest::typeEnablesOneDetailControl_data() {
  QTest::addColumn<int>("function");         // stored function
  QTest::addColumn<int>("radio");            // clicked type
  QTest::addColumn<int>("type");             // stored type afterwards
  QTest::addColumn<QList<bool>>("enabled");  // mouse list, key box, function list, option
  QTest::newRow("mouse") << int(FUNC_CUT) << int(AssignPageIds::kRadioMouse) << int(BUTTON_MOUSE)
                         << QList<bool>{true, false, false, false};
  QTest::newRow("keyboard") << int(FUNC_CUT) << int(AssignPageIds::kRadioKeyboard)
                            << int(BUTTON_KEYBOARD) << QList<bool>{false, true, false, false};
  QTest::newRow("function") << int(FUNC_CUT) << int(AssignPageIds::kRadioFunction)
                            << int(BUTTON_FUNCTION) << QList<bool>{false, false, true, false};
  QTest::newRow("function with scrolling")
      << int(FUNC_SCROLL_DOWN) << int(AssignPageIds::kRadioFunction) << int(BUTTON_FUNCTION)
      << QList<bool>{false, false, true, true};
  QTest::newRow("mouse with scrolling stored")
      << int(FUNC_SCROLL_UP) << int(AssignPageIds::kRadioMouse) << int(BUTTON_MOUSE)
      << QList<bool>{true, false, false, false};
  QTest::newRow("none") << int(FUNC_SCROLL_DOWN) << int(AssignPageIds::kRadioNone)
                        << int(BUTTON_NONE) << QList<bool>{false, false, false, false};
}

void PropsheetSettingButtonTest::typeEnablesOneDetailControl() {
  QFETCH(int, function);
  QFETCH(int, radio);
  QFETCH(int, type);
  QFETCH(QList<bool>, enabled);
  CPadButton record;
  record.m_eButtonType = radio == AssignPageIds::kRadioNone ? BUTTON_FUNCTION : BUTTON_NONE;
  record.m_eFunctionButton = static_cast<EFunctionButton>(function);
  Sheet sheet(record);
  sheet.Click(sheet.Assign(), radio);
  QCOMPARE(int(sheet->Model().m_PadButton.m_eButtonType), type);
  for (int i = 0; i < 4; ++i) {
    QCOMPARE(sheet.Assign()->Control(kDetails[i])->isEnabled(), enabled[i]);
  }
  for (int id : kRadios) {
    QCOMPARE(sheet.Assign()->ControlAs<QRadioButton>(id)->isChecked(), id == radio);
  }
  // Nothing but the type changed.
  CPadButton expected = record;
  expected.m_eButtonType = static_cast<EButtonType>(type);
  QVERIFY(sheet->Model().m_PadButton == expected);
}

void PropsheetSettingButtonTest::storedValuesOutsideTheLists() {
  // A hand-edited record: every value outside its list. Nothing is chosen or enabled, and
  // the record survives the sheet unchanged.
  CPadButton record;
  record.m_eButtonType = static_cast<EButtonType>(9);
  record.m_eMouseButton = static_cast<EMouseButton>(-1);
  record.m_eFunctionButton = static_cast<EFunctionButton>(40);
  record.m_eScrollSetting = static_cast<EScrollSetting>(7);
  record.m_nKeyboardVKey = 0x1FF;
  record.SetRFSpeed(99);
  record.m_iRFWaitTime = -300;
  record.m_bRF = true;
  Sheet sheet(record);
  for (int id : kRadios) QVERIFY(!sheet.Assign()->ControlAs<QRadioButton>(id)->isChecked());
  for (int id : kDetails) QVERIFY(!sheet.Assign()->Control(id)->isEnabled());
  QCOMPARE(sheet.Assign()->ControlAs<QComboBox>(AssignPageIds::kComboFunction)->currentIndex(), -1);
  QCOMPARE(sheet.Assign()->ControlAs<QComboBox>(AssignPageIds::kComboMouseButton)->currentIndex(),
           -1);
  QCOMPARE(sheet.Assign()->ControlText(AssignPageIds::kComboOption), U("ｵﾌﾟｼｮﾝなし"));
  sheet.ClickTab(1);
  QCOMPARE(sheet.Rapid()->ControlAs<QSlider>(RapidPageIds::kSliderSpeed)->value(), 10);
  QCOMPARE(sheet.Rapid()->ControlAs<QSlider>(RapidPageIds::kSliderWaitTime)->value(), 0);
  sheet.ClickOk();
  QCOMPARE(sheet->result(), int(QDialog::Accepted));
  QVERIFY(sheet->Model().m_PadButton == record);
}

void PropsheetSettingButtonTest::optionListFollowsTheFunction() {
  CPadButton record;
  record.m_eButtonType = BUTTON_FUNCTION;
  record.m_eScrollSetting = SCROLL_9_LINES;
  Sheet sheet(record);
  auto* option = sheet.Assign()->ControlAs<QComboBox>(AssignPageIds::kComboOption);
  const QStringList scrollNames{U("3ライン"), U("6ライン"), U("9ライン"), U("1ページ")};
  QCOMPARE(Items(option), QStringList{U("ｵﾌﾟｼｮﾝなし")});  // 切り取り has no option
  QVERIFY(!option->isEnabled());

  sheet.Choose(AssignPageIds::kComboFunction, FUNC_SCROLL_DOWN);
  QCOMPARE(sheet->Model().m_PadButton.m_eFunctionButton, FUNC_SCROLL_DOWN);
  QCOMPARE(Items(option), scrollNames);
  QCOMPARE(option->currentIndex(), int(SCROLL_9_LINES));
  QVERIFY(option->isEnabled());
  sheet.Choose(AssignPageIds::kComboOption, SCROLL_PAGE);
  QCOMPARE(sheet->Model().m_PadButton.m_eScrollSetting, SCROLL_PAGE);

  sheet.Choose(AssignPageIds::kComboFunction, FUNC_CLOSE);
  QCOMPARE(sheet->Model().m_PadButton.m_eFunctionButton, FUNC_CLOSE);
  QCOMPARE(Items(option), QStringList{U("ｵﾌﾟｼｮﾝなし")});
  QVERIFY(!option->isEnabled());
  QCOMPARE(sheet->Model().m_PadButton.m_eScrollSetting, SCROLL_PAGE);  // kept for a later scroll

  // The type "マウス" with a scroll function stored: the amounts show, the list is off.
  sheet.Choose(AssignPageIds::kComboFunction, FUNC_SCROLL_UP);
  sheet.Click(sheet.Assign(), AssignPageIds::kRadioMouse);
  QCOMPARE(Items(option), scrollNames);
  QCOMPARE(option->currentIndex(), int(SCROLL_PAGE));
  QVERIFY(!option->isEnabled());
}

void PropsheetSettingButtonTest::redoWarningFollowsTheFunctionAlone() {
  const QString warning = U("やり直し機能は正しく動作しないソフトもあります");
  CPadButton record;
  record.m_eButtonType = BUTTON_FUNCTION;
  Sheet sheet(record);
  QCOMPARE(sheet.Assign()->ControlText(AssignPageIds::kSpecialMessage), QString());
  sheet.Choose(AssignPageIds::kComboFunction, FUNC_REDO);
  QCOMPARE(sheet.Assign()->ControlText(AssignPageIds::kSpecialMessage), warning);
  sheet.Click(sheet.Assign(), AssignPageIds::kRadioMouse);
  QCOMPARE(sheet.Assign()->ControlText(AssignPageIds::kSpecialMessage), warning);
  sheet.Click(sheet.Assign(), AssignPageIds::kRadioFunction);
  sheet.Choose(AssignPageIds::kComboFunction, FUNC_UNDO);
  QCOMPARE(sheet.Assign()->ControlText(AssignPageIds::kSpecialMessage), QString());

  // Stored with another type: shown from the start.
  record.m_eButtonType = BUTTON_NONE;
  record.m_eFunctionButton = FUNC_REDO;
  Sheet other(record);
  QCOMPARE(other.Assign()->ControlText(AssignPageIds::kSpecialMessage), warning);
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

// Esc, Tab, Enter and Alt+F4 normally close a dialog or move the focus. In the key box they must
// be captured as keys like any other.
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
    // The name of the key is the failure message, as the cases share one loop.
    QVERIFY2(sheet->isVisible(), c.shown);
    // The result is 0 both for an open sheet and after Cancel. The visibility check therefore
    // catches an Esc that closes the sheet, and this one an Enter that works as OK.
    QCOMPARE(sheet->result(), 0);
    // Tab in particular must not move on to the next control, or the cases after it would type
    // somewhere else.
    QCOMPARE(QApplication::focusWidget(), sheet.KeyBox());
    QCOMPARE(sheet->Model().m_PadButton.m_nKeyboardVKey, c.vkey);
    QCOMPARE(sheet.KeyBox()->text(), U(c.shown));
  }
  // Alt+F4 is stored as the two keys, the release of Alt last.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::AltModifier);
  QVERIFY(sheet->isVisible());
  // Each key event overwrites the one before it, so of Alt+F4 only Alt, released last, is left in
  // the record.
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
    // Cancel drops the sheet's record, but the last captured key is static and stays at A for the
    // next sheet.
    first.ClickCancel();
  }
  QCOMPARE(AssignPageModel::s_nLastHookVKey, 0x41);
  Sheet second(KeyboardRecord(0x42));
  QVERIFY(second.Active());
  QCOMPARE(second.KeyBox()->text(), U("B"));
  QVERIFY(second.FocusKeyBox());
  // Only a press, since the text has to change on the first key down. A box that skipped its
  // update because the key equals the last captured one would still show "B".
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

// One position stands for 100 ms and the range ends at 20. An exact half goes down, so 150 ms
// gives 1 and 151 ms gives 2. Values outside the range go to the nearer end.
void PropsheetSettingButtonTest::waitTimeMapping_data() {
  QTest::addColumn<int>("ms");
  QTest::addColumn<int>("position");
  QTest::newRow("0") << 0 << 0;
  QTest::newRow("149") << 149 << 1;
  QTest::newRow("150 (a half rounds down)") << 150 << 1;
  QTest::newRow("151") << 151 << 2;
  QTest::newRow("250 (a half rounds down)") << 250 << 2;
  QTest::newRow("2000") << 2000 << 20;
  QTest::newRow("2500 (limited)") << 2500 << 20;
  QTest::newRow("-300 (hand-edited, limited)") << -300 << 0;
  // A rounding sum made on the raw value would overflow int here.
  QTest::newRow("largest (hand-edited)") << std::numeric_limits<int>::max() << 20;
}

void PropsheetSettingButtonTest::waitTimeMapping() {
  QFETCH(int, ms);
  QFETCH(int, position);
  QCOMPARE(WaitTimeToPosition(ms), position);
  for (int p = kWaitTimeMinPosition; p <= kWaitTimeMaxPosition; ++p) {
    QCOMPARE(WaitTimeToPosition(PositionToWaitTime(p)), p);
  }
  // What the slider shows for the stored wait.
  CPadButton record;
  record.m_bRF = true;
  record.m_iRFWaitTime = ms;
  Sheet sheet(record);
  sheet.ClickTab(1);
  QCOMPARE(sheet.Rapid()->ControlAs<QSlider>(RapidPageIds::kSliderWaitTime)->value(), position);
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
    // A different button index, to show that the remembered page is shared by the sheets of all
    // buttons.
    Sheet sheet(CPadButton{}, 9);
    QCOMPARE(sheet->GetActiveIndex(), 1);
    QVERIFY(sheet.Rapid()->isVisible());
    // A sheet that opens straight on the second page has to set that page up at once, without a
    // tab click.
    QVERIFY(sheet.Rapid()->Initialised());
    sheet.ClickTab(0);
    // OK stores the page just as Cancel did above, so the value goes back from 1 to 0.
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

void PropsheetSettingButtonTest::screenshots() {
  Sheet initial(CPadButton{}, 0);
  SaveScreenshot(&*initial, QStringLiteral("propsheet_setting_button_assign_initial"));
  initial.ClickTab(1);
  SaveScreenshot(&*initial, QStringLiteral("propsheet_setting_button_rapid_initial"));

  CPadButton filled;
  filled.m_eButtonType = BUTTON_FUNCTION;
  filled.m_eFunctionButton = FUNC_REDO;
  filled.m_nKeyboardVKey = 0x41;
  filled.m_bRF = true;
  filled.SetRFSpeed(7);
  filled.m_iRFWaitTime = 1200;
  filled.m_bReverse = true;
  ButtonSheetModel::s_nLastActivePage = 0;
  Sheet sheet(filled, 20);
  SaveScreenshot(&*sheet, QStringLiteral("propsheet_setting_button_assign_filled"));
  sheet.Choose(AssignPageIds::kComboFunction, FUNC_SCROLL_DOWN);
  SaveScreenshot(&*sheet, QStringLiteral("propsheet_setting_button_assign_scroll"));
  sheet.ClickTab(1);
  SaveScreenshot(&*sheet, QStringLiteral("propsheet_setting_button_rapid_filled"));

  ButtonSheetModel::s_nLastActivePage = 0;
  Sheet key(KeyboardRecord(0x41), 4);
  SaveScreenshot(&*key, QStringLiteral("propsheet_setting_button_assign_key"));
}

}  // namespace quillaro

QTEST_MAIN(quillaro::PropsheetSettingButtonTest)
#include "propsheet_setting_button_test.moc"
