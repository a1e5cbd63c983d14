// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The detection dialog: which button it reports, when Esc wins, the line it shows while no
// controller is attached, and that it holds the engine's suspend counter exactly while its
// window exists.
#include "pages/detect_button_model.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/pages_fixture.h"

namespace quillaro::test {
namespace {

TEST(DetectButtonModelTest, ReportsTheHighestPressedButtonOfTheFirst32) {
  struct Case {
    std::vector<int> pressed;
    bool esc;
    int result;  // 0: still waiting
    int button;
  };
  const Case cases[] = {
      {{}, false, 0, -1},        {{0}, false, IDOK, 0},
      {{3, 7}, false, IDOK, 7},  {{31}, false, IDOK, 31},
      {{40}, false, 0, -1},  // only 0..31 are watched
      {{2, 40}, false, IDOK, 2}, {{}, true, IDCANCEL, -1},
      {{5}, true, IDCANCEL, 5},  // Esc in the same event wins; the button was seen
  };
  for (const Case& c : cases) {
    PagesFixture f;
    DIJOYSTATE2 state{};
    for (int b : c.pressed) state.rgbButtons[static_cast<std::size_t>(b)] = 0x80;
    f.SetControllerState(state);  // held when the dialog opens
    DetectButtonModel model(f.context);
    DialogRun run(model);
    if (c.esc) run.host.keysDown.insert(kVkEscape);
    run.Send(Event::Timer(DetectButtonModel::kTimerId));
    EXPECT_EQ(run.host.ended, c.result) << c.pressed.size() << " esc " << c.esc;
    EXPECT_EQ(model.m_iButton, c.button);
  }
}

TEST(DetectButtonModelTest, OpensWithTheExtraLineTheTimerAndTheFocusOnCancel) {
  PagesFixture f;
  for (const std::string extra : {"", "（キャンセルで無効にする）"}) {
    DetectButtonModel model(f.context);
    model.m_strExtraMessage = extra;
    EXPECT_EQ(model.View(DetectButtonModel::IDC_EXTRA_MESSAGE).text, "Extra Message");
    DialogRun run(model);
    EXPECT_EQ(model.View(DetectButtonModel::IDC_EXTRA_MESSAGE).text, extra);
    EXPECT_EQ(run.host.Take(), (std::vector<std::string>{"timer 1 20", "focus 2"}));
  }
}

// The line about a missing controller: there from the start while none is attached, gone
// at the first test after one is, back when it is unplugged; a change is sent only when
// it changes, not on every 20 ms test.
TEST(DetectButtonModelTest, SaysSoWhileNoControllerIsAttached) {
  constexpr int kLine = DetectButtonModel::IDC_NO_CONTROLLER;
  const auto lineChange = [](const Changes& changes) -> std::optional<bool> {
    for (const ControlChange& c : changes) {
      if (c.id == kLine && c.visible) return c.visible;
    }
    return std::nullopt;
  };
  PagesFixture f;
  f.Unplug();
  DetectButtonModel model(f.context);
  EXPECT_FALSE(model.View(kLine).visible);  // the template starts it hidden
  EXPECT_EQ(model.View(kLine).text, "コントローラーが接続されていません");
  FakeHost host;
  EXPECT_EQ(lineChange(model.Handle(Event::Init(), host)), std::optional<bool>(true));
  const Event test = Event::Timer(DetectButtonModel::kTimerId);
  EXPECT_EQ(lineChange(model.Handle(test, host)), std::nullopt);

  f.Plug({});
  EXPECT_EQ(lineChange(model.Handle(test, host)), std::optional<bool>(false));
  EXPECT_FALSE(model.View(kLine).visible);
  EXPECT_EQ(lineChange(model.Handle(test, host)), std::nullopt);
  EXPECT_EQ(host.ended, 0);  // still waiting for a button

  f.Unplug();
  EXPECT_EQ(lineChange(model.Handle(test, host)), std::optional<bool>(true));
  model.Handle(Event::Destroy(), host);

  // Opened with a controller: the line never shows.
  f.Plug({});
  DetectButtonModel attached(f.context);
  FakeHost other;
  EXPECT_EQ(lineChange(attached.Handle(Event::Init(), other)), std::nullopt);
  EXPECT_FALSE(attached.View(kLine).visible);
  attached.Handle(Event::Destroy(), other);
}

TEST(DetectButtonModelTest, HoldsTheSuspendCounterFromInitToDestroy) {
  struct Case {
    const char* way;
    Event event;
    int result;
  };
  const Case cases[] = {{"Cancel", Event::Cancel(), IDCANCEL}, {"OK", Event::Ok(), IDOK}};
  for (const Case& c : cases) {
    PagesFixture f;
    {
      DetectButtonModel model(f.context);
      EXPECT_EQ(f.engine.SuspendCount(), 0) << c.way;  // construction holds nothing
      DialogRun run(model);
      EXPECT_EQ(f.engine.SuspendCount(), 1);
      run.Send(c.event);
      EXPECT_EQ(run.host.ended, c.result);
      EXPECT_EQ(f.engine.SuspendCount(), 0);
      EXPECT_EQ(run.host.timers.size(), 0u);
    }
    {
      DetectButtonModel model(f.context);
      FakeHost host;
      model.Handle(Event::Init(), host);
      EXPECT_EQ(f.engine.SuspendCount(), 1);
    }  // gone while open
    EXPECT_EQ(f.engine.SuspendCount(), 0);
  }
}

// While the dialog is open a pad button assigned to a click produces none.
TEST(DetectButtonModelTest, PressedButtonProducesNoOutput) {
  PagesFixture f;
  PadButtonArray buttons{};
  buttons[0].m_eButtonType = BUTTON_MOUSE;
  f.settings.SetPadButtons(buttons);
  {
    DetectButtonModel model(f.context);
    DialogRun run(model);
    f.SetControllerState(PagesFixture::Pressed({0}));
    f.SetControllerState(DIJOYSTATE2{});
    EXPECT_TRUE(f.sink.Take().empty());
  }
  f.SetControllerState(PagesFixture::Pressed({0}));
  EXPECT_EQ(f.sink.Take().size(), 1u);  // the engine speaks again once the dialog is gone
}

}  // namespace
}  // namespace quillaro::test
