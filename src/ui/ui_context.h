// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// What every page and dialog of the settings user interface works on.
#pragma once

#include "engine/engine.h"
#include "pages/page_model.h"
#include "settings/settings_store.h"
#include "settings/storage.h"

namespace quillaro {

using UiContext = PageContext;

}  // namespace quillaro
