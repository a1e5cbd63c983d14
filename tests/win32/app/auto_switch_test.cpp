// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Favourites that follow the window in front, with Quillaro.exe in Wine's desktop: two
// windows of different executables (copies of one small program under two names) and a
// third that no rule names, each put in front in turn; the settings file remembers the
// favourite each makes current (the program name matched without regard to case).
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app_test_support.h"
#include "quillaro_program.h"
#include "screenshot.h"
#include "settings/path_text.h"

namespace quillaro {
namespace {

namespace fs = std::filesystem;
using test::PumpUntil;
using test::ReadText;
using test::WriteText;

// One copy of the window client running: its window and its process.
class Client {
 public:
  Client(const fs::path& exe, const std::wstring& title) {
    std::wstring line = test::Quote(exe.wstring()) + L" " + title;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                         &startup, &info_) == FALSE) {
      return;
    }
    PumpUntil([&] { return (window_ = WindowOf(info_.dwProcessId)) != nullptr; }, 10000);
  }
  ~Client() {
    if (info_.hProcess == nullptr) return;
    ::TerminateProcess(info_.hProcess, 0);
    ::CloseHandle(info_.hThread);
    ::CloseHandle(info_.hProcess);
  }
  HWND Window() const { return window_; }

 private:
  static HWND WindowOf(DWORD pid) {
    return test::VisibleWindowOf(pid, [](HWND) { return true; });
  }

  PROCESS_INFORMATION info_{};
  HWND window_ = nullptr;
};

// Rapid fire of a key on button 0, so that each favourite differs.
std::string Favourite(int key) {
  return "[PadButton0]\r\nm_eButtonType=2\r\nm_nKeyboardVKey=" + std::to_string(key) +
         "\r\nm_bRF=1\r\nm_iRFSpeed=10\r\n";
}

class AutoSwitchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path dir = folder.Path();
    fs::create_directories(dir / L"ButtonSetting");
    WriteText(dir / L"ButtonSetting" / L"Home.ini", Favourite(0x48));
    WriteText(dir / L"ButtonSetting" / L"Alpha.ini", Favourite(0x41));
    WriteText(dir / L"ButtonSetting" / L"Beta.ini", Favourite(0x42));
    WriteText(dir / L"Quillaro.ini",
              "[ButtonSetting]\r\nm_strLastFavourite=Home\r\n[AutoSwitch]\r\nbEnabled=1\r\n"
              "Program1=Alpha-Game.EXE\r\nTitle1=\r\nFavourite1=Alpha\r\n"
              "Program2=beta-player.exe\r\nTitle2=\r\nFavourite2=Beta\r\n");
    for (const wchar_t* name : {L"alpha-game.exe", L"beta-player.exe", L"gamma-editor.exe"}) {
      fs::copy_file(Utf8ToPath(QUILLARO_WINDOW_CLIENT), dir / name);
    }
  }
  std::string Remembered() const {
    const std::string text = ReadText(folder.Path() / L"Quillaro.ini");
    const std::string key = "m_strLastFavourite=";
    const std::size_t at = text.find(key);
    if (at == std::string::npos) return {};
    return text.substr(at + key.size(), text.find('\r', at) - at - key.size());
  }
  test::TempFolder folder;
};

TEST_F(AutoSwitchTest, EachProgramInFrontMakesItsFavouriteCurrent) {
  test::Program program({L"--settings-dir", folder.Path().wstring()});
  ASSERT_TRUE(program.Started());
  ASSERT_NE(test::FindFrame(), nullptr);

  Client alpha(folder.Path() / L"alpha-game.exe", L"Alpha window");
  Client beta(folder.Path() / L"beta-player.exe", L"Beta window");
  Client gamma(folder.Path() / L"gamma-editor.exe", L"Gamma window");
  ASSERT_NE(alpha.Window(), nullptr);
  ASSERT_NE(beta.Window(), nullptr);
  ASSERT_NE(gamma.Window(), nullptr);

  struct Step {
    const Client& client;
    const Client& other;  // put in front first when a switch is not seen (see below)
    std::string favourite;
  };
  const Step steps[] = {{alpha, gamma, "Alpha"},
                        {beta, gamma, "Beta"},
                        {gamma, alpha, "Home"},
                        {alpha, beta, "Alpha"},
                        {gamma, beta, "Home"}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.favourite);
    // Wine's desktop may drop the focus of a switch made while it still settles the one
    // before; the switch is then made again from another window, each time waiting longer.
    bool remembered = false;
    for (int attempt = 0; attempt < 6 && !remembered; ++attempt) {
      if (attempt > 0) {
        ::SetForegroundWindow(step.other.Window());
        PumpUntil([] { return false; }, 200 * attempt);
      }
      ::SetForegroundWindow(step.client.Window());
      remembered = PumpUntil([&] { return Remembered() == step.favourite; }, 1500);
    }
    EXPECT_TRUE(remembered) << "remembered: " << Remembered();
  }
  test::SaveScreenshot(test::ScreenshotDir() / L"app-auto-switch.png");

  test::Program quit({L"--quit"});
  ASSERT_TRUE(quit.Wait());
  const std::optional<test::Finished> ended = program.Wait(5000);
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->status, 0u);
}

}  // namespace
}  // namespace quillaro
