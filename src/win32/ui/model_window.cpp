// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "win32/ui/model_window.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "platform/keyhook/keyboard_hook.h"
#include "win32/ui/dialog_template.h"
#include "win32/ui/message_box.h"
#include "win32/ui/modal_runs.h"
#include "win32/ui/property_sheet.h"
#include "win32/ui/ui_resources.h"
#include "win32/ui/win32_text.h"

namespace quillaro {
namespace {

bool IsButtonKind(ControlKind kind) {
  return kind == ControlKind::kPushButton || kind == ControlKind::kDefPushButton ||
         kind == ControlKind::kRadio || kind == ControlKind::kCheckBox;
}

COLORREF ColourOf(const Rgb& rgb) {
  return RGB(rgb.r, rgb.g, rgb.b);
}

// A check box's or radio's focus rectangle. The button's own hugs the text's advance, so a
// last glyph whose ink reaches its advance runs into it; this one leaves two clear pixels
// on each side of the text, and stays inside the control where the text fills it. Drawn
// dot by dot rather than inverted, so that a repaint of a focused button keeps it.
LRESULT DrawCheckFocus(const NMCUSTOMDRAW& draw) {
  if (draw.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYPOSTPAINT | CDRF_SKIPPOSTPAINT;
  if (draw.dwDrawStage != CDDS_POSTPAINT || (draw.uItemState & CDIS_FOCUS) == 0) {
    return CDRF_DODEFAULT;
  }
  constexpr int kGap = 2;
  HWND control = draw.hdr.hwndFrom;
  HDC dc = draw.hdc;
  const auto font = reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
  HGDIOBJ old = ::SelectObject(dc, font != nullptr ? font : ::GetStockObject(DEFAULT_GUI_FONT));
  RECT client{};
  ::GetClientRect(control, &client);
  // The label follows the mark (12 pixels at 96 dpi, and one) and half a digit's width.
  INT digit = 0;
  ::GetCharWidth32W(dc, L'0', L'0', &digit);
  RECT room = client;
  room.left += ::MulDiv(12, static_cast<int>(::GetDpiForWindow(control)), 96) + 1 + digit / 2;
  const std::wstring text = TextOfWindow(control);
  RECT extent = room;
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &extent,
              DT_CALCRECT | DT_SINGLELINE);
  ::SelectObject(dc, old);
  const int height = extent.bottom - extent.top;
  const int top = room.top + (room.bottom - room.top - height) / 2;
  RECT focus{room.left - kGap, top, extent.right + kGap + 1, top + height};
  RECT inside{};
  if (!::IntersectRect(&inside, &focus, &client)) return CDRF_DODEFAULT;
  const COLORREF ink = ::GetSysColor(COLOR_WINDOWTEXT);
  for (int x = inside.left; x < inside.right; x += 2) {
    ::SetPixel(dc, x, inside.top, ink);
    ::SetPixel(dc, x, inside.bottom - 1, ink);
  }
  for (int y = inside.top; y < inside.bottom; y += 2) {
    ::SetPixel(dc, inside.left, y, ink);
    ::SetPixel(dc, inside.right - 1, y, ink);
  }
  return CDRF_DODEFAULT;
}

}  // namespace

ModelWindow::ModelWindow(PageModel& model, Role role) : model_(model), role_(role) {
  for (const ControlTemplate& c : model_.Template().controls) {
    if (c.id != kNoId) kinds_[c.id] = c.kind;
  }
}

ModelWindow::~ModelWindow() {
  if (hook_) hook_->Remove();
}

void ModelWindow::AttachToSheet(SheetWindow* sheet, int index) {
  sheet_ = sheet;
  pageIndex_ = index;
}

INT_PTR CALLBACK ModelWindow::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ProcedureScope scope;
  if (message == WM_INITDIALOG) {
    ::SetWindowLongPtrW(window, DWLP_USER, lParam);
  }
  auto* self = reinterpret_cast<ModelWindow*>(::GetWindowLongPtrW(window, DWLP_USER));
  if (self == nullptr) return FALSE;
  if (message == WM_INITDIALOG) return self->OnInit(window) ? TRUE : FALSE;
  return self->OnMessage(message, wParam, lParam);
}

INT_PTR CALLBACK ModelWindow::PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ProcedureScope scope;
  if (message == WM_INITDIALOG) {
    const auto* page = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
    ::SetWindowLongPtrW(window, DWLP_USER, page->lParam);
  }
  auto* self = reinterpret_cast<ModelWindow*>(::GetWindowLongPtrW(window, DWLP_USER));
  if (self == nullptr) return FALSE;
  if (message == WM_INITDIALOG) return self->OnInit(window) ? TRUE : FALSE;
  return self->OnMessage(message, wParam, lParam);
}

bool ModelWindow::OnInit(HWND window) {
  hwnd_ = window;
  // The controls in creation order, which is the template's.
  controls_.clear();
  for (HWND child = ::GetWindow(window, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    controls_.push_back(child);
  }
  const auto& controls = model_.Template().controls;
  if (controls_.size() != controls.size()) controls_.clear();
  const HFONT font = reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0));
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (controls[i].kind == ControlKind::kIcon) {
      ::SendMessageW(controls_[i], STM_SETICON, reinterpret_cast<WPARAM>(ApplicationIcon()), 0);
    } else {
      fonts_.Fit(controls_[i], controls[i].kind, font);
    }
  }
  if (run_ != nullptr) ModalRunWindow(run_, window);

  initialising_ = true;
  Dispatch(Event::Init());
  initialising_ = false;
  if (initFocus_ != kNoId) {
    // The dialog manager's own focus, with an edit box's text selected whole.
    if (HWND control = ::GetDlgItem(window, initFocus_)) {
      ::SendMessageW(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
      return false;
    }
  }
  return true;
}

INT_PTR ModelWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
      return TRUE;
    case WM_NOTIFY:
      return OnNotify(*reinterpret_cast<const NMHDR*>(lParam)) ? TRUE : FALSE;
    case WM_HSCROLL: {
      auto* control = reinterpret_cast<HWND>(lParam);
      if (control == nullptr || applying_ > 0) return FALSE;
      const int id = ::GetDlgCtrlID(control);
      // Every move of the thumb but the end of a drag, whose release comes as its own
      // notification.
      if (KindOf(id) == ControlKind::kSlider && LOWORD(wParam) != TB_ENDTRACK) {
        const int position = static_cast<int>(::SendMessageW(control, TBM_GETPOS, 0, 0));
        Dispatch(Event::SliderMoved(id, position));
      }
      return TRUE;
    }
    case WM_TIMER:
      if (timers_.contains(static_cast<int>(wParam))) {
        Dispatch(Event::Timer(static_cast<int>(wParam)));
        return TRUE;
      }
      return FALSE;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      return OnCtlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_DESTROY:
      OnDestroy();
      return FALSE;
    case WM_NCDESTROY:
      ::SetWindowLongPtrW(hwnd_, DWLP_USER, 0);
      hwnd_ = nullptr;
      controls_.clear();
      return FALSE;
    default:
      return FALSE;
  }
}

void ModelWindow::OnCommand(int id, int code, HWND control) {
  if (role_ == Role::kDialog && (id == IDOK || id == IDCANCEL)) {
    // The buttons, Enter and Esc, and the close box (DefDlgProc sends IDCANCEL for it).
    if (code == BN_CLICKED || control == nullptr) {
      Dispatch(id == IDOK ? Event::Ok() : Event::Cancel());
    }
    return;
  }
  if (control == nullptr) {
    // A command sent to the window (ID_UPDATE_CONTROL from the tray).
    if (code == 0) Dispatch(Event::Command(id));
    return;
  }
  const ControlKind kind = KindOf(id);
  if (applying_ > 0) {
    if (kind == ControlKind::kEdit && code == EN_KILLFOCUS) focusLost_ = true;
    return;
  }
  if (IsButtonKind(kind) && code == BN_CLICKED) {
    const bool checkable = kind == ControlKind::kRadio || kind == ControlKind::kCheckBox;
    const bool checked = checkable && ::SendMessageW(control, BM_GETCHECK, 0, 0) ==
                                          static_cast<LRESULT>(BST_CHECKED);
    Dispatch(Event::Click(id, checked));
  } else if (kind == ControlKind::kListBox && code == LBN_SELCHANGE) {
    Dispatch(Event::SelChange(id, static_cast<int>(::SendMessageW(control, LB_GETCURSEL, 0, 0))));
  } else if (kind == ControlKind::kComboList && code == CBN_SELCHANGE) {
    Dispatch(Event::SelChange(id, static_cast<int>(::SendMessageW(control, CB_GETCURSEL, 0, 0))));
  } else if (kind == ControlKind::kEdit) {
    if (code == EN_CHANGE) Dispatch(Event::EditChange(id, Utf8(TextOfWindow(control))));
    if (code == EN_SETFOCUS) Dispatch(Event::Focus(id, true));
    if (code == EN_KILLFOCUS) Dispatch(Event::Focus(id, false));
  }
}

bool ModelWindow::OnNotify(const NMHDR& header) {
  const int id = static_cast<int>(header.idFrom);
  if (header.code == static_cast<UINT>(NM_CUSTOMDRAW) && header.hwndFrom != nullptr &&
      (KindOf(id) == ControlKind::kRadio || KindOf(id) == ControlKind::kCheckBox)) {
    SetResult(DrawCheckFocus(*reinterpret_cast<const NMCUSTOMDRAW*>(&header)));
    return true;
  }
  if (header.code == static_cast<UINT>(NM_RELEASEDCAPTURE) && header.hwndFrom != nullptr &&
      KindOf(id) == ControlKind::kSlider) {
    const int position = static_cast<int>(::SendMessageW(header.hwndFrom, TBM_GETPOS, 0, 0));
    Dispatch(Event::SliderReleased(id, position));
    return true;
  }
  if (role_ != Role::kPage || sheet_ == nullptr) return false;
  switch (header.code) {
    case PSN_SETACTIVE:
      if (sheet_->Finished()) {
        SetResult(0);
        return true;
      }
      sheet_->PageActivated(pageIndex_, hwnd_);
      active_ = true;
      Dispatch(Event::SetActive());
      SetResult(0);
      return true;
    case PSN_KILLACTIVE:
      KillActive();
      SetResult(FALSE);
      return true;
    case PSN_APPLY:
      sheet_->Applied();
      SetResult(PSNRET_NOERROR);
      return true;
    case PSN_RESET:
      // Cancel, Esc or the close box of the sheet: the active page hears of it first.
      sheet_->Reset();
      return true;
    case PSN_QUERYCANCEL:
      SetResult(FALSE);
      return true;
    default:
      return false;
  }
}

void ModelWindow::SetResult(LRESULT result) const {
  ::SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, result);
}

INT_PTR ModelWindow::OnCtlColor(HDC dc, HWND control) {
  const auto it = looks_.find(::GetDlgCtrlID(control));
  if (it == looks_.end() || !it->second.editable) return FALSE;
  // A read-only box drawn like an editable one: the look's text on the window colour.
  ::SetTextColor(dc, ColourOf(it->second.text));
  ::SetBkColor(dc, ::GetSysColor(COLOR_WINDOW));
  return reinterpret_cast<INT_PTR>(::GetSysColorBrush(COLOR_WINDOW));
}

void ModelWindow::KillActive() {
  if (!active_) return;
  active_ = false;
  Dispatch(Event::KillActive());
}

void ModelWindow::OnDestroy() {
  // A page still active when its sheet goes stops being active first.
  KillActive();
  if (hook_) hook_->Remove();
  for (const int id : timers_) ::KillTimer(hwnd_, static_cast<UINT_PTR>(id));
  timers_.clear();
  Dispatch(Event::Destroy());
  destroyed_ = true;
}

void ModelWindow::Dispatch(const Event& event) {
  if (destroyed_) return;
  const Changes changes = model_.Handle(event, *this);
  if (hwnd_ != nullptr && event.kind != EventKind::kDestroy) Apply(changes);
}

void ModelWindow::Apply(const Changes& changes) {
  ++applying_;
  for (const ControlChange& change : changes) ApplyOne(change);
  --applying_;
  if (applying_ == 0 && focusLost_) {
    // A capturing box that lost the focus to a change (disabled while focused) stops
    // capturing as if the user had left it.
    focusLost_ = false;
    if (captureId_ != kNoId && ::GetFocus() != ::GetDlgItem(hwnd_, captureId_)) {
      Dispatch(Event::Focus(captureId_, false));
    }
  }
}

void ModelWindow::ApplyOne(const ControlChange& c) {
  HWND control = ::GetDlgItem(hwnd_, c.id);
  if (control == nullptr) return;
  const ControlKind kind = KindOf(c.id);
  const bool list = kind == ControlKind::kListBox;
  const bool combo = kind == ControlKind::kComboList;
  if (c.items && (list || combo)) {
    ::SendMessageW(control, WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(control, list ? LB_RESETCONTENT : CB_RESETCONTENT, 0, 0);
    std::size_t bytes = 0;
    for (const std::string& item : *c.items) bytes += (item.size() + 1) * sizeof(wchar_t);
    ::SendMessageW(control, list ? LB_INITSTORAGE : CB_INITSTORAGE, c.items->size(),
                   static_cast<LPARAM>(bytes));
    for (const std::string& item : *c.items) {
      const std::wstring text = Wide(item);
      ::SendMessageW(control, list ? LB_ADDSTRING : CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(text.c_str()));
    }
    ::SendMessageW(control, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(control, nullptr, TRUE);
    if (combo) {
      fonts_.Fit(control, kind, reinterpret_cast<HFONT>(::SendMessageW(hwnd_, WM_GETFONT, 0, 0)));
    }
  }
  if (c.selection && (list || combo)) {
    ::SendMessageW(control, list ? LB_SETCURSEL : CB_SETCURSEL, static_cast<WPARAM>(*c.selection),
                   0);
  }
  if (c.range && kind == ControlKind::kSlider) {
    ::SendMessageW(control, TBM_SETRANGEMIN, FALSE, c.range->min);
    ::SendMessageW(control, TBM_SETRANGEMAX, FALSE, c.range->max);
    ::SendMessageW(control, TBM_SETTICFREQ, static_cast<WPARAM>(c.range->tickFrequency), 0);
    ::SendMessageW(control, TBM_SETPAGESIZE, 0, c.range->pageSize);
    ::SendMessageW(control, TBM_SETLINESIZE, 0, 1);
  }
  if (c.position && kind == ControlKind::kSlider) {
    ::SendMessageW(control, TBM_SETPOS, TRUE, *c.position);
  }
  if (c.text) {
    ::SetWindowTextW(control, Wide(*c.text).c_str());
    fonts_.Fit(control, kind, reinterpret_cast<HFONT>(::SendMessageW(hwnd_, WM_GETFONT, 0, 0)));
  }
  if (c.look) {
    looks_[c.id] = *c.look;
    ::InvalidateRect(control, nullptr, TRUE);
  }
  if (c.checked) {
    ::SendMessageW(control, BM_SETCHECK, *c.checked ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  if (c.enabled) ::EnableWindow(control, *c.enabled ? TRUE : FALSE);
  if (c.visible) ::ShowWindow(control, *c.visible ? SW_SHOW : SW_HIDE);
}

ControlKind ModelWindow::KindOf(int id) const {
  const auto it = kinds_.find(id);
  return it != kinds_.end() ? it->second : ControlKind::kIcon;  // kIcon: never addressed
}

int ModelWindow::RunModal(PageModel& dialog) {
  return RunModalDialog(dialog, hwnd_);
}

int ModelWindow::RunModalSheet(SheetModel& sheet) {
  return RunModalPropertySheet(sheet, hwnd_);
}

int ModelWindow::Message(const MessageRequest& request) {
  return ShowMessageBox(hwnd_, request);
}

void ModelWindow::SetTimer(int id, int milliseconds) {
  if (hwnd_ == nullptr) return;
  ::SetTimer(hwnd_, static_cast<UINT_PTR>(id), static_cast<UINT>(milliseconds), nullptr);
  timers_.insert(id);
}

void ModelWindow::KillTimer(int id) {
  if (hwnd_ != nullptr) ::KillTimer(hwnd_, static_cast<UINT_PTR>(id));
  timers_.erase(id);
}

void ModelWindow::Focus(int id) {
  if (hwnd_ == nullptr) return;
  if (initialising_) {
    initFocus_ = id;
    return;
  }
  if (HWND control = ::GetDlgItem(hwnd_, id)) {
    ::SendMessageW(hwnd_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
  }
}

void ModelWindow::EndDialog(int result) {
  if (role_ != Role::kDialog || hwnd_ == nullptr || ended_) return;
  ended_ = true;
  result_ = result;
  ::EndDialog(hwnd_, result);
}

void ModelWindow::CaptureKeys(int id, bool on) {
  if (!on) {
    if (hook_) hook_->Remove();
    captureId_ = kNoId;
    return;
  }
  if (!hook_) hook_ = std::make_unique<ThreadKeyboardHook>();
  captureId_ = id;
  hook_->Install([this, id](std::int32_t vkey, std::int32_t lparam) {
    ProcedureScope scope;
    Dispatch(Event::Key(id, vkey, lparam));
  });
}

bool ModelWindow::KeyDown(int vkey) const {
  BYTE state[256] = {};
  if (!::GetKeyboardState(state)) return false;
  return (state[static_cast<unsigned>(vkey) & 0xFFu] & 0xF0) != 0;
}

int RunModalDialog(PageModel& model, HWND owner) {
  ModalRun* run = BeginModalRun(ModalKind::kDialog, owner);
  if (run == nullptr) return IDCANCEL;
  EnsureCommonControls();
  const DialogTemplateBlob blob(model.Template());
  ModelWindow window(model, ModelWindow::Role::kDialog);
  window.run_ = run;
  const INT_PTR status = ::DialogBoxIndirectParamW(
      UiModule(), blob.Get(), owner, &ModelWindow::DialogProc, reinterpret_cast<LPARAM>(&window));
  const bool endedFromOutside = run->endedFromOutside;
  EndModalRun(run);
  if (status == -1 || endedFromOutside || !window.ended_) return IDCANCEL;
  return window.result_;
}

}  // namespace quillaro
