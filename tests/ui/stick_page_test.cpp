// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The stick page and its three dialogs, driven through their controls: the mode radios,
// the "設定" buttons, the sliders (mouse releases store, keyboard moves do not), the
// slow and turbo button picks, the live display and the calibration by a pad button.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QtTest>

#include "engine/clock.h"
#include "engine/engine.h"
#include "pages/detect_button_model.h"
#include "pages/stick_dialog_models.h"
#include "pages/stick_page_model.h"
#include "support/screenshot.h"
#include "support/slider_input.h"
#include "support/ui_fixture.h"
#include "ui/model_binding.h"
#include "ui/property_sheet.h"

using namespace quillaro;

namespace {

// The stick options as the global settings file holds them.
CStickOption Saved(const UiFixture& f) {
  SettingsStore other;
  Storage reader(other, f.storage.SettingsDir());
  reader.SerializeStickOption(false);
  return other.StickOption();
}

QByteArray GlobalFileBytes(const UiFixture& f) {
  QFile file(QString::fromStdString(f.storage.GlobalFile().string()));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

DIJOYSTATE2 StickAt(int x, int y, std::initializer_list<int> buttons = {}) {
  DIJOYSTATE2 state;
  state.lX = x;
  state.lY = y;
  for (int b : buttons) state.rgbButtons[static_cast<std::size_t>(b)] = 0x80;
  return state;
}

// Clicks a "ボタン設定" button; the detection dialog answers with `button`, or is
// cancelled for -1. Gives whether the detection dialog ran.
bool PickWith(TemplateDialog* dialog, int id, int button) {
  const auto answer = WhenDialog<DetectButtonModel>([button](ModelDialog* detect) {
    if (button < 0) {
      detect->reject();
    } else {
      detect->ModelAs<DetectButtonModel>().m_iButton = button;
      detect->accept();
    }
  });
  QTest::mouseClick(dialog->Control(id), Qt::LeftButton);
  return answer->Ran();
}

void ClickButton(TemplateDialog* dialog, int id) {
  QTest::mouseClick(dialog->Control(id), Qt::LeftButton);
}

QSlider* Slider(TemplateDialog* dialog, int id) {
  return dialog->ControlAs<QSlider>(id);
}

// A click on the handle, which leaves the position where it is.
void ReleaseAt(QSlider* slider, int position) {
  slider->setValue(position);
  ClickSliderHandle(slider);
}

QList<int> Positions(TemplateDialog* dialog, std::initializer_list<int> ids) {
  QList<int> out;
  for (int id : ids) out << Slider(dialog, id)->value();
  return out;
}

QString Text(TemplateDialog* dialog, int id) {
  return dialog->Panel()->ControlText(id);
}

// The calibration dialog with a model of its own.
struct AbsoluteDialog : ModelDialog {
  explicit AbsoluteDialog(UiContext& context)
      : ModelDialog(std::make_unique<AnalogAbsoluteModel>(context), nullptr) {}
  AnalogAbsoluteModel& Model() const { return ModelAs<AnalogAbsoluteModel>(); }
  void OnTimer() { Binding().FireTimer(kLiveTimerId); }
  bool TimerActive() const { return Binding().TimerActive(kLiveTimerId); }
};

// One event of a stick dialog's live timer.
void OnTimer(ModelDialog* dialog) {
  dialog->Binding().FireTimer(kLiveTimerId);
}

constexpr int kRadios[] = {1020, 1022, 1030, 1031};
constexpr int kSettingButtons[] = {1029, 1023, 1024};

}  // namespace

class PropStickTest : public QObject {
  Q_OBJECT

 private:
  // The page in a sheet of its own, shown (which initialises it).
  struct Page {
    PropertySheet sheet{QStringLiteral("Quillaro"), PropertySheet::Buttons::kNone};
    ModelPage* page;
    explicit Page(UiContext& context)
        : page(new ModelPage(std::make_unique<StickPageModel>(context), &sheet)) {
      sheet.AddPage(page);
      sheet.show();
    }
    QRadioButton* Radio(int id) const { return page->ControlAs<QRadioButton>(id); }
    void ClickRadio(int id) const {
      QRadioButton* radio = Radio(id);
      QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(5, radio->height() / 2));
    }
    void ClickSetting(int id) const { QTest::mouseClick(page->Control(id), Qt::LeftButton); }
  };

 private slots:
  // Every click sets the mode, saves the record and refreshes, the current mode included;
  // an unchecked radio left over from another mode never stays checked.
  void modeClicksSetSaveAndRefresh() {
    UiFixture f;
    Page p(f.context);
    const struct {
      int radio;
      EStickMode mode;
      int button;
    } clicks[] = {{1020, STICK_ANALOG_RELATIVE, 1029},
                  {1022, STICK_ANALOG_ABSOLUTE, 1023},
                  {1031, STICK_KEYBOARD, 0},
                  {1030, STICK_DIGITAL, 1024}};
    for (const auto& click : clicks) {
      p.ClickRadio(click.radio);
      QCOMPARE(f.settings.StickOption().m_eMode, click.mode);
      QCOMPARE(Saved(f).m_eMode, click.mode);
      for (int id : kRadios) QCOMPARE(p.Radio(id)->isChecked(), id == click.radio);
      for (int id : kSettingButtons) QCOMPARE(p.page->Control(id)->isEnabled(), id == click.button);
    }
    QFile::remove(QString::fromStdString(f.storage.GlobalFile().string()));
    p.ClickRadio(1030);  // already selected: saved again
    QCOMPARE(Saved(f).m_eMode, STICK_DIGITAL);
    QVERIFY(!GlobalFileBytes(f).isEmpty());
    p.ClickRadio(1020);
    SaveScreenshot(&p.sheet, QStringLiteral("stick_page_filled"));
  }

  // Read defaults 825 / 3000 / 100 open at 8, 8, 8; releasing there stores 830, 3050, 103
  // into the store's stick record at once; OK saves them.
  void digitalDefaultsAndOk() {
    UiFixture f;
    Page p(f.context);
    QList<int> positions;
    QString slowLabel, turboLabel;
    CStickOption live;
    const auto script = WhenDialog<DigitalSpeedModel>([&](ModelDialog* d) {
      SaveScreenshot(d, QStringLiteral("dlg_digital_speed_initial"));
      positions = Positions(d, {1031, 1032, 1033});
      slowLabel = Text(d, 1045);
      turboLabel = Text(d, 1044);
      for (int id : {1031, 1032, 1033}) ReleaseAt(Slider(d, id), Slider(d, id)->value());
      live = f.settings.StickOption();
      ClickButton(d, 1);
    });
    p.ClickSetting(1024);
    QVERIFY(script->Ran());
    QCOMPARE(positions, (QList<int>{8, 8, 8}));
    QCOMPARE(slowLabel, QStringLiteral("・スローボタンが押されている間のスピード　（ボタン 6）"));
    QCOMPARE(turboLabel, QStringLiteral("・ターボボタンが押されている間のスピード　（ボタン 7)"));
    QCOMPARE(live.m_iDRel_Speed, 830);
    QCOMPARE(live.m_iDRel_SpeedT, 3050);
    QCOMPARE(live.m_iDRel_SpeedS, 103);
    QCOMPARE(f.settings.StickOption(), live);
    QCOMPARE(Saved(f), live);
  }

  // Keyboard moves change the position only; any mouse release stores (a click on the
  // groove too); halves round away from zero (slow at position 2 is 57.5 -> 58).
  void onlyMouseReleasesStore() {
    UiFixture f;
    Page p(f.context);
    CStickOption afterKey, afterGroove, afterHalf;
    const auto script = WhenDialog<DigitalSpeedModel>([&](ModelDialog* d) {
      QSlider* normal = Slider(d, 1031);
      normal->setFocus();
      QTest::keyClick(normal, Qt::Key_Right);
      afterKey = f.settings.StickOption();
      // Right of the handle: one page (1) up on the press, stored on the release.
      const QPoint groove(normal->width() - 3, SliderHandleCentre(normal).y());
      QTest::mousePress(normal, Qt::LeftButton, {}, groove);
      QTest::mouseRelease(normal, Qt::LeftButton, {}, groove);
      afterGroove = f.settings.StickOption();
      ReleaseAt(Slider(d, 1033), 2);
      afterHalf = f.settings.StickOption();
      ClickButton(d, 1);
    });
    p.ClickSetting(1024);
    QVERIFY(script->Ran());
    QCOMPARE(afterKey.m_iDRel_Speed, 825);
    QCOMPARE(afterGroove.m_iDRel_Speed, 1010);  // position 10
    QCOMPARE(afterHalf.m_iDRel_SpeedS, 58);
    QCOMPARE(Saved(f).m_iDRel_SpeedS, 58);
  }

  // Sliders moved and buttons picked, then Cancel: the record is exactly as before and the
  // file untouched. A cancelled pick removes the button from the label.
  void digitalCancelRestoresTheCopy() {
    UiFixture f;
    f.storage.SerializeStickOption(true);
    const CStickOption before = f.settings.StickOption();
    const QByteArray fileBefore = GlobalFileBytes(f);
    Page p(f.context);
    CStickOption live;
    QString turboLabel, slowLabel;
    bool picked = false;
    const auto script = WhenDialog<DigitalSpeedModel>([&](ModelDialog* d) {
      ReleaseAt(Slider(d, 1031), 21);
      ReleaseAt(Slider(d, 1032), 1);
      picked = PickWith(d, 1018, 12) && PickWith(d, 1019, -1);
      live = f.settings.StickOption();
      turboLabel = Text(d, 1044);
      slowLabel = Text(d, 1045);
      SaveScreenshot(d, QStringLiteral("dlg_digital_speed_filled"));
      ClickButton(d, 2);
    });
    p.ClickSetting(1024);
    QVERIFY(script->Ran());
    QVERIFY(picked);
    QCOMPARE(live.m_iDRel_Speed, 2000);
    QCOMPARE(live.m_iDRel_SpeedT, 2000);
    QCOMPARE(live.m_iDRel_ButtonT, 12);
    QCOMPARE(live.m_iDRel_ButtonS, -1);
    QCOMPARE(turboLabel, QStringLiteral("・ターボボタンが押されている間のスピード　（ボタン 12)"));
    QCOMPARE(slowLabel, QStringLiteral("・スローボタンが押されている間のスピード"));
    QCOMPARE(f.settings.StickOption(), before);
    QCOMPARE(GlobalFileBytes(f), fileBefore);
    QCOMPARE(f.engine.SuspendCount(), 0);
  }

  void okWithoutChangesSavesTheRecordUnchanged() {
    UiFixture f;
    CStickOption option;
    option.m_eMode = STICK_ANALOG_RELATIVE;
    option.m_iARel_Speed = 1234;  // off the grid: kept until its slider is released
    f.settings.SetStickOption(option);
    Page p(f.context);
    const auto script = WhenDialog<AnalogRelativeModel>([](ModelDialog* d) { ClickButton(d, 1); });
    p.ClickSetting(1029);
    QVERIFY(script->Ran());
    QCOMPARE(Saved(f), option);
  }

  // Read defaults open at dead zone 14 (195), normal 5 (1000), turbo 14 (5000) and slow 3
  // (100); releasing turbo and slow there stores 4950 and 95; the dead zone's release
  // stores and refreshes 1053; slow at position 2 is 72.5 -> 73.
  void analogRelativeDefaults() {
    UiFixture f;
    Page p(f.context);
    p.ClickRadio(1020);
    QList<int> positions;
    QString zoneText, zoneAfter;
    CStickOption live;
    CStickOption half;
    const auto script = WhenDialog<AnalogRelativeModel>([&](ModelDialog* d) {
      SaveScreenshot(d, QStringLiteral("dlg_analog_relative_initial"));
      positions = Positions(d, {1052, 1031, 1032, 1033});
      zoneText = Text(d, 1053);
      ReleaseAt(Slider(d, 1032), Slider(d, 1032)->value());
      ReleaseAt(Slider(d, 1033), Slider(d, 1033)->value());
      ReleaseAt(Slider(d, 1052), 2);
      zoneAfter = Text(d, 1053);
      live = f.settings.StickOption();
      ReleaseAt(Slider(d, 1033), 2);
      half = f.settings.StickOption();
      ClickButton(d, 1);
    });
    p.ClickSetting(1029);
    QVERIFY(script->Ran());
    QCOMPARE(positions, (QList<int>{14, 5, 14, 3}));
    QCOMPARE(zoneText, QStringLiteral("195"));
    QCOMPARE(live.m_iARel_SpeedT, 4950);
    QCOMPARE(live.m_iARel_SpeedS, 95);
    QCOMPARE(live.m_iARel_StillRegion, 15);
    QCOMPARE(zoneAfter, QStringLiteral("15"));
    QCOMPARE(half.m_iARel_SpeedS, 73);
    QCOMPARE(Saved(f), half);
  }

  // The live display every 20 ms, "%3d," and "%3d"; picks and Esc: the copy comes back.
  void analogRelativeLiveDisplayAndEsc() {
    UiFixture f;
    const CStickOption before = f.settings.StickOption();
    Page p(f.context);
    p.ClickRadio(1020);
    const QByteArray fileBefore = GlobalFileBytes(f);
    bool timerWhileOpen = false;
    QString x, y, small, turboLabel;
    int suspendWhileOpen = -1;
    bool picked = false;
    CStickOption live;
    ModelDialog* shown = nullptr;
    const auto script = WhenDialog<AnalogRelativeModel>([&](ModelDialog* d) {
      shown = d;
      timerWhileOpen = d->Binding().TimerActive(kLiveTimerId);
      suspendWhileOpen = f.engine.SuspendCount();
      f.SetControllerState(StickAt(-850, 5));
      OnTimer(d);
      x = Text(d, 1054);
      y = Text(d, 1055);
      f.SetControllerState(StickAt(1000, -1000));
      OnTimer(d);
      small = Text(d, 1054) + Text(d, 1055);
      picked = PickWith(d, 1018, 3);
      turboLabel = Text(d, 1044);
      ReleaseAt(Slider(d, 1031), 21);
      live = f.settings.StickOption();
      SaveScreenshot(d, QStringLiteral("dlg_analog_relative_filled"));
      QTest::keyClick(d, Qt::Key_Escape);
    });
    p.ClickSetting(1029);
    QVERIFY(script->Ran());
    QVERIFY(timerWhileOpen);
    QCOMPARE(suspendWhileOpen, 0);  // the stick keeps moving the cursor meanwhile
    QCOMPARE(x, QStringLiteral("-850,"));
    QCOMPARE(y, QStringLiteral("  5"));
    QCOMPARE(small, QStringLiteral("1000,-1000"));
    QVERIFY(picked);
    QCOMPARE(turboLabel, QStringLiteral("・ターボボタンが押されている間のスピード　（ボタン 3)"));
    QCOMPARE(live.m_iARel_ButtonT, 3);
    QCOMPARE(live.m_iARel_Speed, 3000);
    CStickOption expected = before;
    expected.m_eMode = STICK_ANALOG_RELATIVE;
    QCOMPARE(f.settings.StickOption(), expected);
    QCOMPARE(GlobalFileBytes(f), fileBefore);
  }

  // Pad button 3 pressed while the stick reads (-850, -870): stored and saved; the engine
  // is suspended from the dialog's construction to its destruction.
  void calibrationByAPadButton() {
    UiFixture f;
    Page p(f.context);
    p.ClickRadio(1022);
    int suspendWhileOpen = -1;
    QString live;
    const auto script = WhenDialog<AnalogAbsoluteModel>([&](ModelDialog* d) {
      suspendWhileOpen = f.engine.SuspendCount();
      SaveScreenshot(d, QStringLiteral("dlg_analog_absolute_initial"));
      f.SetControllerState(StickAt(-850, -870));
      OnTimer(d);  // no button yet: only the display
      live = Text(d, 1054) + Text(d, 1055);
      SaveScreenshot(d, QStringLiteral("dlg_analog_absolute_filled"));
      f.SetControllerState(StickAt(-850, -870, {3}));
      OnTimer(d);
    });
    p.ClickSetting(1023);
    QVERIFY(script->Ran());
    QCOMPARE(suspendWhileOpen, 1);
    QCOMPARE(live, QStringLiteral("-850,-870"));
    QCOMPARE(f.settings.StickOption().m_ptAAbs_TopLeftX, -850);
    QCOMPARE(f.settings.StickOption().m_ptAAbs_TopLeftY, -870);
    QCOMPARE(Saved(f).m_ptAAbs_TopLeftX, -850);
    QCOMPARE(Saved(f).m_ptAAbs_TopLeftY, -870);
    QCOMPARE(f.engine.SuspendCount(), 0);
  }

  // Esc changes nothing; the OK button stores (0, 0) as the corner.
  void calibrationEscAndOk() {
    UiFixture f;
    Page p(f.context);
    p.ClickRadio(1022);
    const CStickOption before = f.settings.StickOption();
    const QByteArray fileBefore = GlobalFileBytes(f);
    f.SetControllerState(StickAt(-700, -600));
    const auto script = WhenDialog<AnalogAbsoluteModel>([](ModelDialog* d) {
      OnTimer(d);
      QTest::keyClick(d, Qt::Key_Escape);
    });
    p.ClickSetting(1023);
    QVERIFY(script->Ran());
    QCOMPARE(f.settings.StickOption(), before);
    QCOMPARE(GlobalFileBytes(f), fileBefore);

    const auto okScript = WhenDialog<AnalogAbsoluteModel>([](ModelDialog* d) {
      OnTimer(d);
      ClickButton(d, 1);
    });
    p.ClickSetting(1023);
    QVERIFY(okScript->Ran());
    QCOMPARE(f.settings.StickOption().m_ptAAbs_TopLeftX, 0);
    QCOMPARE(f.settings.StickOption().m_ptAAbs_TopLeftY, 0);
    QCOMPARE(Saved(f).m_ptAAbs_TopLeftX, 0);
    QCOMPARE(f.engine.SuspendCount(), 0);
  }

  // The hold lasts as long as the dialog object, shown or not; a button still held when
  // the dialog opens is taken at the first timer event; the timer runs only while shown.
  void calibrationSuspendHold() {
    UiFixture f;
    f.SetControllerState(StickAt(-300, -200, {0, 31}));
    {
      AbsoluteDialog dialog(f.context);
      QCOMPARE(f.engine.SuspendCount(), 1);
      QVERIFY(!dialog.TimerActive());
      dialog.show();
      QVERIFY(dialog.TimerActive());
      dialog.OnTimer();
      QCOMPARE(dialog.result(), int(QDialog::Accepted));
      QCOMPARE(dialog.Model().m_ptTopLeft.x, -300);
      QCOMPARE(dialog.Model().m_ptTopLeft.y, -200);
      QVERIFY(!dialog.TimerActive());
      QCOMPARE(f.engine.SuspendCount(), 1);
    }
    QCOMPARE(f.engine.SuspendCount(), 0);
    f.SetControllerState(StickAt(-300, -200, {40}));  // beyond button 31: not watched
    AbsoluteDialog dialog(f.context);
    dialog.show();
    dialog.OnTimer();
    QVERIFY(dialog.isVisible());
    dialog.reject();
  }
};

QTEST_MAIN(PropStickTest)
#include "stick_page_test.moc"
