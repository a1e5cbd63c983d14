// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "win32/app/main_frame.h"

#include <iostream>

#include "app/shutdown/exit_status.h"
#include "pages/auto_switch_page_model.h"
#include "pages/commands.h"
#include "pages/tray_menu_model.h"
#include "platform/win32/win32_foreground_watch.h"
#include "settings/favourites.h"
#include "win32/fatal_error_box.h"
#include "win32/ui/modal_runs.h"

namespace quillaro {

namespace {

constexpr UINT kMsgFatalError = WM_APP + 1;  // wParam: the FatalError

// The fatal box's run, given its window as the box is activated, so that an exit can end it.
thread_local ModalRun* g_boxRun = nullptr;
thread_local HHOOK g_boxHook = nullptr;

LRESULT CALLBACK CatchBox(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE && g_boxRun != nullptr && g_boxRun->window == nullptr) {
    ModalRunWindow(g_boxRun, reinterpret_cast<HWND>(wParam));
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
      instance_(options_.instance != nullptr ? options_.instance : ProgramInstance()),
      shell_(*this, storage_, ThreadModalRuns()) {
  // Everything the first tick reads is in memory before the window, and with it the
  // engine, exists: the version marker, the last favourite, the stick options.
  storage_.SetNotices(&std::cerr);
  storage_.LoadAtStartUp();
}

MainFrame::~MainFrame() {
  // A window still there (its loop ended first) goes through the destruction's steps.
  if (window_ != nullptr) ::DestroyWindow(window_);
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

  following_ = std::make_unique<ForegroundFollowing>(shell_, storage_);
  following_->SetTrayChanged([this] { UpdateTrayTip(); });
  foregroundWatch_ = std::make_unique<Win32ForegroundWatch>(
      [this](const ForegroundWindow& window) { following_->WindowInFront(window); });
  following_->SetUnavailable(foregroundWatch_->Supported() ? std::string()
                                                           : kForegroundUnavailableText);
  UpdateTrayTip();
  if (foregroundWatch_->Supported()) following_->WindowInFront(Win32ForegroundWatch::Current());

  if (options_.makeSettingsWindows && GetEngine() != nullptr) {
    settingsWindows_ = options_.makeSettingsWindows(
        SettingsWindowsContext{PageContext{settings_, storage_, *GetEngine(), following_.get()},
                               window_, instance_, appIcon_});
  }
  return true;
}

void MainFrame::UpdateTrayTip() {
  if (tray_ && following_) tray_->SetTip(following_->TrayTip());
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
  return shell_.FatalReported() ? kExitFailure : exitStatus_;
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
      // The engine's hook has started the engine (or reported why it could not).
      shell_.Start();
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
      shell_.EngineFatalError(static_cast<FatalError>(wParam));
      return 0;
    case WM_CLOSE:
      shell_.Exit(kExitOk);
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      if (wParam != FALSE) shell_.SessionEnded();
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

void MainFrame::OnDestroy() {
  // The engine has stopped (its hook ran first). A window destroyed other than by the
  // shell's last step (the frame's own destruction) takes the shutdown at once; with modal
  // runs still open it cannot wait for them.
  destroying_ = true;
  shell_.EndNow();
  ::PostQuitMessage(ExitStatus());
}

void MainFrame::QuitLoop(int status) {
  exitStatus_ = status;
  if (window_ != nullptr && !destroying_) ::DestroyWindow(window_);
}

void MainFrame::OnCommand(int command) {
  if (command == ID_UPDATE_TASKTRAYICON) {
    shell_.EngineIconChanged(ControllerConnected());
    return;
  }
  shell_.TrayCommand(command);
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
  if (shell_.Exiting() || menuOpen_) return;
  POINT at{};
  ::GetCursorPos(&at);
  Favourites favourites(storage_);
  HMENU menu =
      BuildTrayPopup(TrayMenuModel(favourites).Items(following_ && following_->ChosenByRule()));
  if (menu == nullptr) return;
  // Its loop is a modal run: the shutdown ends it with EndMenu.
  ModalRun* run = BeginModalRun(ModalKind::kMenu, window_);
  if (run == nullptr) {
    ::DestroyMenu(menu);
    return;
  }
  menuOpen_ = true;
  if (options_.trackMenu) {
    options_.trackMenu(menu, window_, at);
  } else {
    ::TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, window_, nullptr);
  }
  menuOpen_ = false;
  EndModalRun(run);
  ::DestroyMenu(menu);
}

bool MainFrame::ControllerConnected() const {
  return GetEngine() != nullptr && GetEngine()->HasController();
}

bool MainFrame::SettingsOpen() const {
  return settingsWindows_ && settingsWindows_->IsOpen();
}

bool MainFrame::AskedByButtonPage(const void* owner) const {
  return settingsWindows_ &&
         settingsWindows_->AskedByButtonPage(static_cast<HWND>(const_cast<void*>(owner)));
}

void MainFrame::ShowTrayIcon(TrayIconState state) {
  if (state == TrayIconState::kAbsent) {
    if (tray_) tray_->Remove();
    return;
  }
  const bool connected = state == TrayIconState::kConnected;
  if (!tray_) {
    tray_ =
        std::make_unique<TrayIcon>(window_, iconConnected_, iconDisconnected_, options_.notifyIcon);
    tray_->Add(connected);
    UpdateTrayTip();
    return;
  }
  tray_->Show(connected);
}

void MainFrame::ShowSettings() {
  if (settingsWindows_) settingsWindows_->OpenOrRaise();
}

void MainFrame::CloseSettings() {
  if (settingsWindows_) settingsWindows_->Close();
}

void MainFrame::StoreSettingsPage() {
  if (settingsWindows_) settingsWindows_->StoreActivePage();
}

void MainFrame::RefreshButtonPage() {
  if (settingsWindows_) settingsWindows_->RefreshButtonPage();
}

void MainFrame::ShowSaveNotice(const SaveNotice& notice) {
  if (tray_) tray_->ShowBalloon(notice.title, notice.text);
}

void MainFrame::PrintLine(std::string_view line) {
  std::cerr << line << "\n" << std::flush;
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

void MainFrame::ShowFatalError(FatalError error) {
  // The box runs its own loop on this thread, as a modal run that an exit can end.
  ModalRun* previousRun = g_boxRun;
  g_boxRun = BeginModalRun(ModalKind::kMessage, nullptr);
  g_boxHook = ::SetWindowsHookExW(WH_CBT, &CatchBox, nullptr, ::GetCurrentThreadId());
  if (options_.showFatalBox) {
    options_.showFatalBox(error);
  } else {
    ShowFatalErrorBox(error);
  }
  if (g_boxHook != nullptr) ::UnhookWindowsHookEx(g_boxHook);
  g_boxHook = nullptr;
  if (g_boxRun != nullptr) EndModalRun(g_boxRun);
  g_boxRun = previousRun;
}

}  // namespace quillaro
