// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The face of the dialogs: the templates' own where installed, else the first installed of
// the Japanese UI faces, else any installed Japanese face. (The packages' test runs the
// program in a prefix without the templates' font.)
#include "win32/ui/dialog_font.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "pages/dialog_templates.h"

namespace quillaro {
namespace {

TEST(DialogFont, TheTemplatesFaceThenTheUiFacesInOrderThenAnyJapaneseFace) {
  struct Case {
    std::set<std::string> installed;
    std::string anyJapanese;
    std::string chosen;
  };
  const Case cases[] = {
      {{kDialogFontFace, "MS UI Gothic", "Meiryo UI"}, "IPAPGothic", kDialogFontFace},
      {{"Meiryo UI", "Yu Gothic UI", "MS UI Gothic"}, "IPAPGothic", "MS UI Gothic"},
      {{"Yu Gothic UI", "Meiryo UI"}, "IPAPGothic", "Meiryo UI"},
      {{"Yu Gothic UI", "Segoe UI"}, "", "Yu Gothic UI"},
      {{"Segoe UI"}, "IPAPGothic", "IPAPGothic"},
      {{"Segoe UI"}, "", kDialogFontFace},  // nothing Japanese: the system substitutes
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseDialogFace(
                  [&](std::string_view face) { return c.installed.contains(std::string(face)); },
                  c.anyJapanese),
              c.chosen);
  }
}

// This prefix maps the templates' face to an installed font: the font enumeration knows it
// by that name, and the dialogs keep it.
TEST(DialogFont, AMappedTemplateFaceCountsAsInstalled) {
  EXPECT_EQ(DialogFontFace(), kDialogFontFace);
}

}  // namespace
}  // namespace quillaro
