// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// A window of a program of its own for the tests that follow the window in front:
// window_client TITLE shows a top-level window with that title, and an edit box in it that
// takes the focus whenever the window gets it (as an editor's does), until it is closed.
// Copies under other names are programs of their own.
#include <windows.h>

namespace {

HWND gEdit = nullptr;

LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETFOCUS && gEdit != nullptr) {
    ::SetFocus(gEdit);
    return 0;
  }
  if (message == WM_DESTROY) {
    ::PostQuitMessage(0);
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR title, int) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = &Proc;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = L"QuillaroTestClient";
  ::RegisterClassW(&windowClass);
  HWND window = ::CreateWindowExW(0, L"QuillaroTestClient", title, WS_OVERLAPPEDWINDOW, 100, 100,
                                  240, 140, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 1;
  gEdit = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 24,
                            window, nullptr, instance, nullptr);
  ::ShowWindow(window, SW_SHOW);
  MSG msg;
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return 0;
}
