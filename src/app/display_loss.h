// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The desktop program's end when its X display has gone.
//
// The loss is noticed in two places. The X11 output notices it on the engine's thread and
// hands it to the stop pipe (StopSignals::DisplayLost), from which the event loop takes the
// shutdown path. Qt's xcb plugin notices it on the user-interface thread, says so in a
// warning ("The X11 connection broke ...") and calls exit() straight after, beside the
// program's running threads. That warning is the program's one chance: DisplayLoss takes
// it, runs the part of the shutdown that needs no display (`end`), prints the program's
// own line (kDisplayClosedLine) and ends the process with status 1 before Qt's exit()
// runs. Whichever place comes first, the line is printed once and the process ends once.
#pragma once

#include <QString>
#include <functional>

namespace quillaro {

class DisplayLoss {
 public:
  // Installs the message handler (the one before it still gets every other message).
  // `end` runs on the user-interface thread and returns. One DisplayLoss at a time.
  explicit DisplayLoss(std::function<void()> end);
  // Puts the handler before it back.
  ~DisplayLoss();
  DisplayLoss(const DisplayLoss&) = delete;
  DisplayLoss& operator=(const DisplayLoss&) = delete;

  // Prints the line, unless it was printed already. User-interface thread.
  void Announce();

  // Whether a message of Qt's is its notice of the lost connection.
  static bool IsLossMessage(const QString& message);
};

}  // namespace quillaro
