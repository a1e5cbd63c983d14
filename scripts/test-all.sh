#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Quillaro developers
# SPDX-License-Identifier: MIT
# Installs what is needed, then builds and runs every test. Stops at the first failure
# with a non-zero status. Each configuration is built once; the stages:
#   format   clang-format --dry-run -Werror over every C++ file of the tree, and the
#            licence header on every file that can carry one (scripts/spdx-headers.py)
#   release  Release (-O3, GCC) with the hardening flags of dpkg-buildflags, as packaged,
#            and every test
#   package  the Debian packages of the release build, checked by lintian,
#            desktop-file-validate, appstreamcli and mandoc (scripts/check-packages.sh);
#            without the release stage, only what the packages hold is built
#   asan     clang with ASan+UBSan (leaks included) and every test; it also builds the
#            fuzz targets
#   fuzz     a short run of each fuzz target of the asan build on its seed corpus
#   tsan     ThreadSanitizer (core and backends)
#   windows  the Windows build (MinGW-w64, Release): the core, the Windows backends and
#            programs, their tests under Wine (tests with windows on a private X server),
#            and the zip and installer that are released, checked under Wine
#   QUILLARO_STAGES  which stages to run (default: all of the above, in that order)
#   QUILLARO_JOBS    parallel build and test jobs (default: number of cores)
# Every stage streams its build and ctest's line per test, and ends with its time. With
# ccache installed and its cache folder present, compiles go through it (CCACHE_DISABLE=1
# turns that off); nothing depends on it.
set -eu

cd "$(dirname "$0")/.."
./scripts/install-deps.sh

stages="${QUILLARO_STAGES:-format release package asan fuzz tsan windows}"
# The stages of earlier versions: the plain debug build and the clang build are the asan
# stage's build now.
chosen=""
for stage in $stages; do
  case "$stage" in
    debug|clang)
      echo "test-all: the $stage stage is part of the asan stage"
      stage=asan
      ;;
  esac
  case " $chosen " in
    *" $stage "*) ;;
    *) chosen="${chosen:+$chosen }$stage" ;;
  esac
done
stages=$chosen
jobs="${QUILLARO_JOBS:-$(nproc)}"
# Tests that run a desktop start their own X server; none may reach the user's.
unset DISPLAY WAYLAND_DISPLAY || true
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}"

# A compiler cache where one is kept (not on a fresh machine, where it would only cost).
if [ -z "${CMAKE_CXX_COMPILER_LAUNCHER:-}" ] && [ -z "${CCACHE_DISABLE:-}" ] &&
  command -v ccache >/dev/null 2>&1; then
  cache_dir=$(ccache -k cache_dir 2>/dev/null || true)
  if [ -n "$cache_dir" ] && [ -d "$cache_dir" ]; then
    export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache
    # The precompiled headers are cached too, which these leniences allow.
    pch_sloppiness=pch_defines,time_macros,include_file_mtime,include_file_ctime
    export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-$pch_sloppiness}"
    echo "test-all: compiling through ccache ($cache_dir)"
  fi
fi

# The flags a Debian package is built with, all hardening on; the optimisation is the
# build type's (-O3) and the debug information is left out, as the package is stripped.
buildflag() {
  DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP="-g -O2" \
    dpkg-buildflags --get "$1"
}

# Runs a command with its output streamed to the terminal and kept in a log; returns the
# command's status (a pipe's status is tee's in POSIX sh, which has no pipefail).
logged() {
  log=$1
  shift
  status_file="$log.status"
  { status=0; "$@" 2>&1 || status=$?; echo "$status" >"$status_file"; } | tee "$log"
  status=$(cat "$status_file")
  rm -f "$status_file"
  return "$status"
}

# Configures a preset; the release build gets the packaging flags, and the udev rule goes
# where Debian 12 keeps the rules of packages. cpack (the package stage) builds only what
# it installs.
configure_preset() {
  if [ "$1" = release-tests ]; then
    cmake --preset "$1" -DCMAKE_CXX_FLAGS="$(buildflag CPPFLAGS) $(buildflag CXXFLAGS)" \
      -DCMAKE_EXE_LINKER_FLAGS="$(buildflag LDFLAGS)" \
      -DCMAKE_SHARED_LINKER_FLAGS="$(buildflag LDFLAGS)" \
      -DQUILLARO_UDEV_RULES_DIR=/lib/udev/rules.d \
      -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
  else
    cmake --preset "$1" >/dev/null
  fi
}

# Configures and builds a preset (all of it, or the targets named after it).
build_preset() {
  preset=$1
  shift
  configure_preset "$preset"
  if [ $# -gt 0 ]; then
    cmake --build --preset "$preset" -j "$jobs" --target "$@"
  else
    cmake --build --preset "$preset" -j "$jobs"
  fi
}

# Runs a preset's tests, a line per test as each ends, and adds them to the totals.
test_preset() {
  log="build/$1/ctest.log"
  logged "$log" ctest --preset "$1" -j "$jobs" || exit $?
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
    release)
      build_preset release-tests
      test_preset release-tests
      ;;
    package)
      # The program and what is installed beside it; after the release stage, nothing.
      build_preset release-tests quillaro_packaged
      ./scripts/check-packages.sh build/release-tests
      passed=$((passed + 1))
      ;;
    asan|tsan)
      build_preset "$stage"
      test_preset "$stage"
      ;;
    fuzz)
      # The asan build's targets; without the asan stage, only they are built.
      configure_preset asan
      targets=$(cd fuzz && for src in *_fuzzer.cpp; do echo "${src%.cpp}"; done)
      # shellcheck disable=SC2086
      cmake --build --preset asan -j "$jobs" --target $targets
      for name in $targets; do
        corpus="fuzz/corpus/${name%_fuzzer}"
        work=$(mktemp -d)
        cp -r "$corpus"/. "$work"/ 2>/dev/null || true
        echo "fuzzing ${name%_fuzzer} for 20 s"
        "build/asan/fuzz/$name" -max_total_time=20 -timeout=5 -print_final_stats=0 "$work" \
          >"build/asan/fuzz/${name%_fuzzer}.log" 2>&1 || {
          tail -40 "build/asan/fuzz/${name%_fuzzer}.log"; rm -rf "$work"; exit 1; }
        rm -rf "$work"
        echo "fuzz ${name%_fuzzer}: no findings"
        passed=$((passed + 1))
      done
      ;;
    windows)
      # One build: its tests, and its packages as they are released (the windows_packages
      # test checks them under Wine).
      build_preset windows
      # Wine's servers of the Windows tests are not left running, whatever the result.
      trap 'for run in wine-run wine-desktop-run wine-plain-run; do build/windows/$run.sh --stop; done' EXIT
      test_preset windows
      ;;
    *)
      echo "test-all: unknown stage $stage (stages: format release package asan fuzz tsan windows)" >&2
      exit 2
      ;;
  esac
  echo "=== $stage: $(($(date +%s) - start)) s ==="
done
echo "test-all: every stage passed ($stages)"
echo "test-all: $passed passed, 0 failed, $skipped skipped"
