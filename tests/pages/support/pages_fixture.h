// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// What the page models' tests share: a settings folder, the settings, the storage and an
// engine over a fake controller (its state set by ticking the engine by hand), and a host
// that records the models' requests and answers them from a script.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine_fakes.h"
#include "pages/page_model.h"
#include "settings/settings_store.h"
#include "settings/storage.h"

namespace quillaro::test {

class FakeHost : public DialogHost {
 public:
  // The requests in order: "modal <resource id>", "sheet", "message <caption>", "timer <id>
  // <ms>", "kill <id>", "focus <id>", "end <result>", "capture <id> on|off".
  std::vector<std::string> log;
  std::vector<MessageRequest> messages;
  std::deque<int> answers;  // message answers in order; IDOK when none is left
  // What a modal run does; without one, the run is cancelled.
  std::function<int(PageModel&)> onModal;
  std::function<int(SheetModel&)> onSheet;
  std::set<int> keysDown;
  std::map<int, int> timers;  // the running timers and their periods
  int ended = 0;              // the result of the last EndDialog; 0 while none came

  int RunModal(PageModel& dialog) override;
  int RunModalSheet(SheetModel& sheet) override;
  int Message(const MessageRequest& request) override;
  void SetTimer(int id, int milliseconds) override;
  void KillTimer(int id) override;
  void Focus(int id) override;
  void EndDialog(int result) override;
  void CaptureKeys(int id, bool on) override;
  bool KeyDown(int vkey) const override { return keysDown.contains(vkey); }

  // The requests since the last Take, forgotten.
  std::vector<std::string> Take();
};

// A modal dialog run by a test: kInit on construction, the events the test sends, kDestroy
// once it has ended (or when the run goes out of scope); the result is the one it ended with.
class DialogRun {
 public:
  explicit DialogRun(PageModel& model);
  ~DialogRun();
  void Send(const Event& event);
  bool Ended() const { return host.ended != 0; }
  // The model's result, IDCANCEL when the run was ended without one.
  int Result() const { return host.ended != 0 ? host.ended : IDCANCEL; }

  PageModel& model;
  FakeHost host;

 private:
  bool destroyed_ = false;
};

class PagesFixture {
 public:
  PagesFixture();
  ~PagesFixture();
  PagesFixture(const PagesFixture&) = delete;
  PagesFixture& operator=(const PagesFixture&) = delete;

  // Makes `state` the engine's latest controller state (one engine tick reads it).
  void SetControllerState(const DIJOYSTATE2& state);
  static DIJOYSTATE2 Pressed(std::initializer_list<int> buttons);
  void Tick();
  // Unplugs the controller, then plugs in one with `caps` and lets the engine open it.
  void Plug(const ControllerCaps& caps, const DIJOYSTATE2& state = {});
  void Unplug();

  // Writes a favourite file with default assignments, button 0 set to `key` when not 0.
  void WriteFavourite(const std::string& name, int key = 0);
  // Button 0's key as the favourite's file holds it; -1 without a file.
  int StoredKey(const std::string& name) const;
  // The stick options as the global settings file holds them.
  CStickOption SavedStick() const;
  std::string GlobalFileBytes() const;

  std::filesystem::path dir;
  SettingsStore settings;
  Storage storage;
  FakeController controller;
  RecordingSink sink;
  ManualClock clock;
  Engine engine;
  PageContext context;
};

// Sends `event` to a page model with `host`.
inline Changes Send(PageModel& model, FakeHost& host, const Event& event) {
  return model.Handle(event, host);
}

}  // namespace quillaro::test
