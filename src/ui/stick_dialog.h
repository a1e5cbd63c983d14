// What the three stick dialogs share: the speed sliders bound to fields of g_StickOption,
// the slow and turbo buttons with their labels, and the live display of the stick.
#pragma once

#include <QString>
#include <cstdint>
#include <span>

#include "engine/joy_state.h"
#include "settings/records.h"
#include "ui/dialog_template.h"
#include "ui/slider_mapping.h"
#include "ui/ui_context.h"

namespace quillaro {

// Control identifiers shared by the stick dialogs.
inline constexpr int kIdTurboLabel = StickDialogIds::kTurboLabel;
inline constexpr int kIdSlowLabel = StickDialogIds::kSlowLabel;
inline constexpr int kIdTurboButton = StickDialogIds::kTurboButton;
inline constexpr int kIdSlowButton = StickDialogIds::kSlowButton;
inline constexpr int kIdSpeedSlider = StickDialogIds::kSpeedSlider;
inline constexpr int kIdSpeedTSlider = StickDialogIds::kSpeedTSlider;
inline constexpr int kIdSpeedSSlider = StickDialogIds::kSpeedSSlider;
inline constexpr int kIdLiveX = StickDialogIds::kLiveX;
inline constexpr int kIdLiveY = StickDialogIds::kLiveY;
inline constexpr int kLiveTimerMs = 20;

// The slow and turbo labels: the button number is shown when one is set (>= 0). The turbo
// text closes with a one-byte parenthesis, as it always has.
QString SlowButtonLabel(std::int32_t button);
QString TurboButtonLabel(std::int32_t button);

// The live display of the analog dialogs, statics 1054 and 1055: "%3d," and "%3d" of the
// stick's X and Y, which read like a coordinate pair between the fixed "（" and "）".
void ShowLivePosition(DialogPanel& panel, const DIJOYSTATE2& state);

// A slider and the field of g_StickOption it sets.
struct SliderBinding {
  int id;
  const SliderMapping* mapping;
  std::int32_t CStickOption::*field;
  bool refillOnRelease = false;  // fill the whole dialog again after storing
};

// The speed dialogs. Every change goes straight into g_StickOption, so the engine already
// moves the cursor with the values being tried; the caller saves them on OK and puts its
// copy back otherwise.
class StickDialog : public TemplateDialog {
  Q_OBJECT

 public:
  // `sliders` are set up and filled in their order. Buttons 1018 and 1019 pick the turbo
  // and the slow button into `turboField` and `slowField`.
  StickDialog(UiContext& context, const DialogTemplate& tmpl,
              std::span<const SliderBinding> sliders, std::int32_t CStickOption::*turboField,
              std::int32_t CStickOption::*slowField, QWidget* parent);

 protected:
  void OnInitDialog() override { Fill(); }
  // Slider positions from their values, then the slow and turbo labels.
  virtual void Fill();
  bool eventFilter(QObject* watched, QEvent* event) override;

  UiContext& context_;

 private:
  void OnSliderReleased(const SliderBinding& binding, int position);
  // Runs the button detection dialog; stores the button pressed, or -1 when cancelled.
  void PickButton(std::int32_t CStickOption::*field);

  std::span<const SliderBinding> sliders_;
  std::int32_t CStickOption::*turboField_;
  std::int32_t CStickOption::*slowField_;
};

}  // namespace quillaro
