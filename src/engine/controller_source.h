// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// What the engine needs from a controller backend. All calls come from the engine's
// thread (ticks) except Init/Free, which run where the engine starts and stops.
#pragma once

#include "engine/controller_wait.h"
#include "engine/joy_state.h"

namespace quillaro {

class ControllerSource {
 public:
  enum class OpenResult {
    kOpened,        // a controller is open now
    kNoController,  // none attached (or none could be opened): not an error
    kFailed,        // a controller was found but could not be set up: fatal
  };

  virtual ~ControllerSource() = default;

  // Prepares the backend once at engine start; false is the fatal start error.
  virtual bool Init() = 0;
  // Opens the first attached controller. Called by the tick while none is open.
  virtual OpenResult Open() = 0;
  virtual bool IsOpen() const = 0;
  // Reads one state. false means the read failed (detached, broken): the engine then
  // closes the controller and looks for one again. On failure `state` is left as it was.
  virtual bool Read(DIJOYSTATE2& state) = 0;
  virtual void Close() = 0;
  // The open controller's capabilities; all-false when none is open.
  virtual ControllerCaps Caps() const = 0;
  // Releases what Init prepared. Called at engine stop after Close.
  virtual void Free() = 0;

  // How to wait for this backend's controllers: the system's notice of a device that
  // arrived and of the open controller's input. Null when the backend has none; the
  // engine then waits on a timer. The same object for the source's whole life.
  virtual ControllerWait* Waiter() { return nullptr; }
};

}  // namespace quillaro
