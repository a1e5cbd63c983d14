// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "shell/program_shell.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/shutdown/exit_status.h"
#include "pages/commands.h"
#include "pages/tray_menu_model.h"
#include "settings/favourites.h"

namespace quillaro {

namespace {

constexpr std::string_view kNoTrayLine =
    "quillaro: no notification area (system tray) was found; showing the settings window "
    "instead. Start quillaro again to reopen it.";

}  // namespace

ProgramShell::ProgramShell(ShellHost& host, Storage& storage, ModalRunStack& runs)
    : host_(host), storage_(storage), runs_(runs) {}

ProgramShell::~ProgramShell() {
  // Callbacks still queued by the stack find the shell gone.
  *alive_ = false;
  if (started_) storage_.SetSaveNoticeHandler({});
}

void ProgramShell::Start() {
  if (started_ || exiting_) return;
  started_ = true;
  // A failed start has queued its fatal error, which ends the program: nothing is added.
  if (!host_.StartEngine()) return;
  ShowIcon(host_.ControllerConnected() ? TrayIconState::kConnected : TrayIconState::kDisconnected);
  // A save that failed at start-up is told now, from the icon.
  storage_.SetSaveNoticeHandler([this](const SaveNotice& notice) {
    if (!exiting_) host_.ShowSaveNotice(notice);
  });
  if (!host_.TrayAvailable()) {
    host_.PrintLine(kNoTrayLine);
    host_.ShowSettings();
  }
}

void ProgramShell::TrayCommand(int command) {
  if (exiting_) return;  // a choice still queued when the program began to end
  if (command == ID_SHOWSETTINGDIALOG) {
    host_.ShowSettings();
  } else if (command == ID_APP_EXIT) {
    Exit(kExitOk);
  } else if (const std::optional<std::size_t> position = FavouritePosition(command)) {
    ChooseFavourite(*position, ChoiceOrigin::kManual);
  }
}

void ProgramShell::Instance(InstanceRequest request) {
  if (exiting_) return;
  switch (request) {
    case InstanceRequest::kShowSettings:
      host_.ShowSettings();
      break;
    case InstanceRequest::kQuit:
      Exit(kExitOk);
      break;
  }
}

void ProgramShell::ChooseFavourite(FavouriteChoice favourite, ChoiceOrigin origin) {
  if (exiting_) return;
  if (host_.SettingsOpen()) {
    const int depth =
        runs_.FirstAskedBy([this](const void* owner) { return host_.AskedByButtonPage(owner); });
    if (depth >= 0) {
      runs_.EndFrom(depth, [this, alive = std::weak_ptr<bool>(alive_),
                            favourite = std::move(favourite), origin] {
        if (alive.expired() || exiting_) return;
        MakeCurrent(favourite, origin);
      });
      return;
    }
  }
  MakeCurrent(favourite, origin);
}

void ProgramShell::MakeCurrent(const FavouriteChoice& favourite, ChoiceOrigin origin) {
  Favourites favourites(storage_);
  bool chosen = false;
  if (const auto* position = std::get_if<std::size_t>(&favourite)) {
    chosen = favourites.ChooseAt(*position);
  } else {
    const std::string& name = std::get<std::string>(favourite);
    const std::vector<std::string> listing = favourites.Listing();
    if (std::find(listing.begin(), listing.end(), name) != listing.end()) {
      favourites.Choose(name);
      chosen = true;
    }
  }
  if (!chosen) return;
  origin_ = origin;
  if (host_.SettingsOpen()) host_.RefreshButtonPage();
  if (listener_) listener_(favourites.Current(), origin);
}

void ProgramShell::SetChoiceListener(
    std::function<void(const std::string& name, ChoiceOrigin origin)> listener) {
  listener_ = std::move(listener);
}

void ProgramShell::ShowIcon(TrayIconState state) {
  icon_ = state;
  host_.ShowTrayIcon(state);
}

void ProgramShell::EngineIconChanged(bool connected) {
  // An update that arrived before the icon was added or after it was removed.
  if (icon_ == TrayIconState::kAbsent) return;
  const TrayIconState state = connected ? TrayIconState::kConnected : TrayIconState::kDisconnected;
  ShowIcon(state);
}

void ProgramShell::EngineFatalError(FatalError error) {
  if (exiting_ || !fatal_.Set(error)) return;
  host_.PrintLine(FatalErrorLine(error));
  host_.ShowFatalError(error);
  Exit(kExitFailure);
}

void ProgramShell::SettingsClosed() {
  if (exiting_ || noTrayNoticeShown_ || host_.TrayAvailable()) return;
  noTrayNoticeShown_ = true;
  host_.ShowNoTrayNotice();
}

void ProgramShell::Exit(int status) {
  if (exiting_) return;
  exiting_ = true;
  status_ = status;
  // The saves of the way out are named on standard error only.
  storage_.SetSaveNoticeHandler({});
  host_.StopEngine();
  if (icon_ != TrayIconState::kAbsent) ShowIcon(TrayIconState::kAbsent);
  // The sheet cannot go while a run of it is on the stack: they end first, innermost first,
  // each as its Cancel, and the rest follows from the loop outside them.
  runs_.EndAll([this, alive = std::weak_ptr<bool>(alive_)] {
    if (!alive.expired()) Finish();
  });
}

void ProgramShell::Finish() {
  if (finished_) return;
  finished_ = true;
  host_.CloseSettings();
  host_.WriteVersionMarker();
  host_.QuitLoop(FatalReported() ? kExitFailure : status_);
}

void ProgramShell::SessionSaving() {
  if (exiting_) return;
  host_.StoreSettingsPage();
  host_.WriteVersionMarker();
}

void ProgramShell::SessionEnded() {
  Exit(kExitOk);
  if (finished_) return;
  // Modal runs still unwind; the process may not live until they have.
  host_.StoreSettingsPage();
  host_.WriteVersionMarker();
}

void ProgramShell::EndNow() {
  Exit(kExitOk);
  if (finished_) return;
  finished_ = true;
  host_.CloseSettings();
  host_.WriteVersionMarker();
}

void ProgramShell::DisplayLost() {
  if (finished_) return;
  finished_ = true;
  if (!exiting_) {
    exiting_ = true;
    storage_.SetSaveNoticeHandler({});
    host_.StopEngine();
  }
  icon_ = TrayIconState::kAbsent;
  host_.StoreSettingsPage();
  host_.WriteVersionMarker();
}

}  // namespace quillaro
