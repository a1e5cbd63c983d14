// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "support/ui_driver.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <filesystem>

#include "win32/ui/dialog_template.h"
#include "win32/ui/win32_text.h"

// GDI+ wants min and max of its own.
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <objidl.h>
// clang-format off
#include <gdiplus.h>
// clang-format on

namespace quillaro::test {
namespace {

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  ::GetClassNameW(window, name, 64);
  return name;
}

// The vector travels through the enumeration's LPARAM; returning TRUE keeps the enumeration going
// to the next window.
BOOL CALLBACK CollectWindow(HWND window, LPARAM param) {
  if (::IsWindowVisible(window)) reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
  return TRUE;
}

BOOL CALLBACK CollectAnyWindow(HWND window, LPARAM param) {
  reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
  return TRUE;
}

// Hidden windows are included, unlike in ThreadWindows: a tooltip window stays hidden until it
// pops up, and TooltipOf must find it before that.
std::vector<HWND> ThreadWindowsAll() {
  std::vector<HWND> windows;
  ::EnumThreadWindows(::GetCurrentThreadId(), &CollectAnyWindow,
                      reinterpret_cast<LPARAM>(&windows));
  return windows;
}

std::vector<std::string> ListItems(HWND control, bool list) {
  std::vector<std::string> items;
  // An error comes back as -1, which runs the loop zero times and gives an empty list.
  const LRESULT count = ::SendMessageW(control, list ? LB_GETCOUNT : CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT length =
        ::SendMessageW(control, list ? LB_GETTEXTLEN : CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
    // One character more than the text, for the terminating null the control writes; a text of 5
    // gets a buffer of 6 and is cut back to 5 below. An error length of -1 counts as 0.
    std::wstring item(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
    ::SendMessageW(control, list ? LB_GETTEXT : CB_GETLBTEXT, static_cast<WPARAM>(i),
                   reinterpret_cast<LPARAM>(item.data()));
    item.resize(static_cast<std::size_t>(std::max<LRESULT>(length, 0)));
    items.push_back(Utf8(item));
  }
  return items;
}

// Direct children only, in z-order. For a dialog built from a template that is the template's
// order, which ExpectMatchesTemplate relies on to pair them by index.
std::vector<HWND> Children(HWND window) {
  std::vector<HWND> children;
  for (HWND child = ::GetWindow(window, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  return children;
}

CLSID PngEncoder() {
  return CLSID{0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
}

// A timer callback without a window gets no pointer of its own, so Tick finds the running script
// here. Only one script is served at a time, the one constructed last.
Script* g_script = nullptr;

}  // namespace

void Pump() {
  MSG msg;
  // The null window filter also takes messages that belong to no window, such as the script
  // timer's WM_TIMER; dispatching that one calls Script::Tick.
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
  const DWORD start = ::GetTickCount();
  for (;;) {
    Pump();
    if (done()) return true;
    // Unsigned subtraction stays right when the tick count wraps around.
    const DWORD spent = ::GetTickCount() - start;
    // One last look at the condition before giving up. Past this line `spent` is below the
    // timeout, so the wait below cannot underflow: with 150 ms allowed and 145 spent it waits at
    // most 5 ms, otherwise at most 10.
    if (spent >= static_cast<DWORD>(timeoutMs)) return done();
    ::MsgWaitForMultipleObjectsEx(0, nullptr, std::min<DWORD>(10, timeoutMs - spent), QS_ALLINPUT,
                                  MWMO_INPUTAVAILABLE);
  }
}

std::string TextOf(HWND window) {
  return Utf8(TextOfWindow(window));
}

std::vector<HWND> ThreadWindows() {
  std::vector<HWND> windows;
  ::EnumThreadWindows(::GetCurrentThreadId(), &CollectWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

HWND FindDialog(const std::string& caption) {
  for (HWND window : ThreadWindows()) {
    // #32770 is the system's dialog class, which message boxes and property sheets have too. The
    // caption must match exactly.
    if (ClassOf(window) == L"#32770" && TextOf(window) == caption) return window;
  }
  return nullptr;
}

Script::Script() {
  g_script = this;
  timer_ = ::SetTimer(nullptr, 0, 10, &Script::Tick);
}

Script::~Script() {
  if (timer_ != 0) ::KillTimer(nullptr, timer_);
  // A script constructed later may have taken the place; its entry must stay.
  if (g_script == this) g_script = nullptr;
}

void Script::Add(std::function<HWND()> ready, std::function<void(HWND)> act, int timeoutMs) {
  // The step's clock is not started here: `since` stays 0 until the step comes to the front, so
  // its timeout leaves out the time spent on steps before it.
  steps_.push_back(Step{std::move(ready), std::move(act), timeoutMs});
}

void Script::OnDialog(const std::string& caption, std::function<void(HWND)> act) {
  Add([caption] { return FindDialog(caption); }, std::move(act));
}

void CALLBACK Script::Tick(HWND, UINT, UINT_PTR, DWORD) {
  if (g_script != nullptr) g_script->OnTick();
}

void Script::OnTick() {
  if (steps_.empty() || failed_) return;
  // A reference into the vector: it dangles as soon as the step is erased or the vector cleared,
  // so nothing below may use it after that.
  Step& step = steps_.front();
  if (step.since == 0) step.since = ::GetTickCount();
  if (HWND window = step.ready()) {
    // Taken off before it acts: an action that ends up in a nested loop lets the next
    // steps run there.
    std::function<void(HWND)> act = std::move(step.act);
    steps_.erase(steps_.begin());
    act(window);
    // At most one step acts per tick; the next gets its turn on a later one, perhaps inside a loop
    // that `act` started.
    return;
  }
  if (::GetTickCount() - step.since > static_cast<DWORD>(step.timeoutMs)) {
    failed_ = true;
    failure_ = "a step waited in vain; windows open:";
    // The captions are collected before the windows are told to close, or the message would miss
    // the one that blocked the step.
    for (HWND window : ThreadWindows()) failure_ += " \"" + TextOf(window) + "\"";
    // This makes Done() true as well, so a test has to ask Failed() to tell a finished script from
    // a broken one.
    steps_.clear();
    // End whatever modal window is open, so that the test goes on.
    for (HWND window : ThreadWindows()) {
      // Posted, not sent, so that the windows close from their own loops and not inside this timer
      // callback.
      if (ClassOf(window) == L"#32770") ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    }
  }
}

void PostClick(HWND dialog, int id) {
  ::PostMessageW(::GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

// Returns only when the button's handler has. If the click opens a modal window, that is after the
// window closes; PostClick is for that case.
void Click(HWND dialog, int id) {
  ::SendMessageW(::GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

void MouseClick(HWND control, int x, int y) {
  // Client coordinates. The button flag goes with the press only, since on release the button is
  // already up.
  const LPARAM at = MAKELPARAM(x, y);
  ::SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::SendMessageW(control, WM_LBUTTONUP, 0, at);
}

void ClickListRow(HWND list, int row) {
  RECT item{};
  ::SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  // Just inside the left edge, at half the row's height: a row from 32 to 48 is clicked at y 40.
  MouseClick(list, item.left + 4, (item.top + item.bottom) / 2);
}

void ChooseComboItem(HWND dialog, int id, int row) {
  // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE a user's choice would cause is
  // sent by hand.
  HWND combo = ::GetDlgItem(dialog, id);
  ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
  ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
}

void PressKey(HWND control, UINT vkey) {
  // The scan code goes in bits 16 to 23 above a repeat count of 1; the release also sets bits 30
  // and 31 (was down, now going up). Scan code 0x1C gives 0x001C0001, then 0xC01C0001.
  const UINT scan = ::MapVirtualKeyW(vkey, MAPVK_VK_TO_VSC);
  ::SendMessageW(control, WM_KEYDOWN, vkey, static_cast<LPARAM>(1 | (scan << 16)));
  ::SendMessageW(control, WM_KEYUP, vkey, static_cast<LPARAM>(1 | (scan << 16) | 0xC0000000u));
}

void Answer(HWND box, int id) {
  ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

HWND CurrentPage(HWND sheet) {
  return reinterpret_cast<HWND>(::SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

int CurrentPageIndex(HWND sheet) {
  return static_cast<int>(
      ::SendMessageW(sheet, PSM_HWNDTOINDEX, reinterpret_cast<WPARAM>(CurrentPage(sheet)), 0));
}

void TypeText(HWND dialog, int id, const std::string& text) {
  ::SetWindowTextW(::GetDlgItem(dialog, id), Wide(text).c_str());
}

std::string TooltipOf(HWND control) {
  HWND owner = ::GetParent(control);
  for (HWND window : ThreadWindowsAll()) {
    if (_wcsicmp(ClassOf(window).c_str(), TOOLTIPS_CLASSW) != 0) continue;
    wchar_t text[1024] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = owner;
    // A tool is known by its owner window and id together; this finds tools registered with the
    // control's parent as owner and the control's handle as id.
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = text;
    // Zero means that this tooltip window does not have the tool; another one of the thread may.
    if (::SendMessageW(window, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)) == 0) continue;
    // The call above may have changed the pointer, so it is set to the buffer again before the
    // text is fetched.
    tool.lpszText = text;
    ::SendMessageW(window, TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&tool));
    return Utf8(text);
  }
  return {};
}

MessageBoxSeen ReadMessageBox(HWND box) {
  MessageBoxSeen seen;
  seen.caption = TextOf(box);
  for (HWND child : Children(box)) {
    const std::wstring cls = ClassOf(child);
    if (_wcsicmp(cls.c_str(), L"Static") == 0) {
      const LONG_PTR style = ::GetWindowLongPtrW(child, GWL_STYLE);
      // The static control's type is a number in the low style bits, not a flag, so it is masked
      // out before comparing.
      if ((style & SS_TYPEMASK) == SS_ICON) {
        seen.icon = reinterpret_cast<HICON>(::SendMessageW(child, STM_GETICON, 0, 0));
      } else if (seen.text.empty()) {
        seen.text = TextOf(child);
      }
    } else if (_wcsicmp(cls.c_str(), L"Button") == 0 && ::IsWindowVisible(child)) {
      seen.buttons.push_back(TextOf(child));
    }
  }
  return seen;
}

RECT RectInDialog(HWND dialog, HWND control) {
  RECT rect{};
  ::GetWindowRect(control, &rect);
  ::MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

RECT DialogUnitsToPixels(HWND dialog, int x, int y, int cx, int cy) {
  // Position and size apart, as the dialog manager converts a control's.
  RECT units{x, y, cx, cy};
  ::MapDialogRect(dialog, &units);
  // MapDialogRect rounds each value by itself, so the sum can differ from converting the right
  // edge. With 7 pixels to 4 units, x 1 and cx 2 become 2 and 4, a right edge of 6, while 3 units
  // at once would give 5.
  return RECT{units.left, units.top, units.left + units.right, units.top + units.bottom};
}

void ExpectMatchesTemplate(HWND window, const DialogTemplate& tmpl) {
  const std::vector<HWND> children = Children(window);
  // Stops here on a mismatch, because the loop indexes both lists with one counter. ASSERT leaves
  // only this function; the calling test runs on.
  ASSERT_EQ(children.size(), tmpl.controls.size()) << "dialog " << tmpl.resourceId;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const ControlTemplate& c = tmpl.controls[i];
    HWND control = children[i];
    SCOPED_TRACE(testing::Message()
                 << "dialog " << tmpl.resourceId << " control " << i << " id " << c.id);
    EXPECT_EQ(_wcsicmp(ClassOf(control).c_str(), ControlClassOf(c).className), 0)
        << Utf8(ClassOf(control));
    EXPECT_EQ(::GetDlgCtrlID(control), c.id);
    const RECT want = DialogUnitsToPixels(window, c.x, c.y, c.cx, c.cy);
    const RECT got = RectInDialog(window, control);
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.top, want.top);
    if (c.kind != ControlKind::kIcon) {
      EXPECT_EQ(got.right, want.right);
    }
    if (c.kind != ControlKind::kIcon && c.kind != ControlKind::kComboList) {
      EXPECT_EQ(got.bottom, want.bottom);
    }
    // Controls with an identifier get their text from the model and are checked by
    // ExpectShowsModel. A null template text counts as empty.
    if (c.id == kNoId && c.kind != ControlKind::kIcon) {
      EXPECT_EQ(TextOf(control), c.text != nullptr ? c.text : "");
    }
  }
}

void ExpectShowsModel(HWND window, const PageModel& model) {
  for (const ControlTemplate& c : model.Template().controls) {
    if (c.id == kNoId) continue;
    SCOPED_TRACE(testing::Message() << "dialog " << model.Template().resourceId << " id " << c.id);
    HWND control = ::GetDlgItem(window, c.id);
    ASSERT_NE(control, nullptr);
    const ControlView& view = model.View(c.id);
    EXPECT_EQ(::IsWindowEnabled(control) != FALSE, view.enabled);
    switch (c.kind) {
      case ControlKind::kRadio:
      case ControlKind::kCheckBox:
        // Only BST_CHECKED counts as checked; an indeterminate box reads as unchecked.
        EXPECT_EQ(::SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED, view.checked);
        EXPECT_EQ(TextOf(control), view.text);
        break;
      case ControlKind::kListBox:
        EXPECT_EQ(ListItems(control, true), view.items);
        // With nothing selected the control answers -1, so the model's selection has to be -1 too.
        EXPECT_EQ(::SendMessageW(control, LB_GETCURSEL, 0, 0), view.selection);
        break;
      case ControlKind::kComboList:
        EXPECT_EQ(ListItems(control, false), view.items);
        EXPECT_EQ(::SendMessageW(control, CB_GETCURSEL, 0, 0), view.selection);
        break;
      case ControlKind::kSlider:
        EXPECT_EQ(::SendMessageW(control, TBM_GETRANGEMIN, 0, 0), view.range.min);
        EXPECT_EQ(::SendMessageW(control, TBM_GETRANGEMAX, 0, 0), view.range.max);
        EXPECT_EQ(::SendMessageW(control, TBM_GETPOS, 0, 0), view.position);
        break;
      case ControlKind::kIcon:
        break;
      default:
        EXPECT_EQ(TextOf(control), view.text);
        break;
    }
  }
}

bool Screenshot(HWND window, const std::string& name) {
  const wchar_t* dir = _wgetenv(L"QUILLARO_SCREENSHOT_DIR");
  if (dir == nullptr || *dir == L'\0') return false;
  std::error_code error;
  // The error_code form does not throw; if the folder cannot be made, the save fails and false is
  // returned.
  std::filesystem::create_directories(std::filesystem::path(dir), error);
  ::RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  // The condition never holds, so this handles messages for the full 150 ms to let painting
  // settle. The script timer runs here too: a step that takes a screenshot may see the next step
  // start inside it.
  PumpUntil([] { return false; }, 150);
  RECT rect{};
  ::GetWindowRect(window, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return false;
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  // Made from the screen's context, not the memory one, whose initial bitmap is monochrome.
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
  // Kept to be put back before the context is deleted, which also frees `bitmap` for GDI+: it must
  // not be selected into a context while an image is made from it.
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
  ::SelectObject(memory, old);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);

  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartupInput input;
  bool saved = false;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok) {
    {
      // The inner block destroys the image before GdiplusShutdown, after which no GDI+ object may
      // be left.
      Gdiplus::Bitmap image(bitmap, nullptr);
      const CLSID png = PngEncoder();
      const std::wstring path = (std::filesystem::path(dir) / Wide(name + ".png")).wstring();
      saved = image.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
    }
    Gdiplus::GdiplusShutdown(token);
  }
  ::DeleteObject(bitmap);
  return saved;
}

}  // namespace quillaro::test
