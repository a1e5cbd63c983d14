// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Mouse input on sliders as a user gives it.
#pragma once

#include <QPoint>

class QSlider;

namespace quillaro {

// The centre of the slider's handle, where a click leaves the position as it is.
QPoint SliderHandleCentre(QSlider* slider);

// Presses and releases the left button on the handle without moving it.
void ClickSliderHandle(QSlider* slider);

}  // namespace quillaro
