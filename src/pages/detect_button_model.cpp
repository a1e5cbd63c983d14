// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "pages/detect_button_model.h"

namespace quillaro {

DetectButtonModel::DetectButtonModel(PageContext& context)
    : PageModel(kDetectButtonDialogTemplate), engine_(context.engine) {}

void DetectButtonModel::OnEvent(const Event& event) {
  switch (event.kind) {
    case EventKind::kInit:
      if (!hold_) hold_.emplace(engine_);
      // The template's text is a placeholder and never shows.
      SetText(IDC_EXTRA_MESSAGE, m_strExtraMessage);
      ShowControllerPresence();
      Host().SetTimer(kTimerId, kTimerPeriodMs);
      Host().Focus(IDCANCEL);
      break;
    case EventKind::kTimer:
      OnTimer();
      break;
    case EventKind::kDestroy:
      Host().KillTimer(kTimerId);
      hold_.reset();
      break;
    default:
      PageModel::OnEvent(event);
      break;
  }
}

void DetectButtonModel::ShowControllerPresence() {
  const bool missing = !engine_.HasController();
  if (View(IDC_NO_CONTROLLER).visible != missing) Show(IDC_NO_CONTROLLER, missing);
}

void DetectButtonModel::OnTimer() {
  ShowControllerPresence();
  const DIJOYSTATE2 state = engine_.LatestState();
  int result = 0;
  for (int i = 0; i < kWatchedButtons; ++i) {
    if (state.ButtonDown(i)) {
      m_iButton = i;  // no break: the highest pressed button wins
      result = IDOK;
    }
  }
  if (Host().KeyDown(kVkEscape)) result = IDCANCEL;  // overrides a button seen in this event
  if (result != 0) Host().EndDialog(result);
}

}  // namespace quillaro
