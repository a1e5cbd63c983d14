// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The per-button sheet's pages over the working copy: which detail control each type
// enables, the option list, the redo warning, the key capture rules, the rapid-fire page's
// sliders, and the title and remembered page of the sheet.
#include "pages/button_sheet_model.h"

#include <gtest/gtest.h>

#include "pages/text.h"
#include "support/pages_fixture.h"

namespace quillaro::test {
namespace {

using Ids = AssignPageIds;

// Detail controls, in the order the tables below list them.
constexpr int kDetails[] = {Ids::kComboMouseButton, Ids::kEditKey, Ids::kComboFunction,
                            Ids::kComboOption};
// Exactly one of these is checked for a type the page knows. A type it doesn't know leaves all
// four unchecked.
constexpr int kRadios[] = {Ids::kRadioNone, Ids::kRadioMouse, Ids::kRadioKeyboard,
                           Ids::kRadioFunction};

// A sheet whose pages have been shown.
struct Sheet {
  // The views start as the template has them, so each page gets Init and then SetActive before a
  // test reads it. The events go through the same Handle call that the tests use later.
  explicit Sheet(const CPadButton& record, int index = 3) : model(index, record) {
    for (int page = 0; page < model.PageCount(); ++page) {
      Send(page, Event::Init());
      Send(page, Event::SetActive());
    }
  }
  // The changes Handle returns are dropped here, because most tests read the views afterwards. A
  // test that needs the changes has to call Handle itself, as KeyBoxRefreshRule does.
  void Send(int page, const Event& event) { model.Page(page).Handle(event, host); }
  void Assign(const Event& event) { Send(ButtonSheetModel::kAssignPage, event); }
  void Rapid(const Event& event) { Send(ButtonSheetModel::kRapidPage, event); }
  const ControlView& A(int id) { return model.AssignPage().View(id); }
  const ControlView& R(int id) { return model.RapidPage().View(id); }
  // This is the model's working copy, not the record the test passed in, so the two can be
  // compared to see what an event wrote.
  CPadButton& Record() { return model.m_PadButton; }

  ButtonSheetModel model;
  FakeHost host;
};

// A vkey of 0 stands for no key yet: the box then shows its prompt instead of a key name.
CPadButton Keyboard(int vkey) {
  CPadButton b;
  b.m_eButtonType = BUTTON_KEYBOARD;
  b.m_nKeyboardVKey = vkey;
  return b;
}

TEST(ButtonSheetModelTest, TitlePagesAndLists) {
  // The title shows the index as it is, counted from 0, so the first button is 0 and not 1.
  for (int index : {0, 7, 20, 31}) {
    Sheet sheet(CPadButton{}, index);
    EXPECT_EQ(sheet.model.Title(), Concat({" ボタン ", std::to_string(index)}));
  }
  Sheet sheet(CPadButton{});
  EXPECT_EQ(sheet.model.Buttons(), SheetButtons::kOkCancel);
  EXPECT_EQ(sheet.model.Page(0).Template().caption, std::string("割り当て"));
  EXPECT_EQ(sheet.model.Page(1).Template().caption, std::string("連打・その他"));
  EXPECT_EQ(
      sheet.A(Ids::kComboMouseButton).items,
      (std::vector<std::string>{"左クリック", "右クリック", "中央クリック", "ダブルクリック"}));
  // Rows follow the values of EFunctionButton, which is why later tests pass FUNC_ constants as
  // row numbers to SelChange.
  EXPECT_EQ(sheet.A(Ids::kComboFunction).items.size(), 12u);
  EXPECT_EQ(sheet.A(Ids::kComboFunction).items.front(), "下スクロール");
}

TEST(ButtonSheetModelTest, TypeEnablesOneDetailControl) {
  struct Case {
    EFunctionButton function;  // stored
    int radio;                 // clicked
    EButtonType type;          // stored afterwards
    std::array<bool, 4> enabled;
  };
  // The option box needs two things at once: the function type and a scroll function.
  // FUNC_SCROLL_DOWN with the function radio enables it, while FUNC_SCROLL_UP with the mouse radio
  // leaves it disabled, although a scroll function is still stored.
  const Case cases[] = {
      {FUNC_CUT, Ids::kRadioMouse, BUTTON_MOUSE, {true, false, false, false}},
      {FUNC_CUT, Ids::kRadioKeyboard, BUTTON_KEYBOARD, {false, true, false, false}},
      {FUNC_CUT, Ids::kRadioFunction, BUTTON_FUNCTION, {false, false, true, false}},
      {FUNC_SCROLL_DOWN, Ids::kRadioFunction, BUTTON_FUNCTION, {false, false, true, true}},
      {FUNC_SCROLL_UP, Ids::kRadioMouse, BUTTON_MOUSE, {true, false, false, false}},
      {FUNC_SCROLL_DOWN, Ids::kRadioNone, BUTTON_NONE, {false, false, false, false}},
  };
  for (const Case& c : cases) {
    CPadButton record;
    // The record must start with a type other than the clicked one, or the check of the stored
    // type would pass even if the click did nothing.
    record.m_eButtonType = c.radio == Ids::kRadioNone ? BUTTON_FUNCTION : BUTTON_NONE;
    record.m_eFunctionButton = c.function;
    Sheet sheet(record);
    sheet.Assign(Event::Click(c.radio, true));
    EXPECT_EQ(sheet.Record().m_eButtonType, c.type);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(sheet.A(kDetails[i]).enabled, c.enabled[i]) << i;
    for (int id : kRadios) EXPECT_EQ(sheet.A(id).checked, id == c.radio) << id;
    CPadButton expected = record;
    expected.m_eButtonType = c.type;
    EXPECT_EQ(sheet.Record(), expected);  // nothing but the type changed
  }
}

TEST(ButtonSheetModelTest, StoredValuesOutsideTheListsChooseAndEnableNothing) {
  CPadButton record;
  record.m_eButtonType = static_cast<EButtonType>(9);
  record.m_eMouseButton = static_cast<EMouseButton>(-1);
  // The list has twelve functions, so 40 names no row. The combo then selects nothing, and the
  // option list falls back to its single placeholder line because 40 is no scroll function either.
  record.m_eFunctionButton = static_cast<EFunctionButton>(40);
  record.m_eScrollSetting = static_cast<EScrollSetting>(7);
  record.m_nKeyboardVKey = 0x1FF;
  record.SetRFSpeed(99);
  record.m_iRFWaitTime = -300;
  record.m_bRF = true;
  Sheet sheet(record);
  for (int id : kRadios) EXPECT_FALSE(sheet.A(id).checked);
  for (int id : kDetails) EXPECT_FALSE(sheet.A(id).enabled);
  EXPECT_EQ(sheet.A(Ids::kComboFunction).selection, -1);
  EXPECT_EQ(sheet.A(Ids::kComboMouseButton).selection, -1);
  EXPECT_EQ(sheet.A(Ids::kComboOption).items, std::vector<std::string>{"ｵﾌﾟｼｮﾝなし"});
  // Each slider shows the nearest end of its range: a speed of 99 stands at 10 and a wait of -300
  // ms at 0.
  EXPECT_EQ(sheet.R(RapidPageIds::kSliderSpeed).position, 10);
  EXPECT_EQ(sheet.R(RapidPageIds::kSliderWaitTime).position, 0);
  // Showing a value must not correct it. The limits apply to the views alone, and opening the
  // sheet writes nothing back to the record.
  EXPECT_EQ(sheet.Record(), record);
}

TEST(ButtonSheetModelTest, OptionListAndRedoWarningFollowTheFunction) {
  const std::vector<std::string> scroll{"3ライン", "6ライン", "9ライン", "1ページ"};
  const std::string warning = "やり直し機能は正しく動作しないソフトもあります";
  CPadButton record;
  record.m_eButtonType = BUTTON_FUNCTION;
  record.m_eScrollSetting = SCROLL_9_LINES;
  Sheet sheet(record);
  EXPECT_EQ(sheet.A(Ids::kComboOption).items, std::vector<std::string>{"ｵﾌﾟｼｮﾝなし"});
  EXPECT_EQ(sheet.A(Ids::kComboOption).selection, 0);
  EXPECT_FALSE(sheet.A(Ids::kComboOption).enabled);

  sheet.Assign(Event::SelChange(Ids::kComboFunction, FUNC_SCROLL_DOWN));
  EXPECT_EQ(sheet.A(Ids::kComboOption).items, scroll);
  EXPECT_EQ(sheet.A(Ids::kComboOption).selection, SCROLL_9_LINES);
  EXPECT_TRUE(sheet.A(Ids::kComboOption).enabled);
  sheet.Assign(Event::SelChange(Ids::kComboOption, SCROLL_PAGE));
  EXPECT_EQ(sheet.Record().m_eScrollSetting, SCROLL_PAGE);

  sheet.Assign(Event::SelChange(Ids::kComboFunction, FUNC_CLOSE));
  EXPECT_FALSE(sheet.A(Ids::kComboOption).enabled);
  sheet.Assign(Event::SelChange(Ids::kComboOption, 0));  // only a scroll function takes it
  EXPECT_EQ(sheet.Record().m_eScrollSetting, SCROLL_PAGE);

  sheet.Assign(Event::SelChange(Ids::kComboFunction, FUNC_REDO));
  EXPECT_EQ(sheet.A(Ids::kSpecialMessage).text, warning);
  sheet.Assign(Event::Click(Ids::kRadioMouse, true));  // the function field alone decides
  EXPECT_EQ(sheet.A(Ids::kSpecialMessage).text, warning);
  sheet.Assign(Event::SelChange(Ids::kComboFunction, FUNC_UNDO));
  EXPECT_EQ(sheet.A(Ids::kSpecialMessage).text, "");

  // The type "マウス" with a scroll function stored: the amounts show, the list is off.
  sheet.Assign(Event::Click(Ids::kRadioFunction, true));
  sheet.Assign(Event::SelChange(Ids::kComboFunction, FUNC_SCROLL_UP));
  sheet.Assign(Event::Click(Ids::kRadioMouse, true));
  EXPECT_EQ(sheet.A(Ids::kComboOption).items, scroll);
  EXPECT_EQ(sheet.A(Ids::kComboOption).selection, SCROLL_PAGE);
  EXPECT_FALSE(sheet.A(Ids::kComboOption).enabled);

  // Stored with another type, the redo function shows its warning from the start.
  record.m_eButtonType = BUTTON_NONE;
  record.m_eFunctionButton = FUNC_REDO;
  Sheet other(record);
  EXPECT_EQ(other.A(Ids::kSpecialMessage).text, warning);
}

TEST(ButtonSheetModelTest, KeyCapture) {
  // The last captured key is static and outlives each sheet. Setting it to -1, which is no key
  // code, keeps this test independent of the ones that ran before it.
  AssignPageModel::s_nLastHookVKey = -1;
  Sheet sheet(Keyboard(0));
  EXPECT_EQ(sheet.A(Ids::kEditKey).text, "ボックス内でキーをタイプしてください");
  EXPECT_EQ(sheet.A(Ids::kEditKey).look, (EditLook{true, AssignPageModel::kKeyTextColour}));
  // Empties the host's log of what opening the sheet wrote, so that the next Take shows the
  // capture request alone.
  sheet.host.Take();

  // Keys reach the record only while the box has the focus, and the host is asked to
  // capture exactly then.
  sheet.Assign(Event::Key(Ids::kEditKey, 0x41, 0x001E0001));
  EXPECT_EQ(sheet.Record().m_nKeyboardVKey, 0);
  sheet.Assign(Event::Focus(Ids::kEditKey, true));
  EXPECT_EQ(sheet.host.Take(), std::vector<std::string>{"capture 1040 on"});
  struct Key {
    std::int32_t vkey;
    // Unsigned because a release sets the top bit: 0xC01E0001 does not fit a signed 32-bit value.
    // It is cast for the event and cast back for the comparison, which keeps the bits as they are.
    std::uint32_t lparam;
    const char* shown;
  };
  const Key keys[] = {
      {0x41, 0x001E0001u, "A"},       // press
      {0x41, 0xC01E0001u, "A"},       // release: the record keeps the release's parameter
      {0x1B, 0x00010001u, "Escape"},  // Esc is a key like any other
      {0x09, 0x000F0001u, "Tab"},    {0x12, 0xC0380001u, "Alt"},
  };
  for (const Key& k : keys) {
    sheet.Assign(Event::Key(Ids::kEditKey, k.vkey, static_cast<std::int32_t>(k.lparam)));
    EXPECT_EQ(sheet.Record().m_nKeyboardVKey, k.vkey);
    EXPECT_EQ(static_cast<std::uint32_t>(sheet.Record().m_nKeyboardLParam), k.lparam);
    EXPECT_EQ(sheet.A(Ids::kEditKey).text, k.shown);
  }
  EXPECT_EQ(AssignPageModel::s_nLastHookVKey, 0x12);
  EXPECT_FALSE(sheet.host.ended);  // nothing ends the sheet

  sheet.Assign(Event::Focus(Ids::kEditKey, false));
  EXPECT_EQ(sheet.host.Take(), std::vector<std::string>{"capture 1040 off"});
  // B arrives after the focus has gone, so the record keeps Alt (0x12), the last key of the table.
  sheet.Assign(Event::Key(Ids::kEditKey, 0x42, 0x00300001));
  EXPECT_EQ(sheet.Record().m_nKeyboardVKey, 0x12);

  // Another type: the box takes the toolkit's own read-only look.
  sheet.Assign(Event::Click(Ids::kRadioMouse, true));
  EXPECT_FALSE(sheet.A(Ids::kEditKey).look.editable);
  EXPECT_FALSE(sheet.A(Ids::kEditKey).enabled);
}

// The box is refreshed when a key differs from the run's last capture or from the key the
// record holds: a new sheet's first key shows even when it was the run's last one.
TEST(ButtonSheetModelTest, KeyBoxRefreshRule) {
  // The run's last key is A (0x41) and the record holds B (0x42). Typing A therefore matches the
  // static, and only the difference from the record can cause the refresh.
  AssignPageModel::s_nLastHookVKey = 0x41;
  Sheet sheet(Keyboard(0x42));
  EXPECT_EQ(sheet.A(Ids::kEditKey).text, "B");
  sheet.Assign(Event::Focus(Ids::kEditKey, true));
  const Changes changes =
      sheet.model.AssignPage().Handle(Event::Key(Ids::kEditKey, 0x41, 0x001E0001), sheet.host);
  EXPECT_FALSE(changes.empty());
  EXPECT_EQ(sheet.A(Ids::kEditKey).text, "A");
  // The same key again: nothing to refresh.
  EXPECT_TRUE(sheet.model.AssignPage()
                  .Handle(Event::Key(Ids::kEditKey, 0x41, 0x001E0001), sheet.host)
                  .empty());
}

TEST(ButtonSheetModelTest, WaitTimeMapping) {
  // One position is 100 ms, and a half goes down: 150 stays at 1 and 250 at 2, while 151 moves up
  // to 2. Values beyond the ends are limited to 0 and 20, and the largest int must get there
  // without overflowing.
  const std::pair<int, int> cases[] = {
      {0, 0},     {149, 1},   {150, 1},  {151, 2},         {250, 2},
      {2000, 20}, {2500, 20}, {-300, 0}, {2147483647, 20},
  };
  for (const auto& [ms, position] : cases) {
    EXPECT_EQ(WaitTimeToPosition(ms), position) << ms;
    CPadButton record;
    record.m_iRFWaitTime = ms;
    Sheet sheet(record);
    EXPECT_EQ(sheet.R(RapidPageIds::kSliderWaitTime).position, position) << ms;
  }
  // Each position has to survive the trip to milliseconds and back, or a stored value would reopen
  // at a different place from where the user left the slider.
  for (int p = kWaitTimeMinPosition; p <= kWaitTimeMaxPosition; ++p) {
    EXPECT_EQ(WaitTimeToPosition(PositionToWaitTime(p)), p);
  }
}

TEST(ButtonSheetModelTest, RapidFirePage) {
  CPadButton record;
  record.SetRFSpeed(0);
  record.m_iRFWaitTime = 250;
  Sheet sheet(record);
  // These follow the rapid-fire check as a group. The reverse check is not among them: it stays
  // enabled when rapid fire is off.
  const int rfControls[] = {RapidPageIds::kSliderSpeed,
                            RapidPageIds::kSliderWaitTime,
                            1085,
                            1086,
                            1087,
                            1088,
                            1089,
                            1090};
  for (int id : rfControls) EXPECT_FALSE(sheet.R(id).enabled) << id;
  EXPECT_EQ(sheet.R(RapidPageIds::kSliderSpeed).range, (SliderRange{1, 10, 1, 1}));
  EXPECT_EQ(sheet.R(RapidPageIds::kSliderWaitTime).range, (SliderRange{0, 20, 1, 1}));
  EXPECT_EQ(sheet.R(RapidPageIds::kSliderSpeed).position, 1);  // a speed of 0 shows at 1
  EXPECT_EQ(sheet.R(RapidPageIds::kSliderWaitTime).position, 2);

  sheet.Rapid(Event::Click(RapidPageIds::kCheckRF, true));
  EXPECT_TRUE(sheet.Record().m_bRF);
  for (int id : rfControls) EXPECT_TRUE(sheet.R(id).enabled) << id;
  sheet.Rapid(Event::Click(RapidPageIds::kCheckReverse, true));
  EXPECT_TRUE(sheet.Record().m_bReverse);
  EXPECT_TRUE(sheet.R(RapidPageIds::kCheckReverse).checked);

  // Moving without the mouse changes the position only; the release takes it.
  sheet.Rapid(Event::SliderMoved(RapidPageIds::kSliderSpeed, 3));
  sheet.Rapid(Event::SliderMoved(RapidPageIds::kSliderWaitTime, 3));
  EXPECT_EQ(sheet.Record().m_iRFSpeed, 0);
  EXPECT_EQ(sheet.Record().m_iRFWaitTime, 250);
  // A release stores its own slider only. The wait time slider already stands at 3, yet the record
  // keeps 250 ms until that slider is released too.
  sheet.Rapid(Event::SliderReleased(RapidPageIds::kSliderSpeed, 3));
  EXPECT_EQ(sheet.Record().m_iRFSpeed, 3);
  // The interval is derived from the speed and stored beside it, so both must change together.
  EXPECT_EQ(sheet.Record().m_fRFInterval, RFIntervalFromSpeed(3));
  EXPECT_EQ(sheet.Record().m_iRFWaitTime, 250);
  // The release writes the value of the position even if that is where the slider opened: position
  // 2 gives 200 ms, and the 250 is gone.
  sheet.Rapid(Event::SliderReleased(RapidPageIds::kSliderWaitTime, 2));
  EXPECT_EQ(sheet.Record().m_iRFWaitTime, 200);  // 250 ms showed at 2

  sheet.Rapid(Event::Click(RapidPageIds::kCheckRF, false));
  for (int id : rfControls) EXPECT_FALSE(sheet.R(id).enabled) << id;
  EXPECT_TRUE(sheet.R(RapidPageIds::kCheckReverse).enabled);
}

TEST(ButtonSheetModelTest, TheRecordPassedInIsOnlyReadAndThePageIsRememberedForTheRun) {
  // The remembered page is static as well, so it is reset here rather than taken from whatever
  // test ran earlier.
  ButtonSheetModel::s_nLastActivePage = 0;
  CPadButton record;
  record.m_eButtonType = BUTTON_MOUSE;
  const CPadButton original = record;
  {
    // The first sheet is destroyed at the end of this block, so the page can reach the next one
    // only through the static.
    Sheet sheet(record);
    sheet.Assign(Event::Click(Ids::kRadioFunction, true));
    EXPECT_EQ(sheet.Record().m_eButtonType, BUTTON_FUNCTION);
    EXPECT_EQ(sheet.model.StartPage(), 0);
    // The page is remembered on Cancel just as on OK; the result makes no difference to it.
    sheet.model.Ended(ButtonSheetModel::kRapidPage, IDCANCEL);
  }
  EXPECT_EQ(record, original);
  Sheet next(record);
  EXPECT_EQ(next.model.StartPage(), ButtonSheetModel::kRapidPage);
  next.model.Ended(ButtonSheetModel::kAssignPage, IDOK);
  EXPECT_EQ(ButtonSheetModel::s_nLastActivePage, 0);
}

}  // namespace
}  // namespace quillaro::test
