// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "win32/app/settings_windows_factory.h"

#include "win32/ui/settings_sheet.h"

namespace quillaro {

namespace {

// The settings sheet of the settings windows on the shell's interface.
class SheetWindows final : public SettingsWindows {
 public:
  explicit SheetWindows(const SettingsWindowsContext& context)
      : pages_(context.pages), sheet_(pages_) {
    sheet_.SetIcon(context.appIcon);
    // No owner: a window owned by the frame would go before the frame's own destruction
    // steps, and the sheet keeps its own task bar button.
  }

  void OpenOrRaise() override { sheet_.OpenOrRaise(); }
  bool IsOpen() const override { return sheet_.IsOpen(); }
  void Close() override { sheet_.Close(); }
  // Only at the program's end: the sheet's close stores its page now, and the window goes
  // once its runs have returned.
  void StoreActivePage() override { sheet_.Close(); }
  bool AskedByButtonPage(HWND owner) const override {
    HWND page = static_cast<HWND>(sheet_.ButtonPageWindow());
    return page != nullptr && owner != nullptr && (owner == page || ::IsChild(page, owner));
  }
  void RefreshButtonPage() override { sheet_.RefreshButtonPage(); }
  bool TranslateDialogMessage(MSG& message) override {
    return sheet_.TranslateDialogMessage(&message);
  }

 private:
  PageContext pages_;
  SettingsSheet sheet_;
};

}  // namespace

std::unique_ptr<SettingsWindows> MakeSettingsWindows(const SettingsWindowsContext& context) {
  return std::make_unique<SheetWindows>(context);
}

}  // namespace quillaro
