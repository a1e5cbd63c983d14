// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// What the program's shell asks of the settings windows (the main settings sheet and the
// dialogs it opens). The shell owns the main window, the tray and the shutdown; the
// settings windows own everything the user edits.
//
// All calls run on the user-interface thread.
#pragma once

#include <windows.h>

namespace quillaro {

class SettingsWindows {
 public:
  virtual ~SettingsWindows() = default;

  // ID_SHOWSETTINGDIALOG: opens the settings sheet, or brings the open one to the front.
  virtual void OpenOrRaise() = 0;
  virtual bool IsOpen() const = 0;
  // Closes the open sheet as its close box would: the sheet stores what it stores when the
  // user closes it (the page it shows). Nothing when none is open. Never called while a
  // modal run of the sheet is still on the stack.
  virtual void Close() = 0;
  // Ends every modal dialog, sheet and message box the settings windows run, innermost
  // first; each returns IDCANCEL to its caller once the stack has unwound to it.
  virtual void EndAllModalRuns() = 0;
  // Whether a modal run is still on the stack (an exit must wait until none is).
  virtual bool InModalRun() const = 0;
  // ID_UPDATE_CONTROL: the button page shows the assignments in memory again (another
  // favourite was chosen from the tray menu).
  virtual void RefreshButtonPage() = 0;
  // Keyboard navigation of the modeless sheet: true when `message` was for the sheet and
  // has been handled (IsDialogMessage); the message loop then dispatches it no further.
  virtual bool TranslateDialogMessage(MSG& message) = 0;
};

}  // namespace quillaro
