#include "ui/dlg_analog_absolute.h"

#include "ui/stick_dialog.h"

namespace quillaro {
namespace {

constexpr int kWatchedButtons = 32;

constexpr ControlTemplate kDialog131[] = {
    {kNoId, ControlKind::kStatic, "スティックの動く範囲は円形ですが画面は四角いため、", 4, 5, 159,
     8},
    {kNoId, ControlKind::kStatic, "円形で四角を囲うよう調整を行う必要があります。", 4, 15, 143, 8},
    {kNoId, ControlKind::kStatic, "スティックを左上いっぱいまで動かしてください。", 4, 29, 138, 8},
    {kNoId, ControlKind::kGroupBox, "", 27, 42, 118, 39},
    {kNoId, ControlKind::kStatic, "現在の入力値：", 37, 60, 46, 8},
    {kNoId, ControlKind::kStatic, "（", 90, 60, 8, 8},
    {kIdLiveX, ControlKind::kStaticCentre, "-1000", 96, 60, 18, 8},
    {kIdLiveY, ControlKind::kStaticCentre, "-1000", 114, 60, 18, 8},
    {kNoId, ControlKind::kStatic, "）", 134, 60, 8, 8},
    {kNoId, ControlKind::kStatic, "この値が隅の座標として設定されます。", 6, 87, 115, 8},
    {kNoId, ControlKind::kStatic, "設定は完了するには何かボタンを押してください。", 6, 99, 142, 8},
    {1, ControlKind::kDefPushButton, "OK", 30, 117, 50, 14, kFlagTabStop},
    {2, ControlKind::kPushButton, "ｷｬﾝｾﾙ", 93, 117, 50, 14, kFlagTabStop},
};
constexpr DialogTemplate kTemplate131{131, "マウス移動 - アナログ絶対モードの設定", 173, 135,
                                      kDialog131};

}  // namespace

CDlgAnalogAbsolute::CDlgAnalogAbsolute(UiContext& context, QWidget* parent)
    : TemplateDialog(kTemplate131, parent), context_(context), suspend_(context.engine) {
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
