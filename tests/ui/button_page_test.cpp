// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The button page driven through its widgets: the sixteen rows, the favourites list and
// its commands, and the "設定" path through the detection dialog and the per-button sheet
// (the row texts themselves: tests/pages).
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "pages/button_page_model.h"
#include "pages/button_sheet_model.h"
#include "pages/commands.h"
#include "pages/detect_button_model.h"
#include "pages/input_name_model.h"
#include "settings/profile.h"
#include "support/message_box_capture.h"
#include "support/screenshot.h"
#include "support/ui_fixture.h"
#include "ui/model_binding.h"

using namespace quillaro;

namespace {

constexpr int kKeyA = 0x41;

// The button page with a model of its own.
struct ButtonPage : ModelPage, ButtonPageIds {
  explicit ButtonPage(UiContext& context)
      : ModelPage(std::make_unique<ButtonPageModel>(context), nullptr),
        m_lbFavourites(ControlAs<QListWidget>(IDC_FAVOURITES)) {}
  void OnUpdateControl() { Binding().Dispatch(Event::Command(ID_UPDATE_CONTROL)); }
  QListWidget* m_lbFavourites;
};

CPadButton Button(EButtonType type, int detail = 0, bool rf = false, bool reverse = false) {
  CPadButton b;
  b.m_eButtonType = type;
  if (type == BUTTON_MOUSE) b.m_eMouseButton = static_cast<EMouseButton>(detail);
  if (type == BUTTON_KEYBOARD) b.m_nKeyboardVKey = detail;
  if (type == BUTTON_FUNCTION) b.m_eFunctionButton = static_cast<EFunctionButton>(detail);
  b.m_bRF = rf;
  b.m_bReverse = reverse;
  return b;
}

QStringList Items(const QListWidget* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
  return items;
}

QString Selected(const QListWidget* list) {
  const auto selected = list->selectedItems();
  return selected.isEmpty() ? QString() : selected.front()->text();
}

void ClickItem(QListWidget* list, int row) {
  const QRect rect = list->visualItemRect(list->item(row));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

// Button 0's key code as stored in the favourite's file.
int StoredKey(UiFixture& f, const std::string& name) {
  const auto path = f.storage.FavouriteFile(name);
  if (!path) return -1;
  return ProfileFile::Load(*path).GetProfileInt("PadButton0", "m_nKeyboardVKey", -1);
}

// A page over a settings folder holding the given favourites, `current` loaded.
struct PageFixture : UiFixture {
  explicit PageFixture(std::initializer_list<const char*> names, const char* current) {
    int key = kKeyA;
    for (const char* name : names) WriteFavourite(name, key++);
    storage.SetCurrentFavourite(current);
    storage.SerializeFavourite(false);
    page.show();
    page.OnSetActive();
  }
  QListWidget* List() const { return page.m_lbFavourites; }
  void Click(int id) { QTest::mouseClick(page.Control(id), Qt::LeftButton); }
  // Types `name` into the name dialog that the next click opens and presses OK; a refused
  // name is then cancelled, after `boxes` has seen its refusal.
  void ClickAndName(int id, const QString& name) {
    WhenDialog<InputNameModel>([name](ModelDialog* d) {
      d->ControlAs<QLineEdit>(InputNameIds::IDC_NAME)->setText(name);
      QTest::mouseClick(d->Control(1), Qt::LeftButton);
      if (d->isVisible()) d->reject();
    });
    Click(id);
  }

  ButtonPage page{context};
};

}  // namespace

class PropButtonTest : public QObject {
  Q_OBJECT

 private slots:
  void pageShowsTheRows();
  void listIsSortedAndSelectsTheCurrentFavourite();
  void choosingAnEntryLoadsIt();
  void newFavourite();
  void copyFavourite();
  void renameFavourite_data();
  void renameFavourite();
  void deleteFavourite_data();
  void deleteFavourite();
  void settingButtonEditsTheDetectedButton_data();
  void settingButtonEditsTheDetectedButton();
};

void PropButtonTest::pageShowsTheRows() {
  UiFixture f;
  PadButtonArray buttons{};
  buttons[0] = Button(BUTTON_MOUSE, MOUSE_LEFT, true);
  buttons[15] = Button(BUTTON_KEYBOARD, kKeyA);
  buttons[16] = Button(BUTTON_MOUSE, MOUSE_RIGHT);  // no row
  f.settings.SetPadButtons(buttons);
  ButtonPage page(f.context);
  page.show();
  QVERIFY(page.OnSetActive());
  QCOMPARE(page.ControlText(ButtonPage::RowLabelId(0)), QStringLiteral("ボタン0："));
  QCOMPARE(page.ControlText(ButtonPage::RowLabelId(15)), QStringLiteral("ボタン15："));
  QCOMPARE(page.ControlText(ButtonPage::RowValueId(0)), QStringLiteral("[左クリック](連)"));
  QCOMPARE(page.ControlText(ButtonPage::RowValueId(6)), QStringLiteral("<十字キースロー>"));
  QCOMPARE(page.ControlText(ButtonPage::RowValueId(7)), QStringLiteral("<十字キーターボ>"));
  QCOMPARE(page.ControlText(ButtonPage::RowValueId(8)), QStringLiteral("なし"));
  QCOMPARE(page.ControlText(ButtonPage::RowValueId(15)), QStringLiteral("A"));
  // A change made elsewhere shows on the next refresh.
  CStickOption stick = f.settings.StickOption();
  stick.m_iDRel_ButtonS = 15;
  f.settings.SetStickOption(stick);
  page.OnUpdateControl();
  QCOMPARE(page.ControlText(ButtonPage::RowValueId(15)), QStringLiteral("<十字キースロー> & A"));
  QCOMPARE(page.ControlText(ButtonPage::RowValueId(6)), QStringLiteral("なし"));
}

// Which entry the rule selects is tested with the page's model; the list shows the
// model's order, not one of its own.
void PropButtonTest::listIsSortedAndSelectsTheCurrentFavourite() {
  PageFixture f({"c", "A b", "b", "ab", "Ä"}, "c");
  f.settings.SetFavourite("B");
  f.page.OnUpdateControl();
  // The control orders without regard to case ("A b" before "ab": space sorts first).
  QCOMPARE(Items(f.List()), (QStringList{"A b", "ab", "b", "c", "Ä"}));
  QCOMPARE(Selected(f.List()), QStringLiteral("b"));
}

void PropButtonTest::choosingAnEntryLoadsIt() {
  PageFixture f({"one", "three", "two"}, "one");
  QCOMPARE(Selected(f.List()), QStringLiteral("one"));
  ClickItem(f.List(), 2);
  QCOMPARE(f.settings.Favourite(), std::string("two"));
  QCOMPARE(f.settings.PadButton(0).m_nKeyboardVKey, kKeyA + 2);
  QCOMPARE(f.page.ControlText(ButtonPage::RowValueId(0)), QStringLiteral("C"));
  QCOMPARE(Selected(f.List()), QStringLiteral("two"));
  // The arrow keys load each favourite passed over.
  f.List()->setFocus();
  QTest::keyClick(f.List(), Qt::Key_Up);
  QCOMPARE(f.settings.Favourite(), std::string("three"));
  QCOMPARE(f.settings.PadButton(0).m_nKeyboardVKey, kKeyA + 1);
  QCOMPARE(Selected(f.List()), QStringLiteral("three"));
  SaveScreenshot(&f.page, QStringLiteral("prop_button_filled"));
}

void PropButtonTest::newFavourite() {
  PageFixture f({"新規設定"}, "新規設定");
  SaveScreenshot(&f.page, QStringLiteral("prop_button"));
  f.Click(ButtonPage::IDC_NEW);
  QCOMPARE(f.settings.Favourite(), std::string("新規設定2"));
  QVERIFY(f.FavouriteFileExists("新規設定2"));
  QCOMPARE(f.settings.PadButton(0).m_eButtonType, BUTTON_NONE);
  QCOMPARE(Items(f.List()), (QStringList{"新規設定", "新規設定2"}));
  QCOMPARE(Selected(f.List()), QStringLiteral("新規設定2"));
}

void PropButtonTest::copyFavourite() {
  PageFixture f({"base"}, "base");
  MessageBoxCapture boxes;
  // The proposed name unchanged: refused inside the dialog, which stays open.
  bool stayedOpen = false;
  WhenDialog<InputNameModel>([&stayedOpen](ModelDialog* d) {
    QCOMPARE(d->ControlAs<QLineEdit>(InputNameIds::IDC_NAME)->text(), QStringLiteral("base"));
    QTest::mouseClick(d->Control(1), Qt::LeftButton);
    stayedOpen = d->isVisible();
    d->ControlAs<QLineEdit>(InputNameIds::IDC_NAME)->setText(QStringLiteral("copy"));
    QTest::mouseClick(d->Control(1), Qt::LeftButton);
  });
  f.Click(ButtonPage::IDC_COPY);
  QVERIFY(stayedOpen);
  QCOMPARE(boxes.Count(), 1);
  QCOMPARE(boxes.Last().caption, QStringLiteral("名前重複"));
  QCOMPARE(f.settings.Favourite(), std::string("copy"));
  QCOMPARE(StoredKey(f, "copy"), kKeyA);
  QCOMPARE(StoredKey(f, "base"), kKeyA);
  QCOMPARE(Selected(f.List()), QStringLiteral("copy"));

  // Cancelled: nothing changes.
  WhenDialog<InputNameModel>([](ModelDialog* d) { d->reject(); });
  f.Click(ButtonPage::IDC_COPY);
  QCOMPARE(Items(f.List()), (QStringList{"base", "copy"}));
  QCOMPARE(f.settings.Favourite(), std::string("copy"));
}

void PropButtonTest::renameFavourite_data() {
  QTest::addColumn<QString>("newName");
  QTest::addColumn<QStringList>("items");  // the list afterwards
  QTest::addColumn<QString>("current");
  QTest::addColumn<bool>("refused");  // with "その名前はすでに使われています。"
  QTest::newRow("new name") << "renamed" << QStringList{"other", "renamed"} << "renamed" << false;
  QTest::newRow("its own name") << "mine" << QStringList{"mine", "other"} << "mine" << false;
  QTest::newRow("a case variant") << "MINE" << QStringList{"mine", "other"} << "mine" << true;
  QTest::newRow("another favourite") << "other" << QStringList{"mine", "other"} << "mine" << true;
}

void PropButtonTest::renameFavourite() {
  QFETCH(QString, newName);
  QFETCH(QStringList, items);
  QFETCH(QString, current);
  QFETCH(bool, refused);
  PageFixture f({"mine", "other"}, "mine");
  // The rename writes the favourite from memory.
  CPadButton inMemory = f.settings.PadButton(0);
  inMemory.m_nKeyboardVKey = 0x5A;
  f.settings.SetPadButton(0, inMemory);
  MessageBoxCapture boxes;
  f.ClickAndName(ButtonPage::IDC_RENAME, newName);
  QCOMPARE(Items(f.List()), items);
  QCOMPARE(f.settings.Favourite(), current.toStdString());
  QCOMPARE(Selected(f.List()), current);
  if (refused) {
    QCOMPARE(boxes.Count(), 1);
    QCOMPARE(boxes.Last().text, QStringLiteral("その名前はすでに使われています。"));
    QCOMPARE(boxes.Last().caption, QStringLiteral("名前の重複"));
    QCOMPARE(boxes.Last().icon, MessageBoxIcon::kError);
    QCOMPARE(boxes.LastOwnerClass(), QStringLiteral("quillaro::ModelPage"));
    QCOMPARE(StoredKey(f, "mine"), kKeyA);
  } else {
    QCOMPARE(boxes.Count(), 0);
    QVERIFY(f.FavouriteFileExactlyNamed(current.toStdString()));
    QCOMPARE(StoredKey(f, current.toStdString()), 0x5A);
  }
}

void PropButtonTest::deleteFavourite_data() {
  QTest::addColumn<QStringList>("names");
  QTest::addColumn<QString>("current");
  QTest::addColumn<int>("answer");
  QTest::addColumn<QStringList>("items");
  QTest::addColumn<QString>("after");
  QTest::addColumn<int>("key");  // button 0 of the favourite loaded afterwards
  const QStringList abc{"a", "b", "c"};
  QTest::newRow("first") << abc << "a" << IDOK << QStringList{"b", "c"} << "b" << kKeyA + 1;
  QTest::newRow("middle") << abc << "b" << IDOK << QStringList{"a", "c"} << "a" << kKeyA;
  QTest::newRow("last") << abc << "c" << IDOK << QStringList{"a", "b"} << "b" << kKeyA + 1;
  QTest::newRow("cancelled") << abc << "b" << IDCANCEL << abc << "b" << kKeyA + 1;
  QTest::newRow("the only one") << QStringList{"新規設定"} << "新規設定" << IDOK
                                << QStringList{"新規設定"} << "新規設定" << 0;
}

void PropButtonTest::deleteFavourite() {
  QFETCH(QStringList, names);
  QFETCH(QString, current);
  QFETCH(int, answer);
  QFETCH(QStringList, items);
  QFETCH(QString, after);
  QFETCH(int, key);
  UiFixture f;
  int k = kKeyA;
  for (const QString& name : names) f.WriteFavourite(name.toStdString(), k++);
  f.storage.SetCurrentFavourite(current.toStdString());
  f.storage.SerializeFavourite(false);
  ButtonPage page(f.context);
  page.show();
  page.OnSetActive();
  MessageBoxCapture boxes;
  boxes.Answer(answer);
  QTest::mouseClick(page.Control(ButtonPage::IDC_DELETE), Qt::LeftButton);
  QCOMPARE(boxes.Count(), 1);
  QCOMPARE(boxes.Last().text,
           QStringLiteral("設定名\"%1\"を本当に削除してよろしいですか？").arg(current));
  QCOMPARE(boxes.Last().caption, QStringLiteral("削除確認"));
  QCOMPARE(boxes.Last().icon, MessageBoxIcon::kQuestion);
  QCOMPARE(boxes.Last().buttons, MessageBoxButtons::kOkCancel);
  QCOMPARE(Items(page.m_lbFavourites), items);
  QCOMPARE(f.settings.Favourite(), after.toStdString());
  QCOMPARE(Selected(page.m_lbFavourites), after);
  QCOMPARE(f.settings.PadButton(0).m_nKeyboardVKey, key);
}

void PropButtonTest::settingButtonEditsTheDetectedButton_data() {
  QTest::addColumn<QString>("outcome");
  QTest::newRow("OK") << "ok";
  QTest::newRow("sheet cancelled") << "cancel";
  QTest::newRow("detection cancelled") << "nodetect";
}

void PropButtonTest::settingButtonEditsTheDetectedButton() {
  QFETCH(QString, outcome);
  PageFixture f({"fav"}, "fav");
  f.SetControllerState(UiFixture::Pressed({20}));  // a button without a row
  int suspendedWhileDetecting = 0;
  bool sheetOpened = false;
  WhenDialog<DetectButtonModel>([&](ModelDialog* d) {
    suspendedWhileDetecting = f.engine.SuspendCount();
    if (outcome == "nodetect") {
      QTest::mouseClick(d->Control(2), Qt::LeftButton);
      return;
    }
    auto sheet = WhenSheet<ButtonSheetModel>([&](ModelSheet* s) {
      sheetOpened = true;
      QCOMPARE(s->ModelAs<ButtonSheetModel>().m_nButton, 20);
      QTest::mouseClick(
          s->PageAt(ButtonSheetModel::kAssignPage)->Control(AssignPageIds::kRadioMouse),
          Qt::LeftButton);
      auto* finish = s->findChild<QPushButton*>(outcome == "ok" ? "sheetOk" : "sheetCancel");
      QVERIFY(finish != nullptr);
      QTest::mouseClick(finish, Qt::LeftButton);
    });
    d->Binding().FireTimer(DetectButtonModel::kTimerId);
  });
  f.Click(ButtonPage::IDC_SETTING);
  QCOMPARE(suspendedWhileDetecting, 1);
  QCOMPARE(f.engine.SuspendCount(), 0);
  QCOMPARE(sheetOpened, outcome != "nodetect");
  const EButtonType expected = outcome == "ok" ? BUTTON_MOUSE : BUTTON_NONE;
  QCOMPARE(f.settings.PadButton(20).m_eButtonType, expected);
  // Saved at once: the favourite's file holds it.
  f.storage.SerializeFavourite(false);
  QCOMPARE(f.settings.PadButton(20).m_eButtonType, expected);
}

QTEST_MAIN(PropButtonTest)
#include "button_page_test.moc"
