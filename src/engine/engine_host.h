// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// What the engine tells the application. Calls come from the engine's thread and must
// not block on the user-interface thread (the UI may be waiting for the engine to stop):
// an application queues them to its own thread.
#pragma once

namespace quillaro {

enum class FatalError {
  kControllerSystemInit,  // the controller backend could not start
  kTimerInit,             // no usable periodic timer
  kControllerInit,        // a controller was found but could not be set up
};

class EngineHost {
 public:
  virtual ~EngineHost() = default;
  // The tray icon should show `connected`; sent once per change of the controller's
  // presence, one tick behind it.
  virtual void UpdateTrayIcon(bool connected) = 0;
  // The engine met one of the fatal errors; the application shows its box and shuts down.
  virtual void ReportFatalError(FatalError error) = 0;
};

}  // namespace quillaro
