// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "win32/ui/modal_runs.h"

#include <commctrl.h>

#include <deque>
#include <list>
#include <utility>

namespace quillaro {
namespace {

constexpr wchar_t kTaskWindowClass[] = L"QuillaroThreadTasks";
constexpr UINT kMsgRunTask = WM_APP + 1;

struct State {
  std::list<ModalRun> runs;  // outermost first; stable addresses
  int procedures = 0;
  std::vector<std::function<void()>> idleTasks;
  std::deque<std::function<void()>> posted;
  HWND taskWindow = nullptr;
};

State& Runs() {
  static State state;
  return state;
}

LRESULT CALLBACK TaskProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != kMsgRunTask) return ::DefWindowProcW(window, message, wParam, lParam);
  State& s = Runs();
  if (s.posted.empty()) return 0;
  std::function<void()> task = std::move(s.posted.front());
  s.posted.pop_front();
  task();
  return 0;
}

// A message-only window: posted messages reach it from every loop of the thread (dialogs,
// message boxes, property sheets, menus), unlike thread messages, which a modal loop drops.
HWND TaskWindow() {
  State& s = Runs();
  if (s.taskWindow != nullptr) return s.taskWindow;
  HINSTANCE module = ::GetModuleHandleW(nullptr);
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (::GetClassInfoExW(module, kTaskWindowClass, &existing) == FALSE) {
    WNDCLASSEXW taskClass{};
    taskClass.cbSize = sizeof taskClass;
    taskClass.lpfnWndProc = &TaskProc;
    taskClass.hInstance = module;
    taskClass.lpszClassName = kTaskWindowClass;
    ::RegisterClassExW(&taskClass);
  }
  s.taskWindow = ::CreateWindowExW(0, kTaskWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   module, nullptr);
  return s.taskWindow;
}

void EndWindow(const ModalRun& run) {
  switch (run.kind) {
    case ModalKind::kDialog:
    case ModalKind::kMessage:  // a message box is a dialog
      if (run.window != nullptr) ::EndDialog(run.window, IDCANCEL);
      break;
    case ModalKind::kSheet:
      if (run.window != nullptr) ::SendMessageW(run.window, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
      break;
    case ModalKind::kMenu:
      ::EndMenu();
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

void PostToThisThread(std::function<void()> task) {
  Runs().posted.push_back(std::move(task));
  ::PostMessageW(TaskWindow(), kMsgRunTask, 0, 0);
}

ModalRunStack& ThreadModalRuns() {
  static ModalRunStack stack([](ModalRunStack::Task task) { PostToThisThread(std::move(task)); });
  return stack;
}

ModalRun* BeginModalRun(ModalKind kind, HWND owner) {
  const std::optional<ModalRunStack::RunId> id = ThreadModalRuns().Begin(owner);
  if (!id) return nullptr;
  State& s = Runs();
  s.runs.push_back(ModalRun{kind, nullptr, false, *id});
  ModalRun* run = &s.runs.back();
  // A menu has no window of ours to wait for.
  if (kind == ModalKind::kMenu) ModalRunWindow(run, nullptr);
  return run;
}

void ModalRunWindow(ModalRun* run, HWND window) {
  if (run == nullptr) return;
  run->window = window;
  ThreadModalRuns().SetCancel(run->id, [run] {
    run->endedFromOutside = true;
    EndWindow(*run);
  });
}

void EndModalRun(ModalRun* run) {
  State& s = Runs();
  for (auto it = s.runs.begin(); it != s.runs.end(); ++it) {
    if (&*it != run) continue;
    const ModalRunStack::RunId id = it->id;
    s.runs.erase(it);
    ThreadModalRuns().Returned(id);
    break;
  }
  RunIdleTasks();
}

bool EndAllModalRuns() {
  if (ThreadModalRuns().Depth() == 0) return false;
  ThreadModalRuns().EndAll([] {});
  return true;
}

bool ModalRunsActive() {
  return ThreadModalRuns().Depth() > 0;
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
