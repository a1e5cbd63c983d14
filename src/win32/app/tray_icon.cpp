// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "win32/app/tray_icon.h"

#include <algorithm>
#include <cwchar>
#include <string>

#include "settings/path_text.h"

namespace quillaro {

// Keeps one notification record and changes it in place, so adding, modifying and deleting all
// name the same window and identifier. Add comes first: Show, AddAgain and Remove return at once
// while present_ is false. BuildTrayPopup shares none of this state; it only turns the model's
// items into a menu.
TrayIcon::TrayIcon(HWND window, HICON connected, HICON disconnected, NotifyIconCall notify)
    : connected_image_(connected), disconnected_image_(disconnected), notify_(std::move(notify)) {
  data_.cbSize = sizeof data_;
  data_.hWnd = window;
  data_.uID = kTrayIconId;
  data_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data_.uCallbackMessage = WM_TASKTRAY_NOTIFY;
  data_.hIcon = connected_image_;
  // One element less than the array is copied, so the last one keeps the null it got from data_{}.
  std::wcsncpy(data_.szTip, L"Quillaro", std::size(data_.szTip) - 1);
}

TrayIcon::~TrayIcon() {
  Remove();
}

bool TrayIcon::Send(DWORD message) {
  if (notify_) return notify_(message, data_);
  return ::Shell_NotifyIconW(message, &data_) != FALSE;
}

void TrayIcon::Add(bool connected) {
  // The shell's answer is not looked at: without an icon the settings stay reachable
  // through a second start.
  data_.hIcon = connected_image_;
  connected_ = true;
  Send(NIM_ADD);
  present_ = true;
  Show(connected);
}

void TrayIcon::Show(bool connected) {
  if (!present_) return;
  connected_ = connected;
  data_.hIcon = connected ? connected_image_ : disconnected_image_;
  Send(NIM_MODIFY);
}

// The record still holds the image of the last Show, so nothing has to be set first.
void TrayIcon::AddAgain() {
  if (!present_) return;
  Send(NIM_ADD);
}

namespace {

// Copies as much of `text` as fits, never half of a surrogate pair.
template <std::size_t N>
void CopyCut(wchar_t (&to)[N], std::string_view utf8) {
  const std::wstring text = Utf8ToPath(utf8).wstring();
  std::size_t length = std::min(text.size(), N - 1);
  if (length < text.size() && length > 0 && text[length - 1] >= 0xD800 &&
      text[length - 1] <= 0xDBFF) {
    --length;
  }
  text.copy(to, length);
  to[length] = L'\0';
}

}  // namespace

void TrayIcon::ShowBalloon(std::string_view title, std::string_view text) {
  if (!present_) return;
  CopyCut(data_.szInfoTitle, title);
  CopyCut(data_.szInfo, text);
  data_.dwInfoFlags = NIIF_WARNING;
  data_.uFlags |= NIF_INFO;
  Send(NIM_MODIFY);
  // Later changes of the image do not show the balloon again.
  data_.uFlags &= ~static_cast<UINT>(NIF_INFO);
}

void TrayIcon::SetTip(std::string_view text) {
  decltype(data_.szTip) tip;
  CopyCut(tip, text);
  if (std::wcscmp(tip, data_.szTip) == 0) return;
  std::wcscpy(data_.szTip, tip);
  if (present_) Send(NIM_MODIFY);
}

void TrayIcon::Remove() {
  if (!present_) return;
  // Cleared first, so the destructor sends nothing after an explicit Remove.
  present_ = false;
  Send(NIM_DELETE);
}

HMENU BuildTrayPopup(const std::vector<TrayMenuItem>& items) {
  HMENU menu = ::CreatePopupMenu();
  if (menu == nullptr) return nullptr;
  for (const TrayMenuItem& item : items) {
    if (item.separator) {
      ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    const std::wstring text = Utf8ToPath(item.text).wstring();
    ::AppendMenuW(menu, MF_STRING | (item.checked ? MF_CHECKED : MF_UNCHECKED),
                  static_cast<UINT_PTR>(item.command), text.c_str());
  }
  return menu;
}

}  // namespace quillaro
