// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Quillaro.exe started by a test in Wine's desktop, and the windows it shows: the hidden
// frame, the settings sheet, a control of the sheet's pages.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "settings/path_text.h"

namespace quillaro::test {

struct Finished {
  DWORD status = STILL_ACTIVE;
  std::string out;
  std::string err;
};

inline std::wstring Quote(const std::wstring& argument) {
  return L"\"" + argument + L"\"";
}

// Quillaro.exe with `arguments`, its output read through pipes when `capture`.
class Program {
 public:
  explicit Program(const std::vector<std::wstring>& arguments, bool capture = false) {
    std::wstring line = Quote(Utf8ToPath(QUILLARO_EXE).wstring());
    for (const std::wstring& argument : arguments) line += L" " + Quote(argument);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    if (capture) {
      ::CreatePipe(&outRead_, &outWrite_, &inherit, 0);
      ::CreatePipe(&errRead_, &errWrite_, &inherit, 0);
      ::SetHandleInformation(outRead_, HANDLE_FLAG_INHERIT, 0);
      ::SetHandleInformation(errRead_, HANDLE_FLAG_INHERIT, 0);
      startup.dwFlags = STARTF_USESTDHANDLES;
      startup.hStdOutput = outWrite_;
      startup.hStdError = errWrite_;
      startup.hStdInput = nullptr;
    }
    started_ = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, capture, 0, nullptr,
                                nullptr, &startup, &info_) != FALSE;
    if (capture) {
      ::CloseHandle(outWrite_);
      ::CloseHandle(errWrite_);
    }
  }
  ~Program() {
    if (started_ && ::WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
      ::TerminateProcess(info_.hProcess, 99);
    }
    for (HANDLE h : {info_.hProcess, info_.hThread, outRead_, errRead_}) {
      if (h != nullptr) ::CloseHandle(h);
    }
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool Started() const { return started_; }
  DWORD Id() const { return info_.dwProcessId; }
  // Waits for the end; nullopt when it did not end in time.
  std::optional<Finished> Wait(DWORD timeoutMs = 10000) {
    Finished result;
    if (outRead_ != nullptr) {
      result.out = Drain(outRead_);
      result.err = Drain(errRead_);
    }
    if (::WaitForSingleObject(info_.hProcess, timeoutMs) != WAIT_OBJECT_0) return std::nullopt;
    ::GetExitCodeProcess(info_.hProcess, &result.status);
    return result;
  }

 private:
  static std::string Drain(HANDLE pipe) {
    std::string text;
    char buffer[4096];
    DWORD read = 0;
    while (::ReadFile(pipe, buffer, sizeof buffer, &read, nullptr) && read > 0) {
      text.append(buffer, read);
    }
    return text;
  }

  PROCESS_INFORMATION info_{};
  HANDLE outRead_ = nullptr, outWrite_ = nullptr, errRead_ = nullptr, errWrite_ = nullptr;
  bool started_ = false;
};

inline HWND FindFrame(DWORD timeoutMs = 15000) {
  HWND frame = nullptr;
  PumpUntil([&] { return (frame = ::FindWindowW(L"QuillaroClass", nullptr)) != nullptr; },
            timeoutMs);
  return frame;
}

// The first visible top-level window of process `pid` that `accept` takes; null if none.
template <typename Accept>
HWND VisibleWindowOf(DWORD pid, Accept accept) {
  struct Search {
    DWORD pid;
    Accept& accept;
    HWND found;
  } search{pid, accept, nullptr};
  ::EnumWindows(
      [](HWND window, LPARAM context) -> BOOL {
        auto* s = reinterpret_cast<Search*>(context);
        DWORD owner = 0;
        ::GetWindowThreadProcessId(window, &owner);
        if (owner != s->pid || !::IsWindowVisible(window) || !s->accept(window)) return TRUE;
        s->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The visible top-level window titled "Quillaro" of process `pid`, other than the frame.
inline HWND SettingsWindowOf(DWORD pid) {
  return VisibleWindowOf(pid, [](HWND window) {
    wchar_t className[64] = {};
    ::GetClassNameW(window, className, 64);
    return std::wstring(className) != L"QuillaroClass" && WindowText(window) == "Quillaro";
  });
}

inline void Settle(DWORD ms) {
  PumpUntil([] { return false; }, ms);
}

// The child of `window` with control identifier `id`, at any depth (a page of the sheet).
inline HWND ControlOf(HWND window, int id) {
  struct Search {
    int id;
    HWND found;
  } search{id, nullptr};
  ::EnumChildWindows(
      window,
      [](HWND child, LPARAM context) -> BOOL {
        auto* s = reinterpret_cast<Search*>(context);
        if (::GetDlgCtrlID(child) == s->id && ::IsWindowVisible(child)) {
          s->found = child;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace quillaro::test
