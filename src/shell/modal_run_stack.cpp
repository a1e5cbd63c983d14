// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "shell/modal_run_stack.h"

#include <algorithm>
#include <utility>

namespace quillaro {

ModalRunStack::ModalRunStack(Poster post) : post_(std::move(post)) {}

std::optional<ModalRunStack::RunId> ModalRunStack::Begin(const void* owner) {
  if (Ending()) return std::nullopt;
  const RunId id = nextId_++;
  runs_.push_back(Run{id, owner, {}});
  return id;
}

void ModalRunStack::SetCancel(RunId run, Task cancel) {
  for (Run& r : runs_) {
    if (r.id != run) continue;
    r.cancel = std::move(cancel);
    if (r.cancelAsked && r.cancel) {
      // Copied: cancelling may return the run, which erases it.
      Task now = r.cancel;
      now();
    }
    return;
  }
}

void ModalRunStack::Returned(RunId run) {
  const auto it =
      std::find_if(runs_.begin(), runs_.end(), [run](const Run& r) { return r.id == run; });
  if (it == runs_.end()) return;
  runs_.erase(it);
  Advance();
}

const void* ModalRunStack::Owner(int depth) const {
  if (depth < 0 || depth >= Depth()) return nullptr;
  return runs_[static_cast<std::size_t>(depth)].owner;
}

int ModalRunStack::FirstAskedBy(const std::function<bool(const void* owner)>& asked) const {
  for (std::size_t i = 0; i < runs_.size(); ++i) {
    if (asked(runs_[i].owner)) return static_cast<int>(i);
  }
  return -1;
}

void ModalRunStack::EndFrom(int depth, Task then) {
  depth = std::max(depth, 0);
  if (Depth() <= depth && !Ending()) {
    then();
    return;
  }
  requests_.push_back(Request{depth, std::move(then)});
  Advance();
}

int ModalRunStack::Target() const {
  int target = Depth();
  for (const Request& r : requests_) target = std::min(target, r.depth);
  return target;
}

void ModalRunStack::EndInnermost() {
  endQueued_ = false;
  if (requests_.empty() || Depth() <= Target()) return;
  Run& innermost = runs_.back();
  if (innermost.cancelAsked) return;  // asked already; its return advances
  innermost.cancelAsked = true;
  if (innermost.cancel) {
    Task cancel = innermost.cancel;
    cancel();
  }
}

// Hands finished requests their callback, and queues the end of the innermost run while
// runs that are to end remain. Both are queued, so that they happen once the code that
// opened or ended a run has returned to the event loop.
void ModalRunStack::Advance() {
  for (auto it = requests_.begin(); it != requests_.end();) {
    if (Depth() > it->depth) {
      ++it;
      continue;
    }
    ++callbacksQueued_;
    post_([this, then = std::move(it->then)] {
      --callbacksQueued_;
      then();
    });
    it = requests_.erase(it);
  }
  if (requests_.empty() || endQueued_) return;
  endQueued_ = true;
  post_([this] { EndInnermost(); });
}

}  // namespace quillaro
