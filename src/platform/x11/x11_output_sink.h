// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Output to an X display: input synthesized with the XTest extension, window commands
// through the window manager's EWMH protocol.
//
// The sink holds its own X connection. Create it on any thread; from then on one thread
// at a time uses it (the engine's thread while the engine runs), because the connection
// is not set up for concurrent use.
//
// Keys and buttons held when the process ends without releasing them (SIGKILL, a crash)
// are released by the sink's guardian process (x11_guardian.h).
//
// The end of the X server (or of the connection) is not the end of the process here:
// Xlib's default would print its own line and call exit() on whichever thread noticed,
// beside the program's other threads. The sink's display has I/O error handlers of its
// own instead: the loss marks the sink lost (from then on every call does nothing and the
// cursor reads as where it last was) and calls `onLost` once, on the thread that noticed,
// and the program ends itself. Xlib's I/O error handler is one for the whole process:
// the sink's handler takes the losses of its own displays and hands every other display's
// to the handler that was installed before the first sink, so a toolkit that installs one
// (Qt does) must have done so before the first sink is created.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "engine/output_sink.h"
#include "settings/notice_stream.h"

namespace quillaro {

class X11OutputSink final : public OutputSink {
 public:
  // Connects to `displayName` (nullptr: $DISPLAY) and checks for XTest. On failure
  // returns nullptr with `error` naming what is missing. Keys that cannot be sent are
  // noted on `notes`, once per virtual-key code. `onLost` (may be empty) is called once
  // when the connection to the display is lost, on the thread that noticed it, inside an
  // Xlib call: it may only hand the news on (it must not call back into the sink).
  static std::unique_ptr<X11OutputSink> Create(const char* displayName, std::string& error,
                                               NoticeStream notes,
                                               std::function<void()> onLost = {});
  ~X11OutputSink() override;
  X11OutputSink(const X11OutputSink&) = delete;
  X11OutputSink& operator=(const X11OutputSink&) = delete;

  // The default screen's size in pixels, taken once at connection.
  std::int32_t ScreenWidth() const;
  std::int32_t ScreenHeight() const;

  // Buttons 1 (left), 3 (right), 2 (middle) where the pointer is.
  void MouseButton(SinkMouseButton button, bool down, std::int32_t nx, std::int32_t ny) override;
  // The key of the virtual-key code on the physical keyboard; the scan code is not used.
  void Key(std::uint8_t vk, std::uint8_t scan, bool down) override;
  CursorPos GetCursorPos() override;
  void SetCursorPos(std::int32_t x, std::int32_t y, CursorMoveKind kind) override;
  // One wheel notch (button 4 up, 5 down) per 60 units of distance: a notch scrolls three
  // lines, the amount the distance 60 stands for. Goes to the window under the pointer.
  void Wheel(std::int32_t distance, std::int32_t x, std::int32_t y) override;
  // A PageDown or PageUp key press and release.
  void VScroll(bool pageDown, std::int32_t x, std::int32_t y) override;
  // Edit commands as the shortcuts Ctrl+X, C, V, Z, Y; close, minimise and maximise as
  // window-manager requests for the active window (nothing when there is none).
  void Command(WindowCommand command) override;
  void Flush() override;
  void Quiet() override;

  // The guardian's process, -1 when it could not start.
  int GuardianPid() const;
  // Whether the connection to the display has been lost. Any thread.
  bool Lost() const;

 private:
  struct Impl;
  explicit X11OutputSink(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace quillaro
