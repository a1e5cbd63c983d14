// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The hidden main frame of the desktop program: owns the settings, the engine, the tray
// icon and the open settings sheet for the program's whole life, and is the Qt host of the
// program's shell (shell/program_shell.h), which decides what happens between the start
// and the end. The frame turns Qt's events (the icon's activations, the menu's commands,
// the application's quit, the session manager's commit) into the shell's events and
// carries out its requests with Qt's windows.
//
// Construction loads everything the engine reads, before the engine exists to read it:
// the screen size (taken once, never refreshed), the version marker, the last favourite
// and the stick options. Create() is the shell's start; Exit() its one shutdown path.
//
// Everything runs on the user-interface thread except the EngineHost calls, which come
// from the engine's thread and are queued here without waiting.
#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <vector>

#include "app/shutdown/fatal_error_report.h"
#include "engine/clock.h"
#include "engine/controller_source.h"
#include "engine/engine.h"
#include "engine/engine_host.h"
#include "engine/output_sink.h"
#include "pages/commands.h"
#include "settings/settings_store.h"
#include "settings/storage.h"
#include "shell/foreground_following.h"
#include "shell/program_shell.h"
#include "ui/ui_context.h"

class QMenu;
class QSessionManager;

namespace quillaro {

class CPropsheetMain;
class ForegroundWatch;

// What drives the engine's ticks. The program uses an EngineThread; tests step ticks by
// hand.
class EngineRunner {
 public:
  virtual ~EngineRunner() = default;
  // Engine::Start, then ticks. false when the start failed (the host was told).
  virtual bool Start() = 0;
  // No tick runs after this returns; then Engine::Stop. Safe more than once.
  virtual void Stop() = 0;
};

std::unique_ptr<EngineRunner> MakeThreadRunner(Engine& engine);

// The backends the engine runs on, created before the frame.
// The clock comes first so that it outlives the sink and the controller, which may use it.
struct EngineParts {
  std::unique_ptr<Clock> clock;
  std::unique_ptr<ControllerSource> controller;
  std::unique_ptr<OutputSink> sink;
  std::int32_t screenWidth = 0;  // the primary screen, taken once
  std::int32_t screenHeight = 0;
  // Empty: an EngineThread.
  std::function<std::unique_ptr<EngineRunner>(Engine&)> makeRunner;
};

// The frame's contact with the desktop; tests replace it.
struct FrameHooks {
  // Whether a notification area exists. Empty: QSystemTrayIcon::isSystemTrayAvailable.
  std::function<bool()> trayAvailable;
  // Shows the fatal error's box and returns when it is closed. Empty: ShowFatalErrorBox.
  std::function<void(FatalError)> showFatalBox;
  // Where the one notice about a missing notification area, and the one line about each
  // settings file that cannot be read or saved, go. Null: std::cerr.
  std::ostream* notices = nullptr;
  // Shows the notice about a failing save. Empty: the tray icon's message, or a message
  // box where there is no notification area.
  std::function<void(const SaveNotice&)> showSaveNotice;
};

class CMainFrame final : public QObject, public EngineHost, private ShellHost {
  Q_OBJECT

 public:
  using IconState = quillaro::TrayIconState;

  CMainFrame(const std::filesystem::path& settingsDir, EngineParts parts, FrameHooks hooks = {},
             QObject* parent = nullptr);
  ~CMainFrame() override;
  CMainFrame(const CMainFrame&) = delete;
  CMainFrame& operator=(const CMainFrame&) = delete;

  // The frame's creation: the engine starts, then the tray icon is added showing the
  // controller's presence. Without a notification area the settings sheet opens instead
  // so that the user is not locked out. From here on the end of the desktop session ends
  // the program (see OnCommitData).
  void Create();
  // The shutdown path; emits finished(status) once. Later calls do nothing. With modal
  // windows open, the sheet is closed and finished() emitted once they have all returned,
  // from the event loop outside them.
  void Exit(int status = 0) { shell_.Exit(status); }
  // The shutdown path once the display has gone, also in the middle of Exit: only the
  // steps that need no window system, at once (the engine stopped with every held output
  // released where the output still reaches, the sheet's page and the version marker
  // written). The windows and the icon went with the display; finished() is not emitted,
  // as the caller ends the process. Later calls, and calls after Exit has finished, do
  // nothing.
  void ExitWithoutDisplay() { shell_.DisplayLost(); }
  bool Exiting() const { return shell_.Exiting(); }
  // Whether a fatal engine error has been reported: its status (1) is then the program's,
  // also when a stop signal ends it while the error box is shown.
  bool FatalReported() const { return shell_.FatalReported(); }
  // The program's shell: the entry for every choice of a favourite, and the events a
  // later start sends.
  ProgramShell& Shell() { return shell_; }

  // ID_SHOWSETTINGDIALOG: opens the settings sheet, or raises the open one.
  void OnShowSettingDialog() { shell_.TrayCommand(ID_SHOWSETTINGDIALOG); }
  // ID_CHOOSE_BUTTONSETTING_1..10: the shell's choice of the favourite at that position.
  // Any other command is not a favourite's and does nothing.
  void OnChooseButtonSetting(int command);
  // A command of the tray menu.
  void OnCommand(int command) { shell_.TrayCommand(command); }

  // The session manager asks the program to save its state (Qt's commit data, at the end
  // of the session): the sheet's page and the version marker are written, and the session
  // is told not to restart the program (its autostart entry starts it). The session's end
  // itself (the quit that follows) takes the shutdown path.
  void OnCommitData(QSessionManager& manager);

  // EngineHost, called on the engine's thread.
  void UpdateTrayIcon(bool connected) override;
  void ReportFatalError(FatalError error) override;

  IconState TrayIconState() const { return shell_.IconState(); }
  QSystemTrayIcon* TrayIcon() const { return tray_.get(); }
  // Null until the menu is first needed where the notification area lets it wait.
  QMenu* TrayMenu() const { return trayMenu_.get(); }
  CPropsheetMain* SettingSheet() const { return g_pSettingSheet; }
  // The message shown once per run when the sheet is closed and no notification area
  // exists; null while it is not shown.
  QWidget* NoTrayNotice() const { return noTrayNotice_; }
  // The box that tells of a failing save where there is no notification area; null while
  // it is not shown.
  QWidget* SaveNoticeBox() const { return saveNoticeBox_; }
  std::int32_t ScreenWidth() const { return g_nScreenWidth; }
  std::int32_t ScreenHeight() const { return g_nScreenHeight; }
  SettingsStore& Settings() { return settings_; }
  Storage& SettingsStorage() { return storage_; }
  Engine& GetEngine() { return *engine_; }
  // The following of the window in front: what the tray shows and the settings page uses.
  ForegroundFollowing& Following() { return *following_; }

 signals:
  // The shutdown path has run; the program ends with `status`.
  void finished(int status);

 protected:
  // The application's quit request (the session's end) takes the shutdown path.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // ShellHost: the shell's requests, carried out with Qt.
  bool TrayAvailable() const override;
  bool ControllerConnected() const override { return engine_->HasController(); }
  bool SettingsOpen() const override { return g_pSettingSheet != nullptr; }
  bool AskedByButtonPage(const void* owner) const override;
  bool StartEngine() override { return runner_->Start(); }
  void StopEngine() override { runner_->Stop(); }
  void ShowTrayIcon(IconState state) override;
  void ShowSettings() override;
  void CloseSettings() override;
  void StoreSettingsPage() override;
  void RefreshButtonPage() override;
  void ShowFatalError(FatalError error) override;
  void ShowNoTrayNotice() override;
  // Storage decided that the user is told (once per run of failures); this only shows it.
  void ShowSaveNotice(const SaveNotice& notice) override;
  void PrintLine(std::string_view line) override;
  void WriteVersionMarker() override { storage_.SerializeAppVersion(true); }
  void QuitLoop(int status) override;

  void CreateTrayMenu();
  // Whether the icon is drawn by Qt's own window docked into an XEmbed notification area.
  static bool IconIsOwnWindow();
  void OnTrayActivated(QSystemTrayIcon::ActivationReason reason);
  void OnSheetClosed(CPropsheetMain* sheet);
  // The tip: the current favourite, and whether a rule chose it.
  void UpdateTrayTip();

  FrameHooks hooks_;
  SettingsStore settings_;
  Storage storage_;
  std::int32_t g_nScreenWidth = 0;
  std::int32_t g_nScreenHeight = 0;
  EngineParts parts_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<EngineRunner> runner_;
  std::unique_ptr<UiContext> uiContext_;
  std::unique_ptr<ForegroundFollowing> following_;
  std::unique_ptr<ForegroundWatch> foregroundWatch_;  // from Create() on

  QIcon m_hIconConnected;
  QIcon m_hIconDisconnected;
  std::unique_ptr<QMenu> trayMenu_;
  std::unique_ptr<QSystemTrayIcon> tray_;

  CPropsheetMain* g_pSettingSheet = nullptr;
  // Closed sheets waiting for their deferred deletion; deleted with the frame if the
  // event loop ended first.
  std::vector<QPointer<CPropsheetMain>> closedSheets_;
  QPointer<QWidget> noTrayNotice_;
  QPointer<QWidget> saveNoticeBox_;

  ProgramShell shell_;
  bool created_ = false;
};

}  // namespace quillaro
