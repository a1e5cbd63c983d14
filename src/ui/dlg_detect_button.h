// The button detection dialog: waits for a controller button and reports its number.
//
// While its window is open it holds the engine's suspend counter, so the pressed button
// produces no output, and tests the controller state every 20 ms. exec() gives
// QDialog::Accepted (IDOK) with m_iButton set, or Rejected (Cancel, Esc, the close box).
#pragma once

#include <QString>
#include <QTimer>
#include <optional>

#include "engine/engine.h"
#include "ui/dialog_template.h"
#include "ui/ui_context.h"

namespace quillaro {

class CDlgDetectButton : public TemplateDialog, public DetectButtonIds {
  Q_OBJECT

 public:
  static constexpr int kTimerPeriodMs = 20;

  explicit CDlgDetectButton(UiContext& context, QWidget* parent = nullptr);
  ~CDlgDetectButton() override;

  QString m_strExtraMessage;  // optional extra line, set before exec()
  int m_iButton = -1;         // the detected button 0..31; -1 while none was detected

  // One timer event: the highest pressed button of 0..31 ends the dialog with OK, unless
  // Esc is down in the same event. Called by the 20 ms timer (and directly by tests).
  void OnTimer();
  bool SuspendHeld() const { return hold_.has_value(); }

 protected:
  void OnInitDialog() override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Release();

  UiContext& context_;
  QTimer timer_;
  std::optional<SuspendHold> hold_;
  bool watchingKeys_ = false;
  bool escapeDown_ = false;  // the thread's keyboard state of Esc
};

}  // namespace quillaro
