// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The favourites on the button page of the main sheet, end to end on the files: new, copy
// through the name dialog, a taken name refused, rename, delete after its question, a row
// chosen from the list, and "設定" through the detection dialog and the per-button sheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/button_page_model.h"
#include "pages/input_name_model.h"
#include "pages/main_sheet_model.h"
#include "settings/favourites.h"
#include "settings/settings_store.h"
#include "settings/storage.h"
#include "support/pages_fixture.h"
#include "support/ui_driver.h"
#include "win32/ui/settings_sheet.h"
#include "win32/ui/ui_resources.h"
#include "win32/ui/win32_text.h"

#include <windows.h>

#include <commctrl.h>

namespace quillaro::test {
namespace {

using Ids = ButtonPageIds;
constexpr int kKeyA = 0x41;

class FavouritesFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f.WriteFavourite("新規設定", kKeyA);
    f.storage.SetCurrentFavourite("新規設定");
    f.storage.SerializeFavourite(false);
    f.storage.SaveLastActivePage(MainSheetModel::kButtonPage);
    sheet.OpenOrRaise();
    window = static_cast<HWND>(sheet.Window());
    ASSERT_NE(window, nullptr);
    page = CurrentPage(window);
  }
  // The list box's rows and its selected row's text.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    HWND list = ::GetDlgItem(page, Ids::IDC_FAVOURITES);
    const LRESULT count = ::SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      wchar_t text[300] = {};
      ::SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      rows.push_back(Utf8(text));
    }
    return rows;
  }
  std::string Selected() const {
    const LRESULT row = ::SendDlgItemMessageW(page, Ids::IDC_FAVOURITES, LB_GETCURSEL, 0, 0);
    return row < 0 ? "" : Rows()[static_cast<std::size_t>(row)];
  }
  void Select(const std::string& name) {
    const std::vector<std::string> rows = Rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (rows[i] == name)
        ClickListRow(::GetDlgItem(page, Ids::IDC_FAVOURITES), static_cast<int>(i));
    }
    ASSERT_EQ(Selected(), name);
  }
  bool Exists(const std::string& name) const { return f.StoredKey(name) != -1; }
  // Clicks a button of the page that opens modal windows, and lets `script` answer them.
  void ClickAndAnswer(int id, Script& script) {
    PostClick(page, id);
    EXPECT_TRUE(PumpUntil([&] { return script.Done() && !SettingsSheet::ModalRunsActive(); }));
    EXPECT_FALSE(script.Failed()) << script.Failure();
  }
  // The name dialog: the proposed name, then `typed` and OK.
  static void NameWith(Script& script, const std::string& proposed, const std::string& typed) {
    script.OnDialog("名前入力", [proposed, typed](HWND w) {
      EXPECT_EQ(TextOf(::GetDlgItem(w, InputNameIds::IDC_NAME)), proposed);
      TypeText(w, InputNameIds::IDC_NAME, typed);
      PostClick(w, IDOK);
    });
  }

  PagesFixture f;
  SettingsSheet sheet{f.context};
  HWND window = nullptr;
  HWND page = nullptr;
};

TEST_F(FavouritesFlowTest, NewCopyRenameDeleteOnTheFiles) {
  // New: a default name, current and selected; no question asked.
  Click(page, Ids::IDC_NEW);
  EXPECT_TRUE(Exists("新規設定2"));
  EXPECT_EQ(f.settings.Favourite(), "新規設定2");
  EXPECT_EQ(Selected(), "新規設定2");

  // Copy: the current assignments under the typed name, which becomes current.
  Select("新規設定");
  EXPECT_EQ(TextOf(::GetDlgItem(page, Ids::RowValueId(0))), "A");
  {
    Script script;
    NameWith(script, "新規設定", "コピー");
    ClickAndAnswer(Ids::IDC_COPY, script);
  }
  EXPECT_EQ(f.StoredKey("コピー"), kKeyA);
  EXPECT_EQ(f.settings.Favourite(), "コピー");
  EXPECT_EQ(Selected(), "コピー");

  // A copy to a taken name is refused inside the name dialog, which stays open.
  {
    Script script;
    NameWith(script, "コピー", "新規設定2");
    script.OnDialog("名前重複", [](HWND box) {
      EXPECT_TRUE(Screenshot(box, "flow-copy-name-taken"));
      Answer(box, IDOK);
    });
    script.Add([] { return FindDialog("名前重複") == nullptr ? FindDialog("名前入力") : nullptr; },
               [](HWND w) { PostClick(w, IDCANCEL); });
    ClickAndAnswer(Ids::IDC_COPY, script);
  }
  EXPECT_EQ(f.settings.Favourite(), "コピー");

  // Rename: the old file goes, the new one holds the assignments.
  {
    Script script;
    NameWith(script, "コピー", "改名");
    ClickAndAnswer(Ids::IDC_RENAME, script);
  }
  EXPECT_FALSE(Exists("コピー"));
  EXPECT_EQ(f.StoredKey("改名"), kKeyA);
  EXPECT_EQ(f.settings.Favourite(), "改名");
  EXPECT_EQ(Selected(), "改名");

  // A rename to another favourite's name: the page refuses it with its own box.
  {
    Script script;
    NameWith(script, "改名", "新規設定");
    script.OnDialog("名前の重複", [this](HWND box) {
      const MessageBoxSeen seen = ReadMessageBox(box);
      EXPECT_EQ(seen.text, "その名前はすでに使われています。");
      EXPECT_EQ(seen.icon, ::LoadIconW(nullptr, IDI_ERROR));
      EXPECT_EQ(seen.buttons.size(), 1u);
      EXPECT_EQ(::GetWindow(box, GW_OWNER), window);  // the page's window, the sheet
      EXPECT_TRUE(Screenshot(box, "flow-rename-name-taken"));
      Answer(box, IDOK);
    });
    ClickAndAnswer(Ids::IDC_RENAME, script);
  }
  EXPECT_TRUE(Exists("改名"));
  EXPECT_EQ(f.settings.Favourite(), "改名");

  // Delete asks first; Cancel keeps the file, OK removes it and the entry above becomes
  // current.
  const auto confirm = [](int answer) {
    return [answer](HWND box) {
      const MessageBoxSeen seen = ReadMessageBox(box);
      EXPECT_EQ(seen.text, "設定名\"改名\"を本当に削除してよろしいですか？");
      EXPECT_EQ(seen.icon, ::LoadIconW(nullptr, IDI_QUESTION));
      EXPECT_EQ(seen.buttons.size(), 2u);
      if (answer == IDCANCEL) {
        EXPECT_TRUE(Screenshot(box, "flow-delete-question"));
      }
      Answer(box, answer);
    };
  };
  {
    Script script;
    script.OnDialog("削除確認", confirm(IDCANCEL));
    ClickAndAnswer(Ids::IDC_DELETE, script);
  }
  EXPECT_TRUE(Exists("改名"));
  const std::vector<std::string> shown = Rows();
  std::size_t index = 0;
  while (index < shown.size() && shown[index] != "改名") ++index;
  ASSERT_LT(index, shown.size());
  {
    Script script;
    script.OnDialog("削除確認", confirm(IDOK));
    ClickAndAnswer(Ids::IDC_DELETE, script);
  }
  EXPECT_FALSE(Exists("改名"));
  const std::string next = shown[*Favourites::NextCurrentAfterDelete(shown.size(), index)];
  EXPECT_EQ(f.settings.Favourite(), next);
  EXPECT_EQ(Selected(), next);
  EXPECT_EQ(Rows().size(), shown.size() - 1);
}

// Deleting the only favourite makes a new one with the default name and assignments.
TEST_F(FavouritesFlowTest, DeletingTheOnlyFavouriteMakesANewOne) {
  Script script;
  script.OnDialog("削除確認", [](HWND box) { Answer(box, IDOK); });
  ClickAndAnswer(Ids::IDC_DELETE, script);
  EXPECT_EQ(Rows(), std::vector<std::string>{"新規設定"});
  EXPECT_EQ(f.StoredKey("新規設定"), 0);  // default assignments
  EXPECT_EQ(TextOf(::GetDlgItem(page, Ids::RowValueId(0))), "なし");
}

// "設定": the button pressed in the detection dialog is edited in the per-button sheet; OK
// saves it into the current favourite's file and the row shows it.
TEST_F(FavouritesFlowTest, SettingAButtonThroughDetectionAndTheSheet) {
  f.SetControllerState(PagesFixture::Pressed({5}));
  Script script;
  script.OnDialog(" ボタン 5", [](HWND w) {
    ::SendMessageW(w, PSM_SETCURSEL, 0, 0);
    HWND assign = CurrentPage(w);
    Click(assign, AssignPageIds::kRadioMouse);
    ChooseComboItem(assign, AssignPageIds::kComboMouseButton, MOUSE_RIGHT);
    PostClick(w, IDOK);
  });
  ClickAndAnswer(Ids::IDC_SETTING, script);
  EXPECT_EQ(f.engine.SuspendCount(), 0);
  EXPECT_EQ(TextOf(::GetDlgItem(page, Ids::RowValueId(5))), "[右クリック]");
  f.settings.SetPadButton(5, CPadButton{});
  f.storage.SerializeFavourite(false);  // read back from the file
  EXPECT_EQ(f.settings.PadButton(5).m_eButtonType, BUTTON_MOUSE);
  EXPECT_EQ(f.settings.PadButton(5).m_eMouseButton, MOUSE_RIGHT);
}

}  // namespace
}  // namespace quillaro::test
