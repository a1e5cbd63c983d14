// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "win32/app/main_frame.h"

#include <iostream>

#include "app/shutdown/exit_status.h"
#include "pages/commands.h"
#include "pages/tray_menu_model.h"
#include "settings/favourites.h"
#include "win32/fatal_error_box.h"

namespace quillaro {

namespace {

constexpr UINT kMsgFatalError = WM_APP + 1;  // wParam: the FatalError
constexpr UINT kMsgContinueExit = WM_APP + 2;
// While modal runs unwind, the exit looks again after this long.
constexpr UINT_PTR kExitRetryTimer = 1;
constexpr UINT kExitRetryMs = 10;
// Likewise for a favourite chosen while a modal run was open.
constexpr UINT_PTR kChoiceRetryTimer = 2;

// The fatal box of this thread, caught as it is activated so that an exit can close it.
thread_local HWND* g_catchBox = nullptr;
thread_local HHOOK g_boxHook = nullptr;

LRESULT CALLBACK CatchBox(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE && g_catchBox != nullptr && *g_catchBox == nullptr) {
    *g_catchBox = reinterpret_cast<HWND>(wParam);
  }
  return ::CallNextHookEx(g_boxHook, code, wParam, lParam);
}

HINSTANCE ProgramInstance() {
  return ::GetModuleHandleW(nullptr);
}

}  // namespace

MainFrame::MainFrame(const std::filesystem::path& settingsDir, EngineBackends backends,
                     FrameOptions options)
    : options_(std::move(options)),
      storage_(settings_, settingsDir),
      screenWidth_(options_.screenWidth > 0 ? options_.screenWidth
                                            : ::GetSystemMetrics(SM_CXSCREEN)),
      screenHeight_(options_.screenHeight > 0 ? options_.screenHeight
                                              : ::GetSystemMetrics(SM_CYSCREEN)),
      hook_(settings_, std::move(backends), *this, screenWidth_, screenHeight_),
      instance_(options_.instance != nullptr ? options_.instance : ProgramInstance()) {
  // Everything the first tick reads is in memory before the window, and with it the
  // engine, exists: the version marker, the last favourite, the stick options.
  storage_.SetNotices(&std::cerr);
  storage_.LoadAtStartUp();
}

MainFrame::~MainFrame() {
  if (window_ != nullptr) {
    exitRequested_ = true;
    if (settingsWindows_) settingsWindows_->EndAllModalRuns();
    ::DestroyWindow(window_);
  }
  settingsWindows_.reset();
  hook_.Stop();
}

bool MainFrame::Create() {
  if (window_ != nullptr) return true;
  iconConnected_ = static_cast<HICON>(::LoadImageW(instance_, MAKEINTRESOURCEW(kConnectedIconId),
                                                   IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
  iconDisconnected_ = static_cast<HICON>(::LoadImageW(
      instance_, MAKEINTRESOURCEW(kDisconnectedIconId), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
  appIcon_ = static_cast<HICON>(::LoadImageW(instance_, MAKEINTRESOURCEW(kConnectedIconId),
                                             IMAGE_ICON, ::GetSystemMetrics(SM_CXICON),
                                             ::GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));

  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (::GetClassInfoExW(instance_, kFrameClassName, &existing) == FALSE) {
    WNDCLASSEXW frameClass{};
    frameClass.cbSize = sizeof frameClass;
    frameClass.style = CS_DBLCLKS;  // the frame is never drawn: no redraw on resizing
    frameClass.lpfnWndProc = &MainFrame::Proc;
    frameClass.hInstance = instance_;
    frameClass.hIcon = appIcon_;
    frameClass.hIconSm = iconConnected_;
    frameClass.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    frameClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    frameClass.lpszClassName = kFrameClassName;
    if (::RegisterClassExW(&frameClass) == 0) return false;
  }
  taskbarCreated_ = ::RegisterWindowMessageW(L"TaskbarCreated");

  // A tool window is never on the task bar, and this one is never shown.
  ::CreateWindowExW(WS_EX_TOOLWINDOW, kFrameClassName, L"Quillaro", WS_OVERLAPPEDWINDOW,
                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                    instance_, this);
  if (window_ == nullptr) return false;
  ::ShowWindow(window_, SW_HIDE);

  if (options_.makeSettingsWindows && GetEngine() != nullptr) {
    settingsWindows_ = options_.makeSettingsWindows(SettingsWindowsContext{
        PageContext{settings_, storage_, *GetEngine()}, window_, instance_, appIcon_});
  }
  return true;
}

int MainFrame::Run() {
  if (window_ == nullptr) return ExitStatus();
  // Until the quit message that the window's destruction posts.
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (settingsWindows_ && settingsWindows_->TranslateDialogMessage(message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return ExitStatus();
}

int MainFrame::ExitStatus() const {
  return fatal_.Get() ? kExitFailure : exitStatus_;
}

LRESULT CALLBACK MainFrame::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* frame = static_cast<MainFrame*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    frame->window_ = window;
    frame->hostWindow_.store(window);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(frame));
  }
  auto* frame = reinterpret_cast<MainFrame*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (frame == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
  // The engine sees every message first: it starts on WM_CREATE before the tray icon is
  // added and stops on WM_DESTROY before the icon is removed.
  frame->hook_.OnMessage(window, message, wParam, lParam);
  const LRESULT result = frame->Handle(message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    frame->window_ = nullptr;
    frame->hostWindow_.store(nullptr);
  }
  return result;
}

LRESULT MainFrame::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      OnCreate();
      return 0;
    case WM_DESTROY:
      OnDestroy();
      return 0;
    case WM_COMMAND:
      OnCommand(LOWORD(wParam));
      return 0;
    case WM_TASKTRAY_NOTIFY:
      return OnTaskTrayNotify(wParam, lParam);
    case kMsgFatalError:
      OnFatalError(static_cast<FatalError>(wParam));
      return 0;
    case kMsgContinueExit:
      ContinueExit();
      return 0;
    case WM_TIMER:
      if (wParam == kExitRetryTimer) {
        ::KillTimer(window_, kExitRetryTimer);
        ContinueExit();
      } else if (wParam == kChoiceRetryTimer) {
        ::KillTimer(window_, kChoiceRetryTimer);
        if (const int command = pendingChoice_; command != 0 && !exitRequested_) {
          pendingChoice_ = 0;
          OnChooseButtonSetting(command);
        }
      }
      return 0;
    case WM_CLOSE:
      RequestExit(kExitOk);
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      if (wParam != FALSE) OnEndSession();
      return 0;
    default:
      break;
  }
  if (message == taskbarCreated_ && taskbarCreated_ != 0) {
    if (tray_) tray_->AddAgain();
    return 0;
  }
  return ::DefWindowProcW(window_, message, wParam, lParam);
}

void MainFrame::OnCreate() {
  // A failed start has posted its fatal error, whose box ends the program: no icon.
  if (!hook_.Running()) return;
  tray_ =
      std::make_unique<TrayIcon>(window_, iconConnected_, iconDisconnected_, options_.notifyIcon);
  tray_->Add(GetEngine()->HasController());
  // A save that failed at start-up is told now, from the icon.
  storage_.SetSaveNoticeHandler([this](const SaveNotice& notice) {
    if (tray_ && !exitRequested_) tray_->ShowBalloon(notice.title, notice.text);
  });
}

void MainFrame::OnDestroy() {
  destroying_ = true;
  exitRequested_ = true;
  // The engine has stopped (its hook ran first); then the icon goes, then the sheet.
  if (tray_) tray_->Remove();
  if (settingsWindows_) settingsWindows_->Close();
  WriteVersionMarker();
  ::PostQuitMessage(ExitStatus());
}

void MainFrame::OnCommand(int command) {
  if (command == ID_UPDATE_TASKTRAYICON) {
    if (tray_ && GetEngine() != nullptr) tray_->Show(GetEngine()->HasController());
    return;
  }
  // A command still queued when the program began to end does nothing.
  if (exitRequested_) return;
  if (command == ID_SHOWSETTINGDIALOG) {
    if (settingsWindows_) settingsWindows_->OpenOrRaise();
  } else if (command == ID_APP_EXIT) {
    RequestExit(kExitOk);
  } else if (FavouritePosition(command)) {
    OnChooseButtonSetting(command);
  }
}

LRESULT MainFrame::OnTaskTrayNotify(WPARAM wParam, LPARAM lParam) {
  if (wParam != kTrayIconId) return 0;
  ::SetForegroundWindow(window_);
  switch (LOWORD(lParam)) {
    case WM_LBUTTONDOWN:
      ::PostMessageW(window_, WM_COMMAND, ID_SHOWSETTINGDIALOG, 0);
      break;
    case WM_RBUTTONDOWN:
      ShowTrayMenu();
      break;
    default:
      // Releases, double clicks and moves do nothing more.
      break;
  }
  // The menu of a background window closes only when its window has had a message since.
  ::PostMessageW(window_, WM_NULL, 0, 0);
  return 0;
}

void MainFrame::ShowTrayMenu() {
  if (exitRequested_ || menuOpen_) return;
  POINT at{};
  ::GetCursorPos(&at);
  Favourites favourites(storage_);
  HMENU menu = BuildTrayPopup(TrayMenuModel(favourites).Items());
  if (menu == nullptr) return;
  menuOpen_ = true;
  if (options_.trackMenu) {
    options_.trackMenu(menu, window_, at);
  } else {
    ::TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, window_, nullptr);
  }
  menuOpen_ = false;
  ::DestroyMenu(menu);
}

void MainFrame::OnChooseButtonSetting(int command) {
  // An open dialog or per-button sheet edits a record of the current favourite: confirmed
  // after the switch it would write that record into the new one. The runs end (as if
  // cancelled) first, and the choice is made once they have unwound.
  if (settingsWindows_ && settingsWindows_->InModalRun()) {
    settingsWindows_->EndAllModalRuns();
    pendingChoice_ = command;
    ::SetTimer(window_, kChoiceRetryTimer, kExitRetryMs, nullptr);
    return;
  }
  Favourites favourites(storage_);
  if (TrayMenuModel(favourites).Choose(command) && settingsWindows_ && settingsWindows_->IsOpen()) {
    settingsWindows_->RefreshButtonPage();
  }
}

void MainFrame::UpdateTrayIcon(bool) {
  // The handler reads the controller's presence itself, while this tick waits for it.
  if (HWND window = hostWindow_.load(); window != nullptr) {
    ::SendMessageW(window, WM_COMMAND, ID_UPDATE_TASKTRAYICON, 0);
  }
}

void MainFrame::ReportFatalError(FatalError error) {
  if (HWND window = hostWindow_.load(); window != nullptr) {
    ::PostMessageW(window, kMsgFatalError, static_cast<WPARAM>(error), 0);
  }
}

void MainFrame::OnFatalError(FatalError error) {
  if (exitRequested_ || !fatal_.Set(error)) return;
  std::cerr << FatalErrorLine(error) << "\n" << std::flush;
  // The box runs its own loop on this thread; an exit asked for meanwhile closes it.
  HWND* previousCatch = g_catchBox;
  fatalBox_ = nullptr;
  g_catchBox = &fatalBox_;
  g_boxHook = ::SetWindowsHookExW(WH_CBT, &CatchBox, nullptr, ::GetCurrentThreadId());
  fatalBoxShowing_ = true;
  if (options_.showFatalBox) {
    options_.showFatalBox(error);
  } else {
    ShowFatalErrorBox(error);
  }
  fatalBoxShowing_ = false;
  if (g_boxHook != nullptr) ::UnhookWindowsHookEx(g_boxHook);
  g_boxHook = nullptr;
  g_catchBox = previousCatch;
  fatalBox_ = nullptr;
  RequestExit(kExitFailure);
}

void MainFrame::RequestExit(int status) {
  if (!exitRequested_) {
    exitRequested_ = true;
    exitStatus_ = status;
  }
  if (destroying_ || window_ == nullptr) return;
  // Everything modal on this thread is told to end; each returns to its caller as the
  // stack unwinds, and only then can the windows they belong to go.
  if (menuOpen_) ::EndMenu();
  if (fatalBoxShowing_ && fatalBox_ != nullptr) {
    ::PostMessageW(fatalBox_, WM_COMMAND, IDOK, 0);
  }
  if (settingsWindows_) settingsWindows_->EndAllModalRuns();
  ::PostMessageW(window_, kMsgContinueExit, 0, 0);
}

bool MainFrame::Nested() const {
  return menuOpen_ || fatalBoxShowing_ || (settingsWindows_ && settingsWindows_->InModalRun());
}

void MainFrame::ContinueExit() {
  if (!exitRequested_ || destroying_ || window_ == nullptr) return;
  if (Nested()) {
    // Still unwinding, or a run began meanwhile: end it and look again shortly.
    if (menuOpen_) ::EndMenu();
    if (settingsWindows_) settingsWindows_->EndAllModalRuns();
    ::SetTimer(window_, kExitRetryTimer, kExitRetryMs, nullptr);
    return;
  }
  ::DestroyWindow(window_);
}

void MainFrame::OnEndSession() {
  // The session ends once this returns: what must not be lost happens now.
  RequestExit(kExitOk);
  if (!Nested()) {
    ::DestroyWindow(window_);
    return;
  }
  // Inside a modal run the windows cannot go yet; their loops unwind later, if the
  // process lives that long. The engine's held outputs, the icon and the marker cannot
  // wait.
  hook_.Stop();
  if (tray_) tray_->Remove();
  WriteVersionMarker();
}

void MainFrame::WriteVersionMarker() {
  if (markerWritten_) return;
  markerWritten_ = true;
  storage_.SerializeAppVersion(true);
}

}  // namespace quillaro
