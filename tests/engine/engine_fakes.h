// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Test doubles for the engine: a sink that records every call as a short text, and a
// controller whose presence, reads and failures the test sets.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/controller_source.h"
#include "engine/engine_host.h"
#include "engine/joy_state.h"
#include "engine/output_sink.h"

namespace quillaro::test {

class RecordingSink : public OutputSink {
 public:
  // Cursor reads are recorded as "read" only when asked, since most tests care about
  // what is sent.
  explicit RecordingSink(bool recordReads = false) : recordReads_(recordReads) {}

  void MouseButton(SinkMouseButton button, bool down, std::int32_t nx, std::int32_t ny) override {
    static const char* const kNames[] = {"left", "right", "middle"};
    Add("mouse " + std::string(kNames[static_cast<int>(button)]) + (down ? " down " : " up ") +
        std::to_string(nx) + " " + std::to_string(ny));
  }
  void Key(std::uint8_t vk, std::uint8_t scan, bool down) override {
    char text[32];
    std::snprintf(text, sizeof text, "key %s 0x%02X 0x%02X", down ? "down" : "up", vk, scan);
    Add(text);
  }
  CursorPos GetCursorPos() override {
    if (recordReads_) Add("read");
    return cursor;
  }
  void SetCursorPos(std::int32_t x, std::int32_t y, CursorMoveKind kind) override {
    cursor = {std::clamp(x, 0, width - 1), std::clamp(y, 0, height - 1)};
    lastMoveKind = kind;
    Add("cursor " + std::to_string(cursor.x) + " " + std::to_string(cursor.y));
  }
  void Wheel(std::int32_t distance, std::int32_t x, std::int32_t y) override {
    Add("wheel " + std::to_string(distance) + " " + std::to_string(x) + " " + std::to_string(y));
  }
  void VScroll(bool pageDown, std::int32_t, std::int32_t) override {
    Add(pageDown ? "vscroll pagedown" : "vscroll pageup");
  }
  void Command(WindowCommand command) override {
    static const char* const kNames[] = {"cut",  "copy",  "paste",    "undo",
                                         "redo", "close", "minimize", "maximize"};
    Add("command " + std::string(kNames[static_cast<int>(command)]));
  }
  void Flush() override { ++flushes; }

  // The calls since the last Take, and forgets them.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(calls);
    return out;
  }

  std::vector<std::string> calls;
  CursorPos cursor{512, 384};
  std::int32_t width = 1024;
  std::int32_t height = 768;
  CursorMoveKind lastMoveKind = CursorMoveKind::kRelative;
  int flushes = 0;

 private:
  void Add(std::string text) { calls.push_back(std::move(text)); }
  bool recordReads_;
};

class FakeController : public ControllerSource {
 public:
  FakeController() = default;
  explicit FakeController(ControllerWait* wait) : waiter(wait) {}

  bool Init() override {
    ++inits;
    return initOk;
  }
  OpenResult Open() override {
    ++opens;
    if (openFails) return OpenResult::kFailed;
    if (!attached) return OpenResult::kNoController;
    open_ = true;
    return OpenResult::kOpened;
  }
  bool IsOpen() const override { return open_; }
  bool Read(DIJOYSTATE2& out) override {
    ++reads;
    if (!attached || failReads) return false;
    out = state;
    return true;
  }
  void Close() override {
    ++closes;
    open_ = false;
  }
  ControllerCaps Caps() const override { return open_ ? caps : ControllerCaps{}; }
  void Free() override { ++frees; }
  ControllerWait* Waiter() override { return waiter; }

  bool initOk = true;
  bool attached = true;
  bool openFails = false;
  bool failReads = false;
  DIJOYSTATE2 state{};
  ControllerCaps caps{};
  int inits = 0, opens = 0, reads = 0, closes = 0, frees = 0;
  ControllerWait* waiter = nullptr;

 private:
  bool open_ = false;
};

// A waiter whose notices the test gives (Notice, as the system would) and whose waits it
// can watch. Deadlines are kept in real time, like the real ones.
class FakeWait : public ControllerWait {
 public:
  struct Record {
    Until until;
    std::optional<TimePoint> deadline;
    TimePoint begun;
  };

  void Wait(Until until, std::optional<TimePoint> deadline) override {
    std::unique_lock lock(mutex_);
    records_.push_back({until, deadline, std::chrono::steady_clock::now()});
    waiting_ = until;
    changed_.notify_all();
    const auto ends = [&] { return woken_ || (until != Until::kDeadline && noticed_); };
    if (deadline) {
      changed_.wait_until(lock, *deadline, ends);
    } else {
      changed_.wait(lock, ends);
    }
    woken_ = false;
    if (until != Until::kDeadline) noticed_ = false;
    waiting_.reset();
  }
  void Wake() override {
    std::lock_guard lock(mutex_);
    woken_ = true;
    changed_.notify_all();
  }
  bool NotifiesArrival() const override { return notifiesArrival; }
  bool NotifiesInput() const override { return notifiesInput; }

  // The system's notice: a controller may have arrived, or the open one has input.
  void Notice() {
    std::lock_guard lock(mutex_);
    noticed_ = true;
    changed_.notify_all();
  }
  // Blocks until a wait for `until` is under way that began after the first `after` waits
  // (or a long limit passed); its record. What the engine's thread did before it went to
  // sleep is then safe to read.
  std::optional<Record> WaitUntilWaitingFor(Until until, std::size_t after = 0) {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, std::chrono::seconds(20), [&] {
          return waiting_ == std::optional<Until>(until) && records_.size() > after;
        })) {
      return std::nullopt;
    }
    return records_.back();
  }
  std::vector<Record> Records() {
    std::lock_guard lock(mutex_);
    return records_;
  }

  bool notifiesArrival = true;
  bool notifiesInput = true;

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Record> records_;
  std::optional<Until> waiting_;
  bool woken_ = false;
  bool noticed_ = false;
};

class RecordingHost : public EngineHost {
 public:
  void UpdateTrayIcon(bool connected) override { trays.push_back(connected); }
  void ReportFatalError(FatalError error) override { fatals.push_back(error); }
  std::vector<bool> trays;
  std::vector<FatalError> fatals;
};

inline DIJOYSTATE2 Stick(std::int32_t x, std::int32_t y) {
  DIJOYSTATE2 s;
  s.lX = x;
  s.lY = y;
  return s;
}

inline DIJOYSTATE2 WithButtons(DIJOYSTATE2 s, std::initializer_list<int> pressed) {
  for (int b : pressed) s.rgbButtons[static_cast<std::size_t>(b)] = 0x80;
  return s;
}

}  // namespace quillaro::test
