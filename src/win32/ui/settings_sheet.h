// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The settings windows of the Windows program: the main settings sheet, a modeless property
// sheet with the button, stick and test pages, and every dialog, sheet and message box its
// pages open, drawn in native Win32 over the page models. The program's shell (the main
// frame) reaches them through this class alone.
//
// Threads: the user-interface thread, the one that made the object. Window and icon
// handles and messages are passed as void* (HWND, HICON, MSG*), so that this header needs
// no Windows header.
//
// Modal runs: a dialog, the per-button sheet and a message box run their own nested message
// loops, owned by the window that asked (never by the application), so the main frame and
// its tray icon keep working while one is open: a tray command is then handled inside the
// innermost loop. The runs are entries of the thread's one modal-run stack
// (win32/ui/modal_runs.h), which ends them innermost first, each once the one inside it has
// returned.
#pragma once

#include <memory>

#include "pages/page_model.h"

namespace quillaro {

class MainSheetModel;

class SettingsSheet {
 public:
  explicit SettingsSheet(PageContext& context);
  // Closes an open sheet (Close). Must not run while ModalRunsActive(): the models of the
  // runs still live on the stack below.
  ~SettingsSheet();
  SettingsSheet(const SettingsSheet&) = delete;
  SettingsSheet& operator=(const SettingsSheet&) = delete;

  // The title bar's icon (an HICON that the caller keeps while the sheet may open), also
  // shown by the test page. Without one: icon 128 of the program's module, when it has one.
  void SetIcon(void* icon);
  // The window that owns the sheet (the hidden main frame); null for none.
  void SetOwner(void* window);

  // ID_SHOWSETTINGDIALOG: opens the sheet on the page it was last closed on; when one is
  // open, brings it to the top with the modal window it runs, if any. Never a second one.
  void OpenOrRaise();
  // Closes the open sheet as its close box does: the active page stops being active and
  // is stored as the page to open on, before the call returns. The window goes at once;
  // while modal runs are active they are ended first and the window goes once they have
  // all returned. Nothing when no sheet is open.
  void Close();
  bool IsOpen() const;
  // The sheet's window (an HWND); null while none is open.
  void* Window() const;
  // The open sheet's model; null while none is open.
  MainSheetModel* Model() const;
  // The button page's window (an HWND), the owner of the runs it asks for; null while none
  // is open or the page has not been shown yet.
  void* ButtonPageWindow() const;
  // ID_UPDATE_CONTROL: refreshes the button page from memory once its window exists;
  // before that the page fills itself when first shown.
  void RefreshButtonPage();
  // For the program's message loop, before TranslateMessage: true when `msg` (a MSG*) was
  // a keyboard message for the open sheet (Tab, arrows, Esc) and has been handled; it must
  // then be neither translated nor dispatched.
  bool TranslateDialogMessage(void* msg);

  // Ends every modal run the settings windows have started (dialogs, per-button sheets,
  // message boxes), innermost first: each returns to the model that asked as its Cancel
  // would (IDCANCEL; a message box its cancel choice or its only button), as soon as
  // control gets back to its loop, and none starts until they have all returned. False
  // when none was running.
  static bool EndAllModalRuns();
  static bool ModalRunsActive();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quillaro
