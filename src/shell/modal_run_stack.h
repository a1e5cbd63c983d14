// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The modal runs the user-interface thread is inside, innermost last: every modal dialog,
// sheet and message box of the settings windows, the fatal error's box, and a tray menu
// that runs a loop of its own. Whoever must end them can: the program's end, or a
// favourite chosen while a dialog works on the favourite being left.
//
// EndFrom ends the runs from a given depth, innermost first, each as its Cancel and each
// only once the one inside it has returned to its loop; then it calls back from the event
// loop outside all of them. An owner is therefore never destroyed while a nested loop of
// its child is still on the stack. Until the callback has run, no run begins.
//
// The stack knows no toolkit: a host gives each run the way to cancel it and gives the
// stack one way to queue a task to its event loop. Everything runs on the user-interface
// thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace quillaro {

class ModalRunStack {
 public:
  using Task = std::function<void()>;
  // Queues a task to run from the event loop once the code now running has returned to it
  // (also from inside a nested loop: the innermost loop runs it).
  using Poster = std::function<void(Task)>;
  using RunId = std::uint64_t;

  explicit ModalRunStack(Poster post);
  ModalRunStack(const ModalRunStack&) = delete;
  ModalRunStack& operator=(const ModalRunStack&) = delete;

  // A run asked for by `owner` (the window or control that asked; a host's own handle,
  // compared only by identity) begins as the innermost. nullopt while runs are being ended:
  // the run must not show, and its caller answers as its Cancel at once.
  std::optional<RunId> Begin(const void* owner);
  // How the run is ended as its Cancel, once its window exists. A run that was to end before
  // then is cancelled now.
  void SetCancel(RunId run, Task cancel);
  // The run's loop has returned (whatever ended it). Unknown ids are ignored.
  void Returned(RunId run);

  // How many runs are open.
  int Depth() const { return static_cast<int>(runs_.size()); }
  // The owner of run `depth` (0: the outermost); null outside 0..Depth()-1.
  const void* Owner(int depth) const;
  // The depth of the outermost run whose owner `asked` accepts; -1 when there is none.
  int FirstAskedBy(const std::function<bool(const void* owner)>& asked) const;

  // Ends every run at `depth` or deeper, innermost first, each as its Cancel; `then` runs
  // once they have all returned, queued to the event loop outside them. With no such run
  // and nothing else being ended, `then` runs at once.
  void EndFrom(int depth, Task then);
  void EndAll(Task then) { EndFrom(0, std::move(then)); }
  // Whether runs are being ended or a callback of EndFrom waits: a run asked for now would
  // not show.
  bool Ending() const { return !requests_.empty() || callbacksQueued_ > 0; }

 private:
  struct Run {
    RunId id;
    const void* owner;
    Task cancel;
    bool cancelAsked = false;  // ended before its window existed
  };
  struct Request {
    int depth;
    Task then;
  };

  int Target() const;
  void Advance();
  void EndInnermost();

  Poster post_;
  RunId nextId_ = 1;
  std::vector<Run> runs_;          // outermost first
  std::vector<Request> requests_;  // waiting for their runs to end
  int callbacksQueued_ = 0;
  bool endQueued_ = false;
};

}  // namespace quillaro
