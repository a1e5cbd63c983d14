#include "ui/dlg_analog_absolute.h"

#include "ui/stick_dialog.h"

namespace quillaro {
namespace {

constexpr int kWatchedButtons = 32;

}  // namespace

CDlgAnalogAbsolute::CDlgAnalogAbsolute(UiContext& context, QWidget* parent)
    : TemplateDialog(kDialog131, parent), context_(context), suspend_(context.engine) {
  timer_.setInterval(kLiveTimerMs);
  connect(&timer_, &QTimer::timeout, this, &CDlgAnalogAbsolute::OnTimer);
}

void CDlgAnalogAbsolute::OnInitDialog() {
  timer_.start();
}

void CDlgAnalogAbsolute::done(int result) {
  timer_.stop();
  TemplateDialog::done(result);
}

void CDlgAnalogAbsolute::OnTimer() {
  // One copy serves the display and the test, so the corner stored is the one shown.
  const DIJOYSTATE2 state = context_.engine.LatestState();
  ShowLivePosition(*Panel(), state);
  for (int i = 0; i < kWatchedButtons; ++i) {
    if (state.ButtonDown(i)) {
      m_ptTopLeft = QPoint(state.lX, state.lY);
      accept();
      return;
    }
  }
}

}  // namespace quillaro
