#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Quillaro developers
# SPDX-License-Identifier: MIT
# The core (settings, engine, page models) and the program's shell build on the standard library alone: no header
# of Qt, SDL, X11 or Windows may be included there, directly or under any condition. The
# one exception is listed below with its reason.
#   check_core_includes.sh SOURCE_DIR
set -eu
src="$1/src"
status=0
for room in settings engine pages shell; do
  [ -d "$src/$room" ] || continue
  hits=$(grep -rnE --include='*.h' --include='*.cpp' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]((Q[A-Za-z0-9_]*)([>/.]|$)|Qt[A-Za-z0-9_]*/|SDL|X11/|xcb/)' \
    "$src/$room" || true)
  win=$(grep -rniE --include='*.h' --include='*.cpp' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](windows|windef|winbase|winuser|wingdi|winnt|winerror|winreg|winsock2?|ws2tcpip|shellapi|shlobj|shlwapi|objbase|ole2|commctrl|commdlg|dinput|mmsystem|timeapi|tchar|wchar_windows|fileapi|handleapi|synchapi|processthreadsapi)\.h[>"]' \
    "$src/$room" || true)
  # The file writer's Windows branch replaces a file atomically with the Windows file API,
  # which the standard library does not offer.
  win=$(printf '%s\n' "$win" | grep -v '/settings/atomic_file\.cpp:[0-9]*:#include <windows\.h>$' || true)
  for found in "$hits" "$win"; do
    if [ -n "$found" ]; then
      echo "$found"
      status=1
    fi
  done
done
if [ "$status" -ne 0 ]; then
  echo "check_core_includes: the core must not include toolkit or platform headers" >&2
  exit 1
fi
echo "check_core_includes: settings, engine, pages and shell use the standard library only"
