// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// A settings directory, settings, storage and a running engine over a fake controller, for
// the settings windows' tests. The controller state the windows read is set by ticking
// the engine with the state the fake controller returns; no test waits for a timer.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/clock.h"
#include "engine/controller_source.h"
#include "engine/engine.h"
#include "engine/output_sink.h"
#include "settings/settings_store.h"
#include "settings/storage.h"
#include "ui/model_binding.h"
#include "ui/ui_context.h"

namespace quillaro {

class FakeController : public ControllerSource {
 public:
  bool Init() override { return true; }
  OpenResult Open() override {
    open_ = attached;
    return attached ? OpenResult::kOpened : OpenResult::kNoController;
  }
  bool IsOpen() const override { return open_; }
  bool Read(DIJOYSTATE2& out) override {
    if (!attached) return false;
    out = state;
    return true;
  }
  void Close() override { open_ = false; }
  ControllerCaps Caps() const override { return open_ ? caps : ControllerCaps{}; }
  void Free() override {}

  bool attached = true;
  DIJOYSTATE2 state{};
  ControllerCaps caps{};

 private:
  bool open_ = false;
};

// Counts what the engine sends.
class CountingSink : public OutputSink {
 public:
  void MouseButton(SinkMouseButton, bool, std::int32_t, std::int32_t) override { ++mouseButtons; }
  void Key(std::uint8_t, std::uint8_t, bool) override { ++keys; }
  CursorPos GetCursorPos() override { return cursor; }
  void SetCursorPos(std::int32_t x, std::int32_t y, CursorMoveKind) override {
    ++cursorMoves;
    cursor = {x, y};
  }
  void Wheel(std::int32_t, std::int32_t, std::int32_t) override {}
  void VScroll(bool, std::int32_t, std::int32_t) override {}
  void Command(WindowCommand) override {}

  int mouseButtons = 0;
  int keys = 0;
  int cursorMoves = 0;
  CursorPos cursor{640, 480};
};

class UiFixture {
 public:
  UiFixture();
  ~UiFixture();

  // Makes `state` the engine's latest controller state (one engine tick reads it).
  void SetControllerState(const DIJOYSTATE2& state);
  // A state with the given buttons pressed.
  static DIJOYSTATE2 Pressed(std::initializer_list<int> buttons);
  // One engine tick, 20 ms after the previous one.
  void Tick();

  // Writes a favourite file with default assignments (button 0 set to `key` when not 0).
  void WriteFavourite(const std::string& name, int key = 0);
  bool FavouriteFileExists(const std::string& name) const;
  // Whether a file with exactly this name (case counting) is in the favourites folder.
  bool FavouriteFileExactlyNamed(const std::string& name) const;

  QTemporaryDir dir;
  SettingsStore settings;
  Storage storage;
  FakeController controller;
  CountingSink sink;
  ManualClock clock;
  Engine engine;
  UiContext context;
};

// Runs `fn` on the next modal window that `matches` once its event loop runs (exec()
// blocks the test). Polls with zero-length timers, so no real time passes; a window that
// never comes is reported with a warning. The watch tells whether `fn` ran, and Cancel()
// stops a watch whose window is not expected any more.
class ModalWatch {
 public:
  bool Ran() const { return ran_; }
  void Cancel() { cancelled_ = true; }

 private:
  friend void Poll(std::shared_ptr<ModalWatch>, std::function<bool(QWidget*)>,
                   std::function<void(QWidget*)>, int);
  bool ran_ = false;
  bool cancelled_ = false;
};

std::shared_ptr<ModalWatch> WhenModal(const std::function<bool(QWidget*)>& matches,
                                      const std::function<void(QWidget*)>& fn);

template <class T>
std::shared_ptr<ModalWatch> WhenModal(std::function<void(T*)> fn) {
  return WhenModal([](QWidget* w) { return qobject_cast<T*>(w) != nullptr; },
                   [fn](QWidget* w) { fn(qobject_cast<T*>(w)); });
}

// The same for the next modal dialog or sheet that hosts a model of type `Model`.
template <class Model>
std::shared_ptr<ModalWatch> WhenDialog(std::function<void(ModelDialog*)> fn) {
  return WhenModal(
      [](QWidget* w) { return qobject_cast<ModelDialog*>(w) != nullptr && HostedModel<Model>(w); },
      [fn](QWidget* w) { fn(qobject_cast<ModelDialog*>(w)); });
}
template <class Model>
std::shared_ptr<ModalWatch> WhenSheet(std::function<void(ModelSheet*)> fn) {
  return WhenModal(
      [](QWidget* w) { return qobject_cast<ModelSheet*>(w) != nullptr && HostedModel<Model>(w); },
      [fn](QWidget* w) { fn(qobject_cast<ModelSheet*>(w)); });
}

}  // namespace quillaro
