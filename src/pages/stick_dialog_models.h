// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The three stick dialogs: the speeds of the digital mode, the dead zone and speeds of the
// analog relative mode, and the calibration of the analog absolute mode.
//
// The two speed dialogs write every change straight into the store's stick record, without
// saving it, so the engine already moves the cursor with the values being tried; the stick
// page saves them on IDOK and puts its copy back otherwise. The calibration writes nothing
// itself.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/engine.h"
#include "engine/joy_state.h"
#include "pages/page_model.h"
#include "pages/slider_mapping.h"
#include "settings/records.h"

namespace quillaro {

inline constexpr int kLiveTimerId = 1;
inline constexpr int kLiveTimerMs = 20;
inline constexpr const char* kPickButtonExtraMessage = "（キャンセルで無効にする）";

// The slow and turbo labels: the button number is shown when one is set (>= 0). The turbo
// text closes with a one-byte parenthesis, the slow text with a full-width one; both are
// fixed texts of the page.
std::string SlowButtonLabel(std::int32_t button);
std::string TurboButtonLabel(std::int32_t button);
// The live display, statics 1054 and 1055: "%3d," and "%3d" of the stick's X and Y, which
// read like a coordinate pair between the fixed "（" and "）".
std::string LiveXText(std::int32_t x);
std::string LiveYText(std::int32_t y);

using StickField = RecordField<CStickOption>;

// A slider and the field of the store's stick record it sets; the field's descriptor gives
// the slider's range and mapping.
struct SliderBinding {
  int id;
  const StickField* field;
  bool refillOnRelease = false;  // fill the whole dialog again after storing
};

// What the two speed dialogs share: sliders bound to fields of the store's stick record (all of
// range 1 to 21), and the turbo and slow buttons picked with the detection dialog.
class StickDialogModel : public PageModel, public StickDialogIds {
 protected:
  // `sliders` are set up and filled in their order. Buttons 1018 and 1019 pick the turbo
  // and the slow button into `turboField` and `slowField`.
  StickDialogModel(PageContext& context, const DialogTemplate& tmpl,
                   std::span<const SliderBinding> sliders, const StickField& turboField,
                   const StickField& slowField);

  void OnEvent(const Event& event) override;
  // Slider positions from their values, then the slow and turbo labels.
  virtual void Fill();

  PageContext context_;

 private:
  // Runs the detection dialog; stores the button pressed, or -1 when cancelled.
  void PickButton(const StickField& field);

  std::span<const SliderBinding> sliders_;
  const StickField& turboField_;
  const StickField& slowField_;
};

class DigitalSpeedModel : public StickDialogModel {
 public:
  explicit DigitalSpeedModel(PageContext& context);
};

// The engine is not suspended, so the stick keeps moving the cursor while its live values
// are watched (timer 1, every 20 ms while the window exists).
class AnalogRelativeModel : public StickDialogModel {
 public:
  explicit AnalogRelativeModel(PageContext& context);

 protected:
  void OnEvent(const Event& event) override;
  void Fill() override;
};

struct StickPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const StickPoint&, const StickPoint&) = default;
};

// Shows the stick's live position and takes it as the top-left corner when any pad button
// is pressed. The engine is suspended for the model's whole life, so neither the stick nor
// the pad buttons produce output while the user moves the stick and presses one.
class AnalogAbsoluteModel : public PageModel, public StickDialogIds {
 public:
  explicit AnalogAbsoluteModel(PageContext& context);

  // The corner taken: the stick's position when a pad button was pressed; (0, 0) when the
  // dialog was ended with its OK button.
  StickPoint m_ptTopLeft;

 protected:
  void OnEvent(const Event& event) override;

 private:
  // The live display, then the button test, which ends the dialog with IDOK.
  void OnTimer();

  Engine& engine_;
  SuspendHold suspend_;
};

}  // namespace quillaro
