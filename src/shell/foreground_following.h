// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The program's following of the window in front, between a front end's focus watch and
// the program's shell: every window the watch reports goes to the rules (ForegroundFollow,
// with the rules as they are stored now), and a favourite a rule chooses is made current
// through the shell's one entry for choosing a favourite, as a choice from the tray is
// (with the same handling of open dialogs). Choices by hand reach it through the shell's
// choice listener, which it takes.
//
// It is also what the settings see of it (ForegroundService), and it words what the tray
// shows: which favourite is current and whether a rule chose it.
//
// All calls on the user-interface thread.
#pragma once

#include <functional>
#include <string>

#include "pages/foreground_service.h"
#include "pages/tray_menu_model.h"
#include "shell/foreground_follow.h"
#include "shell/program_shell.h"

namespace quillaro {

// The tray icon's tip while the feature is on: the application, the current favourite
// and, when a rule chose it, a mark of that.
std::string TrayTipText(const std::string& favourite, bool byRule);

class ForegroundFollowing final : public ForegroundService {
 public:
  ForegroundFollowing(ProgramShell& shell, Storage& storage);
  ForegroundFollowing(const ForegroundFollowing&) = delete;
  ForegroundFollowing& operator=(const ForegroundFollowing&) = delete;

  // Why the window in front cannot be followed here (empty: it can); set by the front end
  // once it knows whether its watch works.
  void SetUnavailable(std::string line) { unavailable_ = std::move(line); }
  // Called whenever what the tray shows changes (the favourite, or who chose it).
  void SetTrayChanged(std::function<void()> changed) { trayChanged_ = std::move(changed); }

  // The watch reports another window in front.
  void WindowInFront(const ForegroundWindow& window);

  // What the tray shows: the current favourite, whether a rule chose it, and the tip (the
  // application's name alone while the feature is off).
  std::string Current() const;
  bool ChosenByRule() const;
  std::string TrayTip() const;

  // ForegroundService.
  std::string Unavailable() const override { return unavailable_; }
  void PickNextWindow(std::function<void(const ForegroundWindow&)> picked) override;
  void CancelPick() override { follow_.CancelPick(); }
  void RulesChanged(const FocusRules& rules) override;

 private:
  void TrayChanged();

  ProgramShell& shell_;
  Storage& storage_;
  ForegroundFollow follow_;
  std::string unavailable_;
  std::function<void()> trayChanged_;
};

}  // namespace quillaro
