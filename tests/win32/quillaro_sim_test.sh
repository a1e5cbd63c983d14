#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Quillaro developers
# SPDX-License-Identifier: MIT
# quillaro-sim.exe under Wine prints the example's trace byte for byte as the Linux build
# does: with the settings folder named on the command line, and with the settings beside
# the program (the portable layout). A bad command line exits 2 with one message.
#   quillaro_sim_test.sh WINE_RUN SIM_EXE SOURCE_DIR WORK_DIR
set -eu
run=$1
sim=$2
src=$3
work=$4

expected="$src/tests/app/cli/fixtures/demo.trace"
replay="Z:$src/examples/demo.jsonl"
rm -rf "$work"
mkdir -p "$work/portable"

same() {
  if ! cmp -s "$1" "$expected"; then
    echo "quillaro_sim_test: $2: the trace differs from $expected" >&2
    diff "$expected" "$1" | head -20 >&2 || true
    exit 1
  fi
}

cp -r "$src/examples/settings" "$work/settings"
"$run" "$sim" --simulate "$replay" --settings-dir "Z:$work/settings" >"$work/named.out" 2>"$work/named.err"
same "$work/named.out" "--settings-dir"
[ ! -s "$work/named.err" ] || { cat "$work/named.err" >&2; exit 1; }

cp "$sim" "$work/portable/"
cp -r "$src/examples/settings/." "$work/portable/"
"$run" "$work/portable/$(basename "$sim")" --simulate "$replay" >"$work/portable.out"
same "$work/portable.out" "settings beside the program"
"$run" "$work/portable/$(basename "$sim")" --help >"$work/help.out"
grep -q "(here: Z:.*portable)" "$work/help.out" || {
  echo "quillaro_sim_test: --help does not name the program's folder:" >&2
  cat "$work/help.out" >&2
  exit 1
}

"$run" "$sim" --version | grep -qx "Quillaro Version [0-9.]*" || {
  echo "quillaro_sim_test: --version does not print the version" >&2
  exit 1
}

status=0
"$run" "$sim" --simulate "$replay" --screen 0x0 >"$work/bad.out" 2>"$work/bad.err" || status=$?
[ "$status" -eq 2 ] && [ ! -s "$work/bad.out" ] &&
  grep -q "bad --screen value '0x0'" "$work/bad.err" || {
  echo "quillaro_sim_test: a bad --screen gave status $status" >&2
  cat "$work/bad.err" >&2
  exit 1
}
# A settings folder that does not exist is refused, and not created.
status=0
"$run" "$sim" --simulate "$replay" --settings-dir "Z:$work/missing/settings" >"$work/missing.out" \
  2>"$work/missing.err" || status=$?
[ "$status" -eq 2 ] && [ ! -s "$work/missing.out" ] && [ ! -e "$work/missing" ] &&
  grep -q "^quillaro-sim: the settings folder .* does not exist" "$work/missing.err" || {
  echo "quillaro_sim_test: a missing settings folder gave status $status" >&2
  cat "$work/missing.err" >&2
  exit 1
}
echo "quillaro_sim_test: the traces match"
