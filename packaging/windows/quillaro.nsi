; SPDX-FileCopyrightText: 2026 The Quillaro developers
; SPDX-License-Identifier: MIT
; The installer of Quillaro for Windows, built by makensis (Debian's nsis) from the build's
; package stage: makensis -DVERSION=... -DSTAGE=<folder with the files> -DOUTFILE=... .
;
; A per-user installation: the program under %LOCALAPPDATA%\Programs\Quillaro, an entry in
; the user's Start menu, optionally a start with Windows through the user's Run key, and an
; uninstaller in the user's list of programs. The settings (%APPDATA%\Quillaro) belong to
; the user and are never touched; the uninstaller removes only what the installer made.
; Silent installation: /S, with /AUTOSTART for the start with Windows.
; Both first end a running copy; one that does not end stops them before anything changes,
; with a message (Retry tries again), or with exit status 2 when silent.
; A 64-bit installer, like the program it installs.
Target amd64-unicode
!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "Sections.nsh"

!define PRODUCT "Quillaro"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillaro"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Quillaro"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel user
SetCompressor /SOLID lzma
BrandingText "${PRODUCT} ${VERSION}"
VIProductVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey /LANG=0 "LegalCopyright" "MIT licence"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\Quillaro.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"
!insertmacro MUI_LANGUAGE "English"

LangString NameProgram ${LANG_JAPANESE} "Quillaro"
LangString NameProgram ${LANG_ENGLISH} "Quillaro"
LangString NameAutostart ${LANG_JAPANESE} "Windows の起動時に開始する"
LangString NameAutostart ${LANG_ENGLISH} "Start with Windows"

LangString CopyStillRuns ${LANG_JAPANESE} "Quillaro が終了しません。$\r$\n$\r$\n通知領域の Quillaro を右クリックして「終了(&X)」を選ぶか、タスク マネージャーで終了させてから「再試行」を押してください。"
LangString CopyStillRuns ${LANG_ENGLISH} "Quillaro does not end.$\r$\n$\r$\nEnd it (right-click its icon in the notification area and choose $\"終了(&X)$\", or use the Task Manager), then choose Retry."
LangString SetupStopped ${LANG_JAPANESE} "Quillaro が実行中のため、インストールを中止しました。何も変更していません。"
LangString SetupStopped ${LANG_ENGLISH} "Setup stopped because Quillaro is still running. Nothing was changed."
LangString UninstallStopped ${LANG_JAPANESE} "Quillaro が実行中のため、アンインストールを中止しました。何も削除していません。"
LangString UninstallStopped ${LANG_ENGLISH} "Uninstall stopped because Quillaro is still running. Nothing was removed."
LangString ProgramRemains ${LANG_JAPANESE} "$INSTDIR\Quillaro.exe を削除できないため、アンインストールを中止しました。プログラムの一覧の項目は残してあります。"
LangString ProgramRemains ${LANG_ENGLISH} "Uninstall stopped because $INSTDIR\Quillaro.exe cannot be removed. It stays in the list of programs."

; A file that cannot be written stops the installation instead of being skipped.
AllowSkipFiles off

; Asks a running copy to end, as its menu's exit does, and waits until the installed
; program's file is free: a program that runs cannot be opened for writing, and its window
; goes before its process has ended. Sets the error flag when the file is still in use 5 s
; after --quit (which itself waits up to 10 s for the window to go).
!macro DefineEndRunningCopy UN
Function ${UN}EndRunningCopy
  ClearErrors
  ${IfNot} ${FileExists} "$INSTDIR\Quillaro.exe"
    Return
  ${EndIf}
  nsExec::Exec '"$INSTDIR\Quillaro.exe" --quit'
  Pop $0
  StrCpy $1 0
  ${Do}
    ClearErrors
    FileOpen $2 "$INSTDIR\Quillaro.exe" a
    ${IfNot} ${Errors}
      FileClose $2
      Return
    ${EndIf}
    IntOp $1 $1 + 1
    ${If} $1 >= 50
      SetErrors
      Return
    ${EndIf}
    Sleep 100
  ${Loop}
FunctionEnd
!macroend
!insertmacro DefineEndRunningCopy ""
!insertmacro DefineEndRunningCopy "un."

; Ends the running copy before anything changes; a copy that does not end stops the run
; with a message (silent: exit status 2, nothing changed), or is tried again on Retry.
!macro EndRunningCopyOrStop UN STOPPED
  ${Do}
    Call ${UN}EndRunningCopy
    ${IfNot} ${Errors}
      ${Break}
    ${EndIf}
    ${IfNot} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONSTOP "$(CopyStillRuns)" /SD IDCANCEL IDRETRY`
      DetailPrint "${STOPPED}"
      SetErrorLevel 2
      Abort "${STOPPED}"
    ${EndIf}
  ${Loop}
!macroend

Section "!$(NameProgram)" SecProgram
  SectionIn RO
  !insertmacro EndRunningCopyOrStop "" "$(SetupStopped)"
  SetOutPath "$INSTDIR"
  File "${STAGE}\Quillaro.exe"
  File "${STAGE}\README.txt"
  File "${STAGE}\LICENSE.txt"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Quillaro.lnk" "$INSTDIR\Quillaro.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Quillaro developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Quillaro.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section /o "$(NameAutostart)" SecAutostart
  WriteRegStr HKCU "${RUN_KEY}" "Quillaro" '"$INSTDIR\Quillaro.exe"'
SectionEnd

Function .onInit
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/AUTOSTART" $R1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SecAutostart}
  ${EndIf}
FunctionEnd

Section "Uninstall"
  !insertmacro EndRunningCopyOrStop "un." "$(UninstallStopped)"
  ; The program goes first: while it remains, so do its entry in the list of programs, its
  ; start with Windows, its shortcut and this uninstaller.
  Delete "$INSTDIR\Quillaro.exe"
  ${If} ${FileExists} "$INSTDIR\Quillaro.exe"
    MessageBox MB_OK|MB_ICONSTOP "$(ProgramRemains)" /SD IDOK
    DetailPrint "$(ProgramRemains)"
    SetErrorLevel 2
    Abort "$(ProgramRemains)"
  ${EndIf}
  DeleteRegValue HKCU "${RUN_KEY}" "Quillaro"
  Delete "$SMPROGRAMS\Quillaro.lnk"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\Uninstall.exe"
  ; Only when empty: whatever else the user keeps there stays.
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
