// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The Qt side of the program's one modal-run stack (shell/modal_run_stack.h): every modal
// dialog, sheet and message box of the program runs through ExecModal, which enters it on
// the stack with its owner (the dialog's parent widget) and with done(Rejected) as its
// Cancel; the stack's tasks are queued to the application's event loop.
//
// Everything here runs on the user-interface thread.
#pragma once

#include <QObject>
#include <functional>
#include <optional>

#include "shell/modal_run_stack.h"

class QDialog;
class QWidget;

namespace quillaro {

// Runs `window` modally to the window of its parent (to the whole program when it has none),
// as the innermost run. Returns exec()'s result; nullopt when runs are being ended, in which
// case the window is not shown and the caller gives its cancel answer.
std::optional<int> ExecModal(QDialog& window);

class ModalRuns {
 public:
  // The one stack of this thread; its owners are the runs' parent widgets (or null).
  static ModalRunStack& Stack();
  // How many runs are open.
  static int Depth();
  // The window of run `depth` (0: the outermost); null outside 0..Depth()-1.
  static QDialog* Window(int depth);
  static QDialog* Innermost() { return Window(Depth() - 1); }
  // The depth of the outermost run asked for by `widget` or a control inside its window
  // (its owner is `widget` or one of its descendants); -1 when there is none.
  static int FirstAskedBy(const QWidget& widget);
  // Ends every run at `depth` or deeper, innermost first, each as its Cancel (done() with
  // Rejected: a model's dialog then answers IDCANCEL, a message box its cancel choice).
  // `then` runs once they have all returned, queued to the event loop outside them (at once
  // when no such run is open), unless `context` is gone by then. Until it has run, a run
  // asked for does not show (ExecModal gives nullopt).
  static void EndFrom(int depth, QObject* context, std::function<void()> then);
  static void EndAll(QObject* context, std::function<void()> then) {
    EndFrom(0, context, std::move(then));
  }
  // Whether runs are being ended: a run asked for now would not show.
  static bool Ending();
};

}  // namespace quillaro
