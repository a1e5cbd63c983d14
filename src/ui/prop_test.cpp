// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "ui/prop_test.h"

namespace quillaro {

CPropTest::CPropTest(UiContext& context, QWidget* parent)
    : ModelPage(std::make_unique<TestPageModel>(context), parent) {}

CPropTest::CPropTest(TestPageModel& model, QWidget* parent) : ModelPage(model, parent) {}

}  // namespace quillaro
