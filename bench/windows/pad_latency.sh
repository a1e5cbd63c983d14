#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Quillaro developers
# SPDX-License-Identifier: MIT
# Press-to-WM_KEYDOWN latency of a pad button through Wine (win_pad_engine_latency_figure): the
# virtual controller of the desktop run pressed 200 times from rest and 200 times while
# the stick moves, on an X server of its own.
#   bench/windows/pad_latency.sh [BUILD_DIR]     (default build/windows)
# QUILLARO_FIGURE_PRESSES sets the presses per figure.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build/windows}
build=$(cd "$build" && pwd)
figure="$build/bench/windows/win_pad_engine_latency_figure.exe"
if [ ! -x "$build/wine-desktop-run.sh" ] || [ ! -f "$figure" ]; then
  echo "pad_latency.sh: build the windows preset first ($figure is missing)" >&2
  exit 1
fi
exec "$here/../../tests/support/with-xvfb.sh" -- "$build/wine-desktop-run.sh" --alone "$figure"
