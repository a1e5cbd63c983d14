// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Quillaro.exe driven by a controller: the virtual controller of the desktop run, served
// by Wine's own bus driver, HID and DirectInput layers, attached, moved and pressed by the
// test. The tray icon, the detection dialog, the test page, the calibration, and the
// synthesized keys, clicks and cursor moves as a window of this desktop receives them.
#include <windows.h>

#include <commctrl.h>
#include <prsht.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "quillaro_program.h"
#include "screenshot.h"
#include "virtual_pad.h"

namespace quillaro {
namespace {

using test::ControlOf;
using test::FindFrame;
using test::Finished;
using test::Program;
using test::PumpUntil;
using test::ReadText;
using test::SettingsWindowOf;
using test::Settle;
using test::ShellHasIcon;
using test::VirtualPad;
using test::WindowText;
using test::WriteText;

constexpr UINT kShowSettings = 32771;  // ID_SHOWSETTINGDIALOG

// One pad button's section of a favourite file.
std::string ButtonSection(int button, int type, int mouseButton, int vkey, int scanCode,
                          bool rapid = false, int rapidSpeed = 1) {
  return "[PadButton" + std::to_string(button) + "]\nm_eButtonType=" + std::to_string(type) +
         "\nm_eMouseButton=" + std::to_string(mouseButton) +
         "\nm_eScrollSetting=1\nm_eFunctionButton=0\nm_nKeyboardVKey=" + std::to_string(vkey) +
         "\nm_nKeyboardLParam=" + std::to_string(vkey == 0 ? 0 : (scanCode << 16) | 1) +
         "\nm_bRF=" + (rapid ? "1" : "0") +
         "\nm_bReverse=0\nm_iRFSpeed=" + std::to_string(rapidSpeed) + "\nm_iRFWaitTime=0\n";
}

// The stick options: `mode` (0 analog relative, 1 absolute), the absolute corner.
std::string StickOptions(int mode, int topLeftX = -1000, int topLeftY = -1000) {
  return "[CStickOption]\niSaveVersion=1\n[CStickOption/Stick]\nm_eMode=" + std::to_string(mode) +
         "\nm_ptAAbs_TopLeftX=" + std::to_string(topLeftX) +
         "\nm_ptAAbs_TopLeftY=" + std::to_string(topLeftY) +
         "\nm_iDRel_Speed=825\nm_iDRel_SpeedS=100\nm_iDRel_SpeedT=3000\nm_iDRel_ButtonS=-1\n"
         "m_iDRel_ButtonT=-1\nm_iARel_StillRegion=195\nm_iARel_Speed=1000\n"
         "m_iARel_SpeedS=100\nm_iARel_SpeedT=5000\nm_iARel_ButtonS=-1\nm_iARel_ButtonT=-1\n";
}

// A window of this test in the same desktop that records the keys and mouse buttons it
// receives.
class InputRecorder {
 public:
  struct Message {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
  };

  InputRecorder() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &InputRecorder::Procedure;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"QuillaroPadRecorder";
    windowClass.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    ::RegisterClassW(&windowClass);
    window_ =
        ::CreateWindowExW(WS_EX_TOPMOST, L"QuillaroPadRecorder", L"recorder", WS_POPUP | WS_VISIBLE,
                          100, 100, 400, 300, nullptr, nullptr, windowClass.hInstance, this);
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    Activate();
  }
  ~InputRecorder() { ::DestroyWindow(window_); }
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  HWND Window() const { return window_; }
  void Activate() {
    ::SetForegroundWindow(window_);
    ::SetActiveWindow(window_);
    ::SetFocus(window_);
    PumpUntil([&] { return ::GetForegroundWindow() == window_; }, 2000);
  }
  // The cursor over the window's middle.
  void PointAt() const {
    RECT r{};
    ::GetWindowRect(window_, &r);
    ::SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  std::vector<Message> Received() const { return messages_; }
  void Clear() { messages_.clear(); }
  std::size_t Count(UINT message, WPARAM wParam) const {
    std::size_t n = 0;
    for (const Message& m : messages_) n += m.message == message && m.wParam == wParam;
    return n;
  }
  std::size_t Count(UINT message) const {
    std::size_t n = 0;
    for (const Message& m : messages_) n += m.message == message;
    return n;
  }
  // Waits (handling messages) for the first `message` from now.
  std::optional<Message> WaitFor(UINT message, DWORD timeoutMs = 5000) {
    const std::size_t from = messages_.size();
    std::optional<Message> found;
    PumpUntil(
        [&] {
          for (std::size_t i = from; i < messages_.size(); ++i) {
            if (messages_[i].message == message) {
              found = messages_[i];
              return true;
            }
          }
          return false;
        },
        timeoutMs);
    return found;
  }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<InputRecorder*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
      case WM_KEYDOWN:
      case WM_KEYUP:
      case WM_LBUTTONDOWN:
      case WM_LBUTTONUP:
      case WM_RBUTTONDOWN:
      case WM_RBUTTONUP:
        if (self != nullptr) self->messages_.push_back({message, wParam, lParam, ::GetTickCount()});
        return 0;
      default:
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
  }

  HWND window_ = nullptr;
  std::vector<Message> messages_;
};

// The pixels of the notification area's end of the taskbar, where the only icon sits.
std::vector<COLORREF> TrayPixels() {
  HWND taskbar = ::FindWindowW(L"Shell_TrayWnd", nullptr);
  RECT bar{};
  ::GetWindowRect(taskbar, &bar);
  std::vector<COLORREF> pixels;
  HDC screen = ::GetDC(nullptr);
  for (int y = bar.top; y < bar.bottom; ++y) {
    for (int x = bar.right - 40; x < bar.right; ++x) pixels.push_back(::GetPixel(screen, x, y));
  }
  ::ReleaseDC(nullptr, screen);
  return pixels;
}

class VirtualPadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!pad.Available()) GTEST_SKIP() << "no virtual controller outside the desktop run";
  }

  // Quillaro.ini and the favourite "pad" with `buttons` sections, the stick in `stick`.
  void WriteSettings(const std::string& buttons, const std::string& stick) {
    WriteText(folder.Path() / L"ButtonSetting" / L"pad.ini", buttons);
    WriteText(folder.Path() / L"Quillaro.ini", "[ButtonSetting]\nm_strLastFavourite=pad\n" + stick);
  }
  std::string GlobalFile() const { return ReadText(folder.Path() / L"Quillaro.ini"); }

  // Starts the program and waits for its icon in the notification area.
  HWND Start(Program& program) {
    EXPECT_TRUE(program.Started());
    HWND frame = FindFrame();
    if (frame == nullptr) return nullptr;
    PumpUntil([&] { return ShellHasIcon(frame); });
    return frame;
  }
  // Attaches the controller and waits until the program has it open (the test page
  // would show it; here the icon's change is what a user sees).
  void AttachAndWait() {
    const std::vector<COLORREF> before = TrayPixels();
    pad.Attach();
    ASSERT_TRUE(PumpUntil([&] { return TrayPixels() != before; }, 10000))
        << "the icon did not change on attach";
  }
  HWND OpenSheet(HWND frame, const Program& program, int page) {
    ::PostMessageW(frame, WM_COMMAND, kShowSettings, 0);
    HWND sheet = nullptr;
    PumpUntil([&] { return (sheet = SettingsWindowOf(program.Id())) != nullptr; }, 10000);
    if (sheet != nullptr && page != 0) {
      ::SendMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(page), 0);
    }
    return sheet;
  }
  static bool TextIs(HWND window, const std::string& text) {
    return window != nullptr && WindowText(window) == text;
  }
  static void Quit(Program& program) {
    Program quit({L"--quit"});
    ASSERT_TRUE(quit.Wait());
    const std::optional<Finished> ended = program.Wait(10000);
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->status, 0u);
  }

  test::TempFolder folder;
  VirtualPad pad;
};

TEST_F(VirtualPadTest, TheIconShowsTheControllerComingAndGoing) {
  WriteSettings("", StickOptions(0));
  Program program({L"--settings-dir", folder.Path().wstring()});
  HWND frame = Start(program);
  ASSERT_NE(frame, nullptr);
  Settle(500);
  const std::vector<COLORREF> without = TrayPixels();
  test::SaveScreenshot(test::ScreenshotDir() / L"pad-icon-detached.png");

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    pad.Attach();
    ASSERT_TRUE(PumpUntil([&] { return TrayPixels() != without; }, 10000));
    Settle(300);
    const std::vector<COLORREF> with = TrayPixels();
    if (round == 0) test::SaveScreenshot(test::ScreenshotDir() / L"pad-icon-attached.png");
    pad.Detach();
    ASSERT_TRUE(PumpUntil([&] { return TrayPixels() == without; }, 10000));
    EXPECT_NE(with, without);
  }
  Quit(program);
}

TEST_F(VirtualPadTest, TheTestPageShowsTheStickTheHatAndTheButtons) {
  WriteSettings("", StickOptions(0));
  Program program({L"--settings-dir", folder.Path().wstring()});
  HWND frame = Start(program);
  ASSERT_NE(frame, nullptr);
  HWND sheet = OpenSheet(frame, program, 2);
  ASSERT_NE(sheet, nullptr);
  HWND message = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (message = ControlOf(sheet, 1055)) != nullptr; }));
  ASSERT_TRUE(PumpUntil([&] { return TextIs(message, "ジョイスティックが繋がっていません"); }));

  AttachAndWait();
  ASSERT_TRUE(PumpUntil([&] { return TextIs(message, ""); }, 10000)) << WindowText(message);
  pad.SetStick(500, -250);
  pad.SetAxis(VirtualPad::kRz, 1000);
  pad.SetAxis(VirtualPad::kSlider0, -1000);
  pad.SetHat(VirtualPad::kRight);
  pad.SetButtons((1u << 0) | (1u << 3) | (1u << 12) | (1u << 31));
  const struct {
    int id;
    const char* text;
  } expected[] = {{1010, "500"},   {1011, "-250"}, {1012, "0"},           {1021, "1000"},
                  {1030, "-1000"}, {1040, "9000"}, {1041, "00 03 12 31 "}};
  for (const auto& field : expected) {
    SCOPED_TRACE(field.id);
    HWND value = ControlOf(sheet, field.id);
    EXPECT_TRUE(PumpUntil([&] { return TextIs(value, field.text); }, 5000)) << WindowText(value);
    EXPECT_TRUE(::IsWindowEnabled(value));
  }
  Settle(200);
  test::SaveScreenshot(test::ScreenshotDir() / L"pad-test-page.png");

  pad.SetHat(VirtualPad::kUp | VirtualPad::kLeft);
  EXPECT_TRUE(PumpUntil([&] { return TextIs(ControlOf(sheet, 1040), "31500"); }));
  pad.Centre();
  EXPECT_TRUE(PumpUntil([&] { return TextIs(ControlOf(sheet, 1040), "-1"); }));
  EXPECT_TRUE(PumpUntil([&] { return TextIs(ControlOf(sheet, 1041), ""); }));

  pad.Detach();
  EXPECT_TRUE(
      PumpUntil([&] { return TextIs(message, "ジョイスティックが繋がれていません"); }, 10000));
  EXPECT_FALSE(::IsWindowEnabled(ControlOf(sheet, 1010)));
  Quit(program);
}

TEST_F(VirtualPadTest, TheDetectionDialogTakesThePressedButton) {
  WriteSettings("", StickOptions(0));
  Program program({L"--settings-dir", folder.Path().wstring()});
  HWND frame = Start(program);
  ASSERT_NE(frame, nullptr);
  AttachAndWait();
  HWND sheet = OpenSheet(frame, program, 0);
  ASSERT_NE(sheet, nullptr);
  HWND detect = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (detect = ControlOf(sheet, 1094)) != nullptr; }));
  ::PostMessageW(detect, BM_CLICK, 0, 0);
  HWND dialog = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    dialog = ::FindWindowW(L"#32770", L"ボタン検出");
    return dialog != nullptr && ::IsWindowVisible(dialog);
  }));
  Settle(300);
  test::SaveScreenshot(test::ScreenshotDir() / L"pad-detection.png");
  EXPECT_TRUE(::IsWindow(dialog));

  pad.Press(7);
  ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(dialog); }, 5000));
  pad.Release(7);
  // The button's own settings open for the button pressed.
  HWND buttonSheet = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    buttonSheet = ::FindWindowW(nullptr, L" ボタン 7");
    return buttonSheet != nullptr && ::IsWindowVisible(buttonSheet);
  }));
  Settle(300);
  test::SaveScreenshot(test::ScreenshotDir() / L"pad-detected-button-sheet.png");
  Quit(program);
}

TEST_F(VirtualPadTest, TheCalibrationTakesTheCornerAndTheStickThenPlacesTheCursor) {
  WriteSettings("", StickOptions(0));
  Program program({L"--settings-dir", folder.Path().wstring()});
  HWND frame = Start(program);
  ASSERT_NE(frame, nullptr);
  AttachAndWait();
  HWND sheet = OpenSheet(frame, program, 1);
  ASSERT_NE(sheet, nullptr);
  HWND absolute = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (absolute = ControlOf(sheet, 1022)) != nullptr; }));
  ::SendMessageW(absolute, BM_CLICK, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return GlobalFile().find("m_eMode=1") != std::string::npos; }))
      << GlobalFile();
  ::PostMessageW(ControlOf(sheet, 1023), BM_CLICK, 0, 0);
  HWND dialog = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    dialog = ::FindWindowW(L"#32770", L"マウス移動 - アナログ絶対モードの設定");
    return dialog != nullptr && ::IsWindowVisible(dialog);
  }));
  pad.SetStick(-850, -870);
  HWND liveX = ::GetDlgItem(dialog, 1054);
  HWND liveY = ::GetDlgItem(dialog, 1055);
  EXPECT_TRUE(PumpUntil([&] {
    return WindowText(liveX).find("-850") != std::string::npos &&
           WindowText(liveY).find("-870") != std::string::npos;
  })) << WindowText(liveX)
      << " " << WindowText(liveY);
  Settle(200);
  test::SaveScreenshot(test::ScreenshotDir() / L"pad-calibration.png");

  pad.Press(3);
  ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(dialog); }, 5000));
  pad.Release(3);
  ASSERT_TRUE(PumpUntil([&] {
    const std::string global = GlobalFile();
    return global.find("m_ptAAbs_TopLeftX=-850") != std::string::npos &&
           global.find("m_ptAAbs_TopLeftY=-870") != std::string::npos;
  })) << GlobalFile();

  // The stick page leaves the engine running: the corners place the cursor. The cursor is
  // set only when the stick's place on the screen changes, and the last place is (0, 0)
  // until a tick of the absolute mode ran before the calibration took its hold: the first
  // case is elsewhere.
  const int width = ::GetSystemMetrics(SM_CXSCREEN);
  const int height = ::GetSystemMetrics(SM_CYSCREEN);
  const struct {
    int x, y;
    POINT cursor;
  } cases[] = {{850, 870, {width - 1, height - 1}},
               {-850, -870, {0, 0}},
               {0, 0, {width / 2, height / 2}},
               {425, -435, {width * 3 / 4, height / 4}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    pad.SetStick(c.x, c.y);
    POINT at{};
    EXPECT_TRUE(PumpUntil([&] {
      ::GetCursorPos(&at);
      return std::abs(at.x - c.cursor.x) <= 1 && std::abs(at.y - c.cursor.y) <= 1;
    })) << at.x
        << "," << at.y;
  }
  pad.Centre();
  Quit(program);
}

TEST_F(VirtualPadTest, ButtonsReachAWindowAsKeysAndClicksAndTheStickMovesTheCursor) {
  WriteSettings(ButtonSection(0, 1, 0, 0, 0) + ButtonSection(2, 2, 0, 'A', 0x1E), StickOptions(0));
  Program program({L"--settings-dir", folder.Path().wstring()});
  HWND frame = Start(program);
  ASSERT_NE(frame, nullptr);
  AttachAndWait();
  InputRecorder recorder;
  recorder.PointAt();
  recorder.Activate();

  pad.Press(2);
  const std::optional<InputRecorder::Message> down = recorder.WaitFor(WM_KEYDOWN);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->wParam, static_cast<WPARAM>('A'));
  EXPECT_EQ((down->lParam >> 16) & 0xFF, 0x1E);
  pad.Release(2);
  const std::optional<InputRecorder::Message> up = recorder.WaitFor(WM_KEYUP);
  ASSERT_TRUE(up);
  EXPECT_EQ(up->wParam, static_cast<WPARAM>('A'));
  EXPECT_EQ((up->lParam >> 16) & 0xFF, 0x1E);

  pad.Press(0);
  ASSERT_TRUE(recorder.WaitFor(WM_LBUTTONDOWN));
  pad.Release(0);
  ASSERT_TRUE(recorder.WaitFor(WM_LBUTTONUP));
  EXPECT_EQ(recorder.Count(WM_KEYDOWN), 1u);
  EXPECT_EQ(recorder.Count(WM_LBUTTONDOWN), 1u);

  // Analog relative: the stick held right and down moves the cursor that way.
  POINT start{};
  ::GetCursorPos(&start);
  pad.SetStick(1000, 1000);
  POINT at{};
  EXPECT_TRUE(PumpUntil([&] {
    ::GetCursorPos(&at);
    return at.x > start.x + 50 && at.y > start.y + 50;
  })) << start.x
      << "," << start.y << " -> " << at.x << "," << at.y;
  pad.SetStick(0, 0);
  Settle(200);
  POINT rest{};
  ::GetCursorPos(&rest);
  Settle(300);
  ::GetCursorPos(&at);
  EXPECT_EQ(at.x, rest.x);
  EXPECT_EQ(at.y, rest.y);
  Quit(program);
}

TEST_F(VirtualPadTest, RapidFirePulsesAndTheEndReleasesWhatIsHeld) {
  // Button 5: the Z key with rapid fire, 10 a second; button 6: the A key; button 0: the
  // left mouse button.
  WriteSettings(ButtonSection(5, 2, 0, 'Z', 0x2C, true, 10) + ButtonSection(6, 2, 0, 'A', 0x1E) +
                    ButtonSection(0, 1, 0, 0, 0),
                StickOptions(0));
  Program program({L"--settings-dir", folder.Path().wstring()});
  HWND frame = Start(program);
  ASSERT_NE(frame, nullptr);
  AttachAndWait();
  InputRecorder recorder;
  recorder.PointAt();
  recorder.Activate();

  pad.Press(5);
  ASSERT_TRUE(recorder.WaitFor(WM_KEYDOWN));
  // About one pulse each 120 ms (the smallest multiple of the 20 ms tick above 100 ms).
  EXPECT_TRUE(PumpUntil([&] { return recorder.Count(WM_KEYUP, 'Z') >= 4; }, 3000))
      << recorder.Count(WM_KEYUP, 'Z');
  pad.Release(5);
  Settle(300);
  EXPECT_EQ(recorder.Count(WM_KEYDOWN, 'Z'), recorder.Count(WM_KEYUP, 'Z'));

  recorder.Clear();
  pad.SetButtons((1u << 6) | (1u << 0));
  ASSERT_TRUE(PumpUntil(
      [&] { return recorder.Count(WM_KEYDOWN, 'A') == 1 && recorder.Count(WM_LBUTTONDOWN) == 1; }));
  // The end, with both still held: the key and the button come up.
  Program quit({L"--quit"});
  ASSERT_TRUE(quit.Wait());
  EXPECT_TRUE(PumpUntil(
      [&] { return recorder.Count(WM_KEYUP, 'A') == 1 && recorder.Count(WM_LBUTTONUP) == 1; }));
  const std::optional<Finished> ended = program.Wait(10000);
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->status, 0u);
}

}  // namespace
}  // namespace quillaro
