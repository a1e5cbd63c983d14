// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "win32/ui/property_sheet.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "win32/ui/dialog_template.h"
#include "win32/ui/modal_runs.h"
#include "win32/ui/model_window.h"
#include "win32/ui/ui_resources.h"
#include "win32/ui/win32_text.h"

namespace quillaro {
namespace {

// Runs a sheet model in a PropertySheetW window, either modally or modeless. Header turns the
// model's pages into ModelWindow objects and page structures, PropertySheetW makes the window, and
// its callback hands the new handle to OnCreated through g_creating. Each page activation then
// comes back through PageActivated, which records the page and grows the sheet to fit. Every
// ending that reaches Finish deactivates the current page before the model hears the result, and
// finished_ keeps later calls from repeating it.
constexpr UINT_PTR kSubclassId = 1;
constexpr int kApplyNowId = 0x3021;  // the sheet's Apply button

// The sheet being made: the callback of PropertySheetW carries no pointer of its own.
SheetWindow* g_creating = nullptr;

RECT WindowRectIn(HWND window, HWND parent) {
  RECT rect{};
  ::GetWindowRect(window, &rect);
  ::MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

}  // namespace

SheetWindow::SheetWindow(SheetModel& model) : model_(model) {}

// A modal run and a finished modeless window leave hwnd_ null, so this acts only on a modeless
// sheet that is still open. The subclass comes off first, so destroying the window here runs
// neither Finish nor gone_ on an object being destroyed.
SheetWindow::~SheetWindow() {
  if (hwnd_ != nullptr) {
    ::RemoveWindowSubclass(hwnd_, &SheetWindow::ModelessProc, kSubclassId);
    ::DestroyWindow(hwnd_);
  }
}

// Entry i of templates_ and of pages_ belongs to page i of the model. Both lists are only appended
// to, so one SheetWindow serves a single RunModal or Create.
void SheetWindow::BuildPages() {
  title_ = Wide(model_.Title());
  for (int i = 0; i < model_.PageCount(); ++i) {
    PageModel& page = model_.Page(i);
    templates_.push_back(std::make_unique<DialogTemplateBlob>(page.Template()));
    pages_.push_back(std::make_unique<ModelWindow>(page, ModelWindow::Role::kPage));
    pages_.back()->AttachToSheet(this, i);
  }
}

// The header returned points into `pages`, title_ and templates_, so the caller must keep `pages`
// alive and unresized until PropertySheetW has returned.
PROPSHEETHEADERW SheetWindow::Header(std::vector<PROPSHEETPAGEW>& pages, HWND owner, DWORD flags) {
  EnsureCommonControls();
  BuildPages();
  pages.assign(pages_.size(), PROPSHEETPAGEW{});
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    PROPSHEETPAGEW& p = pages[i];
    p.dwSize = sizeof p;
    p.dwFlags = PSP_DLGINDIRECT;  // the tab's label is the template's caption
    p.hInstance = UiModule();
    p.pResource = templates_[i]->Get();
    p.pfnDlgProc = &ModelWindow::PageProc;
    p.lParam = reinterpret_cast<LPARAM>(pages_[i].get());
  }
  const int start = model_.StartPage();
  // A start page out of range falls back to the first: with three pages, 2 is kept, while 3 or -1
  // gives 0.
  active_ = start >= 0 && start < PageCount() ? start : 0;
  PROPSHEETHEADERW header{};
  header.dwSize = sizeof header;
  header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | PSH_USECALLBACK | flags;
  header.hwndParent = owner;
  header.hInstance = UiModule();
  header.pszCaption = title_.c_str();
  header.nPages = static_cast<UINT>(pages.size());
  header.nStartPage = static_cast<UINT>(active_);
  header.ppsp = pages.data();
  header.pfnCallback = &SheetWindow::Callback;
  return header;
}

int SheetWindow::RunModal(HWND owner) {
  ModalRun* run = BeginModalRun(ModalKind::kSheet, owner);
  if (run == nullptr) return IDCANCEL;
  run_ = run;
  std::vector<PROPSHEETPAGEW> pages;
  PROPSHEETHEADERW header = Header(pages, owner, 0);
  g_creating = this;
  const INT_PTR status = ::PropertySheetW(&header);
  g_creating = nullptr;
  hwnd_ = nullptr;
  const bool endedFromOutside = run->endedFromOutside;
  const int result = status > 0 && applied_ && !endedFromOutside ? IDOK : IDCANCEL;
  Finish(result);
  run_ = nullptr;
  EndModalRun(run);
  return result;
}

bool SheetWindow::Create(HWND owner, HICON icon, std::function<void()> gone) {
  modeless_ = true;
  gone_ = std::move(gone);
  std::vector<PROPSHEETPAGEW> pages;
  PROPSHEETHEADERW header =
      Header(pages, owner, PSH_MODELESS | (icon != nullptr ? PSH_USEHICON : 0));
  header.hIcon = icon;
  g_creating = this;
  const INT_PTR made = ::PropertySheetW(&header);
  g_creating = nullptr;
  if (made == 0 || made == -1) {
    hwnd_ = nullptr;
    return false;
  }
  hwnd_ = reinterpret_cast<HWND>(made);
  if (icon != nullptr) {
    // The sheet sets the small icon only; the large one shows in the task switcher.
    ::SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    ::SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  }
  ::ShowWindow(hwnd_, SW_SHOW);
  return true;
}

int CALLBACK SheetWindow::Callback(HWND window, UINT message, LPARAM /*lParam*/) {
  ProcedureScope scope;
  if (message == PSCB_INITIALIZED && g_creating != nullptr) g_creating->OnCreated(window);
  return 0;
}

// Runs inside PropertySheetW, before RunModal or Create gets control back, so the handle and the
// subclass are in place before the sheet is shown.
void SheetWindow::OnCreated(HWND window) {
  hwnd_ = window;
  if (run_ != nullptr) ModalRunWindow(run_, window);
  if (modeless_) {
    HideStandardButtons();
    ::SetWindowSubclass(window, &SheetWindow::ModelessProc, kSubclassId,
                        reinterpret_cast<DWORD_PTR>(this));
  }
}

void SheetWindow::PageActivated(int index, HWND page) {
  active_ = index;
  FitPages(page);
}

void SheetWindow::HideStandardButtons() {
  HWND first = ::GetDlgItem(hwnd_, IDOK);
  for (const int id : {IDOK, IDCANCEL, kApplyNowId, IDHELP}) {
    if (HWND button = ::GetDlgItem(hwnd_, id)) ::ShowWindow(button, SW_HIDE);
  }
  // Without an OK button there is no edge to cut at, and the sheet keeps its height. Otherwise it
  // ends at the button's top: a sheet at 100 with the button at 450 becomes 350 high.
  if (first == nullptr) return;
  RECT sheet{};
  ::GetWindowRect(hwnd_, &sheet);
  RECT button{};
  ::GetWindowRect(first, &button);
  ::SetWindowPos(hwnd_, nullptr, 0, 0, sheet.right - sheet.left, button.top - sheet.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SheetWindow::FitPages(HWND page) {
  if (hwnd_ == nullptr || page == nullptr) return;
  HWND tab = PropSheet_GetTabControl(hwnd_);
  if (tab == nullptr) return;
  int needWidth = 0;
  int needHeight = 0;
  for (const auto& p : pages_) {
    // Pages not yet shown may have no window, so sizes come from the templates in dialog units,
    // and the active page converts them to pixels.
    RECT size{0, 0, p->Model().Template().cx, p->Model().Template().cy};
    ::MapDialogRect(page, &size);  // every page has the same font
    needWidth = std::max<int>(needWidth, size.right);
    needHeight = std::max<int>(needHeight, size.bottom);
  }
  RECT display = WindowRectIn(tab, hwnd_);
  TabCtrl_AdjustRect(tab, FALSE, &display);
  // Growth is never negative: a need of 400 by 300 in a 380 by 310 area gives growX 20 and growY
  // 0.
  const int growX = std::max<int>(0, needWidth - (display.right - display.left));
  const int growY = std::max<int>(0, needHeight - (display.bottom - display.top));
  if (growX > 0 || growY > 0) Grow(tab, growX, growY);
  // Grow may have resized the tab control, so the area is measured again before the page is
  // placed.
  display = WindowRectIn(tab, hwnd_);
  TabCtrl_AdjustRect(tab, FALSE, &display);
  const RECT now = WindowRectIn(page, hwnd_);
  if (!::EqualRect(&now, &display)) {
    ::SetWindowPos(page, nullptr, display.left, display.top, display.right - display.left,
                   display.bottom - display.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void SheetWindow::Grow(HWND tab, int growX, int growY) {
  RECT tabRect = WindowRectIn(tab, hwnd_);
  ::SetWindowPos(tab, nullptr, 0, 0, tabRect.right - tabRect.left + growX,
                 tabRect.bottom - tabRect.top + growY, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  for (HWND child = ::GetWindow(hwnd_, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (child == tab) continue;
    const RECT r = WindowRectIn(child, hwnd_);
    // tabRect still holds the tabs' old bottom. If that was 300 and growY is 20, a button at 310
    // moves to 330, while a page starting at 30 stays put.
    if (r.top >= tabRect.bottom) {
      // The buttons below the tabs, and the line above them.
      ::SetWindowPos(child, nullptr, r.left + growX, r.top + growY, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  RECT sheet{};
  ::GetWindowRect(hwnd_, &sheet);
  ::SetWindowPos(hwnd_, nullptr, 0, 0, sheet.right - sheet.left + growX,
                 sheet.bottom - sheet.top + growY, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK SheetWindow::ModelessProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT_PTR /*id*/, DWORD_PTR data) {
  ProcedureScope scope;
  auto* self = reinterpret_cast<SheetWindow*>(data);
  switch (message) {
    case WM_SYSCOMMAND:
      // The system uses the low four bits of wParam itself, so they are masked off before
      // comparing.
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        self->Close();
        return 0;
      }
      break;
    case WM_CLOSE:
      self->Close();
      return 0;
    case WM_COMMAND:
      // Esc (IDCANCEL) closes the sheet like its close box, once the dialog manager that
      // turned the key into the command is done with the sheet; Enter (IDOK) does nothing.
      if (LOWORD(wParam) == IDCANCEL) {
        ::PostMessageW(window, WM_CLOSE, 0, 0);
        return 0;
      }
      if (LOWORD(wParam) == IDOK) return 0;
      break;
    case WM_DESTROY:
      // Destroyed with its owner, without a close: the end is told all the same.
      self->Finish(IDCANCEL);
      break;
    case WM_NCDESTROY: {
      ::RemoveWindowSubclass(window, &SheetWindow::ModelessProc, kSubclassId);
      self->hwnd_ = nullptr;
      // The callback may release this object, so it is moved to a local and runs last; `self` is
      // not touched after this line.
      std::function<void()> gone = std::move(self->gone_);
      const LRESULT result = ::DefSubclassProc(window, message, wParam, lParam);
      if (gone) gone();
      return result;
    }
    default:
      break;
  }
  return ::DefSubclassProc(window, message, wParam, lParam);
}

// Finish comes first, while the page windows still exist. DestroyWindow can run gone_ before it
// returns, so no member is used after it.
void SheetWindow::Close() {
  Finish(IDCANCEL);
  if (hwnd_ != nullptr) ::DestroyWindow(hwnd_);
}

// Only deactivates the page; the model hears the end later, from Finish.
void SheetWindow::Reset() {
  if (active_ >= 0 && active_ < PageCount()) Page(active_).KillActive();
}

void SheetWindow::Finish(int result) {
  if (finished_) return;
  // Set before the calls below, so a Finish reached from within them, or from the WM_DESTROY that
  // follows Close, returns at once.
  finished_ = true;
  if (active_ >= 0 && active_ < PageCount()) Page(active_).KillActive();
  model_.Ended(active_, result);
}

int RunModalPropertySheet(SheetModel& model, HWND owner) {
  SheetWindow sheet(model);
  return sheet.RunModal(owner);
}

}  // namespace quillaro
