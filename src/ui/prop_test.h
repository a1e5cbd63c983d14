// The controller test page: shows live what the controller sends (axes, sliders, the first
// hat, the pressed buttons). While it is the active page it holds the suspend counter, so
// the user can press buttons and move sticks without moving the cursor or typing.
#pragma once

#include <QString>
#include <QTimer>
#include <cstdint>
#include <optional>

#include "engine/joy_state.h"
#include "ui/property_sheet.h"
#include "ui/ui_context.h"

namespace quillaro {

// "%02d " for every pressed button (bit 7 set) of all 128, ascending; "" when none is.
QString ButtonListText(const DIJOYSTATE2& state);

class CPropTest : public PropertyPage {
  Q_OBJECT

 public:
  explicit CPropTest(UiContext& context, QWidget* parent = nullptr);

  // Activation raises the suspend counter and starts the 20 ms timer; deactivation stops
  // both. The counter is also released when the page goes while still active.
  bool OnSetActive() override;
  bool OnKillActive() override;

  // Timer 1: follows a change of controller, then shows its state.
  void OnTimer();
  bool TimerActive() const { return timer_.isActive(); }

 private:
  // Enables the rows of the axes, sliders and hat the controller has; with any of them
  // the buttons row too, and the message is cleared. Rows are only ever enabled here.
  void EnableControllerRows(const ControllerCaps& caps);
  void ShowNoController();
  void ShowControllerState();

  UiContext& context_;
  std::optional<SuspendHold> suspend_;
  QTimer timer_;
  std::uint32_t m_pLastDevice = 0;  // the controller the rows were last set up for
};

}  // namespace quillaro
