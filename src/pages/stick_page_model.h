// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The stick page: chooses the stick mode and opens the dialog of each adjustable mode.
// Every change is saved at once.
#pragma once

#include "pages/page_model.h"
#include "settings/records.h"

namespace quillaro {

class StickPageModel : public PageModel, public StickPageIds {
 public:
  explicit StickPageModel(PageContext& context);

 protected:
  void OnEvent(const Event& event) override;

 private:
  // Each radio checked exactly for its mode, each "設定" button enabled exactly then (the
  // keyboard mode has none). A mode outside the enumeration checks and enables nothing.
  void Refresh();
  // Sets the mode, saves the record and refreshes, also for the mode already selected.
  void SetMode(EStickMode mode);
  // The dialog tries its values in the store's stick record: IDOK saves them, anything else puts
  // the copy taken before back.
  template <class Dialog>
  void RunSpeedDialog();
  // IDOK stores the corner taken and saves; anything else changes nothing.
  void RunCalibration();

  PageContext context_;
};

}  // namespace quillaro
