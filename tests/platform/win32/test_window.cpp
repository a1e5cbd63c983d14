// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "test_window.h"

#include <cstdio>

namespace quillaro::test {

namespace {

// Gives the Win32 tests a real window whose procedure turns input and command messages into short
// texts. The constructor creates the window and its edit box and stores the object's pointer in
// the window, which is how the static procedure finds the record list. Messages arrive only while
// the thread pumps, so a test sends its input, then calls Take() to pump, wait and collect the
// records. Activate() must succeed first, since keystrokes go to the focused window of the
// foreground thread.
constexpr wchar_t kClassName[] = L"QuillaroTestWindow";

// The values go through as long, so a format may use only %ld, %lX and the like. Arguments beyond
// those the format uses are ignored.
std::string Format(const char* format, long a, long b = 0, long c = 0, long d = 0) {
  char text[96];
  std::snprintf(text, sizeof text, format, a, b, c, d);
  return text;
}

}  // namespace

TestWindow::TestWindow() {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = &TestWindow::Proc;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kClassName;
  ::RegisterClassW(&windowClass);  // no CS_DBLCLKS: a double click arrives as its four events
  window_ =
      ::CreateWindowExW(0, kClassName, L"Quillaro test window", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                        100, 100, 500, 400, nullptr, nullptr, windowClass.hInstance, this);
  // Ok() reports this failure; the edit box's handle stays null as well.
  if (window_ == nullptr) return;
  ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  edit_ = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10,
                            10, 200, 24, window_, nullptr, windowClass.hInstance, nullptr);
  Activate(window_, window_);
}

TestWindow::~TestWindow() {
  if (window_ != nullptr) ::DestroyWindow(window_);
  // Clears what is still queued for this thread, so that a later test does not receive it. The
  // window has to be gone before its class can be unregistered.
  Pump();
  ::UnregisterClassW(kClassName, ::GetModuleHandleW(nullptr));
}

POINT TestWindow::ScreenPoint(int clientX, int clientY) const {
  POINT point{clientX, clientY};
  ::ClientToScreen(window_, &point);
  return point;
}

void TestWindow::Pump() {
  MSG msg;
  // The null window filter also takes messages for the edit box. TranslateMessage is needed for it
  // to receive typed characters.
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

// May return more than `count` records, or fewer after the timeout. Take(0, 0) pumps once and
// empties the list.
std::vector<std::string> TestWindow::Take(std::size_t count, DWORD timeoutMs) {
  const DWORD start = ::GetTickCount();
  for (;;) {
    Pump();
    if (records_.size() >= count) break;
    // Unsigned subtraction stays right when the tick count wraps. The check below keeps the
    // remaining wait from going under zero: 1200 ms spent of 3000 leaves 1800.
    const DWORD spent = ::GetTickCount() - start;
    if (spent >= timeoutMs) break;
    ::MsgWaitForMultipleObjectsEx(0, nullptr, timeoutMs - spent, QS_ALLINPUT, 0);
  }
  std::vector<std::string> out;
  out.swap(records_);
  return out;
}

LRESULT CALLBACK TestWindow::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<TestWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  // Messages sent during creation come before the pointer is stored. They need the default
  // handling, or the creation would fail.
  if (self == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
  // The cast to short keeps the sign: a low word of 0xFFFB is -5, not 65531.
  const long x = static_cast<short>(LOWORD(lParam));
  const long y = static_cast<short>(HIWORD(lParam));
  const long scan = static_cast<long>((lParam >> 16) & 0xFF);
  const long vk = static_cast<long>(wParam);
  switch (message) {
    // Keys are not handed on: the system's own Alt+Esc or menu handling must not run.
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP: {
      // Indexed by the distance from WM_KEYDOWN; the two empty entries stand for WM_CHAR and
      // WM_DEADCHAR, which lie between.
      const char* kinds[] = {"keydown", "keyup", "", "", "syskeydown", "syskeyup"};
      std::string text = kinds[message - WM_KEYDOWN];
      text += Format(" 0x%02lX 0x%02lX", vk, scan);
      if ((lParam & (1 << 24)) != 0) text += " extended";
      self->Record(text);
      return 0;
    }
    case WM_LBUTTONDOWN:
      self->Record(Format("lbuttondown %ld %ld", x, y));
      return 0;
    case WM_LBUTTONUP:
      self->Record(Format("lbuttonup %ld %ld", x, y));
      return 0;
    case WM_RBUTTONDOWN:
      self->Record(Format("rbuttondown %ld %ld", x, y));
      return 0;
    case WM_RBUTTONUP:
      self->Record(Format("rbuttonup %ld %ld", x, y));
      return 0;
    case WM_MBUTTONDOWN:
      self->Record(Format("mbuttondown %ld %ld", x, y));
      return 0;
    case WM_MBUTTONUP:
      self->Record(Format("mbuttonup %ld %ld", x, y));
      return 0;
    case WM_MOUSEWHEEL:
      self->Record(Format("wheel %+ld keys %ld at %ld %ld", GET_WHEEL_DELTA_WPARAM(wParam),
                          LOWORD(wParam), x, y));
      return 0;
    case WM_VSCROLL:
      self->Record(Format("vscroll %ld", static_cast<long>(LOWORD(wParam))));
      return 0;
    case WM_COMMAND:
      // Notifications from the edit box carry its handle in lParam and are left out of the
      // records.
      if (lParam == 0) self->Record(Format("command %ld", static_cast<long>(wParam)));
      return 0;
    case WM_SYSCOMMAND:
      // The system uses the low four bits itself, so they are masked off before the code is
      // recorded.
      self->Record(Format("syscommand 0x%04lX", static_cast<long>(wParam & 0xFFF0)));
      return 0;
    default:
      return ::DefWindowProcW(window, message, wParam, lParam);
  }
}

bool Activate(HWND window, HWND focus) {
  ::ShowWindow(window, SW_SHOW);
  ::SetForegroundWindow(window);
  ::SetActiveWindow(window);
  ::SetFocus(focus);
  MSG msg;
  // The foreground change may take effect late, so the request is repeated for up to 200 rounds of
  // at most 10 ms waiting each, about 2 s.
  for (int i = 0; i < 200 && (::GetForegroundWindow() != window || ::GetFocus() != focus); ++i) {
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    ::MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, 0);
    ::SetForegroundWindow(window);
    ::SetFocus(focus);
  }
  return ::GetForegroundWindow() == window && ::GetFocus() == focus;
}

}  // namespace quillaro::test
