// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The stick page and its three dialogs: the mode radios, the positions the stored values
// open at and the values a release stores, the slow and turbo button picks, OK and Cancel,
// the live display and the calibration.
#include "pages/stick_page_model.h"

#include <gtest/gtest.h>

#include "pages/detect_button_model.h"
#include "pages/stick_dialog_models.h"
#include "support/pages_fixture.h"

namespace quillaro::test {
namespace {

using Ids = StickPageIds;
using D = StickDialogIds;

constexpr int kRadios[] = {Ids::kRadioAnalogRelative, Ids::kRadioAnalogAbsolute, Ids::kRadioDigital,
                           Ids::kRadioKeyboard};
constexpr int kSettingButtons[] = {Ids::kSetAnalogRelative, Ids::kSetAnalogAbsolute,
                                   Ids::kSetDigital};

DIJOYSTATE2 StickAt(int x, int y, std::initializer_list<int> buttons = {}) {
  return WithButtons(Stick(x, y), buttons);
}

// The page, shown; modal runs are answered by `dialog`, which gets the dialog model and
// its run.
struct Page {
  explicit Page(PagesFixture& f) : model(f.context) { model.Handle(Event::Init(), host); }
  void Click(int id) { model.Handle(Event::Click(id, true), host); }
  // The next modal run: `script` acts on the dialog; the dialog's result is returned.
  void OnDialog(std::function<void(DialogRun&)> script) {
    host.onModal = [script](PageModel& dialog) {
      DialogRun run(dialog);
      script(run);
      return run.Result();
    };
  }
  StickPageModel model;
  FakeHost host;
};

// In a dialog run: releases slider `id` at `position`.
void Release(DialogRun& run, int id, int position) {
  run.Send(Event::SliderMoved(id, position));
  run.Send(Event::SliderReleased(id, position));
}

// In a dialog run: clicks a "ボタン設定" button; the detection dialog answers with `button`,
// or is cancelled for -1.
void Pick(DialogRun& run, int id, int button) {
  run.host.onModal = [button](PageModel& detect) {
    EXPECT_EQ(static_cast<DetectButtonModel&>(detect).m_strExtraMessage,
              "（キャンセルで無効にする）");
    if (button < 0) return IDCANCEL;
    static_cast<DetectButtonModel&>(detect).m_iButton = button;
    return IDOK;
  };
  run.Send(Event::Click(id));
}

TEST(StickPageModelTest, RefreshFollowsTheMode) {
  struct Case {
    int mode;
    int radio;   // 0: none checked
    int button;  // 0: none enabled
  };
  const Case cases[] = {
      {STICK_ANALOG_RELATIVE, Ids::kRadioAnalogRelative, Ids::kSetAnalogRelative},
      {STICK_ANALOG_ABSOLUTE, Ids::kRadioAnalogAbsolute, Ids::kSetAnalogAbsolute},
      {STICK_DIGITAL, Ids::kRadioDigital, Ids::kSetDigital},
      {STICK_KEYBOARD, Ids::kRadioKeyboard, 0},
      {7, 0, 0},  // hand-edited
  };
  for (const Case& c : cases) {
    PagesFixture f;
    CStickOption option;
    option.m_eMode = static_cast<EStickMode>(c.mode);
    f.settings.SetStickOption(option);
    Page p(f);
    for (int id : kRadios) EXPECT_EQ(p.model.View(id).checked, id == c.radio) << c.mode;
    for (int id : kSettingButtons) EXPECT_EQ(p.model.View(id).enabled, id == c.button) << c.mode;
  }
}

TEST(StickPageModelTest, ModeClicksSetSaveAndRefresh) {
  PagesFixture f;
  Page p(f);
  const struct {
    int radio;
    EStickMode mode;
    int button;  // the one setting button enabled; 0: none
  } clicks[] = {{Ids::kRadioAnalogRelative, STICK_ANALOG_RELATIVE, Ids::kSetAnalogRelative},
                {Ids::kRadioAnalogAbsolute, STICK_ANALOG_ABSOLUTE, Ids::kSetAnalogAbsolute},
                {Ids::kRadioKeyboard, STICK_KEYBOARD, 0},
                {Ids::kRadioDigital, STICK_DIGITAL, Ids::kSetDigital}};
  for (const auto& c : clicks) {
    p.Click(c.radio);
    EXPECT_EQ(f.settings.StickOption().m_eMode, c.mode);
    EXPECT_EQ(f.SavedStick().m_eMode, c.mode);
    for (int id : kRadios) EXPECT_EQ(p.model.View(id).checked, id == c.radio);
    for (int id : kSettingButtons) EXPECT_EQ(p.model.View(id).enabled, id == c.button);
  }
  std::filesystem::remove(f.storage.GlobalFile());
  p.Click(Ids::kRadioDigital);  // already selected: saved again
  EXPECT_FALSE(f.GlobalFileBytes().empty());
}

// The read defaults open at the positions of the table; releasing there stores the values
// of the table; halves round away from zero.
TEST(StickPageModelTest, SpeedDialogsOpenAtTheValuesAndStoreOnRelease) {
  struct Case {
    int setting;  // the page's "設定" button
    std::vector<int> sliders;
    std::vector<int> positions;
    int releasedId;
    int releasedAt;
    std::int32_t CStickOption::*field;
    int stored;
  };
  const Case cases[] = {
      {Ids::kSetDigital,
       {D::kSpeedSlider, D::kSpeedTSlider, D::kSpeedSSlider},
       {8, 8, 8},
       D::kSpeedSlider,
       8,
       &CStickOption::m_iDRel_Speed,
       830},
      {Ids::kSetDigital, {}, {}, D::kSpeedTSlider, 8, &CStickOption::m_iDRel_SpeedT, 3050},
      {Ids::kSetDigital, {}, {}, D::kSpeedSSlider, 8, &CStickOption::m_iDRel_SpeedS, 103},
      {Ids::kSetDigital, {}, {}, D::kSpeedSSlider, 2, &CStickOption::m_iDRel_SpeedS, 58},
      {Ids::kSetAnalogRelative,
       {D::kStillRegionSlider, D::kSpeedSlider, D::kSpeedTSlider, D::kSpeedSSlider},
       {14, 5, 14, 3},
       D::kSpeedTSlider,
       14,
       &CStickOption::m_iARel_SpeedT,
       4950},
      {Ids::kSetAnalogRelative, {}, {}, D::kSpeedSSlider, 3, &CStickOption::m_iARel_SpeedS, 95},
      {Ids::kSetAnalogRelative, {}, {}, D::kSpeedSSlider, 2, &CStickOption::m_iARel_SpeedS, 73},
      {Ids::kSetAnalogRelative,
       {},
       {},
       D::kStillRegionSlider,
       2,
       &CStickOption::m_iARel_StillRegion,
       15},
  };
  for (const Case& c : cases) {
    PagesFixture f;
    Page p(f);
    p.Click(c.setting == Ids::kSetDigital ? Ids::kRadioDigital : Ids::kRadioAnalogRelative);
    std::vector<int> opened;
    int live = 0;
    p.OnDialog([&](DialogRun& run) {
      for (int id : c.sliders) {
        EXPECT_EQ(run.model.View(id).range, (SliderRange{1, 21, 1, 1}));
        opened.push_back(run.model.View(id).position);
      }
      Release(run, c.releasedId, c.releasedAt);
      live = f.settings.StickOption().*c.field;  // in the store at once
      run.Send(Event::Ok());
    });
    p.Click(c.setting);
    EXPECT_EQ(opened, c.positions);
    EXPECT_EQ(live, c.stored);
    EXPECT_EQ(f.SavedStick().*c.field, c.stored);  // OK saved it
  }
}

TEST(StickPageModelTest, CancelPutsTheCopyBackAndLeavesTheFile) {
  PagesFixture f;
  f.storage.SerializeStickOption(true);
  const CStickOption before = f.settings.StickOption();
  const std::string fileBefore = f.GlobalFileBytes();
  Page p(f);
  CStickOption live;
  std::string turbo, slow;
  p.OnDialog([&](DialogRun& run) {
    Release(run, D::kSpeedSlider, 21);
    Release(run, D::kSpeedTSlider, 1);
    Pick(run, D::kTurboButton, 12);
    Pick(run, D::kSlowButton, -1);
    live = f.settings.StickOption();
    turbo = run.model.View(D::kTurboLabel).text;
    slow = run.model.View(D::kSlowLabel).text;
    run.Send(Event::Cancel());
  });
  p.Click(Ids::kSetDigital);
  EXPECT_EQ(live.m_iDRel_Speed, 2000);
  EXPECT_EQ(live.m_iDRel_SpeedT, 2000);
  EXPECT_EQ(live.m_iDRel_ButtonT, 12);
  EXPECT_EQ(live.m_iDRel_ButtonS, -1);
  EXPECT_EQ(turbo, "・ターボボタンが押されている間のスピード　（ボタン 12)");
  EXPECT_EQ(slow, "・スローボタンが押されている間のスピード");
  EXPECT_EQ(f.settings.StickOption(), before);
  EXPECT_EQ(f.GlobalFileBytes(), fileBefore);
}

TEST(StickPageModelTest, LabelsNameTheSlowAndTurboButtons) {
  EXPECT_EQ(SlowButtonLabel(6), "・スローボタンが押されている間のスピード　（ボタン 6）");
  EXPECT_EQ(TurboButtonLabel(7), "・ターボボタンが押されている間のスピード　（ボタン 7)");
  EXPECT_EQ(SlowButtonLabel(-1), "・スローボタンが押されている間のスピード");
  EXPECT_EQ(TurboButtonLabel(-1), "・ターボボタンが押されている間のスピード");
}

// The live display every 20 ms ("%3d," and "%3d"), the dead zone's value, and the engine
// not suspended meanwhile.
TEST(StickPageModelTest, AnalogRelativeLiveDisplay) {
  PagesFixture f;
  AnalogRelativeModel model(f.context);
  DialogRun run(model);
  EXPECT_EQ(run.host.timers, (std::map<int, int>{{1, 20}}));
  EXPECT_EQ(model.View(D::kStillRegionValue).text, "195");
  EXPECT_EQ(f.engine.SuspendCount(), 0);
  const std::pair<DIJOYSTATE2, std::string> cases[] = {
      {Stick(-850, 5), "-850,  5"}, {Stick(1000, -1000), "1000,-1000"}, {Stick(0, 0), "  0,  0"}};
  for (const auto& [state, shown] : cases) {
    f.SetControllerState(state);
    run.Send(Event::Timer(1));
    EXPECT_EQ(model.View(D::kLiveX).text + model.View(D::kLiveY).text, shown);
  }
  Release(run, D::kStillRegionSlider, 2);
  EXPECT_EQ(model.View(D::kStillRegionValue).text, "15");
  run.Send(Event::Cancel());
  EXPECT_TRUE(run.host.timers.empty());
}

TEST(StickPageModelTest, OkWithoutChangesSavesTheRecordUnchanged) {
  PagesFixture f;
  CStickOption option;
  option.m_eMode = STICK_ANALOG_RELATIVE;
  option.m_iARel_Speed = 1234;  // off the grid: kept until its slider is released
  f.settings.SetStickOption(option);
  Page p(f);
  p.OnDialog([](DialogRun& run) { run.Send(Event::Ok()); });
  p.Click(Ids::kSetAnalogRelative);
  EXPECT_EQ(f.SavedStick(), option);
}

TEST(StickPageModelTest, Calibration) {
  struct Case {
    const char* way;
    DIJOYSTATE2 state;
    Event end;  // sent after a timer event that did not end the dialog
    bool stored;
    int x, y;
  };
  const Case cases[] = {
      {"pad button 3", StickAt(-850, -870, {3}), Event::Cancel(), true, -850, -870},
      {"OK button", StickAt(-700, -600), Event::Ok(), true, 0, 0},
      {"Esc", StickAt(-700, -600), Event::Cancel(), false, -900, -900},
      {"button 40 is not watched", StickAt(-700, -600, {40}), Event::Cancel(), false, -900, -900},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    PagesFixture f;
    Page p(f);
    f.SetControllerState(c.state);  // held when the dialog opens: taken at the first event
    int suspended = -1;
    std::string live;
    p.OnDialog([&](DialogRun& run) {
      suspended = f.engine.SuspendCount();
      run.Send(Event::Timer(1));
      live = run.model.View(D::kLiveX).text + run.model.View(D::kLiveY).text;
      run.Send(c.end);
    });
    p.Click(Ids::kSetAnalogAbsolute);
    EXPECT_EQ(suspended, 1);
    EXPECT_EQ(f.engine.SuspendCount(), 0);
    EXPECT_EQ(live, LiveXText(c.state.lX) + LiveYText(c.state.lY));
    EXPECT_EQ(f.settings.StickOption().m_ptAAbs_TopLeftX, c.x);
    EXPECT_EQ(f.settings.StickOption().m_ptAAbs_TopLeftY, c.y);
    EXPECT_EQ(f.SavedStick().m_ptAAbs_TopLeftX, c.x);
  }
}

TEST(StickPageModelTest, CalibrationHoldsTheEngineForTheModelsLife) {
  PagesFixture f;
  {
    AnalogAbsoluteModel model(f.context);
    EXPECT_EQ(f.engine.SuspendCount(), 1);  // from construction, shown or not
  }
  EXPECT_EQ(f.engine.SuspendCount(), 0);
}

}  // namespace
}  // namespace quillaro::test
