#!/bin/sh
# Installs what is needed, then builds and runs every test: the debug build, the
# ASan+UBSan build, the ThreadSanitizer build (core and backends) and a short run of each
# fuzz target on its seed corpus. Stops at the first failure with a non-zero status.
#   QUILLARO_STAGES  which stages to run (default: "debug asan tsan fuzz")
#   QUILLARO_JOBS    parallel build jobs (default: number of cores)
set -eu

cd "$(dirname "$0")/.."
./scripts/install-deps.sh

stages="${QUILLARO_STAGES:-debug asan tsan fuzz}"
jobs="${QUILLARO_JOBS:-$(nproc)}"
# Tests that run a desktop start their own X server; none may reach the user's.
unset DISPLAY WAYLAND_DISPLAY || true
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}"

passed=0
skipped=0
for stage in $stages; do
  echo "=== $stage ==="
  case "$stage" in
    debug|asan|tsan)
      cmake --preset "$stage" >/dev/null
      cmake --build --preset "$stage" -j "$jobs"
      log="build/$stage/ctest.log"
      status=0
      ctest --preset "$stage" -j "$jobs" >"$log" 2>&1 || status=$?
      cat "$log"
      [ "$status" -eq 0 ] || exit "$status"
      passed=$((passed + $(grep -c 'Test *#[0-9]*:.* Passed' "$log" || true)))
      skipped=$((skipped + $(grep -c 'Test *#[0-9]*:.*Skipped' "$log" || true)))
      ;;
    fuzz)
      cmake --preset fuzz >/dev/null
      cmake --build --preset fuzz -j "$jobs"
      for target in build/fuzz/fuzz/*_fuzzer; do
        [ -x "$target" ] || continue
        name=$(basename "$target" _fuzzer)
        corpus="fuzz/corpus/$name"
        work=$(mktemp -d)
        cp -r "$corpus"/. "$work"/ 2>/dev/null || true
        echo "fuzzing $name for 20 s"
        "$target" -max_total_time=20 -timeout=5 -print_final_stats=0 "$work" >"build/fuzz/$name.log" 2>&1 || {
          tail -40 "build/fuzz/$name.log"; rm -rf "$work"; exit 1; }
        rm -rf "$work"
        echo "fuzz $name: no findings"
        passed=$((passed + 1))
      done
      ;;
    *)
      echo "test-all: unknown stage $stage" >&2
      exit 2
      ;;
  esac
done
echo "test-all: every stage passed ($stages)"
echo "test-all: $passed passed, 0 failed, $skipped skipped"
