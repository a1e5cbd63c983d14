#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Quillaro developers
# SPDX-License-Identifier: MIT
# Runs a command on a private X server: with-xvfb.sh [--wm] [--tray] [--size WxH] -- CMD...
#   --wm    start openbox (an EWMH window manager) first
#   --tray  start trayer (a notification-area host) first; implies --wm
# Xvfb runs with -noreset, so its keymap survives the last client leaving, on a display
# it chooses itself. Everything started here is stopped on the way out; the
# exit status is the command's.
set -u

wm=0
tray=0
size=1024x768
while [ $# -gt 0 ]; do
  case "$1" in
    --wm) wm=1 ;;
    --tray) tray=1; wm=1 ;;
    --size) shift; size="$1" ;;
    --) shift; break ;;
    *) break ;;
  esac
  shift
done

if [ $# -eq 0 ]; then
  echo "with-xvfb.sh: no command given" >&2
  exit 2
fi

pids=""
cleanup() {
  for p in $pids; do kill "$p" 2>/dev/null; done
  for p in $pids; do wait "$p" 2>/dev/null; done
}
trap cleanup EXIT INT TERM

# Xvfb picks a free display itself (-displayfd), so parallel runs never share one.
dfile=$(mktemp)
Xvfb -displayfd 5 -screen 0 "${size}x24" -noreset -nolisten tcp 5>"$dfile" >/dev/null 2>&1 &
xpid=$!
pids="$xpid"
n=""
i=0
while [ $i -lt 200 ]; do
  if ! kill -0 "$xpid" 2>/dev/null; then break; fi
  n=$(tr -cd '0-9' <"$dfile")
  if [ -n "$n" ] && DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then break; fi
  n=""
  sleep 0.05
  i=$((i + 1))
done
rm -f "$dfile"

if [ -z "$n" ]; then
  echo "with-xvfb.sh: could not start Xvfb" >&2
  exit 2
fi

DISPLAY=":$n"
export DISPLAY
unset WAYLAND_DISPLAY

if [ $wm -eq 1 ]; then
  openbox --sm-disable >/dev/null 2>&1 &
  pids="$! $pids"
  i=0
  while [ $i -lt 100 ]; do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then break; fi
    sleep 0.05
    i=$((i + 1))
  done
fi

if [ $tray -eq 1 ]; then
  trayer --edge top --align right --widthtype pixel --width 120 --height 24 \
    --SetDockType true --transparent false >/dev/null 2>&1 &
  pids="$! $pids"
  i=0
  while [ $i -lt 100 ]; do
    if xprop -root 2>/dev/null | grep -q . && \
       xdotool search --class trayer >/dev/null 2>&1; then break; fi
    sleep 0.05
    i=$((i + 1))
  done
fi

"$@"
status=$?
exit $status
