// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The modal windows the user-interface thread is inside, innermost last.
//
// Every modal dialog, sheet and message box of the program runs through ExecModal, so that
// whoever must end them can: the program's end, or a choice from the tray that would leave
// an open dialog working on a record that is no longer current. EndFrom ends the runs from
// the innermost outwards, each as its Cancel and each only once the one inside it has
// returned to its loop, and then calls back from the event loop outside all of them. An
// owner is therefore never deleted while a nested loop of its child is still on the stack.
//
// Everything here runs on the user-interface thread.
#pragma once

#include <QObject>
#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace quillaro {

// Runs `window` modally to the window of its parent (to the whole program when it has none),
// as the innermost run. Returns exec()'s result; nullopt when runs are being ended, in which
// case the window is not shown and the caller gives its cancel answer.
std::optional<int> ExecModal(QDialog& window);

class ModalRuns {
 public:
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
