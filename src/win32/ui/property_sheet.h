// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// A sheet model as a comctl32 property sheet (PropertySheetW): a page per model page, built
// from the page's template, the sheet's title, the start page the model names, and the
// model told how and on which page the sheet ended.
//
// Modal with OK and Cancel (PSH_NOAPPLYNOW, no help), or modeless without any of the
// standard buttons, closed with the title bar's close box or Esc. However a sheet goes,
// its active page stops being active first (kKillActive) and the model hears the end once.
#pragma once

// The models first: <windows.h> defines IDOK and IDCANCEL as macros.
#include "pages/page_model.h"

#include <windows.h>

#include <prsht.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quillaro {

class DialogTemplateBlob;
class ModelWindow;
struct ModalRun;

class SheetWindow {
 public:
  explicit SheetWindow(SheetModel& model);
  ~SheetWindow();
  SheetWindow(const SheetWindow&) = delete;
  SheetWindow& operator=(const SheetWindow&) = delete;

  // Modal: runs the sheet owned by `owner`: IDOK or IDCANCEL (also when ended from outside
  // or when the sheet cannot be made).
  int RunModal(HWND owner);
  // Modeless: makes and shows the sheet, owned by `owner` (may be null), with `icon` in its
  // title bar; false when it cannot be made. `gone` runs once its window has gone.
  bool Create(HWND owner, HICON icon, std::function<void()> gone);
  // Ends the sheet as its close box does: the end is told (Finish), the window destroyed.
  void Close();
  // The end: the active page stops being active and the model hears the end with the
  // active page. Once; nothing after the first time.
  void Finish(int result);

  HWND Window() const { return hwnd_; }
  ModelWindow& Page(int index) const { return *pages_[static_cast<std::size_t>(index)]; }
  int PageCount() const { return static_cast<int>(pages_.size()); }
  int ActivePage() const { return active_; }
  bool Finished() const { return finished_; }

  // From the pages' notifications.
  void PageActivated(int index, HWND page);
  void Applied() { applied_ = true; }
  void Reset();

 private:
  static int CALLBACK Callback(HWND window, UINT message, LPARAM lParam);
  static LRESULT CALLBACK ModelessProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR id, DWORD_PTR data);
  void OnCreated(HWND window);
  void BuildPages();
  // The sheet's header and its pages, from the model; `flags` added to the common ones.
  PROPSHEETHEADERW Header(std::vector<PROPSHEETPAGEW>& pages, HWND owner, DWORD flags);
  // A modeless sheet shows no standard buttons: they are hidden and the sheet ends above
  // them.
  void HideStandardButtons();
  // The sheet sizes its pages in its own font, the pages' font may need more room: the
  // tabs and the sheet grow to the largest page (in `page`'s font, which all pages share),
  // the buttons move with the bottom edge, and `page` fills the tabs' display area.
  void FitPages(HWND page);
  void Grow(HWND tab, int growX, int growY);

  SheetModel& model_;
  bool modeless_ = false;
  HWND hwnd_ = nullptr;
  std::wstring title_;
  std::vector<std::unique_ptr<DialogTemplateBlob>> templates_;
  std::vector<std::unique_ptr<ModelWindow>> pages_;
  int active_ = 0;
  bool applied_ = false;
  bool finished_ = false;
  std::function<void()> gone_;
  ModalRun* run_ = nullptr;
};

// Runs a sheet model modally, owned by `owner`.
int RunModalPropertySheet(SheetModel& model, HWND owner);

}  // namespace quillaro
