#include "ui/dlg_detect_button.h"

#include <QApplication>
#include <QKeyEvent>

namespace quillaro {
namespace {

constexpr int kWatchedButtons = 32;

}  // namespace

CDlgDetectButton::CDlgDetectButton(UiContext& context, QWidget* parent)
    : TemplateDialog(kDialog134, parent), context_(context) {
  timer_.setInterval(kTimerPeriodMs);
  connect(&timer_, &QTimer::timeout, this, &CDlgDetectButton::OnTimer);
}

CDlgDetectButton::~CDlgDetectButton() {
  Release();
}

void CDlgDetectButton::OnInitDialog() {
  if (!hold_) hold_.emplace(context_.engine);
  // The template's text is a placeholder and never shows.
  Panel()->SetControlText(IDC_EXTRA_MESSAGE, m_strExtraMessage);
  escapeDown_ = false;
  if (!watchingKeys_) {
    qApp->installEventFilter(this);
    watchingKeys_ = true;
  }
  timer_.start();
  if (QWidget* cancel = Control(2)) cancel->setFocus();
}

void CDlgDetectButton::OnTimer() {
  const DIJOYSTATE2 state = context_.engine.LatestState();
  int result = -1;
  for (int i = 0; i < kWatchedButtons; ++i) {
    if (state.ButtonDown(i)) {
      m_iButton = i;  // no break: the highest pressed button wins
      result = QDialog::Accepted;
    }
  }
  if (escapeDown_) result = QDialog::Rejected;  // Esc overrides a button seen in this event
  if (result >= 0) done(result);
}

void CDlgDetectButton::done(int result) {
  Release();
  TemplateDialog::done(result);
}

void CDlgDetectButton::Release() {
  timer_.stop();
  if (watchingKeys_) {
    qApp->removeEventFilter(this);
    watchingKeys_ = false;
  }
  hold_.reset();
}

bool CDlgDetectButton::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      escapeDown_ = event->type() == QEvent::KeyPress;
    }
  }
  return TemplateDialog::eventFilter(watched, event);
}

}  // namespace quillaro
