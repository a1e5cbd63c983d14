// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The controller test page in Qt, hosting TestPageModel: shows live what the controller
// sends while it is the active page, the engine suspended meanwhile.
#pragma once

#include "pages/test_page_model.h"
#include "ui/model_binding.h"
#include "ui/ui_context.h"

namespace quillaro {

class CPropTest : public ModelPage, public TestPageIds {
  Q_OBJECT

 public:
  // With a model of its own.
  explicit CPropTest(UiContext& context, QWidget* parent = nullptr);
  // The model (a page of the sheet's model) outlives the page.
  CPropTest(TestPageModel& model, QWidget* parent);

  TestPageModel& Model() const { return ModelAs<TestPageModel>(); }
  // Timer 1: follows a change of controller, then shows its state.
  void OnTimer() { Binding().Dispatch(Event::Timer(TestPageModel::kTimerId)); }
  bool TimerActive() const { return Binding().TimerActive(TestPageModel::kTimerId); }
};

}  // namespace quillaro
