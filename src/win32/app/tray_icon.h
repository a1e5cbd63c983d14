// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The notification-area icon of the main window and its menu.
//
// The icon: identifier 1, callback message WM_TASKTRAY_NOTIFY, the tip ("Quillaro" until
// told another), and one of two images (a controller connected, none). The menu: built anew from
// the tray-menu model's items each time it is shown.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <functional>
#include <string_view>
#include <vector>

#include "pages/tray_menu_model.h"

namespace quillaro {

inline constexpr UINT kTrayIconId = 1;
inline constexpr UINT WM_TASKTRAY_NOTIFY = WM_APP + 100;  // 32868
inline constexpr int ID_UPDATE_TASKTRAYICON = 32783;

// Shell_NotifyIconW, or what a test puts in its place.
using NotifyIconCall = std::function<bool(DWORD message, NOTIFYICONDATAW& data)>;

class TrayIcon {
 public:
  // `notify` empty: Shell_NotifyIconW.
  TrayIcon(HWND window, HICON connected, HICON disconnected, NotifyIconCall notify = {});
  ~TrayIcon();  // removes the icon when it is still there
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  // Adds the icon with the connected image, then shows the image of `connected`.
  void Add(bool connected);
  // The image of `connected`: the whole record sent again. Nothing once removed.
  void Show(bool connected);
  // The shell's notification area was made anew (Explorer restarted): the icon is added
  // again as it was. Nothing once removed.
  void AddAgain();
  void Remove();
  // The tip (UTF-8, cut to what the record holds); sent at once when it changes.
  void SetTip(std::string_view text);
  // A balloon from the icon with a warning sign (the texts UTF-8, cut to what the record
  // holds). Nothing once removed.
  void ShowBalloon(std::string_view title, std::string_view text);
  bool Present() const { return present_; }
  bool Connected() const { return connected_; }

 private:
  bool Send(DWORD message);

  NOTIFYICONDATAW data_{};
  HICON connected_image_;
  HICON disconnected_image_;
  NotifyIconCall notify_;
  bool present_ = false;
  bool connected_ = true;
};

// The popup menu of `items` from top to bottom: text items with their command and check
// mark ('&' marks the mnemonic), separators. The caller destroys it.
HMENU BuildTrayPopup(const std::vector<TrayMenuItem>& items);

}  // namespace quillaro
