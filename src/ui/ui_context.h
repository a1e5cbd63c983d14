// What every page and dialog of the settings user interface works on.
#pragma once

#include "engine/engine.h"
#include "settings/settings_store.h"
#include "settings/storage.h"

namespace quillaro {

struct UiContext {
  SettingsStore& settings;  // g_PadButtons, g_strFavourite, g_StickOption
  Storage& storage;         // files of the settings directory
  Engine& engine;           // suspend counter, controller state for the live pages
};

}  // namespace quillaro
