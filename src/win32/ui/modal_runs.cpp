// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "win32/ui/modal_runs.h"

#include <commctrl.h>

#include <list>
#include <utility>

namespace quillaro {
namespace {

struct State {
  // A list, because callers hold ModalRun pointers while inner runs are added and erased.
  std::list<ModalRun> runs;  // outermost first; stable addresses
  bool ending = false;
  int procedures = 0;
  std::vector<std::function<void()>> idleTasks;
};

State& Runs() {
  static State state;
  return state;
}

void EndWindow(const ModalRun& run) {
  if (run.window == nullptr) return;
  switch (run.kind) {
    case ModalKind::kDialog:
    case ModalKind::kMessage:  // a message box is a dialog
      ::EndDialog(run.window, IDCANCEL);
      break;
    case ModalKind::kSheet:
      ::SendMessageW(run.window, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
      break;
  }
}

// Runs the waiting tasks once no procedure is on the stack and no run is left. The tasks are
// swapped out first: one that calls RunWhenIdle comes back in here, and must find its new task
// without those already being run. The conditions are tested again for each batch.
void RunIdleTasks() {
  State& s = Runs();
  while (s.procedures == 0 && s.runs.empty() && !s.idleTasks.empty()) {
    std::vector<std::function<void()>> tasks;
    tasks.swap(s.idleTasks);
    for (std::function<void()>& task : tasks) task();
  }
}

}  // namespace

ModalRun* BeginModalRun(ModalKind kind) {
  State& s = Runs();
  if (s.ending) return nullptr;
  s.runs.push_back(ModalRun{kind});
  return &s.runs.back();
}

void ModalRunWindow(ModalRun* run, HWND window) {
  if (run == nullptr) return;
  run->window = window;
  if (run->endedFromOutside) EndWindow(*run);
}

void EndModalRun(ModalRun* run) {
  State& s = Runs();
  for (auto it = s.runs.begin(); it != s.runs.end(); ++it) {
    if (&*it != run) continue;
    s.runs.erase(it);
    break;
  }
  // New runs are refused until the outermost one has returned; only then is the refusal lifted.
  if (s.runs.empty()) s.ending = false;
  RunIdleTasks();
}

bool EndAllModalRuns() {
  State& s = Runs();
  if (s.runs.empty()) return false;
  s.ending = true;
  for (auto it = s.runs.rbegin(); it != s.runs.rend(); ++it) {
    if (it->endedFromOutside) continue;
    // Set before the window is closed, and also for a run without a window yet, which
    // ModalRunWindow then ends as soon as it has one.
    it->endedFromOutside = true;
    EndWindow(*it);
  }
  return true;
}

bool ModalRunsActive() {
  return !Runs().runs.empty();
}

HWND InnermostModalWindow() {
  const State& s = Runs();
  for (auto it = s.runs.rbegin(); it != s.runs.rend(); ++it) {
    if (it->window != nullptr) return it->window;
  }
  return nullptr;
}

ProcedureScope::ProcedureScope() {
  ++Runs().procedures;
}

ProcedureScope::~ProcedureScope() {
  // Counted down before the tasks are tried, so that the outermost scope finds zero. With two
  // nested scopes the inner one leaves 1 and runs nothing.
  --Runs().procedures;
  RunIdleTasks();
}

void DeleteWhenIdle(std::shared_ptr<void> object) {
  // The reference is dropped inside the task itself, not later when the batch of tasks is
  // destroyed.
  RunWhenIdle([held = std::move(object)]() mutable { held.reset(); });
}

void RunWhenIdle(std::function<void()> task) {
  Runs().idleTasks.push_back(std::move(task));
  RunIdleTasks();
}

}  // namespace quillaro
