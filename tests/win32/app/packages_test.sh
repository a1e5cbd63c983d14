#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Quillaro developers
# SPDX-License-Identifier: MIT
# The Windows packages: the zip holds exactly the program, the Windows users' README, LICENSE
# and the empty Quillaro.ini that keeps the settings in the unpacked folder, and its program
# runs; the installer, run silently under Wine, puts the program, the Start-menu entry, the
# Run key (asked for with /AUTOSTART) and the uninstaller's entry in place. The installed
# program's dialogs are drawn in a Japanese face that the prefix has, their texts whole. A
# running copy that does not end (stopped with SIGSTOP) stops setup and uninstall with exit
# status 2 before they change anything; once it can end, setup ends it and replaces the
# program, and the uninstaller ends it and removes everything but the user's settings.
#   packages_test.sh WINE_RUN ZIP INSTALLER PROBE WORK_DIR
# WINE_RUN runs programs in a prefix without the dialog font (no font names mapped) whose
# Quillaro.exe runs in Wine's desktop, on the display this script is given; its Wine server
# is ended on the way out.
set -eu
absolute() {
  echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
}
wine_run=$(absolute "$1")
zip=$(absolute "$2")
installer=$(absolute "$3")
probe=$(absolute "$4")
work=$5
trap '"$wine_run" --stop' EXIT

fail() {
  echo "packages_test: $*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work"

# The zip.
(cd "$work" && cmake -E tar xf "$zip")
name=$(basename "$zip" .zip)
listing=$(cd "$work" && find "$name" -type f | sort | tr '\n' ' ')
expected="$name/LICENSE.txt $name/Quillaro.exe $name/Quillaro.ini $name/README.txt "
[ "$listing" = "$expected" ] || fail "the zip holds '$listing', not '$expected'"
[ ! -s "$work/$name/Quillaro.ini" ] || fail "the zip's Quillaro.ini is not empty"
# The README for Windows users: UTF-8 with a byte-order mark and CR LF, for Notepad, in
# Japanese and English, naming both settings folders.
readme="$work/$name/README.txt"
[ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "README.txt has no BOM"
lines=$(wc -l <"$readme")
crlf=$(grep -c "$(printf '\r')\$" "$readme")
[ "$lines" -gt 20 ] && [ "$crlf" = "$lines" ] || fail "README.txt: $crlf of $lines lines end in CR LF"
for text in 'Quillaro とは' 'What Quillaro does' '%APPDATA%\Quillaro' 'shell:startup' '終了(&X)'; do
  grep -qF "$text" "$readme" || fail "README.txt does not say '$text'"
done
version=$("$wine_run" "$work/$name/Quillaro.exe" --version)
case "$version" in
  "Quillaro Version "*) ;;
  *) fail "the zip's program says '$version' to --version" ;;
esac
# With its Quillaro.ini beside it the program keeps its settings in its own folder.
folder=$("$wine_run" winepath -w "$work/$name" | tr -d '\r')
"$wine_run" "$work/$name/Quillaro.exe" --help | tr -d '\r' | grep -qF "(here: $folder)" ||
  fail "the unpacked program does not keep its settings in $folder"
echo "zip: $listing"

# The installer, silently, for this prefix's user.
unix_of() {
  "$wine_run" winepath -u "$("$wine_run" cmd /c echo "$1" | tr -d '\r')" | tr -d '\r'
}
programs=$(unix_of '%LOCALAPPDATA%')/Programs/Quillaro
start_menu=$(unix_of '%APPDATA%')/Microsoft/Windows/Start\ Menu/Programs
settings=$(unix_of '%APPDATA%')/Quillaro
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillaro'
rm -rf "$programs" "$settings"
# As on Windows, setup and the uninstaller share the desktop of the program they end.
for program in "$(basename "$installer")" Uninstall.exe; do
  "$wine_run" reg add "HKCU\\Software\\Wine\\AppDefaults\\$program\\Explorer" /v Desktop \
    /d Quillaro /f >/dev/null
done

"$wine_run" "$installer" /S /AUTOSTART || fail "the silent installation failed"
for f in Quillaro.exe README.txt LICENSE.txt Uninstall.exe; do
  [ -f "$programs/$f" ] || fail "the installer left no $f in $programs"
done
[ ! -e "$programs/Quillaro.ini" ] || fail "the installed program would keep its settings beside it"
[ -f "$start_menu/Quillaro.lnk" ] || fail "no Start-menu entry in $start_menu"
"$wine_run" reg query "$run_key" /v Quillaro | tr -d '\r' | grep -qF 'Quillaro.exe' ||
  fail "no Run key for the start with Windows"
"$wine_run" reg query "$uninstall_key" /v UninstallString >/dev/null ||
  fail "no entry in the list of programs"
"$wine_run" "$programs/Quillaro.exe" --version | grep -q '^Quillaro Version ' ||
  fail "the installed program does not run"
echo "installer: program, Start-menu entry, Run key and uninstaller entry in place"

# The dialogs in a prefix without their template's font: built in an installed Japanese
# face (the detection dialog is as wide as its dialog units are in that face), every text
# of the button page whole (none needs its tooltip).
# The program and the probe run with Windows in Japanese, as its users run it.
face=$(LC_ALL=ja_JP.UTF-8 "$wine_run" "$probe" face | tr -d '\r')
[ -n "$face" ] && [ "$face" != "ＭＳ Ｐゴシック" ] ||
  fail "the dialogs would use '$face' in a prefix without ＭＳ Ｐゴシック"
LC_ALL=ja_JP.UTF-8 "$wine_run" "$programs/Quillaro.exe" &
copy=$!
seen=$(LC_ALL=ja_JP.UTF-8 "$wine_run" "$probe" sheet | tr -d '\r') || fail "the installed program's settings did not open"
# shellcheck disable=SC2086 # three numbers
set -- $seen
[ "$1" = 0 ] || fail "$1 texts of the button page do not fit in $face"
[ "$2" = "$3" ] || fail "the detection dialog is $2 pixels wide, not the $3 of $face"
echo "dialogs: built in $face (detection dialog $2 pixels wide), every text of the button page whole"

# A copy that does not end: stopped, it holds its program and answers no --quit. Setup
# and uninstall stop (status 2) and leave everything as it was.
tr '\0' ' ' <"/proc/$copy/cmdline" | grep -q 'Quillaro\.exe' ||
  fail "process $copy is not the program but $(tr '\0' ' ' <"/proc/$copy/cmdline")"
kill -STOP "$copy"
echo "left by the test" >>"$programs/README.txt"
installed() {
  for f in Quillaro.exe README.txt LICENSE.txt Uninstall.exe; do
    [ -f "$programs/$f" ] || fail "$1: $f has gone"
  done
  [ -f "$start_menu/Quillaro.lnk" ] || fail "$1: the Start-menu entry has gone"
  "$wine_run" reg query "$run_key" /v Quillaro >/dev/null 2>&1 || fail "$1: the Run key has gone"
  "$wine_run" reg query "$uninstall_key" /v UninstallString >/dev/null 2>&1 ||
    fail "$1: the entry in the list of programs has gone"
  grep -q "left by the test" "$programs/README.txt" || fail "$1: the files were replaced"
}
status=0
"$wine_run" "$installer" /S /AUTOSTART || status=$?
[ "$status" = 2 ] || fail "setup over a copy that does not end exited $status, not 2"
installed "setup over a copy that does not end"
status=0
"$wine_run" "$programs/Uninstall.exe" /S "_?=$("$wine_run" winepath -w "$programs" | tr -d '\r')" ||
  status=$?
[ "$status" = 2 ] || fail "the uninstaller with a copy that does not end exited $status, not 2"
installed "the uninstaller with a copy that does not end"
echo "a copy that does not end: setup and uninstall stop with status 2, nothing changed"

# Once it can end, setup ends it and then replaces the program.
kill -CONT "$copy"
"$wine_run" "$installer" /S /AUTOSTART || fail "setup over a running copy failed"
status=0
wait "$copy" || status=$?
[ "$status" = 0 ] || fail "the running copy ended with status $status"
! grep -q "left by the test" "$programs/README.txt" || fail "setup did not replace the files"
echo "a running copy: setup ends it, then replaces the program"

# The user's settings, as the program would have made them, stay after the uninstall,
# which ends the running copy first.
mkdir -p "$settings/ButtonSetting"
printf '[App]\r\niSaveVersion=1\r\n' >"$settings/Quillaro.ini"
: >"$settings/ButtonSetting/mine.ini"
LC_ALL=ja_JP.UTF-8 "$wine_run" "$programs/Quillaro.exe" &
copy=$!
LC_ALL=ja_JP.UTF-8 "$wine_run" "$probe" sheet >/dev/null || fail "the installed program did not start again"
# _?= runs the uninstaller in place and waits for it (it then leaves itself behind).
"$wine_run" "$programs/Uninstall.exe" /S "_?=$("$wine_run" winepath -w "$programs" | tr -d '\r')" ||
  fail "the silent uninstallation failed"
for f in Quillaro.exe README.txt LICENSE.txt; do
  [ ! -e "$programs/$f" ] || fail "the uninstaller left $f"
done
[ ! -e "$start_menu/Quillaro.lnk" ] || fail "the uninstaller left the Start-menu entry"
if "$wine_run" reg query "$run_key" /v Quillaro >/dev/null 2>&1; then
  fail "the uninstaller left the Run key"
fi
if "$wine_run" reg query "$uninstall_key" >/dev/null 2>&1; then
  fail "the uninstaller left its entry in the list of programs"
fi
[ -f "$settings/Quillaro.ini" ] && [ -f "$settings/ButtonSetting/mine.ini" ] ||
  fail "the uninstaller removed the user's settings"
wait "$copy" || fail "the running copy did not end well when uninstalled"
rm -rf "$programs" "$settings"
echo "uninstaller: the running copy ended, everything it installed removed, the settings kept"
