// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The page of the favourites that follow the window in front and its rule dialog: what the
// page shows, each command's effect on the stored rules and on the program's following,
// the dialog's refusals, and picking a window.
#include "pages/auto_switch_page_model.h"

#include <gtest/gtest.h>

#include "pages/focus_rule_model.h"
#include "pages/foreground_service.h"
#include "pages/main_sheet_model.h"
#include "support/pages_fixture.h"

namespace quillaro::test {
namespace {

using Ids = AutoSwitchPageIds;
using RuleIds = FocusRuleIds;

class FakeForeground : public ForegroundService {
 public:
  std::string unavailable;
  std::vector<FocusRules> told;
  std::function<void(const ForegroundWindow&)> pick;
  int cancels = 0;

  std::string Unavailable() const override { return unavailable; }
  void PickNextWindow(std::function<void(const ForegroundWindow&)> picked) override {
    pick = std::move(picked);
  }
  void CancelPick() override {
    pick = nullptr;
    ++cancels;
  }
  void RulesChanged(const FocusRules& rules) override { told.push_back(rules); }
};

FocusRule Rule(std::string program, std::string title, std::string favourite) {
  return FocusRule{std::move(program), std::move(title), std::move(favourite)};
}

class AutoSwitchPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f.WriteFavourite("game");
    f.WriteFavourite("video");
    f.storage.SetCurrentFavourite("game");
    f.storage.SerializeFavourite(false);
  }
  PageContext& WithForeground() {
    f.context.foreground = &foreground;
    return f.context;
  }
  void Open() {
    Send(page, host, Event::Init());
    Send(page, host, Event::SetActive());
  }
  // The rule dialog, as a user fills it, for the next modal run.
  void AnswerDialog(std::string program, std::string title, int favouriteRow) {
    host.onModal = [=](PageModel& dialog) {
      DialogRun run(dialog);
      run.Send(Event::EditChange(RuleIds::kProgram, program));
      run.Send(Event::EditChange(RuleIds::kTitle, title));
      run.Send(Event::SelChange(RuleIds::kFavourite, favouriteRow));
      run.Send(Event::Ok());
      return run.Result();
    };
  }
  std::vector<bool> Enabled() const {
    std::vector<bool> out;
    for (int id : {Ids::kEdit, Ids::kDelete, Ids::kUp, Ids::kDown}) {
      out.push_back(page.View(id).enabled);
    }
    return out;
  }

  PagesFixture f;
  FakeForeground foreground;
  FakeHost host;
  AutoSwitchPageModel page{WithForeground()};
};

TEST_F(AutoSwitchPageTest, ShowsTheStoredRulesAndWhyTheyCannotWork) {
  f.storage.SaveFocusRules(
      {true, {Rule("game.exe", "", "game"), Rule("firefox", "YouTube", "gone")}});
  struct Case {
    const char* name;
    bool service;
    std::string unavailable;
    std::string line;  // empty: hidden
  };
  const Case cases[] = {
      {"working", true, "", ""},
      {"the service says why not", true, "Waylandでは前面のウィンドウがわからず、働きません",
       "Waylandでは前面のウィンドウがわからず、働きません"},
      {"no service at all", false, "", kForegroundUnavailableText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    foreground.unavailable = c.unavailable;
    f.context.foreground = c.service ? &foreground : nullptr;
    AutoSwitchPageModel shown(f.context);
    Send(shown, host, Event::Init());
    Send(shown, host, Event::SetActive());
    EXPECT_TRUE(shown.View(Ids::kEnable).checked);
    EXPECT_EQ(shown.View(Ids::kUnavailable).visible, !c.line.empty());
    EXPECT_EQ(shown.View(Ids::kUnavailable).text, c.line);
    EXPECT_EQ(shown.View(Ids::kRules).items,
              (std::vector<std::string>{"game.exe ｜ ＊ → game",
                                        "firefox ｜ YouTube → gone（見つかりません）"}));
  }
}

TEST_F(AutoSwitchPageTest, EveryCommandSavesAndTellsTheFollowing) {
  Open();
  EXPECT_EQ(Enabled(), (std::vector{false, false, false, false}));

  Send(page, host, Event::Click(Ids::kEnable, true));
  AnswerDialog("game.exe", "", 0);  // rows: game, video
  Send(page, host, Event::Click(Ids::kAdd));
  AnswerDialog("vlc", "", 1);
  Send(page, host, Event::Click(Ids::kAdd));
  const FocusRules added{true, {Rule("game.exe", "", "game"), Rule("vlc", "", "video")}};
  EXPECT_EQ(f.storage.LoadFocusRules(), added);
  EXPECT_EQ(page.View(Ids::kRules).selection, 1);  // the new rule
  EXPECT_EQ(Enabled(), (std::vector{true, true, true, false}));

  Send(page, host, Event::Click(Ids::kUp));
  EXPECT_EQ(f.storage.LoadFocusRules().rules.front(), Rule("vlc", "", "video"));
  EXPECT_EQ(page.View(Ids::kRules).selection, 0);
  EXPECT_EQ(Enabled(), (std::vector{true, true, false, true}));

  AnswerDialog("mpv", "Movie", 1);
  Send(page, host, Event::Click(Ids::kEdit));
  EXPECT_EQ(f.storage.LoadFocusRules().rules.front(), Rule("mpv", "Movie", "video"));

  host.answers = {IDCANCEL, IDOK};
  Send(page, host, Event::Click(Ids::kDelete));  // asked, not confirmed
  EXPECT_EQ(f.storage.LoadFocusRules().rules.size(), 2u);
  Send(page, host, Event::Click(Ids::kDelete));
  EXPECT_EQ(f.storage.LoadFocusRules(), (FocusRules{true, {Rule("game.exe", "", "game")}}));
  EXPECT_EQ(page.View(Ids::kRules).selection, 0);

  Send(page, host, Event::Click(Ids::kEnable, false));
  EXPECT_FALSE(f.storage.LoadFocusRules().enabled);
  // Told once per change, each time with what was saved.
  ASSERT_EQ(foreground.told.size(), 7u);
  EXPECT_EQ(foreground.told.back(), f.storage.LoadFocusRules());

  // A cancelled dialog changes nothing.
  host.onModal = nullptr;
  Send(page, host, Event::Click(Ids::kAdd));
  Send(page, host, Event::Click(Ids::kEdit));
  EXPECT_EQ(foreground.told.size(), 7u);
}

TEST_F(AutoSwitchPageTest, TheDialogRefusesWhatCannotBeARule) {
  struct Case {
    const char* name;
    std::string program;
    int favouriteRow;
    std::string message;
  };
  const Case cases[] = {
      {"no program", "", 0, "プログラムを入力してください。"},
      {"no favourite", "game.exe", -1, "お気に入りを選んでください。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FocusRuleModel dialog(f.context, Rule("", "", ""));
    DialogRun run(dialog);
    run.Send(Event::EditChange(RuleIds::kProgram, c.program));
    run.Send(Event::SelChange(RuleIds::kFavourite, c.favouriteRow));
    run.Send(Event::Ok());
    EXPECT_FALSE(run.Ended());
    ASSERT_EQ(run.host.messages.size(), 1u);
    EXPECT_EQ(run.host.messages[0].text, c.message);
  }
}

TEST_F(AutoSwitchPageTest, ARuleOfAMissingFavouriteKeepsIt) {
  FocusRuleModel dialog(f.context, Rule("a", "t", "gone"));
  DialogRun run(dialog);
  EXPECT_EQ(dialog.View(RuleIds::kFavourite).items,
            (std::vector<std::string>{"game", "video", "gone（見つかりません）"}));
  EXPECT_EQ(dialog.View(RuleIds::kFavourite).selection, 2);
  EXPECT_EQ(dialog.View(RuleIds::kProgram).text, "a");
  run.Send(Event::Ok());
  EXPECT_EQ(run.Result(), IDOK);
  EXPECT_EQ(dialog.m_rule, Rule("a", "t", "gone"));
}

TEST_F(AutoSwitchPageTest, PickingAWindowFillsProgramAndTitle) {
  FocusRuleModel dialog(f.context, Rule("", "", "game"));
  DialogRun run(dialog);
  EXPECT_TRUE(dialog.View(RuleIds::kPick).enabled);
  run.host.Take();
  run.Send(Event::Click(RuleIds::kPick));
  EXPECT_TRUE(dialog.View(RuleIds::kPickMessage).visible);
  EXPECT_EQ(run.host.Take(), std::vector<std::string>{"timer 1 100"});
  ASSERT_TRUE(foreground.pick);

  run.Send(Event::Timer(FocusRuleModel::kPickTimer));  // nothing picked yet
  EXPECT_EQ(dialog.View(RuleIds::kProgram).text, "");
  foreground.pick(ForegroundWindow{7, {"game.exe", "Game"}, "Game - Level 2", false});
  run.Send(Event::Timer(FocusRuleModel::kPickTimer));
  EXPECT_EQ(dialog.View(RuleIds::kProgram).text, "game.exe");
  EXPECT_EQ(dialog.View(RuleIds::kTitle).text, "Game - Level 2");
  EXPECT_FALSE(dialog.View(RuleIds::kPickMessage).visible);
  EXPECT_EQ(run.host.Take(), std::vector<std::string>{"kill 1"});
  run.Send(Event::Ok());
  EXPECT_EQ(dialog.m_rule, Rule("game.exe", "Game - Level 2", "game"));
}

TEST_F(AutoSwitchPageTest, APickOutlivingItsDialogGoesNowhere) {
  std::function<void(const ForegroundWindow&)> late;
  {
    FocusRuleModel dialog(f.context, Rule("", "", "game"));
    DialogRun run(dialog);
    run.Send(Event::Click(RuleIds::kPick));
    late = foreground.pick;
    run.Send(Event::Cancel());
    EXPECT_EQ(foreground.cancels, 1);
    EXPECT_FALSE(run.host.timers.contains(FocusRuleModel::kPickTimer));
  }
  late(ForegroundWindow{7, {"x"}, "y", false});  // the dialog is gone: no crash, no effect

  // Where the window in front cannot be followed, there is nothing to pick.
  foreground.unavailable = "no";
  FocusRuleModel dialog(f.context, Rule("", "", "game"));
  DialogRun run(dialog);
  EXPECT_FALSE(dialog.View(RuleIds::kPick).enabled);
}

TEST_F(AutoSwitchPageTest, IsTheMainSheetsFourthPage) {
  MainSheetModel sheet(f.context);
  ASSERT_EQ(sheet.PageCount(), 4);
  EXPECT_EQ(&sheet.Page(MainSheetModel::kAutoSwitchPage), &sheet.AutoSwitchPage());
  EXPECT_EQ(sheet.Page(3).Template().caption, std::string("自動切替"));
}

}  // namespace
}  // namespace quillaro::test
