#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Quillaro developers
# SPDX-License-Identifier: MIT
# Installs every Debian 12 package needed to build, test and run Quillaro; with --run,
# only what building and running the program needs (scripts/run.sh).
# Idempotent: packages already present are left alone. Works as root or via sudo.
set -eu

# The program's build and what it needs at run time (its Qt platform, the fonts of the
# Japanese settings window); every one of them is in the full list below too.
RUN_PACKAGES="
build-essential cmake ninja-build pkg-config
qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6
libsdl2-dev libx11-dev libxtst-dev libxi-dev nlohmann-json3-dev
fonts-ipafont-gothic
"

PACKAGES="
build-essential cmake ninja-build pkg-config git
clang libclang-rt-14-dev clang-format
libgtest-dev libgmock-dev googletest libbenchmark-dev nlohmann-json3-dev
qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6
libsdl2-dev libx11-dev libxtst-dev libxi-dev libsm-dev
xvfb xauth openbox trayer xdotool x11-utils x11-xserver-utils imagemagick
fonts-ipafont-gothic
python3
g++-mingw-w64-x86-64-posix wine wine64 locales librsvg2-bin icoutils nsis
lintian desktop-file-utils appstream mandoc
"

case "${1:-}" in
  "") full=1 ;;
  --run) full=0; PACKAGES=$RUN_PACKAGES ;;
  *) echo "usage: install-deps.sh [--run]" >&2; exit 2 ;;
esac

if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
else
  SUDO="sudo"
fi

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

if [ -n "$missing" ]; then
  echo "install-deps: installing:$missing"
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  # shellcheck disable=SC2086
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
else
  echo "install-deps: all packages present"
fi

# The Windows tests also run with Windows in Japanese (code page 932), which Wine takes
# from the locale ja_JP.UTF-8.
if [ "$full" -eq 1 ] && ! locale -a 2>/dev/null | grep -qix 'ja_JP\.utf-\?8'; then
  echo "install-deps: generating the locale ja_JP.UTF-8"
  $SUDO localedef -i ja_JP -c -f UTF-8 -A /usr/share/locale/locale.alias ja_JP.UTF-8
fi
