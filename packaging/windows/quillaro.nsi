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

; A running copy keeps its file open: it is asked to end, as its menu's exit does (what it
; answers when none runs is not shown).
!macro EndRunningCopy
  ${If} ${FileExists} "$INSTDIR\Quillaro.exe"
    nsExec::Exec '"$INSTDIR\Quillaro.exe" --quit'
    Pop $0
  ${EndIf}
!macroend

Section "!$(NameProgram)" SecProgram
  SectionIn RO
  !insertmacro EndRunningCopy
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
  !insertmacro EndRunningCopy
  DeleteRegValue HKCU "${RUN_KEY}" "Quillaro"
  Delete "$SMPROGRAMS\Quillaro.lnk"
  Delete "$INSTDIR\Quillaro.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\Uninstall.exe"
  ; Only when empty: whatever else the user keeps there stays.
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
