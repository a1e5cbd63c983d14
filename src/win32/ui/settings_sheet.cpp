// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "win32/ui/settings_sheet.h"

#include <windows.h>

#include <commctrl.h>

#include "pages/commands.h"
#include "pages/main_sheet_model.h"
#include "win32/ui/modal_runs.h"
#include "win32/ui/model_window.h"
#include "win32/ui/property_sheet.h"
#include "win32/ui/ui_resources.h"

namespace quillaro {

// The open sheet: its model and its window, deleted together once neither a procedure of
// theirs nor a modal run they started is still on the stack.
struct OpenSheet {
  explicit OpenSheet(PageContext& context) : model(context), window(model) {}
  MainSheetModel model;
  SheetWindow window;
  bool closing = false;  // closed; the window goes once the modal runs have returned
};

class SettingsSheet::Impl {
 public:
  explicit Impl(PageContext& context) : context_(context) {}

  void OpenOrRaise() {
    if (open_ != nullptr) {
      HWND sheet = open_->window.Window();
      if (sheet == nullptr) return;
      ::ShowWindow(sheet, SW_SHOW);
      ::BringWindowToTop(sheet);
      // A modal window it runs stays above it and takes the foreground.
      HWND top = InnermostModalWindow();
      if (top == nullptr) top = sheet;
      ::BringWindowToTop(top);
      ::SetForegroundWindow(top);
      return;
    }
    auto open = std::make_shared<OpenSheet>(context_);
    std::weak_ptr<OpenSheet> weak = open;
    open_ = open;
    const bool made = open->window.Create(owner_, ApplicationIcon(), [this, weak] {
      // The window has gone (its close box, Esc, its owner destroyed).
      if (auto gone = weak.lock(); gone && gone == open_) Release();
    });
    if (!made && open_ == open) Release();
  }

  void Close() {
    if (open_ == nullptr) return;
    std::shared_ptr<OpenSheet> open = open_;
    open->window.Finish(IDCANCEL);  // the active page is stored now
    if (!ModalRunsActive()) {
      open->window.Close();  // releases through the window's end
      return;
    }
    if (open->closing) return;
    open->closing = true;
    EndAllModalRuns();
    std::weak_ptr<OpenSheet> weak = open;
    RunWhenIdle([weak] {
      if (auto sheet = weak.lock()) sheet->window.Close();
    });
  }

  void Release() {
    // The objects may still be on the stack (the close box's procedure).
    DeleteWhenIdle(std::move(open_));
    open_.reset();
  }

  PageContext& context_;
  HWND owner_ = nullptr;
  std::shared_ptr<OpenSheet> open_;
};

SettingsSheet::SettingsSheet(PageContext& context) : impl_(std::make_unique<Impl>(context)) {}

SettingsSheet::~SettingsSheet() {
  Close();
  if (impl_->open_ != nullptr) {
    // Still waiting for modal runs: they cannot be waited for here.
    impl_->open_->window.Close();
    impl_->Release();
  }
}

void SettingsSheet::SetIcon(void* icon) {
  SetApplicationIcon(static_cast<HICON>(icon));
}

void SettingsSheet::SetOwner(void* window) {
  impl_->owner_ = static_cast<HWND>(window);
}

void SettingsSheet::OpenOrRaise() {
  ProcedureScope scope;
  impl_->OpenOrRaise();
}

void SettingsSheet::Close() {
  ProcedureScope scope;
  impl_->Close();
}

bool SettingsSheet::IsOpen() const {
  return impl_->open_ != nullptr;
}

void* SettingsSheet::Window() const {
  return impl_->open_ != nullptr ? impl_->open_->window.Window() : nullptr;
}

MainSheetModel* SettingsSheet::Model() const {
  return impl_->open_ != nullptr ? &impl_->open_->model : nullptr;
}

void* SettingsSheet::ButtonPageWindow() const {
  if (impl_->open_ == nullptr) return nullptr;
  return impl_->open_->window.Page(MainSheetModel::kButtonPage).Window();
}

void SettingsSheet::RefreshButtonPage() {
  if (impl_->open_ == nullptr || impl_->open_->closing) return;
  ProcedureScope scope;
  impl_->open_->window.Page(MainSheetModel::kButtonPage)
      .Dispatch(Event::Command(ID_UPDATE_CONTROL));
}

bool SettingsSheet::TranslateDialogMessage(void* msg) {
  HWND sheet = static_cast<HWND>(Window());
  if (sheet == nullptr || msg == nullptr) return false;
  ProcedureScope scope;
  const bool handled = PropSheet_IsDialogMessage(sheet, static_cast<MSG*>(msg)) != FALSE;
  // A sheet that went while handling it has had the message.
  return handled || ::IsWindow(sheet) == FALSE;
}

bool SettingsSheet::EndAllModalRuns() {
  return quillaro::EndAllModalRuns();
}

bool SettingsSheet::ModalRunsActive() {
  return quillaro::ModalRunsActive();
}

}  // namespace quillaro
