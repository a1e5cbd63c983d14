#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Quillaro developers
# SPDX-License-Identifier: MIT
# Makes a settings folder with COUNT favourite files, named in random order, for
# win_sheet_open_figure.exe (QUILLARO_FAVOURITES_DIR): make_favourites.sh DIR [COUNT]
set -eu
dir="$1"
count="${2:-100000}"
mkdir -p "$dir/ButtonSetting"
python3 - "$dir/ButtonSetting" "$count" <<'PY'
import os, random, sys
folder, count = sys.argv[1], int(sys.argv[2])
rng = random.Random(7)
for i in range(count):
    name = "お気に入り%d_%d.ini" % (rng.getrandbits(32), i)
    with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
        f.write("[PadButton0]\n")
PY
