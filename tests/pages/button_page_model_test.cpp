// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The button page: the row texts, the favourites list in its order with the current one
// selected, the favourite commands with their questions and refusals, and the "設定" path
// through the detection dialog and the per-button sheet; the main sheet around it.
#include "pages/button_page_model.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>
#endif

#include "pages/button_sheet_model.h"
#include "pages/commands.h"
#include "pages/detect_button_model.h"
#include "pages/input_name_model.h"
#include "pages/main_sheet_model.h"
#include "pages/text.h"
#include "support/pages_fixture.h"

namespace quillaro::test {
namespace {

using Ids = ButtonPageIds;
// Button 0's key serves as the fingerprint of a favourite: the first one written gets A, the
// second B, and so on. Reading that key back from the settings or from the file shows which
// favourite was really loaded or stored, not just which name is current.
constexpr int kKeyA = 0x41;

// The detail lands in the field that belongs to the type; for BUTTON_NONE or an unknown type it is
// dropped. The casts let a test store values outside the enums.
CPadButton Button(EButtonType type, int detail = 0, bool rf = false, bool reverse = false) {
  CPadButton b;
  b.m_eButtonType = type;
  if (type == BUTTON_MOUSE) b.m_eMouseButton = static_cast<EMouseButton>(detail);
  if (type == BUTTON_KEYBOARD) b.m_nKeyboardVKey = detail;
  if (type == BUTTON_FUNCTION) b.m_eFunctionButton = static_cast<EFunctionButton>(detail);
  b.m_bRF = rf;
  b.m_bReverse = reverse;
  return b;
}

// Digital and analog relative get the same slow and turbo buttons, so a test can switch the mode
// without caring which pair the page looks at.
CStickOption StickMode(EStickMode mode, int slow = 6, int turbo = 7) {
  CStickOption s;
  s.m_eMode = mode;
  s.m_iDRel_ButtonS = s.m_iARel_ButtonS = slow;
  s.m_iDRel_ButtonT = s.m_iARel_ButtonT = turbo;
  return s;
}

// A page over a folder with the given favourites (button 0: A, B, ...), `current` loaded,
// shown.
struct Page {
  // The order counts: the files must exist before the current one is loaded, and the settings must
  // be loaded before the events that fill the page. Passing false to SerializeFavourite reads the
  // favourite from its file.
  Page(PagesFixture& f, std::initializer_list<const char*> names, const char* current)
      : f(f), model(f.context) {
    int key = kKeyA;
    for (const char* name : names) f.WriteFavourite(name, key++);
    f.storage.SetCurrentFavourite(current);
    f.storage.SerializeFavourite(false);
    Send(Event::Init());
    Send(Event::SetActive());
  }
  void Send(const Event& event) { model.Handle(event, host); }
  void Click(int id) { Send(Event::Click(id)); }
  const std::vector<std::string>& Items() const { return model.View(Ids::IDC_FAVOURITES).items; }
  // A negative selection means that nothing is selected, reported as an empty string so that it
  // can be compared like a name.
  std::string Selected() const {
    const ControlView& list = model.View(Ids::IDC_FAVOURITES);
    return list.selection < 0 ? "" : list.items[static_cast<std::size_t>(list.selection)];
  }
  std::string Row(int i) const { return model.View(Ids::RowValueId(i)).text; }
  // The name dialog of the next modal run: `typed` and OK, then Cancel if it stays open.
  void NameWith(const std::string& typed, bool* stayedOpen = nullptr) {
    // The callback stays installed for later dialogs until it is replaced. It runs after this call
    // has returned, so the name is captured by value, while the object behind stayedOpen must live
    // until the dialog has run.
    host.onModal = [typed, stayedOpen](PageModel& dialog) {
      DialogRun run(dialog);
      run.Send(Event::EditChange(InputNameIds::IDC_NAME, typed));
      run.Send(Event::Ok());
      // OK does not end the dialog when the name is refused. The run is then cancelled, so that
      // the page gets a result and carries on as if the user had given up.
      if (stayedOpen != nullptr) *stayedOpen = !run.Ended();
      if (!run.Ended()) run.Send(Event::Cancel());
      return run.Result();
    };
  }

  PagesFixture& f;
  ButtonPageModel model;
  FakeHost host;
};

TEST(ButtonPageModelTest, RowText) {
  const CStickOption digital = StickMode(STICK_DIGITAL);
  const CStickOption relative = StickMode(STICK_ANALOG_RELATIVE, 2, 3);
  struct Case {
    int index;
    CPadButton button;
    CStickOption stick;
    std::string text;
  };
  // A row is the slow or turbo role of the button in the current stick mode, then " & ", then the
  // assignment, then the marks 連 (m_bRF) and 反 (m_bReverse). Without a role, BUTTON_NONE hides the
  // marks, but a keyboard assignment with no key still shows them. A role with BUTTON_NONE drops
  // "なし" and keeps the marks. The absolute and keyboard modes have no roles.
  const Case cases[] = {
      {0, Button(BUTTON_MOUSE, MOUSE_LEFT, true), digital, "[左クリック](連)"},
      {6, Button(BUTTON_NONE), digital, "<十字キースロー>"},
      {6, Button(BUTTON_KEYBOARD, kKeyA), digital, "<十字キースロー> & A"},
      {7, Button(BUTTON_MOUSE, MOUSE_RIGHT, false, true), digital,
       "<十字キーターボ> & [右クリック](反)"},
      {0, Button(BUTTON_NONE, 0, true), digital, "なし"},  // the suffix hidden
      {0, Button(BUTTON_KEYBOARD, 0, true), digital, "なし(連)"},
      {1, Button(BUTTON_KEYBOARD, 0x01), digital, "なし"},  // a key without a name
      {1, Button(BUTTON_FUNCTION, FUNC_COPY, true, true), digital, "【コピー】(連 反)"},
      {6, Button(BUTTON_NONE, 0, false, true), digital, "<十字キースロー>(反)"},
      {2, Button(BUTTON_NONE), relative, "<スティックスロー>"},
      {3, Button(BUTTON_MOUSE, MOUSE_MIDDLE), relative, "<スティックターボ> & [中央クリック]"},
      {4, Button(BUTTON_NONE), StickMode(STICK_DIGITAL, 4, 4), "<十字キースロー>"},  // slow wins
      {6, Button(BUTTON_MOUSE, MOUSE_DOUBLE), StickMode(STICK_ANALOG_ABSOLUTE), "[ダブルクリック]"},
      {7, Button(BUTTON_NONE), StickMode(STICK_KEYBOARD), "なし"},
      // Stored values that no table names.
      {0, Button(BUTTON_MOUSE, 9), digital, "[?]"},
      {0, Button(BUTTON_FUNCTION, -1), digital, "【?】"},
      {0, Button(BUTTON_KEYBOARD, 0xF4), digital, "?"},
      {0, Button(BUTTON_KEYBOARD, 300, true), digital, "?(連)"},
      {6, Button(static_cast<EButtonType>(9)), digital, "<十字キースロー> & ?"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ButtonPageModel::AssignmentRowText(c.index, c.button, c.stick), c.text);
  }
}

TEST(ButtonPageModelTest, RowsAndTheirRefresh) {
  PagesFixture f;
  PadButtonArray buttons{};
  buttons[0] = Button(BUTTON_MOUSE, MOUSE_LEFT, true);
  buttons[15] = Button(BUTTON_KEYBOARD, kKeyA);
  // The page has rows for buttons 0 to 15 only, although the settings hold more; filling it must
  // cope with the surplus.
  buttons[16] = Button(BUTTON_MOUSE, MOUSE_RIGHT);  // no row
  f.settings.SetPadButtons(buttons);
  ButtonPageModel model(f.context);
  FakeHost host;
  // ID_UPDATE_CONTROL before the window exists does nothing; it fills itself when shown.
  EXPECT_TRUE(model.Handle(Event::Command(ID_UPDATE_CONTROL), host).empty());
  model.Handle(Event::Init(), host);
  model.Handle(Event::SetActive(), host);
  EXPECT_EQ(model.View(Ids::RowLabelId(15)).text, "ボタン15：");
  EXPECT_EQ(model.View(Ids::RowValueId(0)).text, "[左クリック](連)");
  EXPECT_EQ(model.View(Ids::RowValueId(15)).text, "A");
  CStickOption stick = f.settings.StickOption();
  stick.m_iDRel_ButtonS = 15;  // changed elsewhere (the stick page)
  f.settings.SetStickOption(stick);
  // The stick page writes to the shared settings, and this command makes the button page read them
  // again. Row 15 gains the slow role and row 6 shows none.
  model.Handle(Event::Command(ID_UPDATE_CONTROL), host);
  EXPECT_EQ(model.View(Ids::RowValueId(15)).text, "<十字キースロー> & A");
  EXPECT_EQ(model.View(Ids::RowValueId(6)).text, "なし");
}

TEST(ButtonPageModelTest, ListIsSortedAndSelectsTheCurrentFavourite) {
  // An exact name wins, then one that differs in letter case, then the first entry that starts
  // with the name in either case. "a" therefore picks "A b", which sorts before "ab"; "zz" matches
  // nothing and leaves the list without a selection.
  const std::pair<std::string, std::string> cases[] = {
      {"b", "b"},
      {"B", "b"},    // other letter case
      {"a", "A b"},  // its file gone: the first name with the prefix
      {"zz", ""},
  };
  for (const auto& [current, selected] : cases) {
    PagesFixture f;
    Page p(f, {"c", "A b", "b", "ab", "Ä"}, "c");
    // Changes just the name in the settings; no file is written or loaded, so the list keeps its
    // five entries whatever the name is.
    f.settings.SetFavourite(current);
    p.Send(Event::Command(ID_UPDATE_CONTROL));
    EXPECT_EQ(p.Items(), (std::vector<std::string>{"A b", "ab", "b", "c", "Ä"}));
    EXPECT_EQ(p.Selected(), selected) << current;
  }
}

TEST(ButtonPageModelTest, ChoosingAnEntryLoadsIt) {
  PagesFixture f;
  Page p(f, {"one", "three", "two"}, "one");
  // The index counts in the sorted list. The names were written in sorted order, so entry 2 is
  // also the third file, whose key is kKeyA + 2, shown as C.
  p.Send(Event::SelChange(Ids::IDC_FAVOURITES, 2));
  EXPECT_EQ(f.settings.Favourite(), "two");
  EXPECT_EQ(f.settings.PadButton(0).m_nKeyboardVKey, kKeyA + 2);
  EXPECT_EQ(p.Row(0), "C");
  EXPECT_EQ(p.Selected(), "two");
}

TEST(ButtonPageModelTest, NewCopyRename) {
  PagesFixture f;
  Page p(f, {"新規設定"}, "新規設定");
  p.Click(Ids::IDC_NEW);  // no name asked for
  EXPECT_EQ(p.host.Take(), std::vector<std::string>{});
  EXPECT_EQ(f.settings.Favourite(), "新規設定2");
  EXPECT_EQ(p.Items(), (std::vector<std::string>{"新規設定", "新規設定2"}));
  EXPECT_EQ(p.Selected(), "新規設定2");

  // Copy: the proposed name unchanged is refused inside the dialog, which stays open.
  p.Send(Event::SelChange(Ids::IDC_FAVOURITES, 0));
  bool stayedOpen = false;
  p.NameWith("新規設定", &stayedOpen);
  p.Click(Ids::IDC_COPY);
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(f.settings.Favourite(), "新規設定");
  p.NameWith("copy");
  p.Click(Ids::IDC_COPY);
  EXPECT_EQ(f.settings.Favourite(), "copy");
  EXPECT_EQ(f.StoredKey("copy"), kKeyA);
  EXPECT_EQ(p.Selected(), "copy");
  p.host.onModal = nullptr;  // cancelled: nothing changes
  p.Click(Ids::IDC_COPY);
  EXPECT_EQ(p.Items(), (std::vector<std::string>{"copy", "新規設定", "新規設定2"}));
}

#ifndef _WIN32
// 新規作成 whose file cannot be written: said in a box, and the current favourite stays.
TEST(ButtonPageModelTest, NewThatCannotBeSavedSaysSoAndKeepsTheCurrentOne) {
  PagesFixture f;
  Page p(f, {"新規設定"}, "新規設定");
  // A file size limit makes every write of more than a few bytes fail.
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 16;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  p.Click(Ids::IDC_NEW);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);

  ASSERT_EQ(p.host.messages.size(), 1u);
  const MessageRequest& box = p.host.messages[0];
  EXPECT_EQ(box.caption, "作成の失敗");
  EXPECT_TRUE(box.text.starts_with(
      "新しい設定を作成できませんでした（ファイルの大きさが上限を超えます）。\r\n"))
      << box.text;
  EXPECT_NE(box.text.find("新規設定2.ini"), std::string::npos);
  EXPECT_EQ(box.icon, MessageIcon::kError);
  EXPECT_EQ(f.settings.Favourite(), "新規設定");
  EXPECT_EQ(p.Items(), std::vector<std::string>{"新規設定"});
  EXPECT_EQ(p.Selected(), "新規設定");
}
#endif

TEST(ButtonPageModelTest, RenameRefusesATakenName) {
  struct Case {
    std::string newName;
    std::vector<std::string> items;
    std::string current;
    bool refused;
  };
  // A rename saves what is in memory under the new name. Giving the current name exactly counts as
  // a plain save, while another letter case is refused as a duplicate.
  const Case cases[] = {
      {"renamed", {"other", "renamed"}, "renamed", false},
      {"mine", {"mine", "other"}, "mine", false},  // its own name: rewritten from memory
      {"MINE", {"mine", "other"}, "mine", true},   // a case variant is the same file
      {"other", {"mine", "other"}, "mine", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.newName);
    PagesFixture f;
    Page p(f, {"mine", "other"}, "mine");
    CPadButton inMemory = f.settings.PadButton(0);
    // Changed in memory but not saved, so the file still has A. The stored key then tells whether
    // the rename wrote the settings (0x5A) or left the file alone (A).
    inMemory.m_nKeyboardVKey = 0x5A;
    f.settings.SetPadButton(0, inMemory);
    p.NameWith(c.newName);
    p.Click(Ids::IDC_RENAME);
    EXPECT_EQ(p.Items(), c.items);
    EXPECT_EQ(f.settings.Favourite(), c.current);
    EXPECT_EQ(p.Selected(), c.current);
    if (c.refused) {
      // ASSERT rather than EXPECT, because the next check indexes the first message and must not
      // run on an empty list.
      ASSERT_EQ(p.host.messages.size(), 1u);
      EXPECT_EQ(p.host.messages[0],
                (MessageRequest{"その名前はすでに使われています。", "名前の重複",
                                MessageIcon::kError, MessageButtons::kOk}));
      EXPECT_EQ(f.StoredKey("mine"), kKeyA);
    } else {
      EXPECT_TRUE(p.host.messages.empty());
      EXPECT_EQ(f.StoredKey(c.current), 0x5A);
    }
  }
}

TEST(ButtonPageModelTest, DeleteAsksThenMakesTheNeighbourCurrent) {
  struct Case {
    std::vector<std::string> names;
    std::string current;
    int answer;
    std::vector<std::string> items;
    std::string after;
    int key;  // button 0 of the favourite loaded afterwards
  };
  const std::vector<std::string> abc{"a", "b", "c"};
  // The entry before the deleted one becomes current, or the one after it when the first is
  // deleted: b gives way to a, a to b. Deleting the last favourite leaves a new default one, whose
  // button 0 has key 0.
  const Case cases[] = {
      {abc, "a", IDOK, {"b", "c"}, "b", kKeyA + 1},
      {abc, "b", IDOK, {"a", "c"}, "a", kKeyA},
      {abc, "c", IDOK, {"a", "b"}, "b", kKeyA + 1},
      {abc, "b", IDCANCEL, abc, "b", kKeyA + 1},
      {{"新規設定"}, "新規設定", IDOK, {"新規設定"}, "新規設定", 0},  // a new default one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    PagesFixture f;
    int key = kKeyA;
    for (const std::string& name : c.names) f.WriteFavourite(name, key++);
    f.storage.SetCurrentFavourite(c.current);
    f.storage.SerializeFavourite(false);
    ButtonPageModel model(f.context);
    FakeHost host;
    // The page fills its list when it becomes active, and the delete command works on the
    // selection in that list.
    model.Handle(Event::SetActive(), host);
    // The answer has to be queued before the click, because the question is asked and answered
    // while the click is being handled.
    host.answers.push_back(c.answer);
    model.Handle(Event::Click(Ids::IDC_DELETE), host);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0],
              (MessageRequest{Concat({"設定名\"", c.current, "\"を本当に削除してよろしいですか？"}),
                              "削除確認", MessageIcon::kQuestion, MessageButtons::kOkCancel}));
    EXPECT_EQ(model.View(Ids::IDC_FAVOURITES).items, c.items);
    EXPECT_EQ(f.settings.Favourite(), c.after);
    // The key shows that the neighbour's content was loaded. Had just the name changed, the
    // settings would still hold the buttons of the deleted favourite.
    EXPECT_EQ(f.settings.PadButton(0).m_nKeyboardVKey, c.key);
  }
}

TEST(ButtonPageModelTest, CommandsWithoutSelectionDoNothing) {
  PagesFixture f;
  Page p(f, {"a", "b"}, "a");
  // No entry equals this name or starts with it, so the refresh below finds nothing to select.
  f.settings.SetFavourite("gone");  // its file was removed behind the program's back
  p.Send(Event::Command(ID_UPDATE_CONTROL));
  EXPECT_EQ(p.Selected(), "");
  p.host.Take();
  // The three commands act on the selected entry. With none selected they must stop before any
  // dialog or question, which the empty log confirms.
  for (int id : {Ids::IDC_COPY, Ids::IDC_RENAME, Ids::IDC_DELETE}) p.Click(id);
  EXPECT_EQ(p.host.Take(), std::vector<std::string>{});
  EXPECT_EQ(p.Items(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(f.settings.Favourite(), "gone");
}

TEST(ButtonPageModelTest, SettingButtonEditsTheDetectedButton) {
  struct Case {
    const char* outcome;
    int detection;
    int sheet;
    EButtonType stored;
  };
  // The button is stored when both the detection and the sheet end with OK; a cancel in either
  // leaves it at BUTTON_NONE.
  const Case cases[] = {
      {"OK", IDOK, IDOK, BUTTON_MOUSE},
      {"sheet cancelled", IDOK, IDCANCEL, BUTTON_NONE},
      {"detection cancelled", IDCANCEL, IDOK, BUTTON_NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outcome);
    PagesFixture f;
    Page p(f, {"fav"}, "fav");
    f.SetControllerState(PagesFixture::Pressed({20}));  // a button without a row
    int suspended = -1;
    p.host.onModal = [&](PageModel& dialog) {
      EXPECT_EQ(dialog.Template().resourceId, DetectButtonIds::IDD);
      DialogRun run(dialog);
      // Sampled while the detection dialog is open: the engine is suspended once, so the button
      // pressed for detection does not act as output. The count must be back at 0 when the command
      // ends, also after a cancel.
      suspended = f.engine.SuspendCount();
      if (c.detection == IDOK) {
        // One timer tick makes the dialog look at the controller, find button 20 pressed and end
        // with OK.
        run.Send(Event::Timer(DetectButtonModel::kTimerId));
      } else {
        run.Send(Event::Cancel());
      }
      return run.Result();
    };
    int sheetButton = -1;
    // Stands in for the user: it selects the mouse type on the assign page and then ends the sheet
    // with the result of the case. The edit is made even when the sheet is cancelled, so that case
    // proves that the page throws the edit away.
    p.host.onSheet = [&](SheetModel& sheet) {
      auto& buttonSheet = static_cast<ButtonSheetModel&>(sheet);
      sheetButton = buttonSheet.m_nButton;
      PageModel& assign = buttonSheet.AssignPage();
      FakeHost pageHost;
      assign.Handle(Event::Init(), pageHost);
      assign.Handle(Event::Click(AssignPageIds::kRadioMouse, true), pageHost);
      return c.sheet;
    };
    p.Click(Ids::IDC_SETTING);
    EXPECT_EQ(suspended, 1);
    EXPECT_EQ(f.engine.SuspendCount(), 0);
    // -1 remains if the sheet was never opened, which is what a cancelled detection must lead to.
    EXPECT_EQ(sheetButton, c.detection == IDOK ? 20 : -1);
    EXPECT_EQ(f.settings.PadButton(20).m_eButtonType, c.stored);
    // Loading the file overwrites the settings in memory, so an assignment that had not been saved
    // would be lost here.
    f.storage.SerializeFavourite(false);  // saved at once: the file holds it
    EXPECT_EQ(f.settings.PadButton(20).m_eButtonType, c.stored);
  }
}

TEST(ButtonPageModelTest, MainSheetOpensOnTheRememberedPageAndStoresItWhenItEnds) {
  // -100 means that no page was saved beforehand, and the sheet then opens on page 0.
  const std::pair<int, int> cases[] = {{-100, 0}, {1, 1}, {2, 2}};
  for (const auto& [stored, start] : cases) {
    PagesFixture f;
    if (stored != -100) f.storage.SaveLastActivePage(stored);
    MainSheetModel sheet(f.context);
    EXPECT_EQ(sheet.Title(), "Quillaro");
    EXPECT_EQ(sheet.Buttons(), SheetButtons::kNone);
    EXPECT_EQ(sheet.StartPage(), start);
    EXPECT_EQ(&sheet.Page(MainSheetModel::kTestPage), &sheet.TestPage());
    // The page is stored although the sheet ends with IDCANCEL, since it is a view setting and not
    // an edit to be confirmed.
    sheet.Ended(MainSheetModel::kStickPage, IDCANCEL);
    EXPECT_EQ(f.storage.LoadLastActivePage(), MainSheetModel::kStickPage);
  }
}

}  // namespace
}  // namespace quillaro::test
