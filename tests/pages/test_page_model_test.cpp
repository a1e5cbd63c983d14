// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The controller test page: the suspend counter while it is active, the rows the
// controller's capabilities enable, the two wordings of the no-controller text, and the
// values and button list it shows.
#include "pages/test_page_model.h"

#include <gtest/gtest.h>

#include "support/pages_fixture.h"

namespace quillaro::test {
namespace {

using Ids = TestPageIds;

constexpr int kLabels[] = {1013, 1014, 1015, 1016, 1017, 1018, 1022, 1023, 1047, 1048};
constexpr int kValues[] = {1010, 1011, 1012, 1019, 1020, 1021, 1030, 1031, 1040, 1041};
const std::string kTemplateMessage = "ジョイスティックが繋がっていません";
const std::string kRuntimeMessage = "ジョイスティックが繋がれていません";

ControllerCaps Caps(std::initializer_list<JoyAxis> axes, int povs, int buttons) {
  ControllerCaps caps;
  for (JoyAxis axis : axes) caps.hasAxis[static_cast<std::size_t>(axis)] = true;
  caps.dwPOVs = povs;
  caps.dwButtons = buttons;
  return caps;
}

struct Page {
  explicit Page(PagesFixture& f) : model(f.context) {
    Send(Event::Init());
    Send(Event::SetActive());
  }
  void Send(const Event& event) { model.Handle(event, host); }
  void Tick() { Send(Event::Timer(TestPageModel::kTimerId)); }
  std::vector<int> Enabled(std::span<const int> ids) const {
    std::vector<int> out;
    for (int id : ids) {
      if (model.View(id).enabled) out.push_back(id);
    }
    return out;
  }
  const std::string& Text(int id) const { return model.View(id).text; }
  TestPageModel model;
  FakeHost host;
};

TEST(TestPageModelTest, SuspendAndTimerWhileActive) {
  PagesFixture f;
  {
    Page p(f);
    EXPECT_EQ(f.engine.SuspendCount(), 1);
    EXPECT_EQ(p.host.timers, (std::map<int, int>{{1, 20}}));
    p.Send(Event::KillActive());
    EXPECT_EQ(f.engine.SuspendCount(), 0);
    EXPECT_TRUE(p.host.timers.empty());
    p.Send(Event::SetActive());
    p.Send(Event::SetActive());  // held once
    EXPECT_EQ(f.engine.SuspendCount(), 1);
  }  // gone while active
  EXPECT_EQ(f.engine.SuspendCount(), 0);
}

// Until the controller changes the page keeps the template: all greyed but the buttons
// field, values "0", and the template's wording.
TEST(TestPageModelTest, TemplateStateUntilAControllerChanges) {
  PagesFixture f;
  f.Unplug();
  Page p(f);
  p.Tick();
  EXPECT_EQ(p.Enabled(kLabels), std::vector<int>{});
  EXPECT_EQ(p.Enabled(kValues), std::vector<int>{1041});
  for (int id : kValues) EXPECT_EQ(p.Text(id), id == 1041 ? "" : "0");
  EXPECT_EQ(p.Text(Ids::kMessage), kTemplateMessage);
}

TEST(TestPageModelTest, RowsFollowTheCapabilities) {
  struct Case {
    ControllerCaps caps;
    std::vector<int> labels;
    std::vector<int> values;
    std::string message;
  };
  const Case cases[] = {
      {Caps({AXIS_X, AXIS_Y}, 0, 12), {1013, 1014, 1048}, {1010, 1011, 1041}, ""},
      {Caps({AXIS_SLIDER1}, 0, 4), {1022, 1023, 1048}, {1030, 1031, 1041}, ""},  // both rows
      {Caps({AXIS_RX, AXIS_RY, AXIS_RZ}, 1, 4),
       {1016, 1017, 1018, 1047, 1048},
       {1019, 1020, 1021, 1040, 1041},
       ""},
      {Caps({}, 0, 8), {}, {1041}, kTemplateMessage},  // nothing to enumerate
  };
  for (const Case& c : cases) {
    PagesFixture f;
    Page p(f);
    f.Plug(c.caps);
    p.Tick();
    EXPECT_EQ(p.Enabled(kLabels), c.labels);
    EXPECT_EQ(p.Enabled(kValues), c.values);
    EXPECT_EQ(p.Text(Ids::kMessage), c.message);
    EXPECT_EQ(p.Text(1012), "0");
  }
}

TEST(TestPageModelTest, Texts) {
  DIJOYSTATE2 state;
  state.lX = -1000;
  state.lY = 1000;
  state.lZ = 3;
  state.lRx = -4;
  state.lRy = 5;
  state.lRz = -6;
  state.rglSlider = {7, -8};
  state.rgdwPOV[0] = kPovCentred;
  state = WithButtons(state, {0, 3, 12});
  state.rgbButtons[5] = 0x7F;  // bit 7 clear: not pressed
  PagesFixture f;
  Page p(f);
  f.Plug(Caps({AXIS_X, AXIS_Y}, 1, 12), state);
  p.Tick();
  const std::vector<std::string> expected = {"-1000", "1000", "3",  "-4", "5",
                                             "-6",    "7",    "-8", "-1", "00 03 12 "};
  for (std::size_t i = 0; i < std::size(kValues); ++i) EXPECT_EQ(p.Text(kValues[i]), expected[i]);
  state.rgdwPOV[0] = 9000;
  f.SetControllerState(state);
  p.Tick();
  EXPECT_EQ(p.Text(Ids::kPovValue), "9000");

  DIJOYSTATE2 all;
  all.rgbButtons.fill(0x80);
  const std::string list = ButtonListText(all);
  EXPECT_EQ(list.size(), 412u);
  EXPECT_EQ(list.substr(0, 6), "00 01 ");
  EXPECT_EQ(list.substr(list.size() - 8), "126 127 ");
  EXPECT_EQ(ButtonListText(DIJOYSTATE2{}), "");
}

TEST(TestPageModelTest, WithoutAHatThePovFieldKeepsItsText) {
  PagesFixture f;
  Page p(f);
  DIJOYSTATE2 state;
  state.rgdwPOV[0] = 9000;
  f.Plug(Caps({AXIS_X}, 0, 2), state);
  p.Tick();
  EXPECT_EQ(p.Text(Ids::kPovValue), "0");
}

// Unplugged: value fields grey out, labels stay, the last values stay visible, and the
// run-time wording shows. A new controller enables its rows again.
TEST(TestPageModelTest, UnplugAndReplug) {
  PagesFixture f;
  Page p(f);
  f.Plug(Caps({AXIS_X, AXIS_Y}, 0, 12), Stick(321, 0));
  p.Tick();
  f.Unplug();
  p.Tick();
  EXPECT_EQ(p.Enabled(kValues), std::vector<int>{});
  EXPECT_EQ(p.Enabled(kLabels), (std::vector<int>{1013, 1014, 1048}));
  EXPECT_EQ(p.Text(1010), "321");
  EXPECT_EQ(p.Text(Ids::kMessage), kRuntimeMessage);
  f.Plug(Caps({AXIS_X, AXIS_Y}, 0, 12));
  p.Tick();
  EXPECT_EQ(p.Enabled(kValues), (std::vector<int>{1010, 1011, 1041}));
  EXPECT_EQ(p.Text(Ids::kMessage), "");
}

// A page made later starts from the template and sets itself up for the controller still
// attached at its first tick, though that controller came before the page did.
TEST(TestPageModelTest, ANewPageSetsUpForTheSameController) {
  PagesFixture f;
  f.Plug(Caps({AXIS_X, AXIS_Y}, 0, 12));
  {
    Page first(f);
    first.Tick();
  }
  Page second(f);
  EXPECT_EQ(second.Text(Ids::kMessage), kTemplateMessage);
  second.Tick();
  EXPECT_EQ(second.Enabled(kValues), (std::vector<int>{1010, 1011, 1041}));
  EXPECT_EQ(second.Text(Ids::kMessage), "");
}

}  // namespace
}  // namespace quillaro::test
