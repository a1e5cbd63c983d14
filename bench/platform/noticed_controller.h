// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The SDL controller with a notice of input for SDL's virtual pads, for the figures.
//
// A virtual pad has no event device node, so the controller's own waiter cannot learn of
// its input and the engine reads it on every tick. Here the figure program, which moves
// the virtual pad itself, gives that notice: after every change of the pad it calls
// Notice(), as the kernel makes a real pad's event device readable. Everything else (the
// waits themselves, the notices of arriving devices) is the controller's own.
#pragma once

#include "engine/controller_source.h"
#include "platform/sdl/sdl_controller.h"

namespace quillaro::figures {

class NoticedController final : public ControllerSource {
 public:
  NoticedController() : wait_(*sdl_.Waiter()) {}

  bool Init() override { return sdl_.Init(); }
  OpenResult Open() override { return sdl_.Open(); }
  bool IsOpen() const override { return sdl_.IsOpen(); }
  bool Read(DIJOYSTATE2& state) override { return sdl_.Read(state); }
  void Close() override { sdl_.Close(); }
  ControllerCaps Caps() const override { return sdl_.Caps(); }
  void Free() override { sdl_.Free(); }
  ControllerWait* Waiter() override { return &wait_; }

  // The virtual pad changed (any thread).
  void Notice() { wait_.Wake(); }

 private:
  // The controller's own waiter, telling that input is noticed: Notice() is that notice.
  class InputNoticed final : public ControllerWait {
   public:
    explicit InputNoticed(ControllerWait& own) : own_(own) {}
    void Wait(Until until, std::optional<TimePoint> deadline) override {
      own_.Wait(until, deadline);
    }
    void Wake() override { own_.Wake(); }
    bool NotifiesArrival() const override { return own_.NotifiesArrival(); }
    bool NotifiesInput() const override { return true; }

   private:
    ControllerWait& own_;
  };

  SdlController sdl_;
  InputNoticed wait_;
};

}  // namespace quillaro::figures
