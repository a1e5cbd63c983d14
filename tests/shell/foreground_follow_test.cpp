// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Favourites that follow the window in front: a table of rule sets and sequences of
// windows put in front and favourites chosen by hand, with the favourite that must be in
// use after each step.
#include "shell/foreground_follow.h"

#include <gtest/gtest.h>

#include <set>
#include <variant>

namespace quillaro {
namespace {

ForegroundWindow Window(unsigned long long id, std::vector<std::string> programs,
                        std::string title = {}) {
  return ForegroundWindow{id, std::move(programs), std::move(title), false};
}

const ForegroundWindow kGame = Window(1, {"game.exe"}, "Game - Level 1");
const ForegroundWindow kGameSecond = Window(2, {"game.exe"}, "Game launcher");
const ForegroundWindow kBrowser = Window(3, {"firefox", "Navigator", "firefox"}, "Video - Mozilla");
const ForegroundWindow kEditor = Window(4, {"gedit"}, "notes.txt");
const ForegroundWindow kDesktop = Window(0, {});
const ForegroundWindow kOwnSheet{5, {"quillaro"}, "Quillaro", true};
const ForegroundWindow kOwnDialog{6, {"quillaro"}, "名前入力", true};

struct Focus {
  ForegroundWindow window;
};
struct ByHand {
  std::string favourite;
};
// The favourite in use changed without this being told (a favourite made in the sheet).
struct Elsewhere {
  std::string favourite;
};
struct NewRules {
  FocusRules rules;
};
using Step = std::variant<Focus, ByHand, Elsewhere, NewRules>;

struct After {
  Step step;
  std::string current;  // the favourite in use afterwards
  bool byRule;
};

struct Case {
  const char* name;
  FocusRules rules;
  std::vector<After> steps;
};

const FocusRules kGameRule{true, {{"game.exe", "", "Game"}}};

TEST(ForegroundFollow, Table) {
  const Case cases[] = {
      {"a rule's window switches, and the favourite by hand comes back after it",
       kGameRule,
       {{Focus{kEditor}, "Home", false},
        {Focus{kGame}, "Game", true},
        {Focus{kEditor}, "Home", false},
        {Focus{kDesktop}, "Home", false}}},
      {"the matched program's window goes: back to the favourite by hand",
       kGameRule,
       {{Focus{kGame}, "Game", true}, {Focus{kDesktop}, "Home", false}}},
      {"a favourite by hand stays while the matched window stays in front",
       kGameRule,
       {{Focus{kGame}, "Game", true},
        {ByHand{"Other"}, "Other", false},
        {Focus{kOwnSheet}, "Other", false},
        {Focus{kGame}, "Other", false},
        // another window: the rules apply again, and the choice by hand is what comes back
        {Focus{kGameSecond}, "Game", true},
        {Focus{kEditor}, "Other", false}}},
      {"the program's own windows and dialogs never switch",
       kGameRule,
       {{Focus{kGame}, "Game", true},
        {Focus{kOwnSheet}, "Game", true},
        {Focus{kOwnDialog}, "Game", true},
        {Focus{kGame}, "Game", true}}},
      {"the first of two matching rules wins; the order is the user's",
       {true, {{"firefox", "", "Browser"}, {"firefox", "Video", "Video"}}},
       {{Focus{kBrowser}, "Browser", true}}},
      {"a title part narrows a rule, case ignored; a WM_CLASS name matches",
       {true, {{"NAVIGATOR", "video", "Video"}, {"firefox", "", "Browser"}}},
       {{Focus{kBrowser}, "Video", true},
        {Focus{Window(7, {"firefox"}, "News - Mozilla")}, "Browser", true}}},
      {"a rule whose favourite is gone does nothing; the next rule may match",
       {true, {{"firefox", "", "Deleted"}, {"firefox", "", "Browser"}}},
       {{Focus{kBrowser}, "Browser", true}}},
      {"a rule with an empty program matches nothing",
       {true, {{"", "", "Game"}}},
       {{Focus{kGame}, "Home", false}, {Focus{kDesktop}, "Home", false}}},
      {"off: nothing switches, but turning it on looks at the next window afresh",
       {false, kGameRule.rules},
       {{Focus{kGame}, "Home", false},
        {NewRules{kGameRule}, "Home", false},
        {Focus{kGame}, "Game", true}}},
      {"turning it off keeps the favourite in use, now as one chosen by hand",
       kGameRule,
       {{Focus{kGame}, "Game", true},
        {NewRules{{false, kGameRule.rules}}, "Game", false},
        {Focus{kEditor}, "Game", false}}},
      {"new rules apply when the same window comes back from the settings",
       {true, {}},
       {{Focus{kGame}, "Home", false},
        {Focus{kOwnSheet}, "Home", false},
        {NewRules{kGameRule}, "Home", false},
        {Focus{kGame}, "Game", true}}},
      {"a favourite made in the settings counts as chosen by hand",
       kGameRule,
       {{Focus{kGame}, "Game", true},
        {Elsewhere{"Other"}, "Other", false},
        {Focus{kEditor}, "Other", false}}},
      {"choosing by hand the favourite a rule chose makes it one by hand",
       kGameRule,
       {{Focus{kGame}, "Game", true},
        {ByHand{"Game"}, "Game", false},
        {Focus{kEditor}, "Game", false}}},
      {"a favourite by hand that is gone is not brought back",
       kGameRule,
       {{ByHand{"Deleted"}, "Deleted", false},
        {Focus{kGame}, "Game", true},
        {Focus{kEditor}, "Game", false}}},
  };
  const std::set<std::string> existing = {"Home", "Game", "Other", "Browser", "Video"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ForegroundFollow follow(c.rules, "Home",
                            [&](const std::string& name) { return existing.contains(name); });
    std::string inUse = "Home";  // what the host has made current
    int stepIndex = 0;
    for (const After& after : c.steps) {
      SCOPED_TRACE("step " + std::to_string(stepIndex++));
      if (const auto* focus = std::get_if<Focus>(&after.step)) {
        const std::optional<ForegroundFollow::Choice> choice =
            follow.Foreground(focus->window, inUse);
        if (choice) inUse = choice->favourite;
      } else if (const auto* hand = std::get_if<ByHand>(&after.step)) {
        follow.ChosenByHand(hand->favourite);
        inUse = hand->favourite;
      } else if (const auto* elsewhere = std::get_if<Elsewhere>(&after.step)) {
        inUse = elsewhere->favourite;
        // told only with the next window in front
        follow.Foreground(kOwnSheet, inUse);
      } else {
        follow.SetRules(std::get<NewRules>(after.step).rules);
      }
      EXPECT_EQ(inUse, after.current);
      if (!std::holds_alternative<Elsewhere>(after.step)) {
        EXPECT_EQ(follow.Current(), after.current);
        EXPECT_EQ(follow.ChosenByRule(), after.byRule);
      }
    }
  }
}

TEST(ForegroundFollow, AnswersOnlyChanges) {
  ForegroundFollow follow(kGameRule, "Home", [](const std::string&) { return true; });
  EXPECT_EQ(follow.Foreground(kEditor, "Home"), std::nullopt);
  EXPECT_EQ(follow.Foreground(kGame, "Home"), (ForegroundFollow::Choice{"Game", true}));
  EXPECT_EQ(follow.Foreground(kGame, "Game"), std::nullopt);
  EXPECT_EQ(follow.Foreground(kGameSecond, "Game"), std::nullopt);
  // The rule's favourite is also the one by hand: only who chose it changes.
  follow.ChosenByHand("Game");
  EXPECT_EQ(follow.Foreground(kEditor, "Game"), std::nullopt);
  EXPECT_EQ(follow.Foreground(kGame, "Game"), (ForegroundFollow::Choice{"Game", true}));
  EXPECT_EQ(follow.Foreground(kEditor, "Game"), (ForegroundFollow::Choice{"Game", false}));
}

TEST(ForegroundFollow, PickTakesTheNextWindowNotTheProgramsOwn) {
  ForegroundFollow follow({false, {}}, "Home", [](const std::string&) { return true; });
  std::vector<ForegroundWindow> picked;
  follow.PickNext([&](const ForegroundWindow& w) { picked.push_back(w); });
  follow.Foreground(kOwnDialog, "Home");
  EXPECT_TRUE(picked.empty());
  follow.Foreground(kBrowser, "Home");
  follow.Foreground(kEditor, "Home");
  EXPECT_EQ(picked, std::vector{kBrowser});  // once only
  EXPECT_FALSE(follow.Picking());

  follow.PickNext([&](const ForegroundWindow& w) { picked.push_back(w); });
  follow.CancelPick();
  follow.Foreground(kGame, "Home");
  EXPECT_EQ(picked.size(), 1u);
}

TEST(ForegroundFollow, RenameFollowsTheFavouriteByHand) {
  ForegroundFollow follow(kGameRule, "Home", [](const std::string&) { return true; });
  follow.Foreground(kGame, "Home");
  follow.FavouriteRenamed("Home", "Start");
  follow.FavouriteRenamed("Game", "Play");
  EXPECT_EQ(follow.Current(), "Play");
  EXPECT_EQ(follow.Rules().rules.front().favourite, "Play");
  EXPECT_EQ(follow.Foreground(kEditor, "Play"), (ForegroundFollow::Choice{"Start", false}));
}

}  // namespace
}  // namespace quillaro
