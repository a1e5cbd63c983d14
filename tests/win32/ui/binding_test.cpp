// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The model host's binding of every kind of control, on one probe dialog: each control
// built at its rectangle with its kind's class and style, the user's actions on it reaching
// the model as the events they stand for, and the model's changes shown without raising
// events back. And a focused radio's focus rectangle, clear of its text and inside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pages/page_model.h"
#include "support/ui_driver.h"
#include "win32/ui/control_fonts.h"
#include "win32/ui/model_window.h"
#include "win32/ui/ui_resources.h"
#include "win32/ui/win32_text.h"

#include <windows.h>

#include <commctrl.h>

namespace quillaro::test {
namespace {

enum ProbeIds : int {
  kStatic = 101,
  kCentred,
  kGroup,
  kPush,
  kDefault,
  kCheck,
  kRadioA,
  kRadioB,
  kEdit,
  kKeyBox,
  kCombo,
  kList,
  kSlider,
  kApply = 900,  // the command that makes the probe apply the change of the running case
};

// One default button, which the dialog manager keeps so only while no other button has
// had the focus; the first tab stop, which it focuses, is neither a button nor an edit box.
constexpr ControlTemplate kProbeControls[] = {
    {kStatic, ControlKind::kStatic, "左寄せの文", 7, 7, 80, 8},
    {kCentred, ControlKind::kStaticCentre, "中央の文", 7, 18, 80, 8},
    {kGroup, ControlKind::kGroupBox, "枠", 95, 4, 100, 40},
    {kPush, ControlKind::kPushButton, "押す", 100, 16, 40, 14},
    {kDefault, ControlKind::kDefPushButton, "既定", 148, 16, 40, 14},
    {kCheck, ControlKind::kCheckBox, "チェック", 7, 30, 60, 10},
    {kRadioA, ControlKind::kRadio, "ラジオA", 7, 44, 50, 10},
    {kRadioB, ControlKind::kRadio, "ラジオB", 60, 44, 50, 10},
    {kEdit, ControlKind::kEdit, "", 7, 58, 80, 14},
    {kKeyBox, ControlKind::kEdit, "", 95, 58, 80, 14, kFlagReadOnly},
    {kCombo, ControlKind::kComboList, "", 7, 78, 80, 60, kFlagTabStop},
    {kList, ControlKind::kListBox, "", 95, 78, 80, 40, kFlagTabStop},
    {kSlider, ControlKind::kSlider, "", 7, 124, 120, 16, kFlagTabStop},
    {kNoId, ControlKind::kIcon, "", 180, 124, 21, 20},
    {IDOK, ControlKind::kPushButton, "OK", 150, 146, 50, 14},
};
constexpr DialogTemplate kProbe{9001, "結び付けの試験", 210, 166, kProbeControls};

// A model that fills its lists and slider when the window opens, records every other event
// of its controls, and on kApply makes the change it was given.
class ProbeModel final : public PageModel {
 public:
  explicit ProbeModel(const DialogTemplate& tmpl = kProbe) : PageModel(tmpl) {}
  using PageModel::Check;
  using PageModel::Enable;
  using PageModel::Select;
  using PageModel::SetItems;
  using PageModel::SetLook;
  using PageModel::SetPosition;
  using PageModel::SetRange;
  using PageModel::SetText;
  using PageModel::Show;

  std::vector<std::string> events;
  std::function<void(ProbeModel&)> change;

 protected:
  void OnEvent(const Event& e) override {
    switch (e.kind) {
      case EventKind::kInit:
        if (&Template() == &kProbe) {
          SetItems(kCombo, {"一", "二", "三"});
          SetItems(kList, {"甲", "乙", "丙"});
          SetRange(kSlider, SliderRange{0, 10, 1, 3});
          SetPosition(kSlider, 4);
        }
        return;
      case EventKind::kCommand:
        if (e.id == kApply && change) change(*this);
        return;
      case EventKind::kOk:
      case EventKind::kCancel:
      case EventKind::kDestroy:
      case EventKind::kTimer:
        PageModel::OnEvent(e);
        return;
      default:
        events.push_back(Describe(e));
    }
  }

 public:
  static std::string Describe(const Event& e) {
    const char* names[] = {"init", "set-active", "kill-active", "click",    "sel-change",
                           "edit", "focus",      "moved",       "released", "timer",
                           "key",  "command",    "ok",          "cancel",   "destroy"};
    std::string out = names[static_cast<int>(e.kind)];
    out += " " + std::to_string(e.id) + " " + std::to_string(e.value);
    if (!e.text.empty()) out += " \"" + e.text + "\"";
    return out;
  }
};

std::string Ev(EventKind kind, int id, int value = 0, std::string text = {}) {
  return ProbeModel::Describe(Event::Of(kind, id, value, std::move(text)));
}

std::vector<std::string> ListItems(HWND control, bool list) {
  std::vector<std::string> items;
  const LRESULT count = ::SendMessageW(control, list ? LB_GETCOUNT : CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t item[64] = {};
    ::SendMessageW(control, list ? LB_GETTEXT : CB_GETLBTEXT, static_cast<WPARAM>(i),
                   reinterpret_cast<LPARAM>(item));
    items.push_back(Utf8(item));
  }
  return items;
}

bool Checked(HWND control) {
  return ::SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// The colours a control is given to paint with: the brush the dialog answers and the text
// colour it sets.
struct Painted {
  HBRUSH brush;
  COLORREF text;
};
Painted PaintOf(HWND dialog, HWND control, UINT message) {
  HDC dc = ::GetDC(control);
  ::SetTextColor(dc, RGB(1, 2, 3));
  const auto brush = reinterpret_cast<HBRUSH>(::SendMessageW(
      dialog, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
  const Painted painted{brush, ::GetTextColor(dc)};
  ::ReleaseDC(control, dc);
  return painted;
}

// One row: a control, how its kind builds it, what a user does to it and what the model
// hears of that, then a change the model makes and how the control shows it.
struct Case {
  const char* what;
  int id;
  const wchar_t* className;
  DWORD styleMask;  // the bits of the window style that tell the kind apart
  DWORD style;
  std::function<void(HWND dialog, HWND control)> act;
  std::vector<std::string> heard;
  std::function<void(ProbeModel&)> change;
  std::function<void(HWND dialog, HWND control)> shows;
};

const std::string kLongText(60, 'W');

std::vector<Case> Cases() {
  return {
      {"static: a click is no news; a text too long for it shows whole in its tooltip",
       kStatic,
       L"Static",
       SS_TYPEMASK | SS_NOPREFIX,
       SS_LEFT | SS_NOPREFIX,
       [](HWND d, HWND c) {
         ::SendMessageW(d, WM_COMMAND, MAKEWPARAM(kStatic, STN_CLICKED),
                        reinterpret_cast<LPARAM>(c));
       },
       {},
       [](ProbeModel& m) { m.SetText(kStatic, kLongText); },
       [](HWND, HWND c) {
         EXPECT_EQ(TextOf(c), kLongText);
         EXPECT_EQ(TooltipOf(c), kLongText);
       }},
      {"centred static: hidden",
       kCentred,
       L"Static",
       SS_TYPEMASK,
       SS_CENTER,
       nullptr,
       {},
       [](ProbeModel& m) { m.Show(kCentred, false); },
       [](HWND, HWND c) { EXPECT_FALSE(::IsWindowVisible(c)); }},
      {"group box: its caption",
       kGroup,
       L"Button",
       BS_TYPEMASK,
       BS_GROUPBOX,
       nullptr,
       {},
       [](ProbeModel& m) { m.SetText(kGroup, "新しい枠"); },
       [](HWND, HWND c) { EXPECT_EQ(TextOf(c), "新しい枠"); }},
      {"push button: a click; disabled",
       kPush,
       L"Button",
       BS_TYPEMASK,
       BS_PUSHBUTTON,
       [](HWND d, HWND) { Click(d, kPush); },
       {Ev(EventKind::kClick, kPush)},
       [](ProbeModel& m) { m.Enable(kPush, false); },
       [](HWND, HWND c) { EXPECT_FALSE(::IsWindowEnabled(c)); }},
      {"default push button: a click; its text",
       kDefault,
       L"Button",
       BS_TYPEMASK,
       BS_DEFPUSHBUTTON,
       [](HWND d, HWND) { Click(d, kDefault); },
       {Ev(EventKind::kClick, kDefault)},
       [](ProbeModel& m) { m.SetText(kDefault, "変更"); },
       [](HWND, HWND c) { EXPECT_EQ(TextOf(c), "変更"); }},
      {"check box: clicks with the state after each; unchecked by the model",
       kCheck,
       L"Button",
       BS_TYPEMASK,
       BS_AUTOCHECKBOX,
       [](HWND d, HWND) {
         Click(d, kCheck);
         Click(d, kCheck);
         Click(d, kCheck);
       },
       {Ev(EventKind::kClick, kCheck, 1), Ev(EventKind::kClick, kCheck, 0),
        Ev(EventKind::kClick, kCheck, 1)},
       [](ProbeModel& m) { m.Check(kCheck, false); },
       [](HWND, HWND c) { EXPECT_FALSE(Checked(c)); }},
      {"radio: a click, checked; the model moves the check",
       kRadioB,
       L"Button",
       BS_TYPEMASK,
       BS_AUTORADIOBUTTON,
       [](HWND d, HWND) { Click(d, kRadioB); },
       {Ev(EventKind::kClick, kRadioB, 1)},
       [](ProbeModel& m) {
         m.Check(kRadioA, true);
         m.Check(kRadioB, false);
       },
       [](HWND d, HWND c) {
         EXPECT_FALSE(Checked(c));
         EXPECT_TRUE(Checked(::GetDlgItem(d, kRadioA)));
       }},
      {"edit box: typing and the focus; the model's text raises nothing",
       kEdit,
       L"Edit",
       ES_READONLY | ES_AUTOHSCROLL,
       ES_AUTOHSCROLL,
       [](HWND d, HWND c) {
         ::SetFocus(c);
         TypeText(d, kEdit, "入力");
         ::SetFocus(::GetDlgItem(d, IDOK));
       },
       {Ev(EventKind::kFocus, kEdit, 1), Ev(EventKind::kEditChange, kEdit, 0, "入力"),
        Ev(EventKind::kFocus, kEdit, 0)},
       [](ProbeModel& m) { m.SetText(kEdit, "モデルの文"); },
       [](HWND, HWND c) { EXPECT_EQ(TextOf(c), "モデルの文"); }},
      {"key box: the focus only, typing changes nothing; its look",
       kKeyBox,
       L"Edit",
       ES_READONLY,
       ES_READONLY,
       [](HWND, HWND c) {
         ::SetFocus(c);
         ::SendMessageW(c, WM_CHAR, L'x', 1);
         ::SetFocus(::GetDlgItem(::GetParent(c), IDOK));
       },
       {Ev(EventKind::kFocus, kKeyBox, 1), Ev(EventKind::kFocus, kKeyBox, 0)},
       [](ProbeModel& m) {
         m.SetText(kKeyBox, "Shift");
         m.SetLook(kKeyBox, EditLook{true, Rgb{200, 0, 0}});
       },
       [](HWND d, HWND c) {
         EXPECT_EQ(TextOf(c), "Shift");
         const Painted painted = PaintOf(d, c, WM_CTLCOLORSTATIC);
         EXPECT_EQ(painted.brush, ::GetSysColorBrush(COLOR_WINDOW));
         EXPECT_EQ(painted.text, RGB(200, 0, 0));
       }},
      {"drop-down list: a choice; new items and a selection",
       kCombo,
       L"ComboBox",
       0x3,
       CBS_DROPDOWNLIST,
       [](HWND d, HWND) { ChooseComboItem(d, kCombo, 2); },
       {Ev(EventKind::kSelChange, kCombo, 2)},
       [](ProbeModel& m) {
         m.SetItems(kCombo, {"左", "右"});
         m.Select(kCombo, 1);
       },
       [](HWND, HWND c) {
         EXPECT_EQ(ListItems(c, false), (std::vector<std::string>{"左", "右"}));
         EXPECT_EQ(::SendMessageW(c, CB_GETCURSEL, 0, 0), 1);
       }},
      {"list box: a row clicked; items replaced, none selected",
       kList,
       L"ListBox",
       LBS_NOTIFY | LBS_SORT,
       LBS_NOTIFY,
       [](HWND, HWND c) { ClickListRow(c, 1); },
       {Ev(EventKind::kSelChange, kList, 1)},
       [](ProbeModel& m) {
         m.SetItems(kList, {"丁", "戊", "己", "庚"});
       },
       [](HWND, HWND c) {
         EXPECT_EQ(ListItems(c, true), (std::vector<std::string>{"丁", "戊", "己", "庚"}));
         EXPECT_EQ(::SendMessageW(c, LB_GETCURSEL, 0, 0), LB_ERR);
       }},
      {"slider: the keyboard moves it; a new range, ticks, page and position",
       kSlider,
       TRACKBAR_CLASSW,
       TBS_VERT | TBS_AUTOTICKS | TBS_TOP,
       TBS_AUTOTICKS | TBS_TOP,
       [](HWND, HWND c) {
         PressKey(c, VK_RIGHT);
         PressKey(c, VK_NEXT);
       },
       {Ev(EventKind::kSliderMoved, kSlider, 5), Ev(EventKind::kSliderMoved, kSlider, 8)},
       [](ProbeModel& m) {
         m.SetRange(kSlider, SliderRange{-5, 5, 5, 2});
         m.SetPosition(kSlider, -3);
       },
       [](HWND, HWND c) {
         EXPECT_EQ(::SendMessageW(c, TBM_GETRANGEMIN, 0, 0), -5);
         EXPECT_EQ(::SendMessageW(c, TBM_GETRANGEMAX, 0, 0), 5);
         EXPECT_EQ(::SendMessageW(c, TBM_GETPAGESIZE, 0, 0), 2);
         EXPECT_EQ(::SendMessageW(c, TBM_GETLINESIZE, 0, 0), 1);
         EXPECT_EQ(::SendMessageW(c, TBM_GETNUMTICS, 0, 0), 3);  // -5, 0 and 5
         EXPECT_EQ(::SendMessageW(c, TBM_GETPOS, 0, 0), -3);
       }},
      {"slider: the mouse lets go of it",
       kSlider,
       TRACKBAR_CLASSW,
       0,
       0,
       [](HWND, HWND c) {
         RECT channel{};
         ::SendMessageW(c, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
         MouseClick(c, channel.left + 1, (channel.top + channel.bottom) / 2);
       },
       // From -3 a page (2) towards the click, and the release there.
       {Ev(EventKind::kSliderMoved, kSlider, -5), Ev(EventKind::kSliderReleased, kSlider, -5)},
       nullptr,
       nullptr},
  };
}

class BindingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    owner = ::CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 400,
                              200, 100, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override { ::DestroyWindow(owner); }
  HWND owner = nullptr;
};

TEST_F(BindingTest, EveryKindIsBuiltForwardsItsEventsAndShowsItsChanges) {
  ProbeModel model;
  Script script;
  script.OnDialog(kProbe.caption, [&](HWND w) {
    ExpectMatchesTemplate(w, kProbe);
    ExpectShowsModel(w, model);
    HWND icon = ::GetDlgItem(w, kNoId);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(reinterpret_cast<HICON>(::SendMessageW(icon, STM_GETICON, 0, 0)), ApplicationIcon());
    EXPECT_TRUE(Screenshot(w, "binding-probe"));
    ::SetForegroundWindow(w);
    const std::vector<Case> cases = Cases();
    // Built: each before any action, which may move the default button's style.
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      HWND control = ::GetDlgItem(w, c.id);
      ASSERT_NE(control, nullptr);
      wchar_t className[64] = {};
      ::GetClassNameW(control, className, 64);
      EXPECT_EQ(_wcsicmp(className, c.className), 0);
      const auto style = static_cast<DWORD>(::GetWindowLongPtrW(control, GWL_STYLE));
      EXPECT_EQ(style & c.styleMask, c.style);
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      HWND control = ::GetDlgItem(w, c.id);
      model.events.clear();
      if (c.act) c.act(w, control);
      Pump();
      EXPECT_EQ(model.events, c.heard);
      if (!c.change) continue;
      model.events.clear();
      model.change = c.change;
      ::SendMessageW(w, WM_COMMAND, MAKEWPARAM(kApply, 0), 0);
      model.change = nullptr;
      Pump();
      EXPECT_TRUE(model.events.empty()) << "applying raised " << model.events.front();
      c.shows(w, control);
      ExpectShowsModel(w, model);
    }
    PostClick(w, IDOK);
  });
  EXPECT_EQ(RunModalDialog(model, owner), IDOK);
  EXPECT_FALSE(script.Failed()) << script.Failure();
  EXPECT_TRUE(script.Done());
}

// A focused check box or radio draws a focus rectangle of its own: a dotted frame inside
// the control, with a clear column between it and the first and last columns of the text's
// ink. The stick page's radio 1022 at its size and text, whose last glyph fills it.
TEST_F(BindingTest, FocusRectangleKeepsClearOfTheTextInsideTheControl) {
  const auto& stick = kDialog108.controls;
  const auto radio = std::find_if(stick.begin(), stick.end(), [](const ControlTemplate& c) {
    return c.id == StickPageIds::kRadioAnalogAbsolute;
  });
  ASSERT_NE(radio, stick.end());
  static ControlTemplate controls[2];
  controls[0] = *radio;
  controls[0].x = 7;
  controls[0].y = 7;
  controls[1] = {IDOK, ControlKind::kDefPushButton, "OK", 7, 24, 50, 14, kFlagTabStop};
  static const DialogTemplate tmpl{9002, "フォーカス枠", radio->cx + 14, 45, controls};
  ProbeModel model(tmpl);
  Script script;
  script.OnDialog(tmpl.caption, [&](HWND w) {
    ::SetForegroundWindow(w);
    HWND control = ::GetDlgItem(w, radio->id);
    // Checked first: an unchecked radio that takes the focus would be clicked.
    ::SendMessageW(control, BM_SETCHECK, BST_CHECKED, 0);
    RECT client{};
    ::GetClientRect(control, &client);
    const int width = client.right;
    const int height = client.bottom;
    // The control's own painting, once without the focus and once with it.
    auto paint = [&](bool focused) {
      ::SetFocus(focused ? control : ::GetDlgItem(w, IDOK));
      BITMAPINFO info{};
      info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
      info.bmiHeader.biWidth = width;
      info.bmiHeader.biHeight = -height;  // top row first
      info.bmiHeader.biPlanes = 1;
      info.bmiHeader.biBitCount = 32;
      info.bmiHeader.biCompression = BI_RGB;
      void* bits = nullptr;
      HDC screen = ::GetDC(nullptr);
      HDC dc = ::CreateCompatibleDC(screen);
      HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
      HGDIOBJ old = ::SelectObject(dc, bitmap);
      ::SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
      ::GdiFlush();
      const auto* pixels = static_cast<const std::uint32_t*>(bits);
      std::vector<std::uint32_t> image(pixels, pixels + width * height);
      ::SelectObject(dc, old);
      ::DeleteObject(bitmap);
      ::DeleteDC(dc);
      ::ReleaseDC(nullptr, screen);
      return image;
    };
    const std::vector<std::uint32_t> plain = paint(false);
    const std::vector<std::uint32_t> focused = paint(true);
    EXPECT_TRUE(Screenshot(w, "binding-focus-rectangle"));
    // The frame: what the focus added. The ink: the dark pixels of the plain text, right of
    // the radio's mark.
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (plain[y * width + x] == focused[y * width + x]) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    ASSERT_GE(right, 0) << "no focus rectangle";
    auto dark = [](std::uint32_t pixel) {
      return ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 3 * 128;
    };
    int inkLeft = width, inkRight = -1;
    for (int y = 0; y < height; ++y) {
      for (int x = left; x < width; ++x) {
        if (!dark(plain[y * width + x])) continue;
        inkLeft = std::min(inkLeft, x);
        inkRight = std::max(inkRight, x);
      }
    }
    ASSERT_GE(inkRight, 0) << "no text";
    EXPECT_LT(left + 1, inkLeft);
    EXPECT_GT(right - 1, inkRight);
    EXPECT_LT(right, width);
    // Both upright edges drawn, the right one too: the frame is whole inside the control.
    int leftDots = 0, rightDots = 0;
    for (int y = top; y <= bottom; ++y) {
      leftDots += plain[y * width + left] != focused[y * width + left] ? 1 : 0;
      rightDots += plain[y * width + right] != focused[y * width + right] ? 1 : 0;
    }
    EXPECT_GE(leftDots, (bottom - top) / 2);
    EXPECT_GE(rightDots, (bottom - top) / 2);
    PostClick(w, IDOK);
  });
  EXPECT_EQ(RunModalDialog(model, owner), IDOK);
  EXPECT_FALSE(script.Failed()) << script.Failure();
}

}  // namespace
}  // namespace quillaro::test
