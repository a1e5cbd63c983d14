#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Quillaro developers
# SPDX-License-Identifier: MIT
# The figures of a Quillaro that has nothing to do, side by side in one run:
#   bench/idle_figures.sh [--seconds N] [--build DIR] [--windows WDIR]
# DIR (default build/release, which the release preset builds with the figure programs)
# holds the program and the figure programs; N (default 60) is the length of each idle
# measurement.
#
# 1. The tray program and the floor of a tray program on Qt and SDL (bench/platform/
#    tray_floor.cpp), alone and with a one-item context menu, with no controller, all at
#    once on a private X server with a notification area: CPU, wake-ups per second (the
#    context switches of all threads) and memory after N seconds (resident, and private:
#    not shared with any other process, which for the tray program leaves out what it
#    shares with its guardian); for the tray program also its X11 guardian process.
# 2. The engine's thread with no controller, with a virtual pad at rest and with its stick
#    held (idle_wakeups_figure).
# 3. Press-to-output latency to a focused X client's key event, from rest and with the stick
#    held (the engine ticking and moving the cursor), and the engine's wake-ups per second
#    in each state afterwards (press_latency_bench; QUILLARO_FIGURE_PRESSES presses each,
#    default 500).
# 4. The simulation of dense replays (a line on every tick), 1x and 16x as long: ticks per
#    second and peak resident memory.
# 5. With --windows WDIR (a build of the windows preset): Quillaro.exe under Wine at rest
#    with no controller, and beside it an empty Win32 tray program (win_empty_tray_figure):
#    wake-ups per second of each program's threads, and of the Wine server meanwhile.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
seconds=60
build="$root/build/release"
windows=""
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) shift; seconds="$1" ;;
    --build) shift; build=$(cd "$1" && pwd) ;;
    --windows) shift; windows=$(cd "$1" && pwd) ;;
    *) echo "usage: idle_figures.sh [--seconds N] [--build DIR] [--windows WDIR]" >&2; exit 2 ;;
  esac
  shift
done
for program in src/app/quillaro bench/tray_floor bench/idle_wakeups_figure bench/press_latency_bench; do
  if [ ! -x "$build/$program" ]; then
    echo "idle_figures.sh: no $build/$program (cmake --build --preset release)" >&2
    exit 2
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# --- 1. The tray program beside the floor ---------------------------------------------
cat >"$work/tray.sh" <<'EOF'
#!/bin/sh
# Runs inside the private X server: both programs, N seconds, then the figures.
set -eu
build=$1 seconds=$2 work=$3

# CPU ticks (utime + stime), then the context switches of every thread.
sample() {
  ticks=$(sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }')
  switches=$(cat /proc/"$1"/task/*/status 2>/dev/null |
             awk '/^(non)?voluntary_ctxt_switches:/ { s += $2 } END { print s + 0 }')
  echo "$ticks $switches"
}
private_kib() {
  awk '/^Private_(Clean|Dirty):/ { s += $2 } END { print s + 0 }' "/proc/$1/smaps_rollup"
}

mkdir -p "$work/settings"
"$build/src/app/quillaro" --settings-dir "$work/settings" >"$work/tray.log" 2>&1 &
tray=$!
"$build/bench/tray_floor" >"$work/floor.log" 2>&1 &
floor=$!
"$build/bench/tray_floor" --menu >"$work/floor-menu.log" 2>&1 &
floorMenu=$!
sleep 5  # both are up, their icons shown
guardian=$(pgrep -P "$tray" | head -n 1 || true)
tray0=$(sample "$tray"); floor0=$(sample "$floor"); menu0=$(sample "$floorMenu")
guard0=""; [ -n "$guardian" ] && guard0=$(sample "$guardian")
sleep "$seconds"
tray1=$(sample "$tray"); floor1=$(sample "$floor"); menu1=$(sample "$floorMenu")
guard1=""; [ -n "$guardian" ] && guard1=$(sample "$guardian")
hz=$(getconf CLK_TCK)

report() {  # NAME PID BEFORE AFTER
  set -- "$1" "$2" $3 $4
  awk -v name="$1" -v t0="$3" -v s0="$4" -v t1="$5" -v s1="$6" -v hz="$hz" -v secs="$seconds" \
      -v rss="$(awk '/^VmRSS:/ { print $2 }' "/proc/$2/status")" \
      -v priv="$(private_kib "$2")" 'BEGIN {
    printf "  %-26s %6.3f %% CPU  %7.2f wake-ups/s  %6.1f MiB resident  %5.1f MiB private\n",
           name, 100 * (t1 - t0) / hz / secs, (s1 - s0) / secs, rss / 1024, priv / 1024
  }'
}
echo "no controller, $seconds s, on Xvfb with trayer"
report "quillaro (tray)" "$tray" "$tray0" "$tray1"
[ -n "$guardian" ] && report "  its X11 guardian" "$guardian" "$guard0" "$guard1"
report "Qt+SDL tray floor" "$floor" "$floor0" "$floor1"
report "  the floor with a menu" "$floorMenu" "$menu0" "$menu1"
kill -TERM "$tray" "$floor" "$floorMenu"
wait "$tray" "$floor" "$floorMenu" 2>/dev/null || true
EOF
chmod +x "$work/tray.sh"
echo "== 1. The tray program and the Qt+SDL floor"
"$root/tests/support/with-xvfb.sh" --tray -- "$work/tray.sh" "$build" "$seconds" "$work"

# --- 2. The engine's thread ------------------------------------------------------------
echo "== 2. The engine with nothing to do, and with the stick held"
"$build/bench/idle_wakeups_figure" "$seconds"

# --- 3. Press to output ----------------------------------------------------------------
echo "== 3. Press-to-output latency (milliseconds, to the X client's KeyPress), and wake-ups"
"$root/tests/support/with-xvfb.sh" --wm -- "$build/bench/press_latency_bench" \
  --benchmark_format=csv 2>/dev/null |
  awk -F, '/BM_PressLatency/ {
    name = $1; gsub(/"/, "", name)
    mode = (name ~ /stick_held:1/) ? "stick held" : "from rest"
    for (i = 1; i <= NF; ++i) { if (head[i] != "") value[head[i]] = $i }
    printf "  %-10s median %5.2f  p99 %5.2f  max %5.2f  (%d presses, %d lost)  %5.1f wake-ups/s\n",
           mode, value["median_ms"], value["p99_ms"], value["max_ms"], value["presses"],
           value["lost"], value["wakeups_per_s"]
  }
  /^name,/ { gsub(/"/, ""); for (i = 1; i <= NF; ++i) head[i] = $i }'

# --- 4. The simulation -----------------------------------------------------------------
echo "== 4. The simulation of dense replays (a line on every tick)"
cp -r "$root/examples/settings" "$work/sim-settings"
# The stick sweeping round, buttons 0-5 pressed and let go in bursts: much of it output.
dense() {  # TICKS FILE
  awk -v n="$1" 'BEGIN {
    seed = 7
    for (i = 0; i < n; ++i) {
      x = int(900 * cos(i * 0.05)); y = int(900 * sin(i * 0.035))
      if (i % 10 == 0) {
        seed = (seed * 1103515245 + 12345) % 2147483648
        b = int(seed / 65536) % 6; held[b] = !held[b]
      }
      list = ""; for (k = 0; k < 6; ++k) if (held[k]) list = list (list == "" ? "" : ",") k
      printf "{\"t\": %d, \"x\": %d, \"y\": %d, \"buttons\": [%s]}\n", i * 20, x, y, list
    }
  }' >"$2"
}
measure() {  # TICKS FILE
  python3 - "$build/src/app/quillaro" "$2" "$work/sim-settings" "$1" <<'EOF'
import resource, subprocess, sys, time
program, replay, settings, ticks = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
begun = time.monotonic()
with open("/dev/null", "wb") as sink:
    status = subprocess.call([program, "--simulate", replay, "--settings-dir", settings], stdout=sink)
took = time.monotonic() - begun
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
print(f"  {ticks:>10,} ticks  {took:7.2f} s  {ticks / took / 1e6:5.2f} M ticks/s  "
      f"peak {peak / 1024:5.1f} MiB  (exit status {status})")
EOF
}
for scale in 1 16; do
  ticks=$((600000 * scale))
  dense "$ticks" "$work/dense.jsonl"
  sync  # the file written out first, so that its writing does not slow the run
  printf '  %2dx: %s bytes\n' "$scale" "$(wc -c <"$work/dense.jsonl")"
  measure "$ticks" "$work/dense.jsonl"
  rm -f "$work/dense.jsonl"
done

# --- 5. Windows under Wine --------------------------------------------------------------
[ -n "$windows" ] || exit 0
echo "== 5. Under Wine, no controller, $seconds s each: Quillaro.exe and an empty tray program"
cat >"$work/wine.sh" <<'EOF'
#!/bin/sh
# Runs inside the private X server: each program alone in the build's Wine prefix.
set -eu
windows=$1 seconds=$2 work=$3
switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^(non)?voluntary_ctxt_switches:/ { s += $2 } END { print s + 0 }'
}
"$windows/wine-run.sh" --prepare
for program in src/win32/app/Quillaro.exe bench/windows/win_empty_tray_figure.exe; do
  mkdir -p "$work/wine-settings"
  "$windows/wine-run.sh" "$windows/$program" --settings-dir "Z:$work/wine-settings" \
    >/dev/null 2>&1 &
  sleep 8
  pid=$(pgrep -f "$windows/$program" | head -n 1)
  server=$(pgrep -f wineserver | head -n 1)
  p0=$(switches "$pid"); s0=$(switches "$server")
  sleep "$seconds"
  p1=$(switches "$pid"); s1=$(switches "$server")
  awk -v name="$(basename "$program")" -v p="$((p1 - p0))" -v s="$((s1 - s0))" -v t="$seconds" \
    'BEGIN { printf "  %-26s %7.2f wake-ups/s   wineserver %7.2f/s\n", name, p / t, s / t }'
  kill "$pid" 2>/dev/null || true
  "$windows/wine-run.sh" --stop
done
EOF
chmod +x "$work/wine.sh"
"$root/tests/support/with-xvfb.sh" -- "$work/wine.sh" "$windows" "$seconds" "$work"
