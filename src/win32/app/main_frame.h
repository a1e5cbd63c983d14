// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The hidden main frame of Quillaro.exe: a top-level tool window of class "QuillaroClass"
// that is never shown. It carries the tray icon, receives the tray menu's commands, a
// second start's request and the engine's calls, and hosts the engine, whose hook sees
// every message of the window before the frame's own handling.
//
// The frame is the Win32 host of the program's shell (shell/program_shell.h), which decides
// what happens between the start and the end: it turns the window's messages into the
// shell's events and carries out its requests with Win32.
//
// Construction loads everything the engine reads, before the window (and so the engine)
// exists: the screen size (taken once), the version marker, the last favourite and the
// stick options. Create() makes the window: its WM_CREATE starts the engine, then the shell
// starts (the tray icon is added). RequestExit() is the shell's one shutdown, from any
// state (the tray's exit, a fatal engine error, --quit, the session's end, WM_CLOSE); its
// last step destroys the window, which ends the message loop. The tray menu and the fatal
// error's box are modal runs of the thread's one stack like the settings windows' dialogs,
// so that the shutdown ends them the same way.
//
// Threads: everything runs on the thread that made the window, except the EngineHost
// calls, which come from the timer's thread. The icon update is sent and waited for, as
// the engine expects its tray to be told before the next tick; every wait of this thread
// for a tick handles sent messages meanwhile, so the two threads never wait for each other.
// A fatal error is posted: its box runs on this thread.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "app/shutdown/fatal_error_report.h"
#include "engine/engine_host.h"
#include "pages/page_model.h"
#include "settings/settings_store.h"
#include "settings/storage.h"
#include "shell/foreground_following.h"
#include "shell/program_shell.h"
#include "win32/app/engine_hook.h"
#include "win32/app/settings_windows.h"
#include "win32/app/tray_icon.h"

namespace quillaro {

class Win32ForegroundWatch;

inline constexpr wchar_t kFrameClassName[] = L"QuillaroClass";
inline constexpr int kConnectedIconId = 128;
inline constexpr int kDisconnectedIconId = 129;

// What the settings windows are made with, once the main window and the engine exist.
struct SettingsWindowsContext {
  PageContext pages;
  HWND frame;
  HINSTANCE instance;
  HICON appIcon;  // icon 128 at the system's large icon size
};

// The frame's contact with the desktop; tests put their own in place.
struct FrameOptions {
  // The module whose resources hold the icons; null: the program's.
  HINSTANCE instance = nullptr;
  // The screen size the engine uses; 0: the primary screen's (GetSystemMetrics).
  std::int32_t screenWidth = 0;
  std::int32_t screenHeight = 0;
  // Empty: Shell_NotifyIconW.
  NotifyIconCall notifyIcon;
  // Shows the popup menu and returns once it has closed; a chosen item reaches the
  // owner as WM_COMMAND. Empty: TrackPopupMenu at `at`.
  std::function<void(HMENU menu, HWND owner, POINT at)> trackMenu;
  // Shows the fatal error's box and returns when it is closed. Empty: ShowFatalErrorBox.
  std::function<void(FatalError)> showFatalBox;
  // Empty: no settings windows (the commands that open them do nothing).
  std::function<std::unique_ptr<SettingsWindows>(const SettingsWindowsContext&)>
      makeSettingsWindows;
};

class MainFrame final : public EngineHost, private ShellHost {
 public:
  MainFrame(const std::filesystem::path& settingsDir, EngineBackends backends,
            FrameOptions options = {});
  ~MainFrame() override;  // destroys a window still there, through RequestExit's steps
  MainFrame(const MainFrame&) = delete;
  MainFrame& operator=(const MainFrame&) = delete;

  // Registers the window class (once per module) and creates the hidden window. false
  // when either fails: the program does not start.
  bool Create();
  // The message loop until the window has been destroyed; returns the exit status. Returns
  // at once when there is no window.
  int Run();

  // Ends the program from any state with `status` (a fatal error's status prevails).
  void RequestExit(int status) { shell_.Exit(status); }
  bool ExitRequested() const { return shell_.Exiting(); }
  // The status the program ends with.
  int ExitStatus() const;
  // The program's shell: the entry for every choice of a favourite.
  ProgramShell& Shell() { return shell_; }

  // EngineHost, called on the timer's thread (and on this one while the engine starts).
  void UpdateTrayIcon(bool connected) override;
  void ReportFatalError(FatalError error) override;

  HWND Window() const { return window_; }
  Engine* GetEngine() const { return hook_.GetEngine(); }
  const TrayIcon* Tray() const { return tray_.get(); }
  SettingsWindows* Settings() const { return settingsWindows_.get(); }
  SettingsStore& Store() { return settings_; }
  Storage& SettingsStorage() { return storage_; }
  // The following of the window in front; null before Create().
  ForegroundFollowing* Following() const { return following_.get(); }
  std::int32_t ScreenWidth() const { return screenWidth_; }
  std::int32_t ScreenHeight() const { return screenHeight_; }

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void OnDestroy();
  void OnCommand(int command);
  LRESULT OnTaskTrayNotify(WPARAM wParam, LPARAM lParam);
  void ShowTrayMenu();
  void UpdateTrayTip();

  // ShellHost: the shell's requests, carried out with Win32.
  bool TrayAvailable() const override { return true; }
  bool ControllerConnected() const override;
  bool SettingsOpen() const override;
  bool AskedByButtonPage(const void* owner) const override;
  bool StartEngine() override { return hook_.Running(); }  // started by WM_CREATE's hook
  void StopEngine() override { hook_.Stop(); }
  void ShowTrayIcon(TrayIconState state) override;
  void ShowSettings() override;
  void CloseSettings() override;
  void StoreSettingsPage() override;
  void RefreshButtonPage() override;
  void ShowFatalError(FatalError error) override;
  void ShowNoTrayNotice() override {}  // a notification area always exists
  void ShowSaveNotice(const SaveNotice& notice) override;
  void PrintLine(std::string_view line) override;
  void WriteVersionMarker() override { storage_.SerializeAppVersion(true); }
  void QuitLoop(int status) override;

  FrameOptions options_;
  SettingsStore settings_;
  Storage storage_;
  std::int32_t screenWidth_ = 0;
  std::int32_t screenHeight_ = 0;
  EngineHook hook_;
  HINSTANCE instance_ = nullptr;
  HWND window_ = nullptr;
  std::atomic<HWND> hostWindow_{nullptr};  // window_ for the timer's thread
  HICON iconConnected_ = nullptr;
  HICON iconDisconnected_ = nullptr;
  HICON appIcon_ = nullptr;
  UINT taskbarCreated_ = 0;
  std::unique_ptr<TrayIcon> tray_;
  std::unique_ptr<SettingsWindows> settingsWindows_;

  ProgramShell shell_;
  // The following of the window in front, from Create() on.
  std::unique_ptr<ForegroundFollowing> following_;
  std::unique_ptr<Win32ForegroundWatch> foregroundWatch_;
  int exitStatus_ = 0;
  bool destroying_ = false;
  bool menuOpen_ = false;
};

}  // namespace quillaro
