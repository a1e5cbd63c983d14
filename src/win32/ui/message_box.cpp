// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "win32/ui/message_box.h"

#include <cwchar>

#include "win32/ui/modal_runs.h"
#include "win32/ui/win32_text.h"

namespace quillaro {
namespace {

// The run whose box is being made; its window is the first dialog made meanwhile.
ModalRun* g_starting = nullptr;

// Runs on this thread for window events while a box is being made. The window that HCBT_CREATEWND
// reports goes to the waiting run when its class is #32770, the system's dialog class, so the box
// becomes known to the run although MessageBoxW gives no handle.
LRESULT CALLBACK WatchCreation(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND && g_starting != nullptr) {
    auto* window = reinterpret_cast<HWND>(wParam);
    wchar_t name[16] = {};
    ::GetClassNameW(window, name, 16);
    if (std::wcscmp(name, L"#32770") == 0) {
      ModalRunWindow(g_starting, window);
      // Cleared at the first match, so that a dialog opened later from the box's own loop is not
      // taken for the box.
      g_starting = nullptr;
    }
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

UINT MessageBoxStyle(const MessageRequest& request) {
  UINT style = MB_OK;
  switch (request.buttons) {
    case MessageButtons::kOk:
      style = MB_OK;
      break;
    case MessageButtons::kOkCancel:
      style = MB_OKCANCEL;
      break;
    case MessageButtons::kYesNo:
      style = MB_YESNO;
      break;
  }
  switch (request.icon) {
    case MessageIcon::kNone:
      break;
    case MessageIcon::kError:
      style |= MB_ICONERROR;
      break;
    case MessageIcon::kQuestion:
      style |= MB_ICONQUESTION;
      break;
    case MessageIcon::kWarning:
      style |= MB_ICONWARNING;
      break;
    case MessageIcon::kInformation:
      style |= MB_ICONINFORMATION;
      break;
  }
  // Modal to its owner only: the program's other windows (the tray's) keep working.
  return style | MB_APPLMODAL;
}

int CancelAnswer(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::kOk:
      return IDOK;
    case MessageButtons::kOkCancel:
      return IDCANCEL;
    case MessageButtons::kYesNo:
      return IDNO;
  }
  return IDCANCEL;
}

int ShowMessageBox(HWND owner, const MessageRequest& request) {
  ModalRun* run = BeginModalRun(ModalKind::kMessage, owner);
  if (run == nullptr) return CancelAnswer(request.buttons);
  const std::wstring text = Wide(request.text);
  const std::wstring caption = Wide(request.caption.empty() ? kApplicationTitle : request.caption);
  ModalRun* const outer = g_starting;
  g_starting = run;
  HHOOK hook = ::SetWindowsHookExW(WH_CBT, &WatchCreation, nullptr, ::GetCurrentThreadId());
  const int answer = ::MessageBoxW(owner, text.c_str(), caption.c_str(), MessageBoxStyle(request));
  if (hook != nullptr) ::UnhookWindowsHookEx(hook);
  g_starting = outer;
  const bool endedFromOutside = run->endedFromOutside;
  EndModalRun(run);
  return endedFromOutside || answer == 0 ? CancelAnswer(request.buttons) : answer;
}

}  // namespace quillaro
