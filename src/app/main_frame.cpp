#include "app/main_frame.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <iostream>

#include "app/app_icons.h"
#include "app/fatal_error.h"
#include "app/shutdown/exit_status.h"
#include "app/tray_menu.h"
#include "engine/engine_thread.h"
#include "ui/propsheet_main.h"

namespace quillaro {

namespace {

class ThreadRunner final : public EngineRunner {
 public:
  explicit ThreadRunner(Engine& engine) : engine_(engine), thread_(engine) {}
  bool Start() override { return thread_.Start(); }
  void Stop() override {
    thread_.Stop();
    engine_.Stop();
  }

 private:
  Engine& engine_;
  EngineThread thread_;
};

}  // namespace

std::unique_ptr<EngineRunner> MakeThreadRunner(Engine& engine) {
  return std::make_unique<ThreadRunner>(engine);
}

CMainFrame::CMainFrame(const std::filesystem::path& settingsDir, EngineParts parts,
                       FrameHooks hooks, QObject* parent)
    : QObject(parent),
      hooks_(std::move(hooks)),
      storage_(settings_, settingsDir),
      parts_(std::move(parts)) {
  g_nScreenWidth = parts_.screenWidth;
  g_nScreenHeight = parts_.screenHeight;
  if (g_nScreenWidth <= 0 || g_nScreenHeight <= 0) {
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr) {
      g_nScreenWidth = screen->size().width();
      g_nScreenHeight = screen->size().height();
    }
  }
  storage_.SetNotices(hooks_.notices != nullptr ? hooks_.notices : &std::cerr);
  storage_.LoadAtStartUp();

  engine_ =
      std::make_unique<Engine>(settings_, *parts_.controller, *parts_.sink, *parts_.clock, this);
  engine_->SetScreenSize(g_nScreenWidth, g_nScreenHeight);
  runner_ = parts_.makeRunner ? parts_.makeRunner(*engine_) : MakeThreadRunner(*engine_);
  uiContext_ = std::make_unique<UiContext>(UiContext{settings_, storage_, *engine_});

  m_hIconConnected = ConnectedIcon();
  m_hIconDisconnected = DisconnectedIcon();
}

CMainFrame::~CMainFrame() {
  if (!exiting_) {
    const QSignalBlocker quiet(this);
    Exit(0);
  }
  for (const QPointer<CPropsheetMain>& sheet : closedSheets_) delete sheet.data();
}

void CMainFrame::Create() {
  if (created_ || exiting_) return;
  created_ = true;
  engineStarted_ = runner_->Start();
  // A failed start has queued its fatal box, which ends the program; nothing is added.
  if (!engineStarted_) return;
  CreateTrayIcon();

  const bool trayAvailable =
      hooks_.trayAvailable ? hooks_.trayAvailable() : QSystemTrayIcon::isSystemTrayAvailable();
  if (!trayAvailable) {
    std::ostream& out = hooks_.notices != nullptr ? *hooks_.notices : std::cerr;
    out << "quillaro: no notification area (system tray) was found; showing the settings "
           "window instead. Start quillaro again to reopen it.\n";
    OnShowSettingDialog();
  }
}

void CMainFrame::Exit(int status) {
  if (exiting_) return;
  exiting_ = true;
  runner_->Stop();
  RemoveTrayIcon();
  CloseSettingSheet();
  storage_.SerializeAppVersion(true);
  emit finished(status);
}

void CMainFrame::CreateTrayIcon() {
  trayMenu_ = std::make_unique<QMenu>();
  connect(trayMenu_.get(), &QMenu::aboutToShow, this, [this] {
    Favourites favourites(storage_);
    FillTrayMenu(*trayMenu_, TrayMenuModel(favourites).Items());
  });
  // A chosen command is handled once the menu has closed.
  connect(trayMenu_.get(), &QMenu::triggered, this, [this](QAction* action) {
    const int command = action->data().toInt();
    QMetaObject::invokeMethod(
        this, [this, command] { OnCommand(command); }, Qt::QueuedConnection);
  });

  tray_ = std::make_unique<QSystemTrayIcon>();
  tray_->setToolTip(QStringLiteral("Quillaro"));
  tray_->setContextMenu(trayMenu_.get());
  connect(tray_.get(), &QSystemTrayIcon::activated, this, &CMainFrame::OnTrayActivated);
  OnUpdateTaskTrayIcon(engine_->HasController());
  tray_->show();
}

void CMainFrame::RemoveTrayIcon() {
  if (tray_) tray_->hide();
  tray_.reset();
  trayMenu_.reset();
  iconState_ = IconState::kAbsent;
}

void CMainFrame::OnUpdateTaskTrayIcon(bool connected) {
  if (!tray_) return;  // an update that arrived after the icon was removed
  tray_->setIcon(connected ? m_hIconConnected : m_hIconDisconnected);
  iconState_ = connected ? IconState::kConnected : IconState::kDisconnected;
}

void CMainFrame::OnTrayActivated(QSystemTrayIcon::ActivationReason reason) {
  // The left button acts on its press; the context menu fills itself when it is shown.
  // Double clicks, the middle button and releases do nothing.
  if (reason == QSystemTrayIcon::Trigger) {
    QMetaObject::invokeMethod(
        this, [this] { OnShowSettingDialog(); }, Qt::QueuedConnection);
  }
}

void CMainFrame::OnCommand(int command) {
  if (exiting_) return;  // a choice still queued when the program began to end
  if (command == ID_SHOWSETTINGDIALOG) {
    OnShowSettingDialog();
  } else if (command == ID_APP_EXIT) {
    Exit(0);
  } else {
    OnChooseButtonSetting(command);
  }
}

void CMainFrame::OnShowSettingDialog() {
  if (exiting_) return;
  if (g_pSettingSheet != nullptr) {
    g_pSettingSheet->raise();
    g_pSettingSheet->show();
    g_pSettingSheet->activateWindow();
    return;
  }
  auto* sheet = new CPropsheetMain(*uiContext_, 0);
  g_pSettingSheet = sheet;
  connect(sheet, &CPropsheetMain::closed, this, [this, sheet] { OnSheetClosed(sheet); });
  sheet->show();
  sheet->raise();
  sheet->activateWindow();
}

void CMainFrame::OnSheetClosed(CPropsheetMain* sheet) {
  if (sheet != g_pSettingSheet) return;
  g_pSettingSheet = nullptr;
  closedSheets_.emplace_back(sheet);
  sheet->deleteLater();
}

void CMainFrame::CloseSettingSheet() {
  if (g_pSettingSheet == nullptr) return;
  g_pSettingSheet->close();
  // A sheet that refused to close is ended all the same: the program is going away.
  delete g_pSettingSheet;
  g_pSettingSheet = nullptr;
}

void CMainFrame::OnChooseButtonSetting(int command) {
  Favourites favourites(storage_);
  if (TrayMenuModel(favourites).Choose(command) && g_pSettingSheet != nullptr) {
    g_pSettingSheet->RefreshButtonPage();
  }
}

void CMainFrame::UpdateTrayIcon(bool connected) {
  QMetaObject::invokeMethod(
      this, [this, connected] { OnUpdateTaskTrayIcon(connected); }, Qt::QueuedConnection);
}

void CMainFrame::ReportFatalError(FatalError error) {
  QMetaObject::invokeMethod(
      this, [this, error] { OnFatalError(error); }, Qt::QueuedConnection);
}

void CMainFrame::OnFatalError(FatalError error) {
  if (exiting_ || !fatal_.Set(error)) return;
  std::ostream& out = hooks_.notices != nullptr ? *hooks_.notices : std::cerr;
  out << FatalErrorLine(error) << "\n" << std::flush;
  if (hooks_.showFatalBox) {
    hooks_.showFatalBox(error);
  } else {
    ShowFatalErrorBox(error);
  }
  Exit(kExitFailure);
}

}  // namespace quillaro
