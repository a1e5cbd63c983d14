// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The controller test page: the suspend counter while it is active (also when its sheet
// closes or goes while it is active), the rows the controller's capabilities enable, the
// two wordings of the no-controller text, and the values and button list it shows.
#include <QLabel>
#include <QtTest>

#include "engine/clock.h"
#include "engine/engine.h"
#include "pages/test_page_model.h"
#include "support/screenshot.h"
#include "support/ui_fixture.h"
#include "ui/model_binding.h"
#include "ui/property_sheet.h"
#include "ui/propsheet_main.h"

using namespace quillaro;

Q_DECLARE_METATYPE(ControllerCaps)

namespace {

constexpr int kLabels[] = {1013, 1014, 1015, 1016, 1017, 1018, 1022, 1023, 1047, 1048};
constexpr int kValues[] = {1010, 1011, 1012, 1019, 1020, 1021, 1030, 1031, 1040, 1041};
constexpr int kMessage = 1055;
const QString kTemplateMessage = QStringLiteral("ジョイスティックが繋がっていません");
const QString kRuntimeMessage = QStringLiteral("ジョイスティックが繋がれていません");

void Unplug(UiFixture& f) {
  f.controller.attached = false;
  f.Tick();
}

// Plugs in a new controller with these capabilities (the one the fixture opened, if any,
// is unplugged first) and lets the engine open and read it.
void Plug(UiFixture& f, const ControllerCaps& caps, const DIJOYSTATE2& state = {}) {
  Unplug(f);
  f.controller.caps = caps;
  f.controller.state = state;
  f.controller.attached = true;
  f.Tick();
  f.Tick();
}

ControllerCaps Caps(std::initializer_list<JoyAxis> axes, int povs, int buttons) {
  ControllerCaps caps;
  for (JoyAxis axis : axes) caps.hasAxis[static_cast<std::size_t>(axis)] = true;
  caps.dwPOVs = povs;
  caps.dwButtons = buttons;
  return caps;
}

// The test page with a model of its own.
struct TestPage : ModelPage {
  TestPage(UiContext& context, QWidget* parent)
      : ModelPage(std::make_unique<TestPageModel>(context), parent) {}
  void OnTimer() { Binding().FireTimer(TestPageModel::kTimerId); }
  bool TimerActive() const { return Binding().TimerActive(TestPageModel::kTimerId); }
};

// The test page in a sheet with a second page to switch to.
struct Sheet {
  PropertySheet sheet{QStringLiteral("Quillaro"), PropertySheet::Buttons::kNone};
  TestPage* page;
  explicit Sheet(UiContext& context) : page(new TestPage(context, &sheet)) {
    static constexpr ControlTemplate kOther[] = {
        {kNoId, ControlKind::kStatic, "other", 5, 5, 40, 8}};
    static constexpr DialogTemplate kOtherTemplate{1, "other", 222, 274, kOther};
    sheet.AddPage(page);
    sheet.AddPage(new PropertyPage(kOtherTemplate, &sheet));
    sheet.show();
  }
  QString Text(int id) const { return page->ControlText(id); }
  bool Enabled(int id) const { return page->Control(id)->isEnabled(); }
  // Ids among `ids` whose control is enabled.
  QList<int> EnabledOf(std::span<const int> ids) const {
    QList<int> out;
    for (int id : ids) {
      if (Enabled(id)) out << id;
    }
    return out;
  }
};

}  // namespace

class PropTestTest : public QObject {
  Q_OBJECT

 private slots:
  // Before the first controller change the page keeps the template: all greyed but the
  // buttons field, values "0", and the template's wording (繋がって), also after ticks
  // that find no controller.
  void templateStateUntilAControllerChanges() {
    UiFixture f;
    Unplug(f);
    Sheet s(f.context);
    f.Tick();
    s.page->OnTimer();
    QCOMPARE(s.EnabledOf(kLabels), QList<int>{});
    QCOMPARE(s.EnabledOf(kValues), QList<int>{1041});
    for (int id : kValues) QCOMPARE(s.Text(id), id == 1041 ? QString() : QStringLiteral("0"));
    QCOMPARE(s.Text(kMessage), kTemplateMessage);
    SaveScreenshot(&s.sheet, QStringLiteral("prop_test_initial"));
  }

  void suspendWhileActive() {
    UiFixture f;
    {
      Sheet s(f.context);
      QCOMPARE(f.engine.SuspendCount(), 1);
      QVERIFY(s.page->TimerActive());
      s.sheet.SetActivePage(1);
      QCOMPARE(f.engine.SuspendCount(), 0);
      QVERIFY(!s.page->TimerActive());
      s.sheet.SetActivePage(0);
      QCOMPARE(f.engine.SuspendCount(), 1);
      s.sheet.close();  // closed while active
      QCOMPARE(f.engine.SuspendCount(), 0);
      QVERIFY(!s.page->TimerActive());
    }
    {
      Sheet s(f.context);
      QCOMPARE(f.engine.SuspendCount(), 1);
    }  // destroyed while active, without a close
    QCOMPARE(f.engine.SuspendCount(), 0);
  }

  // The main settings sheet reopened on its remembered test page suspends the engine, and
  // its close button lets go again.
  void mainSheetClosedOnTheTestPage() {
    UiFixture f;
    f.storage.SaveLastActivePage(2);
    CPropsheetMain sheet(f.context, 0);
    sheet.show();
    QCOMPARE(sheet.ActivePageIndex(), 2);
    QCOMPARE(f.engine.SuspendCount(), 1);
    sheet.close();
    QCOMPARE(f.engine.SuspendCount(), 0);
  }

  void rowsFollowTheCapabilities_data() {
    QTest::addColumn<ControllerCaps>("caps");
    QTest::addColumn<QList<int>>("labels");
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<QString>("message");
    QTest::newRow("X, Y, 12 buttons")
        << Caps({AXIS_X, AXIS_Y}, 0, 12) << QList<int>{1013, 1014, 1048}
        << QList<int>{1010, 1011, 1041} << QString();
    QTest::newRow("one slider enables both rows")
        << Caps({AXIS_SLIDER1}, 0, 4) << QList<int>{1022, 1023, 1048}
        << QList<int>{1030, 1031, 1041} << QString();
    QTest::newRow("rotations and a hat")
        << Caps({AXIS_RX, AXIS_RY, AXIS_RZ}, 1, 4) << QList<int>{1016, 1017, 1018, 1047, 1048}
        << QList<int>{1019, 1020, 1021, 1040, 1041} << QString();
    // Nothing to enumerate: the buttons row and the message stay as the template has them.
    QTest::newRow("buttons only") << Caps({}, 0, 8) << QList<int>{} << QList<int>{1041}
                                  << kTemplateMessage;
  }
  void rowsFollowTheCapabilities() {
    QFETCH(ControllerCaps, caps);
    QFETCH(QList<int>, labels);
    QFETCH(QList<int>, values);
    QFETCH(QString, message);
    UiFixture f;
    Sheet s(f.context);
    Plug(f, caps);
    s.page->OnTimer();
    QCOMPARE(s.EnabledOf(kLabels), labels);
    QCOMPARE(s.EnabledOf(kValues), values);
    QCOMPARE(s.Text(kMessage), message);
    QCOMPARE(s.Text(1012), QStringLiteral("0"));
  }

  // Every value is written, enabled or not; a centred hat shows -1, right shows 9000.
  void valuesAndHat() {
    UiFixture f;
    Sheet s(f.context);
    DIJOYSTATE2 state;
    state.lX = -1000;
    state.lY = 1000;
    state.lZ = 3;
    state.lRx = -4;
    state.lRy = 5;
    state.lRz = -6;
    state.rglSlider = {7, -8};
    state.rgdwPOV[0] = kPovCentred;
    for (int b : {0, 3, 12}) state.rgbButtons[static_cast<std::size_t>(b)] = 0x80;
    Plug(f, Caps({AXIS_X, AXIS_Y}, 1, 12), state);
    s.page->OnTimer();
    const QStringList expected = {"-1000", "1000", "3",  "-4", "5",
                                  "-6",    "7",    "-8", "-1", "00 03 12 "};
    for (std::size_t i = 0; i < std::size(kValues); ++i) {
      QCOMPARE(s.Text(kValues[i]), expected[static_cast<int>(i)]);
    }
    state.rgdwPOV[0] = 9000;
    f.SetControllerState(state);
    s.page->OnTimer();
    QCOMPARE(s.Text(1040), QStringLiteral("9000"));
    SaveScreenshot(&s.sheet, QStringLiteral("prop_test_filled"));
  }

  // Without a hat the POV field keeps its text.
  void noHatLeavesThePovField() {
    UiFixture f;
    Sheet s(f.context);
    DIJOYSTATE2 state;
    state.rgdwPOV[0] = 9000;
    Plug(f, Caps({AXIS_X}, 0, 2), state);
    s.page->OnTimer();
    QCOMPARE(s.Text(1040), QStringLiteral("0"));
  }

  void buttonList() {
    UiFixture f;
    Sheet s(f.context);
    DIJOYSTATE2 state;
    for (int b : {0, 3, 12}) state.rgbButtons[static_cast<std::size_t>(b)] = 0x80;
    state.rgbButtons[5] = 0x7F;  // bit 7 clear: not pressed
    Plug(f, Caps({AXIS_X, AXIS_Y}, 0, 12), state);
    s.page->OnTimer();
    QCOMPARE(s.Text(1041), QStringLiteral("00 03 12 "));
    f.SetControllerState(DIJOYSTATE2{});
    s.page->OnTimer();
    QCOMPARE(s.Text(1041), QString());
  }

  // Unplugged: value fields grey out, labels stay, the last values stay visible, and the
  // run-time wording (繋がれて) shows. A new controller enables its rows again.
  void unplugAndReplug() {
    UiFixture f;
    Sheet s(f.context);
    DIJOYSTATE2 state;
    state.lX = 321;
    Plug(f, Caps({AXIS_X, AXIS_Y}, 0, 12), state);
    s.page->OnTimer();
    Unplug(f);
    s.page->OnTimer();
    QCOMPARE(s.EnabledOf(kValues), QList<int>{});
    QCOMPARE(s.EnabledOf(kLabels), (QList<int>{1013, 1014, 1048}));
    QCOMPARE(s.Text(1010), QStringLiteral("321"));
    QCOMPARE(s.Text(kMessage), kRuntimeMessage);

    Plug(f, Caps({AXIS_X, AXIS_Y}, 0, 12), state);
    s.page->OnTimer();
    QCOMPARE(s.EnabledOf(kValues), (QList<int>{1010, 1011, 1041}));
    QCOMPARE(s.Text(kMessage), QString());
  }

  // A sheet opened later has a new page that starts from the template and sets itself up
  // for the controller still attached on its first tick.
  void aNewPageSetsUpForTheSameController() {
    UiFixture f;
    Plug(f, Caps({AXIS_X, AXIS_Y}, 0, 12));
    {
      Sheet first(f.context);
      first.page->OnTimer();
    }
    Sheet second(f.context);
    QCOMPARE(second.Text(kMessage), kTemplateMessage);
    second.page->OnTimer();
    QCOMPARE(second.EnabledOf(kValues), (QList<int>{1010, 1011, 1041}));
    QCOMPARE(second.Text(kMessage), QString());
  }
};

QTEST_MAIN(PropTestTest)
#include "prop_test_test.moc"
