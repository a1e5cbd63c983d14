// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The Win32 host of a page model: one window built from the model's template, a modal
// dialog or a page of a property sheet, and the DialogHost its model talks to. It builds
// the template's controls, forwards the window's notifications to the model as events,
// applies the control changes the model answers with, and carries out the model's
// requests (modal dialogs and sheets, message boxes, window timers, the focus, key
// capture, the end of a dialog). It decides nothing itself, and knows no kind of control:
// each control's binder (binders/control_binder.h) turns its notifications into events
// and applies its changes.
//
// The window's own notifications: WM_INITDIALOG (kInit), PSN_SETACTIVE and PSN_KILLACTIVE
// of a page, WM_TIMER, IDOK and IDCANCEL of a dialog (the OK and Cancel buttons, Enter,
// Esc, the close box: the model ends the dialog), a command sent to the window from
// outside (kCommand) and WM_DESTROY (kDestroy). Changes are applied without raising
// events back.
#pragma once

// The models first: <windows.h> defines IDOK and IDCANCEL as macros.
#include "pages/page_model.h"

#include <windows.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "win32/ui/binders/control_binder.h"
#include "win32/ui/control_fonts.h"

namespace quillaro {

class SheetWindow;
class ThreadKeyboardHook;
struct ModalRun;

class ModelWindow final : public DialogHost {
 public:
  enum class Role { kDialog, kPage };

  ModelWindow(PageModel& model, Role role);
  ~ModelWindow() override;
  ModelWindow(const ModelWindow&) = delete;
  ModelWindow& operator=(const ModelWindow&) = delete;

  PageModel& Model() const { return model_; }
  // The window; null before it is made and after it has gone.
  HWND Window() const { return hwnd_; }

  // Delivers one event to the model and applies its answer to the window, if it exists.
  void Dispatch(const Event& event);

  // A page of `sheet` at `index`.
  void AttachToSheet(SheetWindow* sheet, int index);
  bool Active() const { return active_; }
  // The page stops being active (kKillActive), if it is.
  void KillActive();

  // The dialog procedures: a modal dialog is made with its ModelWindow as the creation
  // parameter, a page with the PROPSHEETPAGEW whose lParam is its ModelWindow.
  static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static INT_PTR CALLBACK PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  // DialogHost.
  int RunModal(PageModel& dialog) override;
  int RunModalSheet(SheetModel& sheet) override;
  int Message(const MessageRequest& request) override;
  void SetTimer(int id, int milliseconds) override;
  void KillTimer(int id) override;
  void Focus(int id) override;
  void EndDialog(int result) override;
  void CaptureKeys(int id, bool on) override;
  bool KeyDown(int vkey) const override;

 private:
  friend int RunModalDialog(PageModel& model, HWND owner);

  INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  bool OnInit(HWND window);
  void OnCommand(int id, int code, HWND control);
  bool OnNotify(const NMHDR& header);
  INT_PTR OnCtlColor(HDC dc, HWND control);
  void OnDestroy();
  // An event a control raised: to the model, unless it comes from applying changes.
  void Forward(const std::optional<Event>& event);
  void Apply(const Changes& changes);
  void ApplyOne(const ControlChange& change);
  // The binder of control `id` of this window; null for a window that is not one of its
  // addressed controls.
  const ControlBinder* BinderOf(int id, HWND control) const;
  BinderContext Context();
  void SetResult(LRESULT result) const;

  PageModel& model_;
  Role role_;
  HWND hwnd_ = nullptr;
  std::map<int, const ControlBinder*> binders_;
  std::set<int> timers_;
  ControlTexts fonts_;
  std::unique_ptr<ThreadKeyboardHook> hook_;
  int captureId_ = kNoId;  // the edit box whose keys are captured
  SheetWindow* sheet_ = nullptr;
  int pageIndex_ = -1;
  bool active_ = false;
  int applying_ = 0;        // changes being applied raise no events
  bool focusLost_ = false;  // the focus left a capturing edit box while applying
  bool initialising_ = false;
  int initFocus_ = kNoId;    // a focus asked for during kInit
  bool destroyed_ = false;   // WM_DESTROY has come
  ModalRun* run_ = nullptr;  // a dialog: its modal run
  bool ended_ = false;       // a dialog: EndDialog has been called
  int result_ = IDCANCEL;
};

// Runs the model's dialog modally, owned by `owner` (its top-level window is disabled
// meanwhile, no other window): the result the model ended it with, IDCANCEL when it was
// ended from outside or could not be made.
int RunModalDialog(PageModel& model, HWND owner);

}  // namespace quillaro
