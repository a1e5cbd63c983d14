// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// A guard against keys and buttons left down in the X server. XTest presses stay down
// after the client that made them is gone, so only a live process can release them; when
// this process ends in a way it cannot handle (SIGKILL, a crash), that process is the
// guardian: a child forked at creation, with its own connection to the display, that
// releases exactly what this process still holds the moment it has gone.
//
// The guardian reads what is held from memory shared with this process, written on every
// change (no system call per change), and waits on a pipe that only the end of this
// process closes, so it costs nothing while it waits. It leaves this process's session
// and process group and ignores the signals that end a program from a terminal, so the
// hang-up or interrupt that ends the program does not end it first. It exits when the
// pipe closes, having released what was held; a normal end releases everything first and
// leaves it nothing to do.
//
// Only what this process pressed is ever released: the guardian releases the keys and
// buttons marked here, on the XTest device this process used.
//
// Its connection is plain XCB (and, in the guardian, the bare socket): XCB has no I/O
// error handler and never ends the process, so the X server's end cannot end either
// process from here; the guardian's releases then simply fail, and it exits.
//
// uinput needs no guardian: the kernel removes the virtual device, and with it every key
// it holds, when the process's file descriptor closes, however the process ended.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

namespace quillaro {

class X11Guardian {
 public:
  // Connects to `displayName` (nullptr: $DISPLAY) and forks the guardian. nullptr with
  // `error` set when the display or its XTEST extension cannot be reached, or the fork
  // fails.
  static std::unique_ptr<X11Guardian> Start(const char* displayName, std::string& error);
  // Closes the channel and waits briefly for the guardian to exit.
  ~X11Guardian();
  X11Guardian(const X11Guardian&) = delete;
  X11Guardian& operator=(const X11Guardian&) = delete;

  // Call before the press is sent: a press is marked as held before the server can see it.
  void KeyDown(unsigned keycode);
  void ButtonDown(unsigned button);
  // Call after the release is sent; the mark is cleared only by the next Sent(), once the
  // release has left this process for the server.
  void KeyUp(unsigned keycode);
  void ButtonUp(unsigned button);
  // Everything sent so far has been written to the server's connection.
  void Sent();

  pid_t GuardianPid() const;

 private:
  struct Impl;
  explicit X11Guardian(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace quillaro
