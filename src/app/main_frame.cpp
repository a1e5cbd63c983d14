// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "app/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSessionManager>
#include <algorithm>
#include <ostream>
#include <string_view>

#include "app/app_icons.h"
#include "app/fatal_error.h"
#include "app/foreground_watch.h"
#include "app/shutdown/exit_status.h"
#include "app/std_streams.h"
#include "app/tray_menu.h"
#include "engine/engine_thread.h"
#include "pages/tray_menu_model.h"
#include "ui/modal_runs.h"
#include "ui/propsheet_main.h"

namespace quillaro {

namespace {

// Shown once per run when the sheet is closed and nothing else on the screen says that
// the program still runs.
constexpr const char* kNoTrayNoticeText =
    "Quillaro は動作を続けています。\n"
    "もう一度起動すると、設定画面が開きます。\n"
    "終了するには「quillaro --quit」を実行してください。";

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
      parts_(std::move(parts)),
      shell_(*this, storage_, ModalRuns::Stack()) {
  g_nScreenWidth = parts_.screenWidth;
  g_nScreenHeight = parts_.screenHeight;
  if (g_nScreenWidth <= 0 || g_nScreenHeight <= 0) {
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr) {
      g_nScreenWidth = screen->size().width();
      g_nScreenHeight = screen->size().height();
    }
  }
  storage_.SetNotices(hooks_.notices != nullptr ? NoticeStream(*hooks_.notices)
                                                : NoticeStream(StandardError));
  storage_.LoadAtStartUp();

  engine_ =
      std::make_unique<Engine>(settings_, *parts_.controller, *parts_.sink, *parts_.clock, this);
  engine_->SetScreenSize(g_nScreenWidth, g_nScreenHeight);
  runner_ = parts_.makeRunner ? parts_.makeRunner(*engine_) : MakeThreadRunner(*engine_);
  uiContext_ = std::make_unique<UiContext>(UiContext{settings_, storage_, *engine_});
  following_ = std::make_unique<ForegroundFollowing>(shell_, storage_);
  following_->SetTrayChanged([this] { UpdateTrayTip(); });
  uiContext_->foreground = following_.get();

  m_hIconConnected = ConnectedIcon();
  m_hIconDisconnected = DisconnectedIcon();
}

CMainFrame::~CMainFrame() {
  const QSignalBlocker quiet(this);
  shell_.EndNow();
  for (const QPointer<CPropsheetMain>& sheet : closedSheets_) delete sheet.data();
}

void CMainFrame::Create() {
  if (created_ || Exiting()) return;
  created_ = true;
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    app->installEventFilter(this);
    connect(app, &QGuiApplication::commitDataRequest, this, &CMainFrame::OnCommitData,
            Qt::DirectConnection);
  }
  shell_.Start();
  if (!Exiting()) foregroundWatch_ = std::make_unique<ForegroundWatch>(*following_);
}

void CMainFrame::QuitLoop(int status) {
  delete noTrayNotice_.data();
  delete saveNoticeBox_.data();
  emit finished(status);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
    // Left to the application, a quit would end the event loops under the open dialogs
    // and close the windows in no order of ours.
    Exit(kExitOk);
    return true;
  }
  return QObject::eventFilter(watched, event);
}

void CMainFrame::OnCommitData(QSessionManager& manager) {
  manager.setRestartHint(QSessionManager::RestartNever);
  shell_.SessionSaving();
}

void CMainFrame::ShowTrayIcon(IconState state) {
  if (state == TrayIconState::kAbsent) {
    if (tray_) tray_->hide();
    tray_.reset();
    trayMenu_.reset();
    return;
  }
  const QIcon& icon = state == TrayIconState::kConnected ? m_hIconConnected : m_hIconDisconnected;
  if (tray_) {
    tray_->setIcon(icon);
    return;
  }
  tray_ = std::make_unique<QSystemTrayIcon>();
  tray_->setToolTip(QString::fromStdString(following_->TrayTip()));
  connect(tray_.get(), &QSystemTrayIcon::activated, this, &CMainFrame::OnTrayActivated);
  tray_->setIcon(icon);
  tray_->show();
  // A menu costs the program at rest about a third of a MiB (the widget style comes with
  // it). Where the icon is Qt's own window in an XEmbed notification area, nothing needs
  // the menu before the first right click, which then makes it. A notification area that
  // is told of the menu over D-Bus, or one not yet there, gets it now.
  if (!IconIsOwnWindow()) CreateTrayMenu();
}

bool CMainFrame::IconIsOwnWindow() {
  const QWidgetList windows = QApplication::topLevelWidgets();
  return std::any_of(windows.begin(), windows.end(),
                     [](const QWidget* window) { return window->inherits("QSystemTrayIconSys"); });
}

void CMainFrame::CreateTrayMenu() {
  trayMenu_ = std::make_unique<QMenu>();
  connect(trayMenu_.get(), &QMenu::aboutToShow, this, [this] {
    Favourites favourites(storage_);
    FillTrayMenu(*trayMenu_, TrayMenuModel(favourites).Items(following_->ChosenByRule()));
  });
  // A chosen command is handled once the menu has closed.
  connect(trayMenu_.get(), &QMenu::triggered, this, [this](QAction* action) {
    const int command = action->data().toInt();
    QMetaObject::invokeMethod(
        this, [this, command] { OnCommand(command); }, Qt::QueuedConnection);
  });
  tray_->setContextMenu(trayMenu_.get());
}

void CMainFrame::OnTrayActivated(QSystemTrayIcon::ActivationReason reason) {
  // The left button acts on its press; the context menu fills itself when it is shown.
  // Double clicks, the middle button and releases do nothing.
  if (reason == QSystemTrayIcon::Trigger) {
    QMetaObject::invokeMethod(
        this, [this] { OnShowSettingDialog(); }, Qt::QueuedConnection);
  } else if (reason == QSystemTrayIcon::Context && !trayMenu_ && !Exiting()) {
    // The first right click on an icon without its menu yet: from now on Qt shows it.
    CreateTrayMenu();
    trayMenu_->popup(QCursor::pos());
  }
}

void CMainFrame::UpdateTrayTip() {
  if (!tray_) return;
  tray_->setToolTip(QString::fromStdString(following_->TrayTip()));
}

void CMainFrame::OnChooseButtonSetting(int command) {
  if (const std::optional<std::size_t> position = FavouritePosition(command)) {
    shell_.ChooseFavourite(*position, ChoiceOrigin::kManual);
  }
}

void CMainFrame::ShowSettings() {
  if (g_pSettingSheet != nullptr) {
    // Also out of the minimised state: whoever asks wants to see it.
    g_pSettingSheet->setWindowState(g_pSettingSheet->windowState() & ~Qt::WindowMinimized);
    g_pSettingSheet->raise();
    g_pSettingSheet->show();
    g_pSettingSheet->activateWindow();
    // The dialog the sheet waits for comes on top of it.
    if (ModalRuns::FirstAskedBy(*g_pSettingSheet) >= 0) {
      if (QDialog* innermost = ModalRuns::Innermost()) {
        innermost->setWindowState(innermost->windowState() & ~Qt::WindowMinimized);
        innermost->raise();
        innermost->show();
        innermost->activateWindow();
      }
    }
    return;
  }
  UseApplicationIcon();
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
  // Closed by the user, so never from inside a dialog of its own (they block it).
  sheet->deleteLater();
  shell_.SettingsClosed();
}

void CMainFrame::CloseSettings() {
  const QPointer<CPropsheetMain> sheet = g_pSettingSheet;
  if (sheet == nullptr) return;
  sheet->close();
  // A sheet that refused to close is ended all the same: the program is going away.
  delete sheet.data();
  g_pSettingSheet = nullptr;
}

void CMainFrame::StoreSettingsPage() {
  if (g_pSettingSheet != nullptr) g_pSettingSheet->StoreActivePage();
}

void CMainFrame::RefreshButtonPage() {
  if (g_pSettingSheet != nullptr) g_pSettingSheet->RefreshButtonPage();
}

bool CMainFrame::AskedByButtonPage(const void* owner) const {
  if (g_pSettingSheet == nullptr || owner == nullptr) return false;
  const QWidget* page = g_pSettingSheet->ButtonPage();
  const auto* asking = static_cast<const QWidget*>(owner);
  return asking == page || page->isAncestorOf(asking);
}

bool CMainFrame::TrayAvailable() const {
  return hooks_.trayAvailable ? hooks_.trayAvailable() : QSystemTrayIcon::isSystemTrayAvailable();
}

void CMainFrame::PrintLine(std::string_view line) {
  std::ostream& out = hooks_.notices != nullptr ? *hooks_.notices : StandardError();
  out << line << "\n" << std::flush;
}

void CMainFrame::ShowNoTrayNotice() {
  // Not modal: nothing waits for it, and the program may end while it is shown.
  UseApplicationIcon();
  auto* box = new QMessageBox(QMessageBox::Information, QString::fromUtf8(kApplicationTitle),
                              QString::fromUtf8(kNoTrayNoticeText), QMessageBox::NoButton);
  box->setEscapeButton(box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setTextFormat(Qt::PlainText);
  noTrayNotice_ = box;
  box->show();
  box->raise();
  box->activateWindow();
}

void CMainFrame::ShowSaveNotice(const SaveNotice& notice) {
  if (hooks_.showSaveNotice) {
    hooks_.showSaveNotice(notice);
    return;
  }
  const QString title = QString::fromStdString(notice.title);
  const QString text = QString::fromStdString(notice.text);
  if (tray_ && TrayAvailable()) {
    tray_->showMessage(title, text, QSystemTrayIcon::Warning, 15000);
    return;
  }
  // Without a notification area: a box that waits for nobody, like the one above.
  delete saveNoticeBox_.data();
  UseApplicationIcon();
  auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::NoButton);
  box->setEscapeButton(box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setTextFormat(Qt::PlainText);
  saveNoticeBox_ = box;
  box->show();
}

void CMainFrame::ShowFatalError(FatalError error) {
  if (hooks_.showFatalBox) {
    hooks_.showFatalBox(error);
  } else {
    ShowFatalErrorBox(error);
  }
}

void CMainFrame::UpdateTrayIcon(bool connected) {
  QMetaObject::invokeMethod(
      this, [this, connected] { shell_.EngineIconChanged(connected); }, Qt::QueuedConnection);
}

void CMainFrame::ReportFatalError(FatalError error) {
  QMetaObject::invokeMethod(
      this, [this, error] { shell_.EngineFatalError(error); }, Qt::QueuedConnection);
}

}  // namespace quillaro
