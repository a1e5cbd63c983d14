// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The hidden main frame: owns the settings, the engine, the tray icon and the open
// settings sheet for the program's whole life.
//
// Construction loads everything the engine reads, before the engine exists to read it:
// the screen size (taken once, never refreshed), the version marker, the last favourite
// and the stick options. Create() then starts the engine and adds the tray icon. Exit()
// is the one shutdown path (the tray's exit item, the stop signals, --quit, a fatal engine
// error, the end of the desktop session): engine stopped with every held output released,
// tray icon removed, the open dialogs and message boxes ended as their Cancel (innermost
// first), an open sheet closed (it stores its page), version marker written.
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
#include "settings/settings_store.h"
#include "settings/storage.h"
#include "ui/ui_context.h"

class QMenu;
class QSessionManager;

namespace quillaro {

class CPropsheetMain;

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

class CMainFrame final : public QObject, public EngineHost {
  Q_OBJECT

 public:
  enum class IconState { kAbsent, kDisconnected, kConnected };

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
  void Exit(int status = 0);
  // The shutdown path once the display has gone, also in the middle of Exit: only the
  // steps that need no window system, at once (the engine stopped with every held output
  // released where the output still reaches, the sheet's page and the version marker
  // written). The windows and the icon went with the display; finished() is not emitted,
  // as the caller ends the process. Later calls, and calls after Exit has finished, do
  // nothing.
  void ExitWithoutDisplay();
  bool Exiting() const { return exiting_; }
  // Whether a fatal engine error has been reported: its status (1) is then the program's,
  // also when a stop signal ends it while the error box is shown.
  bool FatalReported() const { return fatal_.Get().has_value(); }

  // ID_SHOWSETTINGDIALOG: opens the settings sheet, or raises the open one.
  void OnShowSettingDialog();
  // ID_CHOOSE_BUTTONSETTING_1..10: makes the favourite at that position of a fresh
  // listing current. A position the listing no longer has is ignored. A dialog or message
  // box that the button page has open works on the favourite being replaced: it is ended
  // first, as its Cancel, and the favourite changes once it has returned.
  void OnChooseButtonSetting(int command);
  // A command of the tray menu.
  void OnCommand(int command);

  // The session manager asks the program to save its state (Qt's commit data, at the end
  // of the session): the sheet's page and the version marker are written, and the session
  // is told not to restart the program (its autostart entry starts it). The session's end
  // itself (the quit that follows) takes the shutdown path.
  void OnCommitData(QSessionManager& manager);

  // EngineHost, called on the engine's thread.
  void UpdateTrayIcon(bool connected) override;
  void ReportFatalError(FatalError error) override;

  IconState TrayIconState() const { return iconState_; }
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

 signals:
  // The shutdown path has run; the program ends with `status`.
  void finished(int status);

 protected:
  // The application's quit request (the session's end) takes the shutdown path.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The part of the shutdown path that waits for the modal windows to return.
  void Finish(int status);
  void ChooseButtonSetting(int command);
  bool TrayAvailable() const;
  void ShowNoTrayNotice();
  // Storage decided that the user is told (once per run of failures); this only shows it.
  void ShowSaveNotice(const SaveNotice& notice);
  void CreateTrayIcon();
  void CreateTrayMenu();
  // Whether the icon is drawn by Qt's own window docked into an XEmbed notification area.
  static bool IconIsOwnWindow();
  void RemoveTrayIcon();
  void OnUpdateTaskTrayIcon(bool connected);
  void OnTrayActivated(QSystemTrayIcon::ActivationReason reason);
  void OnFatalError(FatalError error);
  void OnSheetClosed(CPropsheetMain* sheet);
  void CloseSettingSheet();

  FrameHooks hooks_;
  SettingsStore settings_;
  Storage storage_;
  std::int32_t g_nScreenWidth = 0;
  std::int32_t g_nScreenHeight = 0;
  EngineParts parts_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<EngineRunner> runner_;
  std::unique_ptr<UiContext> uiContext_;

  QIcon m_hIconConnected;
  QIcon m_hIconDisconnected;
  std::unique_ptr<QMenu> trayMenu_;
  std::unique_ptr<QSystemTrayIcon> tray_;
  IconState iconState_ = IconState::kAbsent;

  CPropsheetMain* g_pSettingSheet = nullptr;
  // Closed sheets waiting for their deferred deletion; deleted with the frame if the
  // event loop ended first.
  std::vector<QPointer<CPropsheetMain>> closedSheets_;
  QPointer<QWidget> noTrayNotice_;
  QPointer<QWidget> saveNoticeBox_;
  bool noTrayNoticeShown_ = false;

  bool created_ = false;
  bool engineStarted_ = false;
  bool exiting_ = false;
  bool finished_ = false;
  FatalErrorLatch fatal_;
};

}  // namespace quillaro
