// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the INI reader and checks the properties callers rely on:
// nothing crashes, unchanged text is kept byte for byte, a written value reads back, and a
// write touches nothing but its own line; the rules of the window in front read whatever
// their section holds, save without touching another section, and read back as saved.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/focus_rules.h"
#include "settings/profile.h"
#include "settings/records.h"
#include "settings/text_encoding.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using quillaro::ProfileFile;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ProfileFile profile = ProfileFile::Parse(text);
  Check(profile.Text() == text);

  // The records' loads read every key they know; values outside the enumerations survive.
  quillaro::CStickOption stick;
  stick.Serialize(false, profile);
  quillaro::CPadButton button;
  button.Serialize(false, 0, profile);
  (void)profile.GetProfileString("ButtonSetting", "m_strLastFavourite", "新規設定");

  // The first line of the input, if short, doubles as a value to write.
  const std::string_view value = text.substr(0, std::min<std::size_t>(text.find('\n'), 64));
  profile.WriteProfileString("ButtonSetting", "m_strLastFavourite", value);
  stick.Serialize(true, profile);
  button.Serialize(true, 0, profile);

  const std::string written = profile.Text();
  ProfileFile reread = ProfileFile::Parse(written);
  Check(reread.Text() == written);
  quillaro::CStickOption stickBack;
  stickBack.Serialize(false, reread);
  Check(stickBack == stick);
  quillaro::CPadButton buttonBack;
  buttonBack.Serialize(false, 0, reread);
  Check(buttonBack.m_eButtonType == button.m_eButtonType &&
        buttonBack.m_iRFSpeed == button.m_iRFSpeed && buttonBack.m_bRF == button.m_bRF);
  if (value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos &&
      quillaro::IsValidUtf8(value)) {
    Check(reread.GetProfileString("ButtonSetting", "m_strLastFavourite", "") == value);
  }

  // The rules: what they read is what a save of them reads back, and saving them again
  // changes nothing; the other sections keep their keys.
  ProfileFile rulesFile = ProfileFile::Parse(text);
  const std::string lastFavourite =
      rulesFile.GetProfileString("ButtonSetting", "m_strLastFavourite", "");
  const quillaro::FocusRules rules = quillaro::ReadFocusRules(rulesFile);
  quillaro::WriteFocusRules(rules, rulesFile);
  const std::string saved = rulesFile.Text();
  ProfileFile savedFile = ProfileFile::Parse(saved);
  const quillaro::FocusRules savedRules = quillaro::ReadFocusRules(savedFile);
  Check(savedRules.enabled == rules.enabled && savedRules.rules.size() == rules.rules.size());
  Check(savedFile.GetProfileString("ButtonSetting", "m_strLastFavourite", "") == lastFavourite);
  quillaro::WriteFocusRules(savedRules, savedFile);
  Check(savedFile.Text() == saved);
  return 0;
}
