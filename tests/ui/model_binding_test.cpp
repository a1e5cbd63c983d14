// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The Qt host and its binders, one row per kind of control: each is built as its widget at
// its template rectangle, forwards the user's actions to the model as the events the host
// contract names, and shows the model's changes without raising events back.
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QtTest>
#include <functional>
#include <vector>

#include "support/slider_input.h"
#include "ui/dialog_template.h"
#include "ui/model_binding.h"

using namespace quillaro;

namespace {

enum Id : int {
  kStatic = 10,
  kCentre,
  kGroup,
  kPush,
  kDefPush,
  kRadio,
  kCheck,
  kEdit,
  kKeyBox,
  kCombo,
  kList,
  kSlider,
  kIcon,
};

constexpr ControlTemplate kControls[] = {
    {kGroup, ControlKind::kGroupBox, "枠", 2, 2, 196, 136},
    {kStatic, ControlKind::kStatic, "左", 8, 12, 40, 6},
    {kCentre, ControlKind::kStaticCentre, "中央", 52, 12, 40, 8},
    {kPush, ControlKind::kPushButton, "押す", 8, 24, 40, 14, kFlagTabStop},
    {kDefPush, ControlKind::kDefPushButton, "既定", 52, 24, 40, 14, kFlagTabStop},
    {kRadio, ControlKind::kRadio, "選ぶ", 8, 42, 40, 10, kFlagTabStop},
    {kCheck, ControlKind::kCheckBox, "印", 52, 42, 40, 10, kFlagTabStop},
    {kEdit, ControlKind::kEdit, "", 8, 56, 60, 14, kFlagTabStop},
    {kKeyBox, ControlKind::kEdit, "", 72, 56, 60, 14, kFlagReadOnly | kFlagTabStop},
    {kCombo, ControlKind::kComboList, "", 8, 74, 60, 60, kFlagTabStop},
    {kList, ControlKind::kListBox, "", 72, 74, 60, 40, kFlagTabStop},
    {kSlider, ControlKind::kSlider, "", 8, 118, 100, 14, kFlagTabStop},
    {kIcon, ControlKind::kIcon, "", 150, 10, 20, 20},
};
constexpr DialogTemplate kTemplate{901, "試験", 200, 140, kControls, DialogStyle::kPage};

const ControlTemplate& TemplateOf(int id) {
  for (const ControlTemplate& c : kControls) {
    if (c.id == id) return c;
  }
  return kControls[0];
}

// Records every event, and answers a kCommand with the changes the test asks for.
class RecordingModel final : public PageModel {
 public:
  RecordingModel() : PageModel(kTemplate) {}

  using PageModel::Check;
  using PageModel::Enable;
  using PageModel::Select;
  using PageModel::SetItems;
  using PageModel::SetLook;
  using PageModel::SetPosition;
  using PageModel::SetRange;
  using PageModel::SetText;
  using PageModel::Show;
  DialogHost& HostOfEvent() const { return Host(); }

  std::vector<Event> events;
  std::function<void(RecordingModel&)> onCommand;

 protected:
  void OnEvent(const Event& event) override {
    if (event.kind == EventKind::kCommand) {
      if (onCommand) onCommand(*this);
      return;
    }
    events.push_back(event);
  }
};

// The page of the template, shown and active, hosting the model.
struct Host {
  RecordingModel model;
  ModelPage page{model, nullptr};
  bool active = false;

  Host() {
    page.show();
    page.activateWindow();
    active = QTest::qWaitForWindowActive(&page);
    page.Binding().Dispatch(Event::Init());
    model.events.clear();
  }
  QWidget* Control(int id) const { return page.Control(id); }
  // The model's answer to a command: `change`'s changes.
  void Change(std::function<void(RecordingModel&)> change) {
    model.onCommand = std::move(change);
    page.Binding().Dispatch(Event::Command(0));
    model.onCommand = nullptr;
  }
};

// One event as the host contract gives it: kind, control, value and text (kKey: vkey).
struct Expected {
  EventKind kind;
  int id;
  int value = 0;
  const char* text = "";
};

struct KindCase {
  const char* name;
  int id;
  const char* widgetClass;  // the Qt class the control is drawn as
  bool templateSize;        // false: the kind sizes itself (a line, the closed list, the icon)
  bool takesFocus;
  std::function<void(Host&)> act;               // the user's action; null: the kind has none
  std::vector<Expected> events;                 // what it forwards, in order
  std::function<void(RecordingModel&)> change;  // a change the model makes
  std::function<bool(QWidget*)> shown;          // whether the widget shows it
};

void TypeText(QWidget* widget, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
  }
}

const std::vector<KindCase>& Cases() {
  static const std::vector<KindCase> cases = {
      {"static",
       kStatic,
       "QLabel",
       false,
       false,
       nullptr,
       {},
       [](RecordingModel& m) { m.SetText(kStatic, "新しい文"); },
       [](QWidget* w) { return static_cast<QLabel*>(w)->text() == QStringLiteral("新しい文"); }},
      {"centred static",
       kCentre,
       "QLabel",
       true,
       false,
       nullptr,
       {},
       [](RecordingModel& m) { m.SetText(kCentre, "真中"); },
       [](QWidget* w) {
         auto* label = static_cast<QLabel*>(w);
         return label->text() == QStringLiteral("真中") &&
                (label->alignment() & Qt::AlignHCenter) != 0;
       }},
      {"group box",
       kGroup,
       "QGroupBox",
       true,
       false,
       nullptr,
       {},
       [](RecordingModel& m) { m.SetText(kGroup, "題"); },
       [](QWidget* w) { return static_cast<QGroupBox*>(w)->title() == QStringLiteral("題"); }},
      {"push button",
       kPush,
       "QPushButton",
       true,
       true,
       [](Host& h) { QTest::mouseClick(h.Control(kPush), Qt::LeftButton); },
       {{EventKind::kClick, kPush}},
       [](RecordingModel& m) { m.SetText(kPush, "次へ"); },
       [](QWidget* w) {
         auto* button = static_cast<QPushButton*>(w);
         return button->text() == QStringLiteral("次へ") && !button->isDefault();
       }},
      {"default push button",
       kDefPush,
       "QPushButton",
       true,
       true,
       [](Host& h) { QTest::mouseClick(h.Control(kDefPush), Qt::LeftButton); },
       {{EventKind::kClick, kDefPush}},
       [](RecordingModel& m) { m.SetText(kDefPush, "決定"); },
       [](QWidget* w) {
         auto* button = static_cast<QPushButton*>(w);
         return button->text() == QStringLiteral("決定") && button->isDefault();
       }},
      {"radio",
       kRadio,
       "QRadioButton",
       true,
       true,
       [](Host& h) { QTest::mouseClick(h.Control(kRadio), Qt::LeftButton, {}, QPoint(5, 5)); },
       {{EventKind::kClick, kRadio, 1}},
       // The model unchecks the only radio of its group, which a click could never do.
       [](RecordingModel& m) { m.Check(kRadio, false); },
       [](QWidget* w) { return !static_cast<QAbstractButton*>(w)->isChecked(); }},
      {"check box",
       kCheck,
       "QCheckBox",
       true,
       true,
       [](Host& h) {
         QTest::mouseClick(h.Control(kCheck), Qt::LeftButton, {}, QPoint(5, 5));
         QTest::mouseClick(h.Control(kCheck), Qt::LeftButton, {}, QPoint(5, 5));
       },
       {{EventKind::kClick, kCheck, 1}, {EventKind::kClick, kCheck, 0}},
       [](RecordingModel& m) { m.Check(kCheck, true); },
       [](QWidget* w) { return static_cast<QAbstractButton*>(w)->isChecked(); }},
      {"edit box",
       kEdit,
       "QLineEdit",
       true,
       true,
       [](Host& h) {
         h.Control(kEdit)->setFocus();
         TypeText(h.Control(kEdit), QStringLiteral("名前"));
         h.Control(kCombo)->setFocus();
       },
       {{EventKind::kFocus, kEdit, 1},
        {EventKind::kEditChange, kEdit, 0, "名"},
        {EventKind::kEditChange, kEdit, 0, "名前"},
        {EventKind::kFocus, kEdit, 0}},
       [](RecordingModel& m) {
         m.SetText(kEdit, "置換");
         m.HostOfEvent().Focus(kEdit);
       },
       [](QWidget* w) {
         auto* edit = static_cast<QLineEdit*>(w);
         return edit->text() == QStringLiteral("置換") && edit->hasFocus() &&
                edit->selectedText() == QStringLiteral("置換");
       }},
      // Keys are the model's while it captures them: the box itself never sees them.
      {"key box",
       kKeyBox,
       "QLineEdit",
       true,
       true,
       [](Host& h) {
         h.Change([](RecordingModel& m) { m.HostOfEvent().CaptureKeys(kKeyBox, true); });
         h.Control(kKeyBox)->setFocus();
         QTest::keyClick(h.Control(kKeyBox), Qt::Key_A);
         h.Change([](RecordingModel& m) { m.HostOfEvent().CaptureKeys(kKeyBox, false); });
         QTest::keyClick(h.Control(kKeyBox), Qt::Key_B);  // not captured: no event
       },
       {{EventKind::kFocus, kKeyBox, 1},
        {EventKind::kKey, kKeyBox, 0x41},
        {EventKind::kKey, kKeyBox, 0x41}},
       [](RecordingModel& m) {
         m.SetText(kKeyBox, "A");
         m.SetLook(kKeyBox, EditLook{true, Rgb{255, 0, 0}});
       },
       [](QWidget* w) {
         auto* edit = static_cast<QLineEdit*>(w);
         return edit->text() == QStringLiteral("A") && edit->isReadOnly() &&
                edit->palette().color(QPalette::Active, QPalette::Text) == QColor(255, 0, 0);
       }},
      {"drop-down list",
       kCombo,
       "QComboBox",
       false,
       true,
       [](Host& h) {
         h.Change([](RecordingModel& m) { m.SetItems(kCombo, {"一", "二", "三"}); });
         auto* combo = static_cast<QComboBox*>(h.Control(kCombo));
         combo->setFocus();
         QTest::keyClick(combo, Qt::Key_Home);
         QTest::keyClick(combo, Qt::Key_Down);
       },
       {{EventKind::kSelChange, kCombo, 0}, {EventKind::kSelChange, kCombo, 1}},
       [](RecordingModel& m) {
         m.SetItems(kCombo, {"甲", "乙"});
         m.Select(kCombo, 1);
       },
       [](QWidget* w) {
         auto* combo = static_cast<QComboBox*>(w);
         return combo->count() == 2 && combo->currentText() == QStringLiteral("乙");
       }},
      {"list box",
       kList,
       "QListWidget",
       true,
       true,
       [](Host& h) {
         h.Change([](RecordingModel& m) { m.SetItems(kList, {"a", "b", "c"}); });
         auto* list = static_cast<QListWidget*>(h.Control(kList));
         QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                           list->visualItemRect(list->item(2)).center());
       },
       {{EventKind::kSelChange, kList, 2}},
       [](RecordingModel& m) {
         m.SetItems(kList, {"x", "y"});
         m.Select(kList, 0);
       },
       [](QWidget* w) {
         auto* list = static_cast<QListWidget*>(w);
         return list->count() == 2 && list->currentRow() == 0 &&
                list->item(0)->text() == QStringLiteral("x");
       }},
      // A key moves it; a release of the mouse reports where it let go.
      {"slider",
       kSlider,
       "QSlider",
       true,
       true,
       [](Host& h) {
         h.Change([](RecordingModel& m) {
           m.SetRange(kSlider, SliderRange{0, 10, 1, 2});
           m.SetPosition(kSlider, 3);
         });
         auto* slider = static_cast<QSlider*>(h.Control(kSlider));
         slider->setFocus();
         QTest::keyClick(slider, Qt::Key_Right);
         ClickSliderHandle(slider);
       },
       {{EventKind::kSliderMoved, kSlider, 4}, {EventKind::kSliderReleased, kSlider, 4}},
       [](RecordingModel& m) {
         m.SetRange(kSlider, SliderRange{0, 20, 5, 4});
         m.SetPosition(kSlider, 15);
       },
       [](QWidget* w) {
         auto* slider = static_cast<QSlider*>(w);
         return slider->maximum() == 20 && slider->value() == 15 && slider->tickInterval() == 5 &&
                slider->pageStep() == 4 && slider->tickPosition() == QSlider::TicksAbove;
       }},
      {"icon", kIcon, "QLabel", false, false, nullptr, {}, nullptr, nullptr},
  };
  return cases;
}

QString Describe(const Event& e) {
  return QStringLiteral("kind %1 id %2 value %3 text \"%4\" vkey %5")
      .arg(int(e.kind))
      .arg(e.id)
      .arg(e.value)
      .arg(QString::fromStdString(e.text))
      .arg(e.vkey);
}

QString Describe(const Expected& e) {
  return QStringLiteral("kind %1 id %2 value %3 text \"%4\"")
      .arg(int(e.kind))
      .arg(e.id)
      .arg(e.value)
      .arg(QString::fromUtf8(e.text));
}

bool Matches(const Event& got, const Expected& want) {
  if (got.kind != want.kind || got.id != want.id) return false;
  if (want.kind == EventKind::kKey) return got.vkey == want.value;
  return got.value == want.value && got.text == want.text;
}

}  // namespace

class ModelBindingTest : public QObject {
  Q_OBJECT

 private slots:
  void eachKindIsBuiltAtItsRectangle_data() { Rows(); }
  void eachKindIsBuiltAtItsRectangle();
  void eachKindForwardsTheUsersActions_data() { Rows(); }
  void eachKindForwardsTheUsersActions();
  void eachKindShowsTheModelsChanges_data() { Rows(); }
  void eachKindShowsTheModelsChanges();
  void aFocusLostToAChangeReachesTheModel();

 private:
  static void Rows() {
    QTest::addColumn<int>("row");
    for (std::size_t i = 0; i < Cases().size(); ++i) {
      QTest::newRow(Cases()[i].name) << static_cast<int>(i);
    }
  }
};

void ModelBindingTest::eachKindIsBuiltAtItsRectangle() {
  QFETCH(int, row);
  const KindCase& c = Cases()[static_cast<std::size_t>(row)];
  const ControlTemplate& t = TemplateOf(c.id);
  Host h;
  QWidget* widget = h.Control(c.id);
  QVERIFY(widget != nullptr);
  QVERIFY2(widget->inherits(c.widgetClass), widget->metaObject()->className());
  const QRect rect = DialogUnits(h.page.font()).Rect(t.x, t.y, t.cx, t.cy);
  QCOMPARE(widget->pos(), rect.topLeft());
  if (c.templateSize) QCOMPARE(widget->size(), rect.size());
  QCOMPARE(widget->focusPolicy() != Qt::NoFocus, c.takesFocus);
  if (c.takesFocus) QCOMPARE(widget->focusPolicy(), Qt::StrongFocus);  // every one a tab stop
  QCOMPARE(h.page.BinderOf(widget), &BinderFor(t));
}

void ModelBindingTest::eachKindForwardsTheUsersActions() {
  QFETCH(int, row);
  const KindCase& c = Cases()[static_cast<std::size_t>(row)];
  if (!c.act) QSKIP("the kind takes no action of the user's");
  Host h;
  QVERIFY(h.active);
  c.act(h);
  std::vector<Event> got;
  for (const Event& e : h.model.events) {
    if (e.id == c.id) got.push_back(e);
  }
  QStringList gotText;
  for (const Event& e : got) gotText << Describe(e);
  QVERIFY2(got.size() == c.events.size(), qPrintable(gotText.join(QStringLiteral("; "))));
  for (std::size_t i = 0; i < got.size(); ++i) {
    QVERIFY2(Matches(got[i], c.events[i]),
             qPrintable(Describe(got[i]) + QStringLiteral(" instead of ") + Describe(c.events[i])));
  }
}

void ModelBindingTest::eachKindShowsTheModelsChanges() {
  QFETCH(int, row);
  const KindCase& c = Cases()[static_cast<std::size_t>(row)];
  Host h;
  QVERIFY(h.active);
  QWidget* widget = h.Control(c.id);
  if (c.change) {
    h.Change(c.change);
    QVERIFY(c.shown(widget));
  }
  // Enabled and visible, whatever the kind.
  h.Change([&c](RecordingModel& m) {
    m.Enable(c.id, false);
    m.Show(c.id, false);
  });
  QVERIFY(!widget->isEnabled());
  QVERIFY(!widget->isVisible());
  h.Change([&c](RecordingModel& m) {
    m.Enable(c.id, true);
    m.Show(c.id, true);
  });
  QVERIFY(widget->isEnabled());
  QVERIFY(widget->isVisible());
  // Applying a change raises no event back to the model (focus comes from the model's own
  // request).
  for (const Event& e : h.model.events) {
    QVERIFY2(e.kind == EventKind::kFocus, qPrintable(Describe(e)));
  }
}

// A focused key box that the model disables loses the focus; the model, which captures keys
// only while the box has it, must hear of that although the loss comes from its own change.
void ModelBindingTest::aFocusLostToAChangeReachesTheModel() {
  Host h;
  QVERIFY(h.active);
  h.Control(kKeyBox)->setFocus();
  QVERIFY(h.Control(kKeyBox)->hasFocus());
  h.model.events.clear();
  h.Change([](RecordingModel& m) { m.Enable(kKeyBox, false); });
  QVERIFY(!h.Control(kKeyBox)->hasFocus());
  QCOMPARE(h.model.events.size(), std::size_t{1});
  QVERIFY(Matches(h.model.events[0], {EventKind::kFocus, kKeyBox, 0}));
}

QTEST_MAIN(ModelBindingTest)
#include "model_binding_test.moc"
