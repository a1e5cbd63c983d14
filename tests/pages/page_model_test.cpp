// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// What every model relies on: the views start as the template has them, the changes of one
// event come out once per control with the last value of each field, and the host's
// reports of the user's changes keep the views true.
#include "pages/page_model.h"

#include <gtest/gtest.h>

#include "support/pages_fixture.h"

namespace quillaro::test {
namespace {

constexpr ControlTemplate kControls[] = {
    {10, ControlKind::kStatic, "label", 4, 4, 40, 8},
    {11, ControlKind::kStatic, "off", 4, 14, 40, 8, kFlagDisabled},
    {12, ControlKind::kListBox, "", 4, 24, 40, 30, kFlagSorted},
    {13, ControlKind::kSlider, "", 4, 60, 40, 15},
    {14, ControlKind::kEdit, "", 4, 80, 40, 12},
    {IDOK, ControlKind::kDefPushButton, "OK", 4, 100, 30, 14},
};
constexpr DialogTemplate kTemplate{900, "test", 90, 120, kControls};

// A model whose events run a script of control writes.
class ScriptModel : public PageModel {
 public:
  ScriptModel() : PageModel(kTemplate) {}
  std::function<void(ScriptModel&, const Event&)> script;
  using PageModel::Check;
  using PageModel::Enable;
  using PageModel::Select;
  using PageModel::SetItems;
  using PageModel::SetPosition;
  using PageModel::SetRange;
  using PageModel::SetText;
  DialogHost& HostOf() const { return Host(); }

 protected:
  void OnEvent(const Event& event) override {
    if (script) {
      script(*this, event);
    } else {
      PageModel::OnEvent(event);
    }
  }
};

TEST(PageModelTest, ViewsStartFromTheTemplate) {
  ScriptModel model;
  EXPECT_EQ(model.View(10).text, "label");
  EXPECT_TRUE(model.View(10).enabled);
  EXPECT_FALSE(model.View(11).enabled);
  EXPECT_EQ(model.View(12).selection, -1);
  EXPECT_EQ(model.View(999).text, "");  // not in the template
  EXPECT_FALSE(model.Initialised());
}

TEST(PageModelTest, OneChangePerControlWithTheLastValues) {
  ScriptModel model;
  model.script = [](ScriptModel& m, const Event&) {
    m.Enable(10, false);
    m.SetText(11, "first");
    m.Enable(10, true);  // a control is never shown disabled for a moment
    m.SetText(11, "second");
    m.Check(10, true);
  };
  FakeHost host;
  const Changes changes = model.Handle(Event::Init(), host);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].id, 10);
  EXPECT_EQ(changes[0].enabled, true);
  EXPECT_EQ(changes[0].checked, true);
  EXPECT_FALSE(changes[0].text.has_value());
  EXPECT_EQ(changes[1].id, 11);
  EXPECT_EQ(changes[1].text, "second");
  EXPECT_EQ(model.View(11).text, "second");
  // The next event starts afresh, and writes the same values again (a host re-applies).
  EXPECT_EQ(model.Handle(Event::Click(IDOK), host).size(), 2u);
}

TEST(PageModelTest, ListsAndSliders) {
  ScriptModel model;
  model.script = [](ScriptModel& m, const Event& e) {
    if (e.kind != EventKind::kInit) return;
    m.SetItems(12, {"a", "b", "c"});
    m.Select(12, 2);
    m.Select(12, 7);  // beyond the items: none
    m.SetRange(13, SliderRange{1, 10, 1, 1});
    m.SetPosition(13, 40);
  };
  FakeHost host;
  const Changes changes = model.Handle(Event::Init(), host);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].items, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(changes[0].selection, -1);
  EXPECT_EQ(changes[1].position, 10);  // limited to the range
  EXPECT_EQ(model.View(13).position, 10);

  // New items leave no row selected, whatever was selected before in the same event.
  model.script = [](ScriptModel& m, const Event&) {
    m.Select(12, 1);
    m.SetItems(12, {"x", "y"});
  };
  const Changes refill = model.Handle(Event::Click(IDOK), host);
  ASSERT_EQ(refill.size(), 1u);
  EXPECT_EQ(refill[0].items, (std::vector<std::string>{"x", "y"}));
  EXPECT_FALSE(refill[0].selection.has_value());
  EXPECT_EQ(model.View(12).selection, -1);
}

TEST(PageModelTest, TheHostsReportsKeepTheViewsTrue) {
  ScriptModel model;
  model.script = [](ScriptModel& m, const Event& e) {
    if (e.kind == EventKind::kInit) {
      m.SetItems(12, {"a", "b"});
      m.SetRange(13, SliderRange{0, 20, 1, 1});
    }
  };
  FakeHost host;
  model.Handle(Event::Init(), host);
  struct Case {
    Event event;
    int id;
    std::function<bool(const ControlView&)> holds;
  };
  const Case cases[] = {
      {Event::SelChange(12, 1), 12, [](const ControlView& v) { return v.selection == 1; }},
      {Event::SelChange(12, 5), 12, [](const ControlView& v) { return v.selection == -1; }},
      {Event::EditChange(14, "typed"), 14, [](const ControlView& v) { return v.text == "typed"; }},
      {Event::Click(10, true), 10, [](const ControlView& v) { return v.checked; }},
      {Event::SliderMoved(13, 7), 13, [](const ControlView& v) { return v.position == 7; }},
      {Event::SliderReleased(13, 99), 13, [](const ControlView& v) { return v.position == 20; }},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(model.Handle(c.event, host).empty());
    EXPECT_TRUE(c.holds(model.View(c.id))) << static_cast<int>(c.event.kind);
  }
}

TEST(PageModelTest, OkAndCancelEndADialogByDefault) {
  ScriptModel model;
  FakeHost host;
  model.Handle(Event::Ok(), host);
  EXPECT_EQ(host.ended, IDOK);
  model.Handle(Event::Cancel(), host);
  EXPECT_EQ(host.ended, IDCANCEL);
}

// An event that arrives while an earlier one waits in a modal run answers its own changes
// and the earlier one's so far; the earlier one then answers the rest.
TEST(PageModelTest, EventsDuringAModalRun) {
  ScriptModel model;
  FakeHost host;
  Changes inner;
  model.script = [&](ScriptModel& m, const Event& e) {
    if (e.kind == EventKind::kClick) {
      m.SetText(10, "before");
      m.HostOf().RunModal(m);
      m.SetText(11, "after");
    } else if (e.kind == EventKind::kCommand) {
      m.Enable(14, false);
    }
  };
  host.onModal = [&](PageModel& m) {
    inner = m.Handle(Event::Command(1), host);
    return IDOK;
  };
  const Changes outer = model.Handle(Event::Click(IDOK), host);
  ASSERT_EQ(inner.size(), 2u);
  EXPECT_EQ(inner[0].text, "before");
  EXPECT_EQ(inner[1].enabled, false);
  ASSERT_EQ(outer.size(), 1u);
  EXPECT_EQ(outer[0].text, "after");
}

TEST(PageModelTest, TheWindowExistsFromItsFirstEventToItsDestruction) {
  ScriptModel model;
  FakeHost host;
  model.Handle(Event::Command(1), host);  // from outside: no window yet
  EXPECT_FALSE(model.Initialised());
  model.Handle(Event::SetActive(), host);
  EXPECT_TRUE(model.Initialised());
  model.Handle(Event::Destroy(), host);
  EXPECT_FALSE(model.Initialised());
}

}  // namespace
}  // namespace quillaro::test
