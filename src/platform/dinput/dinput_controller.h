// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The controller through DirectInput 8: the first attached game controller that can be
// created, read in DirectInput's standard joystick format with every axis ranged
// -1000..1000.
//
// Init and Free run where the engine starts and stops; Open, Read and Close on the tick;
// Reacquire on the thread of the main window. The device is guarded by one lock, so an
// activation of the window never meets a controller that the tick is closing.
//
// The open controller sets an event of the controller's waiter whenever its state changes
// (DirectInput's event notification), so that a resting engine sleeps until then.
//
// DirectInput may begin the device's reading on the thread that acquires it, and a thread's
// pending reads end with the thread: the controller is lost then, and nothing is notified.
// The tick's thread may end at any rest (the multimedia timer's thread does when no event is
// left), so the controller is acquired on a thread of its own, which lives while it is open.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/controller_source.h"
#include "engine/controller_wait.h"

struct IDirectInput8W;
struct IDirectInputDevice8W;

namespace quillaro {

// One auto-reset event that both the open controller's input and Wake set: a wait ends on
// either, and neither is lost when it comes before the wait begins.
class DirectInputWait final : public ControllerWait {
 public:
  DirectInputWait();
  ~DirectInputWait() override;
  DirectInputWait(const DirectInputWait&) = delete;
  DirectInputWait& operator=(const DirectInputWait&) = delete;

  void Wait(Until until, std::optional<TimePoint> deadline) override;
  void Wake() override;
  bool NotifiesArrival() const override { return false; }
  // While the open controller reports its input to Event().
  bool NotifiesInput() const override { return notifying_.load(); }

  // The event (a HANDLE); null if the system gave none, and then nothing is notified.
  void* Event() const { return event_; }
  void SetNotifying(bool notifying) { notifying_.store(notifying); }

 private:
  void* event_;
  std::atomic<bool> notifying_{false};
};

class DirectInputController final : public ControllerSource {
 public:
  // Creates the DirectInput 8 object (an IDirectInput8W) into *out; returns an HRESULT.
  using Factory = std::function<long(void** out)>;

  // `window`: the main window (an HWND) that the controller's exclusive access belongs to.
  // Without `factory` the object comes from the system: DirectInput8Create with the
  // program's module and version 0x0800.
  explicit DirectInputController(void* window, Factory factory = {});
  ~DirectInputController() override;  // closes and frees what is left
  DirectInputController(const DirectInputController&) = delete;
  DirectInputController& operator=(const DirectInputController&) = delete;

  bool Init() override;
  // Enumerates the attached game controllers and creates the first one that can be; sets
  // the joystick format, exclusive background access, reads the capabilities and ranges
  // every axis. A controller that fails any of these is a failure, and stays open until
  // Close (the engine's stop). Last, the controller is asked to notify its input to the
  // waiter's event; one that cannot is read on every tick.
  OpenResult Open() override;
  bool IsOpen() const override;
  // Polls and reads the state. A controller that cannot be polled (not acquired yet, or its
  // input lost) is acquired again (on the controller's own thread) and the read succeeds
  // without touching `state`, so the engine processes the last state once more; only a
  // failed state read is a failure.
  bool Read(DIJOYSTATE2& state) override;
  void Close() override;
  // The axes and sliders the device reports, its number of hats and of buttons.
  ControllerCaps Caps() const override;
  void Free() override;
  ControllerWait* Waiter() override { return &wait_; }

  // Acquires the open controller again (the main window was activated); nothing when none
  // is open. The result is not looked at.
  void Reacquire();
  // The HRESULT of the latest failed DirectInput call; 0 while none failed.
  long LastError() const { return lastError_.load(); }

  // How many times one read acquires a controller whose input stays lost.
  static constexpr int kAcquireAttempts = 8;

 private:
  OpenResult Failed(long result);
  void CloseLocked();
  // Under mutex_, with a device: acquires it on the acquiring thread (started on first use)
  // up to kAcquireAttempts times while its input stays lost; the last result.
  long AcquireLocked();
  void AcquireLoop();
  // Under mutex_: ends the acquiring thread.
  void StopAcquiring();

  void* window_;
  Factory factory_;
  mutable std::mutex mutex_;
  IDirectInput8W* directInput_ = nullptr;
  IDirectInputDevice8W* device_ = nullptr;
  ControllerCaps caps_{};
  std::atomic<long> lastError_{0};
  DirectInputWait wait_;

  // The acquiring thread waits on acquireChanged_ for a request or the end.
  std::thread acquirer_;
  std::mutex acquireMutex_;
  std::condition_variable acquireChanged_;
  bool acquireAsked_ = false;  // under acquireMutex_
  bool acquireQuit_ = false;   // under acquireMutex_
  long acquired_ = 0;          // under acquireMutex_: the result of the latest request

  friend struct DirectInputCallbacks;
};

}  // namespace quillaro
