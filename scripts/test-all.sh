#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Quillaro developers
# SPDX-License-Identifier: MIT
# Installs what is needed, then builds and runs every test. Stops at the first failure
# with a non-zero status. The stages:
#   format   clang-format --dry-run -Werror over every C++ file of the tree, and the
#            licence header on every file that can carry one (scripts/spdx-headers.py)
#   debug    the debug build (GCC)
#   release  Release (-O3, GCC) with the hardening flags of dpkg-buildflags, as packaged
#   package  the Debian packages of the release build, checked by lintian,
#            desktop-file-validate, appstreamcli and mandoc (scripts/check-packages.sh)
#   clang    Release (-O3) with clang, as a packager using clang builds it
#   asan     ASan+UBSan; tsan: ThreadSanitizer (core and backends)
#   fuzz     a short run of each fuzz target on its seed corpus
#   windows  the Windows build (MinGW-w64): the core, the Windows backends, their tests and
#            programs under Wine (tests with windows each on a private X server); then the
#            release build's zip and installer, checked under Wine
#   QUILLARO_STAGES  which stages to run (default: all of the above, in that order)
#   QUILLARO_JOBS    parallel build jobs (default: number of cores)
set -eu

cd "$(dirname "$0")/.."
./scripts/install-deps.sh

stages="${QUILLARO_STAGES:-format debug release package clang asan tsan fuzz windows}"
jobs="${QUILLARO_JOBS:-$(nproc)}"
# Tests that run a desktop start their own X server; none may reach the user's.
unset DISPLAY WAYLAND_DISPLAY || true
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}"

# The flags a Debian package is built with, all hardening on; the optimisation is the
# build type's (-O3) and the debug information is left out, as the package is stripped.
buildflag() {
  DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP="-g -O2" \
    dpkg-buildflags --get "$1"
}

# Configures and builds a preset; the release preset gets the packaging flags, and the
# udev rule goes where Debian 12 keeps the rules of packages.
build_preset() {
  if [ "$1" = release-tests ]; then
    cmake --preset "$1" -DCMAKE_CXX_FLAGS="$(buildflag CPPFLAGS) $(buildflag CXXFLAGS)" \
      -DCMAKE_EXE_LINKER_FLAGS="$(buildflag LDFLAGS)" \
      -DCMAKE_SHARED_LINKER_FLAGS="$(buildflag LDFLAGS)" \
      -DQUILLARO_UDEV_RULES_DIR=/lib/udev/rules.d >/dev/null
  else
    cmake --preset "$1" >/dev/null
  fi
  cmake --build --preset "$1" -j "$jobs"
}

# Runs a preset's tests and adds them to the totals.
test_preset() {
  log="build/$1/ctest.log"
  status=0
  ctest --preset "$1" -j "$jobs" >"$log" 2>&1 || status=$?
  cat "$log"
  [ "$status" -eq 0 ] || exit "$status"
  passed=$((passed + $(grep -c 'Test *#[0-9]*:.* Passed' "$log" || true)))
  skipped=$((skipped + $(grep -c 'Test *#[0-9]*:.*Skipped' "$log" || true)))
}

passed=0
skipped=0
for stage in $stages; do
  echo "=== $stage ==="
  start=$(date +%s)
  case "$stage" in
    format)
      # Every C++ file under version control (or, outside a git checkout, of the tree).
      if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        files=$(git ls-files -- '*.cpp' '*.h')
      else
        files=$(find src tests bench fuzz -name '*.cpp' -o -name '*.h')
      fi
      # shellcheck disable=SC2086
      clang-format --dry-run -Werror $files
      echo "format: $(echo "$files" | wc -l) files as .clang-format wants them"
      python3 scripts/spdx-headers.py --check
      passed=$((passed + 1))
      ;;
    debug|asan|tsan|clang)
      build_preset "$stage"
      test_preset "$stage"
      ;;
    release)
      build_preset release-tests
      test_preset release-tests
      ;;
    package)
      # The release stage's build when it ran before, else built here.
      build_preset release-tests
      ./scripts/check-packages.sh build/release-tests
      passed=$((passed + 1))
      ;;
    windows)
      build_preset windows
      # Wine's servers of the Windows tests are not left running, whatever the result.
      trap 'for run in wine-run wine-desktop-run wine-plain-run; do build/windows/$run.sh --stop; done' EXIT
      test_preset windows
      # The packages as they are released: from the optimised build, checked as the test
      # build's are.
      build_preset windows-release
      release_zip=$(ls build/windows-release/packages/Quillaro-*-win64.zip)
      tests/support/with-xvfb.sh -- sh tests/win32/app/packages_test.sh \
        build/windows/wine-plain-run.sh "$release_zip" "${release_zip%.zip}-setup.exe" \
        build/windows/tests/win32/app/dialog_font_probe.exe build/windows-release/packages_test
      passed=$((passed + 1))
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
  echo "=== $stage: $(($(date +%s) - start)) s ==="
done
echo "test-all: every stage passed ($stages)"
echo "test-all: $passed passed, 0 failed, $skipped skipped"
