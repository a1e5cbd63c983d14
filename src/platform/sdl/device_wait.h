// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The controller waiter on Linux: the kernel's own notices, as file descriptors that the
// engine's thread sleeps on in one poll:
// - an eventfd, for Wake;
// - an inotify watch on the folder of input device nodes (/dev/input; its parent while it
//   does not exist), for controllers that arrive or leave;
// - while a controller is open, a descriptor of its own on the controller's event device
//   node, which becomes readable when the controller has new input (the kernel keeps the
//   events of every open descriptor apart, so this one takes nothing from SDL's), and a
//   second one that only key events make readable: the wait for the buttons' edges
//   between ticks (Until::kEdge), which a moving stick must not end.
//
// A device node appears before udev has set its permissions and told SDL about it, so for
// a while after any change in the folder (kSettle) a wait for an arrival or for input ends
// at once: the engine then ticks on every period until the change has reached SDL.
//
// Threads: Wake from any thread; everything else on the engine's thread (Start and Stop
// where the engine starts and stops).
#pragma once

#include <chrono>
#include <string>

#include "engine/controller_wait.h"

namespace quillaro {

class DeviceWait final : public ControllerWait {
 public:
  static constexpr std::chrono::milliseconds kSettle{1000};

  explicit DeviceWait(std::string folder = "/dev/input",
                      std::chrono::milliseconds settle = kSettle);
  ~DeviceWait() override;
  DeviceWait(const DeviceWait&) = delete;
  DeviceWait& operator=(const DeviceWait&) = delete;

  // Sets the notices up. Without inotify (or without the folder and its parent) arrivals
  // are not noticed; without an eventfd nothing is, and every wait keeps its deadline only.
  void Start();
  void Stop();

  // Watches the event device node of the open controller for input; an empty path (a
  // device without one) or a node that cannot be opened watches nothing.
  void WatchDevice(const std::string& node);
  // Takes what the watched device has reported so far, so that a later wait ends only for
  // input that comes after. Called right before the controller is read.
  void Drain();

  void Wait(Until until, std::optional<TimePoint> deadline) override;
  void Wake() override;
  bool NotifiesArrival() const override { return wake_ >= 0 && notify_ >= 0 && watch_ >= 0; }
  bool NotifiesInput() const override { return wake_ >= 0 && device_ >= 0; }

 private:
  void WatchFolder();
  // Reads the folder's notices; true when the folder changed.
  bool ReadNotices();
  void CloseDevice();

  std::string folder_;
  std::chrono::milliseconds settle_;
  int wake_ = -1;
  int notify_ = -1;
  int watch_ = -1;  // on the folder, or on its parent while it is missing
  bool watchingParent_ = false;
  int device_ = -1;
  int keys_ = -1;  // the same device, key events only; -1 where the kernel cannot filter
  TimePoint settleUntil_{};
};

}  // namespace quillaro
