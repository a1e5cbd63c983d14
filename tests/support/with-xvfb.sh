#!/bin/sh
# Runs a command on a private X server: with-xvfb.sh [--wm] [--tray] [--size WxH] -- CMD...
#   --wm    start openbox (an EWMH window manager) first
#   --tray  start trayer (a notification-area host) first; implies --wm
# Xvfb runs with -noreset, so its keymap survives the last client leaving. The display is
# the first free one from :90 on. Everything started here is stopped on the way out; the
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

n=90
while [ $n -lt 400 ]; do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
    Xvfb ":$n" -screen 0 "${size}x24" -noreset -nolisten tcp >/dev/null 2>&1 &
    xpid=$!
    i=0
    while [ $i -lt 100 ]; do
      if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then break; fi
      if ! kill -0 "$xpid" 2>/dev/null; then break; fi
      sleep 0.05
      i=$((i + 1))
    done
    if kill -0 "$xpid" 2>/dev/null && DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
      pids="$xpid"
      break
    fi
    kill "$xpid" 2>/dev/null
    wait "$xpid" 2>/dev/null
  fi
  n=$((n + 1))
done

if [ -z "$pids" ]; then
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
