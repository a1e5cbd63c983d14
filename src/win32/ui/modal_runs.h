// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The modal runs of the settings windows (dialogs, property sheets, message boxes), kept
// so that they can be ended from outside, innermost first, when the program ends while
// one is open; and the objects whose deletion waits until no window procedure of the
// settings windows runs any more.
//
// Everything here belongs to the user-interface thread.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

namespace quillaro {

enum class ModalKind { kDialog, kSheet, kMessage };

struct ModalRun {
  ModalKind kind;
  HWND window = nullptr;          // once it exists
  bool endedFromOutside = false;  // the run then answers as its Cancel, whatever its window said
};

// Begins a run; null while the runs are being ended (the caller then answers as its Cancel at
// once, without a window).
ModalRun* BeginModalRun(ModalKind kind);
// The run's window exists; a run ended before that ends now.
void ModalRunWindow(ModalRun* run, HWND window);
void EndModalRun(ModalRun* run);

// Ends every run, innermost first: each returns when control gets back to its loop. No
// run begins until they have all returned. False when none was running.
bool EndAllModalRuns();
bool ModalRunsActive();
// The innermost run's window; null when none runs.
HWND InnermostModalWindow();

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
