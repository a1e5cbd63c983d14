#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Quillaro developers
# SPDX-License-Identifier: MIT
# The Windows packages: the zip holds exactly the program, README, LICENSE and the empty
# Quillaro.ini that keeps the settings in the unpacked folder, and its program runs; the
# installer, run silently under Wine, puts the program, the Start-menu entry, the Run key
# (asked for with /AUTOSTART) and the uninstaller's entry in place, and its uninstaller
# removes them all again but leaves the user's settings.
#   packages_test.sh WINE_RUN ZIP INSTALLER WORK_DIR
set -eu
absolute() {
  echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
}
wine_run=$(absolute "$1")
zip=$(absolute "$2")
installer=$(absolute "$3")
work=$4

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

# The user's settings, as the program would have made them, stay after the uninstall.
mkdir -p "$settings/ButtonSetting"
printf '[App]\r\niSaveVersion=1\r\n' >"$settings/Quillaro.ini"
: >"$settings/ButtonSetting/mine.ini"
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
rm -rf "$programs" "$settings"
echo "uninstaller: everything it installed removed, the settings kept"
