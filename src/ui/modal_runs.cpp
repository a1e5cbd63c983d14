// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "ui/modal_runs.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace quillaro {
namespace {

struct Run {
  QPointer<QDialog> window;
  QPointer<QWidget> owner;
};

struct Request {
  int depth;
  QPointer<QObject> context;
  std::function<void()> then;
};

struct State {
  std::vector<Run> runs;          // outermost first
  std::vector<Request> requests;  // waiting for their runs to end
  int callbacksQueued = 0;        // finished requests whose `then` has not run yet
  bool endQueued = false;
};

State& Runs() {
  static State state;
  return state;
}

int Depth() {
  return static_cast<int>(Runs().runs.size());
}

// The shallowest depth any request wants ended.
int Target() {
  int target = Depth();
  for (const Request& r : Runs().requests) target = std::min(target, r.depth);
  return target;
}

void EndInnermost() {
  State& s = Runs();
  s.endQueued = false;
  if (s.requests.empty() || Depth() <= Target()) return;
  if (QDialog* window = s.runs.back().window) window->done(QDialog::Rejected);
}

// Hands finished requests their callback, and queues the end of the innermost run while
// runs that are to end remain. Both are queued, so they happen once the code that opened
// or ended a run has returned to the event loop.
void Advance() {
  State& s = Runs();
  for (auto it = s.requests.begin(); it != s.requests.end();) {
    if (Depth() > it->depth) {
      ++it;
      continue;
    }
    ++s.callbacksQueued;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [context = it->context, then = std::move(it->then)] {
          --Runs().callbacksQueued;
          if (context) then();
        },
        Qt::QueuedConnection);
    it = s.requests.erase(it);
  }
  if (s.requests.empty() || s.endQueued) return;
  s.endQueued = true;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [] { EndInnermost(); }, Qt::QueuedConnection);
}

}  // namespace

std::optional<int> ExecModal(QDialog& window) {
  if (ModalRuns::Ending()) return std::nullopt;
  QWidget* owner = window.parentWidget();
  window.setWindowModality(owner != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
  Runs().runs.push_back({&window, owner});
  const int result = window.exec();
  // The runs opened inside this one have returned before it: it is the innermost.
  Runs().runs.pop_back();
  Advance();
  return result;
}

int ModalRuns::Depth() {
  return quillaro::Depth();
}

QDialog* ModalRuns::Window(int depth) {
  if (depth < 0 || depth >= Depth()) return nullptr;
  return Runs().runs[static_cast<std::size_t>(depth)].window;
}

int ModalRuns::FirstAskedBy(const QWidget& widget) {
  const std::vector<Run>& runs = Runs().runs;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const QWidget* owner = runs[i].owner;
    if (owner != nullptr && (owner == &widget || widget.isAncestorOf(owner))) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void ModalRuns::EndFrom(int depth, QObject* context, std::function<void()> then) {
  depth = std::max(depth, 0);
  State& s = Runs();
  if (Depth() <= depth && s.requests.empty() && s.callbacksQueued == 0) {
    then();
    return;
  }
  s.requests.push_back({depth, context, std::move(then)});
  Advance();
}

bool ModalRuns::Ending() {
  const State& s = Runs();
  return !s.requests.empty() || s.callbacksQueued > 0;
}

}  // namespace quillaro
