// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The program between its start and its end, written once for every front end: the
// start-up decisions, the engine's reports (the icon's state, a fatal error), the tray's
// commands, a later start's requests, the choice of a favourite, and the one shutdown
// order. A front end turns its events into calls of ProgramShell and carries out what
// the shell asks of it through ShellHost; it draws and forwards, and decides nothing that
// another front end would have to decide again.
//
// The shutdown, from whichever cause (the tray's exit, a later start's quit, a stop signal,
// the application's quit, the session's end, a fatal error once its box is closed): the
// engine is stopped with every held output released, the tray icon removed, the modal runs
// ended innermost first as their Cancel, then, from the event loop outside them, the
// settings sheet closed (it stores its page), the version marker written and the loop
// ended with the status. A fatal error's status (1) prevails over any other.
//
// Everything runs on the user-interface thread: the engine's calls reach it through the
// host, which carries them over to that thread without waiting for it.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "app/shutdown/fatal_error_report.h"
#include "engine/engine_host.h"
#include "settings/save_notice.h"
#include "settings/storage.h"
#include "shell/modal_run_stack.h"

namespace quillaro {

// What the tray icon shows.
enum class TrayIconState { kAbsent, kDisconnected, kConnected };

// What a later start asks of the running copy.
enum class InstanceRequest { kShowSettings, kQuit };

// Which favourite to make current: its position in a fresh listing (what the tray menu's
// commands stand for) or its name, compared byte for byte with the listing's names.
using FavouriteChoice = std::variant<std::size_t, std::string>;

// Who chose a favourite: the user (the tray menu, the settings sheet) or a rule (the
// window in front).
enum class ChoiceOrigin { kManual, kRule };

// What the shell asks of its front end. Each call does one thing, at once.
class ShellHost {
 public:
  virtual ~ShellHost() = default;

  // Whether a notification area exists to hold the icon.
  virtual bool TrayAvailable() const = 0;
  // Whether the engine has a controller open now.
  virtual bool ControllerConnected() const = 0;
  // Whether the settings sheet is open.
  virtual bool SettingsOpen() const = 0;
  // Whether a modal run asked for by `owner` belongs to the sheet's button page (its
  // dialogs and sheets work on a record of the current favourite).
  virtual bool AskedByButtonPage(const void* owner) const = 0;

  // Starts the engine; false when it failed (it has reported its fatal error).
  virtual bool StartEngine() = 0;
  // Stops the engine: no tick runs after this returns, every held output is released.
  virtual void StopEngine() = 0;
  // Shows the icon in `state`; kAbsent removes it.
  virtual void ShowTrayIcon(TrayIconState state) = 0;
  // Opens the settings sheet, or brings the open one (and the dialog it waits for) to the
  // front.
  virtual void ShowSettings() = 0;
  // Closes an open sheet as its close box would (it stores its page); never while one of
  // its modal runs is on the stack, unless the host is going (EndNow).
  virtual void CloseSettings() = 0;
  // The open sheet stores the page it shows; nothing when none is open.
  virtual void StoreSettingsPage() = 0;
  // The open sheet's button page shows the assignments in memory again.
  virtual void RefreshButtonPage() = 0;
  // Shows the fatal error's box and returns once it is closed (ended as a modal run when
  // the program ends meanwhile).
  virtual void ShowFatalError(FatalError error) = 0;
  // Shows, once per run, that the program goes on without a notification area and how to
  // reach it; nothing waits for it.
  virtual void ShowNoTrayNotice() = 0;
  // Tells the user of a failing save (Storage decided that it is told).
  virtual void ShowSaveNotice(const SaveNotice& notice) = 0;
  // One line for standard error (without its newline).
  virtual void PrintLine(std::string_view line) = 0;
  // Writes the version marker into the global settings file.
  virtual void WriteVersionMarker() = 0;
  // Ends the event loop; the program ends with `status`.
  virtual void QuitLoop(int status) = 0;
};

class ProgramShell {
 public:
  // `storage` and `runs` outlive the shell; `host` too.
  ProgramShell(ShellHost& host, Storage& storage, ModalRunStack& runs);
  ~ProgramShell();
  ProgramShell(const ProgramShell&) = delete;
  ProgramShell& operator=(const ProgramShell&) = delete;

  // Start-up, once the settings are loaded: the engine starts, then the icon is added
  // showing the controller's presence and failing saves are told from it. Without a
  // notification area the settings sheet opens instead, so that the user is not locked
  // out. A failed engine start adds nothing (its fatal error ends the program).
  void Start();

  // A command of the tray menu (or the icon's left button: ID_SHOWSETTINGDIALOG). Nothing
  // once the program is ending.
  void TrayCommand(int command);
  // A later start's request.
  void Instance(InstanceRequest request);

  // The one entry for making a favourite current, whoever chose it. A dialog or sheet that
  // the button page has open works on the favourite being left: those runs (and the runs
  // inside them) are ended first, as their Cancel, and the favourite changes once they
  // have returned. Every other run stays open as it is: a stick dialog keeps the speeds
  // being tried. A position or name the listing does not have changes nothing. Once a
  // favourite is current, an open sheet's button page shows it and the choice listener
  // hears of it.
  void ChooseFavourite(FavouriteChoice favourite, ChoiceOrigin origin);
  // Told of every favourite that ChooseFavourite made current, with its name.
  void SetChoiceListener(
      std::function<void(const std::string& name, ChoiceOrigin origin)> listener);
  // Who chose the favourite now current; kManual until ChooseFavourite made one current.
  ChoiceOrigin CurrentOrigin() const { return origin_; }

  // The engine's reports, carried over to this thread.
  void EngineIconChanged(bool connected);
  void EngineFatalError(FatalError error);

  // The user closed the settings sheet.
  void SettingsClosed();

  // The shutdown (see above) with `status`; later calls do nothing. The causes a front end
  // has: the tray's exit, WM_CLOSE, the application's quit, a stop signal.
  void Exit(int status);
  // The session may end: the sheet's page and the version marker are written now. The
  // program goes on until told to end.
  void SessionSaving();
  // The session ends and the process may be ended as soon as this returns: the shutdown
  // begins, and what must not be lost is done now even while modal runs still unwind.
  void SessionEnded();
  // The display has gone: only the steps that need no window system, at once (the engine
  // stopped, the sheet's page and the version marker written). The loop is not ended: the
  // caller ends the process. Later calls, and calls after the shutdown finished, do nothing.
  void DisplayLost();

  // The host goes now (its frame is destroyed, or its loop ended first): the shutdown
  // runs, and what would wait for the modal runs still open happens at once.
  void EndNow();

  bool Exiting() const { return exiting_; }
  bool Finished() const { return finished_; }
  bool FatalReported() const { return fatal_.Get().has_value(); }
  TrayIconState IconState() const { return icon_; }

 private:
  void ShowIcon(TrayIconState state);
  void MakeCurrent(const FavouriteChoice& favourite, ChoiceOrigin origin);
  void Finish();

  ShellHost& host_;
  Storage& storage_;
  ModalRunStack& runs_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::function<void(const std::string&, ChoiceOrigin)> listener_;
  ChoiceOrigin origin_ = ChoiceOrigin::kManual;
  TrayIconState icon_ = TrayIconState::kAbsent;
  FatalErrorLatch fatal_;
  int status_ = 0;
  bool started_ = false;
  bool exiting_ = false;
  bool finished_ = false;
  bool noTrayNoticeShown_ = false;
};

}  // namespace quillaro
