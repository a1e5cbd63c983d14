// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The settings files as the Windows programs write them: the system's code page and CR LF,
// checked byte for byte against the fixture the Linux build reads, against Windows' own
// conversion, and through Windows' own profile reader.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "settings/path_text.h"
#include "settings/profile.h"
#include "settings/text_encoding.h"
#include "settings/windows_settings_fixture.h"
#include "win32/win32_process.h"

namespace quillaro {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

bool JapaneseSystem() {
  return ::GetACP() == 932;
}

TEST(WindowsSettingsFormat, FollowsTheSystemsCodePage) {
  EXPECT_EQ(SystemProfileFormat(), ProfileFormatForCodePage(::GetACP()));
  EXPECT_TRUE(SystemProfileFormat().crlf);
  const char* expected = std::getenv("QUILLARO_EXPECT_ACP");
  EXPECT_EQ(SystemProfileFormat().cp932, expected != nullptr && std::string(expected) == "932");
}

// The core's own table gives what Windows gives for every character it can write exactly
// (WC_NO_BEST_FIT_CHARS: no look-alikes such as '\' for U+00A5), and nothing else.
TEST(WindowsSettingsFormat, Cp932EncodingIsWindowsOwn) {
  int differences = 0;
  int encoded = 0;
  for (std::uint32_t cp = 1; cp <= 0xFFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    const wchar_t wide = static_cast<wchar_t>(cp);
    char bytes[4] = {};
    BOOL usedDefault = FALSE;
    const int n = ::WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, &wide, 1, bytes, sizeof bytes,
                                        nullptr, &usedDefault);
    std::optional<std::string> windows;
    if (n > 0 && usedDefault == FALSE) windows = std::string(bytes, static_cast<std::size_t>(n));
    std::string utf8;
    AppendUtf8(utf8, cp);
    const std::optional<std::string> ours = EncodeCp932(utf8);
    if (ours) ++encoded;
    if (ours != windows && ++differences <= 20) {
      ADD_FAILURE() << "U+" << std::hex << cp << ": ours "
                    << (ours ? testing::PrintToString(*ours) : "none") << ", Windows "
                    << (windows ? testing::PrintToString(*windows) : "none");
    }
  }
  EXPECT_EQ(differences, 0);
  EXPECT_GT(encoded, 7000);
}

// The program's saves with the system's format, into a folder kept in the test's working
// folder for a look afterwards.
TEST(WindowsSettingsFormat, TheProgramWritesThePlatformsFiles) {
  const fs::path dir =
      fs::current_path() /
      Utf8ToPath(JapaneseSystem() ? "settings_format_test_cp932" : "settings_format_test");
  std::error_code ec;
  fs::remove_all(dir, ec);
  SetProfileFormat(SystemProfileFormat());
  SettingsStore settings;
  Storage storage(settings, dir);
  fixture::WriteSettings(storage);
  SetProfileFormat(ProfileFormat{});

  const fs::path favourite =
      Utf8ToPath("ButtonSetting/" + std::string(fixture::kFavourite) + ".ini");
  const std::string global = Read(dir / Utf8ToPath("Quillaro.ini"));
  const std::string buttons = Read(dir / favourite);
  for (const std::string* text : {&global, &buttons}) {
    std::size_t lines = 0;
    for (std::size_t i = 0; i < text->size(); ++i) {
      if ((*text)[i] != '\n') continue;
      ++lines;
      ASSERT_TRUE(i > 0 && (*text)[i - 1] == '\r') << "an LF without CR at " << i;
    }
    EXPECT_GT(lines, 3u);
  }
  if (!JapaneseSystem()) {
    EXPECT_NE(global.find("m_strLastFavourite=新規設定\r\n"), std::string::npos) << global;
    return;
  }
  EXPECT_NE(global.find("m_strLastFavourite=\x90\x56\x8b\x4b\x90\xdd\x92\xe8\r\n"),
            std::string::npos)
      << global;
  const fs::path source =
      Utf8ToPath(QUILLARO_SOURCE_DIR) / Utf8ToPath(fixture::kWindowsCp932Folder);
  EXPECT_EQ(global, Read(source / Utf8ToPath("Quillaro.ini")));
  EXPECT_EQ(buttons, Read(source / favourite));

  // Windows' own reader takes the file as the system's code page.
  wchar_t name[64] = {};
  ::GetPrivateProfileStringW(L"ButtonSetting", L"m_strLastFavourite", L"", name, 64,
                             (dir / Utf8ToPath("Quillaro.ini")).wstring().c_str());
  EXPECT_EQ(std::wstring(name), L"新規設定");
  EXPECT_EQ(::GetPrivateProfileIntW(L"CStickOption/Stick", L"m_iDRel_Speed", 0,
                                    (dir / Utf8ToPath("Quillaro.ini")).wstring().c_str()),
            700);
}

}  // namespace
}  // namespace quillaro
