// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The name dialog: what OK accepts and how it refuses, in new-name and rename mode.
#include "pages/input_name_model.h"

#include <gtest/gtest.h>

#include "support/pages_fixture.h"

namespace quillaro::test {
namespace {

#ifdef _WIN32
constexpr bool kWindows = true;  // Windows file names cannot hold ':'
#else
constexpr bool kWindows = false;
#endif

// The colon is not in this list. Where it is refused, the name gets the message for unusable names
// instead of this one.
const std::string kForbidden = "名前には以下の文字は使用できません\r\n\\ / ? * \" < > |";

TEST(InputNameModelTest, OpensWithTheNameSelected) {
  PagesFixture f;
  InputNameModel model(f.context, false, "新規設定");
  DialogRun run(model);
  EXPECT_EQ(model.View(InputNameModel::IDC_NAME).text, "新規設定");
  EXPECT_EQ(run.host.Take(), std::vector<std::string>{"focus 1078"});
  EXPECT_EQ(model.Template().caption, std::string("名前入力"));
}

// The name rules themselves are tabled with the favourites service; here each kind of
// refusal once, to show which message it gets, and that the dialog passes the name on as
// typed and its mode on to the rules.
TEST(InputNameModelTest, OkAcceptsOrRefuses) {
  struct Case {
    bool rename;
    std::string typed;
    std::string caption;  // "-": accepted
    std::string text;
  };
  const Case cases[] = {
      {false, "", "", "名前を入力してください。"},  // no caption: the application's title
      {false, "   ", "-", ""},                      // neither trimmed nor refused
      {false, "a:b..c", kWindows ? "使用できない名前" : "-",
       kWindows ? "その名前は使用できません。違う名前を入力してください" : ""},
      {true, "a\\b", "使用禁止文字", kForbidden},
      {false, "Taken", "名前重複", "すでに同じ名前が存在します。違う名前を入力してください"},
      {true, "Taken", "-", ""},  // rename mode: the button page decides
      {true, "..", "使用できない名前", "その名前は使用できません。違う名前を入力してください"},
      {false, std::string(252, 'x'), "名前の長さ", "名前が長すぎます。短い名前を入力してください"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    PagesFixture f;
    f.WriteFavourite("Taken");
    InputNameModel model(f.context, c.rename, "before");
    DialogRun run(model);
    run.Send(Event::EditChange(InputNameModel::IDC_NAME, c.typed));
    run.Send(Event::Ok());
    if (c.caption == "-") {
      EXPECT_EQ(run.Result(), IDOK);
      EXPECT_EQ(model.m_strName, c.typed);
      EXPECT_TRUE(run.host.messages.empty());
      continue;
    }
    EXPECT_FALSE(run.Ended());  // stays open for a correction
    ASSERT_EQ(run.host.messages.size(), 1u);
    const MessageRequest& box = run.host.messages.front();
    EXPECT_EQ(box.caption, c.caption);
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.buttons, MessageButtons::kOk);
    EXPECT_EQ(box.icon, c.caption.empty() ? MessageIcon::kNone : MessageIcon::kError);
    // Corrected, the name is taken; cancelled, the caller sees IDCANCEL.
    run.Send(Event::EditChange(InputNameModel::IDC_NAME, "fine"));
    run.Send(Event::Ok());
    EXPECT_EQ(run.Result(), IDOK);
    EXPECT_EQ(model.m_strName, "fine");
  }
}

TEST(InputNameModelTest, CancelLeavesTheResultToTheCaller) {
  PagesFixture f;
  InputNameModel model(f.context, false, "x");
  DialogRun run(model);
  // OK is refused first, so the test also shows that a refusal leaves no result behind that could
  // hide the later IDCANCEL.
  run.Send(Event::EditChange(InputNameModel::IDC_NAME, ""));
  run.Send(Event::Ok());
  run.Send(Event::Cancel());
  EXPECT_EQ(run.Result(), IDCANCEL);
}

}  // namespace
}  // namespace quillaro::test
