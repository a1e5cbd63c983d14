// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The Win32 side of the program's one modal-run stack (shell/modal_run_stack.h): the
// dialogs, property sheets and message boxes of the settings windows, the fatal error's box
// and the tray menu enter it with the window that asked for them, and with the way to end
// their window as its Cancel once it exists; the stack's tasks are posted to a
// message-only window, which every nested loop of this thread dispatches to. And the
// objects whose deletion waits until no window procedure of the settings windows runs any
// more.
//
// Everything here belongs to the user-interface thread.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

#include "shell/modal_run_stack.h"

namespace quillaro {

// kMenu: a popup menu's own loop (TrackPopupMenu), ended with EndMenu.
enum class ModalKind { kDialog, kSheet, kMessage, kMenu };

struct ModalRun {
  ModalKind kind;
  HWND window = nullptr;          // once it exists
  bool endedFromOutside = false;  // the run then answers as its Cancel, whatever its window said
  ModalRunStack::RunId id = 0;
};

// The stack of this thread; its owners are the HWNDs that asked for the runs (or null).
ModalRunStack& ThreadModalRuns();

// Begins a run asked for by `owner`; null while the runs are being ended (the caller then
// answers as its Cancel at once, without a window).
ModalRun* BeginModalRun(ModalKind kind, HWND owner = nullptr);
// The run's window exists (a menu's run needs none); a run ended before that ends now.
void ModalRunWindow(ModalRun* run, HWND window);
void EndModalRun(ModalRun* run);

// Ends every run, innermost first: each returns when control gets back to its loop. No
// run begins until they have all returned. False when none was running.
bool EndAllModalRuns();
bool ModalRunsActive();
// The innermost run's window; null when none runs.
HWND InnermostModalWindow();
// Runs `task` from this thread's message loop (the innermost one running then).
void PostToThisThread(std::function<void()> task);

// Counts the window procedures and callbacks of the settings windows on the stack: an
// object deleted while one of them runs could be the one running.
class ProcedureScope {
 public:
  ProcedureScope();
  ~ProcedureScope();
  ProcedureScope(const ProcedureScope&) = delete;
  ProcedureScope& operator=(const ProcedureScope&) = delete;
};
// Deletes `object` at once when no procedure runs and no modal run is active, otherwise
// as soon as both are over.
void DeleteWhenIdle(std::shared_ptr<void> object);
// Runs `task` as soon as no procedure runs and no modal run is active (at once when that
// is so already).
void RunWhenIdle(std::function<void()> task);

}  // namespace quillaro
