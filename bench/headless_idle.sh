#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Quillaro developers
# SPDX-License-Identifier: MIT
# CPU time and resident memory of the headless mode idling with no controller:
#   bench/headless_idle.sh [--seconds N] [--output x11|trace] PROGRAM
# PROGRAM is `quillaro` or headless_idle_driver; it runs as
#   PROGRAM --headless --settings-dir <a fresh folder> --output x11
# on a private X server (tests/support/with-xvfb.sh) for N seconds (default 60), then
# gets SIGTERM. Prints the process's CPU time, its resident set at the end and its peak.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
seconds=60
output=x11
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) shift; seconds="$1" ;;
    --output) shift; output="$1" ;;
    *) break ;;
  esac
  shift
done
if [ $# -ne 1 ]; then
  echo "usage: headless_idle.sh [--seconds N] [--output x11|trace] PROGRAM" >&2
  exit 2
fi
program=$1

if [ -z "${QUILLARO_IDLE_IN_XVFB:-}" ]; then
  QUILLARO_IDLE_IN_XVFB=1 exec "$here/../tests/support/with-xvfb.sh" -- \
    "$0" --seconds "$seconds" --output "$output" "$program"
fi

settings=$(mktemp -d)
log=$(mktemp)
trap 'rm -rf "$settings" "$log"' EXIT

QT_QPA_PLATFORM=offscreen "$program" --headless --settings-dir "$settings" --output "$output" \
  >/dev/null 2>"$log" &
pid=$!
sleep "$seconds"
if ! kill -0 "$pid" 2>/dev/null; then
  echo "headless_idle.sh: the program ended early:" >&2
  cat "$log" >&2
  exit 1
fi

# utime and stime are fields 14 and 15 of /proc/PID/stat, counted after the command name.
ticks=$(sed 's/^.*) //' "/proc/$pid/stat" | awk '{ print $12 + $13 }')
hz=$(getconf CLK_TCK)
rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")
hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
kill -TERM "$pid"
status=0
wait "$pid" || status=$?

awk -v t="$ticks" -v hz="$hz" -v s="$seconds" -v rss="$rss" -v hwm="$hwm" -v st="$status" \
  -v p="$(basename "$program")" -v o="$output" 'BEGIN {
    cpu = t / hz
    printf "%s --headless --output %s, idle %d s with no controller\n", p, o, s
    printf "  CPU time: %.2f s (%.3f %% of one core)\n", cpu, 100 * cpu / s
    printf "  resident: %d KiB at the end, %d KiB peak\n", rss, hwm
    printf "  exit status after SIGTERM: %d\n", st
  }'
