#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Quillaro developers
# SPDX-License-Identifier: MIT
# Installs what building and running the program needs (not the test tools), builds the
# program alone (preset run: Release, without tests and benchmarks) and starts it in this
# terminal. Arguments go to the program.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --run
cmake --preset run >/dev/null
cmake --build --preset run -j "$(nproc)"
program="$(pwd)/build/run/src/app/quillaro"
echo "run.sh: starting $program" >&2
echo "run.sh: it keeps this terminal; Ctrl+C ends it, as do its menu's 終了(&X) and 'quillaro --quit'" >&2
exec "$program" "$@"
