// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "platform/win32/win32_foreground_watch.h"

#include <windows.h>

#include <string>

namespace quillaro {
namespace {

// The one watch of the process: WinEvent callbacks carry no context of their own.
Win32ForegroundWatch* gWatch = nullptr;

std::string Utf8(const wchar_t* text, int units) {
  if (units <= 0) return {};
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, units, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
  if (bytes > 0) WideCharToMultiByte(CP_UTF8, 0, text, units, out.data(), bytes, nullptr, nullptr);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  return out;
}

std::string ExecutableName(DWORD pid) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (process == nullptr) return {};
  wchar_t path[MAX_PATH * 4];
  DWORD size = static_cast<DWORD>(std::size(path));
  const BOOL ok = QueryFullProcessImageNameW(process, 0, path, &size);
  CloseHandle(process);
  if (!ok || size == 0) return {};
  const wchar_t* name = path;
  for (DWORD i = 0; i < size; ++i) {
    if (path[i] == L'\\' || path[i] == L'/') name = path + i + 1;
  }
  return Utf8(name, static_cast<int>(path + size - name));
}

}  // namespace

struct Win32ForegroundWatchHook {
  static void CALLBACK Proc(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                            DWORD) {
    if (event == EVENT_SYSTEM_FOREGROUND) {
      if (object == OBJID_WINDOW && child == CHILDID_SELF) Win32ForegroundWatch::Deliver(window);
    } else if (event == EVENT_OBJECT_FOCUS) {
      // Where the foreground is not announced (Wine), the focus moving into another
      // top-level window tells of it; the foreground may not have changed yet.
      HWND root = window != nullptr ? GetAncestor(window, GA_ROOT) : nullptr;
      Win32ForegroundWatch::Deliver(root != nullptr ? root : GetForegroundWindow());
    }
  }
};

Win32ForegroundWatch::Win32ForegroundWatch(Changed changed) : changed_(std::move(changed)) {
  if (gWatch != nullptr) return;
  hook_ = SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr,
                          &Win32ForegroundWatchHook::Proc, 0, 0, WINEVENT_OUTOFCONTEXT);
  if (hook_ == nullptr) return;
  focusHook_ = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr,
                               &Win32ForegroundWatchHook::Proc, 0, 0, WINEVENT_OUTOFCONTEXT);
  gWatch = this;
}

Win32ForegroundWatch::~Win32ForegroundWatch() {
  if (hook_ == nullptr) return;
  UnhookWinEvent(static_cast<HWINEVENTHOOK>(hook_));
  if (focusHook_ != nullptr) UnhookWinEvent(static_cast<HWINEVENTHOOK>(focusHook_));
  gWatch = nullptr;
}

void Win32ForegroundWatch::Deliver(void* hwnd) {
  if (gWatch != nullptr && gWatch->changed_) gWatch->changed_(Describe(hwnd));
}

ForegroundWindow Win32ForegroundWatch::Describe(void* hwnd) {
  ForegroundWindow w;
  HWND window = static_cast<HWND>(hwnd);
  if (window == nullptr) return w;
  w.id = static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(window));
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  w.own = pid == GetCurrentProcessId();
  if (std::string exe = ExecutableName(pid); !exe.empty()) w.programs.push_back(std::move(exe));
  wchar_t title[kMaxTitleUnits + 1];
  const int units = GetWindowTextW(window, title, kMaxTitleUnits + 1);
  w.title = Utf8(title, units);
  return w;
}

ForegroundWindow Win32ForegroundWatch::Current() {
  return Describe(GetForegroundWindow());
}

}  // namespace quillaro
