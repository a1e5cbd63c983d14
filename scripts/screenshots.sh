#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Quillaro developers
# SPDX-License-Identifier: MIT
# Photographs every page, sheet, dialog and message box of the settings windows, each once
# with fresh settings (*_empty.png) and once filled (*_filled.png):
#   scripts/screenshots.sh [--qt | --win32] [--offscreen] FOLDER
# The Qt windows go to FOLDER/qt, from the debug build: under a private X server with
# openbox, frames included, or with --offscreen on Qt's offscreen platform (contents
# only, no X server needed). The Windows ones go to FOLDER/win32, from the windows build,
# under Wine in the settings windows' own desktop with Windows in Japanese. The two sets
# have the same file names, so that they can be looked at side by side. Each build is
# configured and its tour program built when needed; --qt or --win32 makes one set only.
# The Windows tour shares the windows build's Wine prefix with its tests: do not run it
# while they run.
set -eu
cd "$(dirname "$0")/.."

qt=1
win32=1
offscreen=0
while [ $# -gt 0 ]; do
  case "$1" in
    --qt) win32=0 ;;
    --win32) qt=0 ;;
    --offscreen) offscreen=1 ;;
    -h | --help)
      sed -n '4,14s/^# \{0,1\}//p' "$0"
      exit 0
      ;;
    -*)
      echo "screenshots.sh: unknown option $1" >&2
      exit 2
      ;;
    *) break ;;
  esac
  shift
done
if [ $# -ne 1 ]; then
  echo "usage: scripts/screenshots.sh [--qt | --win32] [--offscreen] FOLDER" >&2
  exit 2
fi
mkdir -p "$1"
folder="$(cd "$1" && pwd)"
jobs="${QUILLARO_JOBS:-4}"
status=0

# Configures a preset's build folder the first time, then builds one target of it.
build() {
  [ -f "build/$1/build.ninja" ] || cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$jobs" --target "$2" >/dev/null
}

if [ "$qt" = 1 ]; then
  build debug ui_screenshots
  rm -rf "$folder/qt"
  tour="$(pwd)/build/debug/tests/ui/ui_screenshots"
  if [ "$offscreen" = 1 ]; then
    QT_QPA_PLATFORM=offscreen "$tour" "$folder/qt" >/dev/null || status=1
  else
    QT_QPA_PLATFORM=xcb ./tests/support/with-xvfb.sh --wm -- "$tour" "$folder/qt" >/dev/null ||
      status=1
  fi
  echo "screenshots.sh: $(ls "$folder/qt" | wc -l) Qt images in $folder/qt" >&2
fi

if [ "$win32" = 1 ]; then
  build windows win32_ui_screenshots
  rm -rf "$folder/win32"
  mkdir -p "$folder/win32"
  # Wine sees the Linux file system as drive Z:.
  LC_ALL=ja_JP.UTF-8 ./tests/support/with-xvfb.sh -- build/windows/wine-desktop-run.sh --alone \
    build/windows/tests/win32/ui/win32_ui_screenshots.exe "Z:$folder/win32" >/dev/null ||
    status=1
  echo "screenshots.sh: $(ls "$folder/win32" | wc -l) Windows images in $folder/win32" >&2
fi

[ "$status" = 0 ] || echo "screenshots.sh: a window did not come (see the messages above)" >&2
exit "$status"
