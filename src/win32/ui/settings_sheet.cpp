#include "win32/ui/settings_sheet.h"

namespace quillaro {

// Not drawn yet: the sheet never opens.
class SettingsSheet::Impl {};

SettingsSheet::SettingsSheet(PageContext& /*context*/) : impl_(std::make_unique<Impl>()) {}

SettingsSheet::~SettingsSheet() {
  Close();
}

void SettingsSheet::SetIcon(void* /*icon*/) {}
void SettingsSheet::SetOwner(void* /*window*/) {}
void SettingsSheet::OpenOrRaise() {}
void SettingsSheet::Close() {}

bool SettingsSheet::IsOpen() const {
  return false;
}

void* SettingsSheet::Window() const {
  return nullptr;
}

void SettingsSheet::RefreshButtonPage() {}

bool SettingsSheet::IsDialogMessage(void* /*msg*/) {
  return false;
}

bool SettingsSheet::EndAllModalRuns() {
  return false;
}

bool SettingsSheet::ModalRunsActive() {
  return false;
}

}  // namespace quillaro
