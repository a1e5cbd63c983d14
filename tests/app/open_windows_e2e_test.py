#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Quillaro developers
# SPDX-License-Identifier: MIT
"""Every way out of the real program while its modal windows are open.

Run on a private X server with a notification area:
    tests/support/with-xvfb.sh --tray -- python3 open_windows_e2e_test.py PATH/TO/quillaro

For each window that opens without a controller (the detection dialog, the three stick
dialogs and the detection they open, the name dialog and its refusal, the delete
confirmation), SIGTERM, `quillaro --quit` and the tray menu's exit end the program with
status 0 within 2 s; the sheet's page and the version marker are written on the way out,
and neither the C library nor a sanitizer says anything. While the detection dialog waits,
the tray menu opens and its favourites act: the dialog ends as its Cancel and the chosen
favourite becomes current, and the tray's left button raises the open sheet.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop_e2e_test as desktop  # noqa: E402  the desktop helpers: windows, tray, ini

END_LIMIT = 2.0  # seconds from the request to the end of the process

# What the C library and the sanitizers print when memory goes wrong.
ALARMS = re.compile(r"AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|runtime error:"
                    r"|double free|free\(\)|malloc\(\)|corrupted|munmap_chunk|Segmentation"
                    r"|Aborted|stack smashing")

DETECTION = "ボタン検出"
# Each window: the sheet's page, the stick mode, and the steps that open it: the keys sent
# to the window on top, and the title of the window they open.
WINDOWS = [
    ("detection", 0, 0, [(["Tab", "space"], DETECTION)]),
    ("name dialog", 0, 0, [(["Tab"] * 4 + ["space"], "名前入力")]),
    ("name refused", 0, 0, [(["Tab"] * 4 + ["space"], "名前入力"), (["Return"], "名前重複")]),
    ("delete confirmation", 0, 0, [(["Tab"] * 6 + ["space"], "削除確認")]),
    ("digital speed", 1, 2, [(["Tab"] * 4 + ["space"], "マウス移動 - デジタルモードの設定")]),
    ("digital speed, detection", 1, 2, [(["Tab"] * 4 + ["space"], "マウス移動 - デジタルモードの設定"),
                                        (["Tab"] * 2 + ["space"], DETECTION)]),
    ("analog relative", 1, 0, [(["Tab"] * 2 + ["space"], "マウス移動 - アナログ相対モードの設定")]),
    ("analog relative, detection", 1, 0,
     [(["Tab"] * 2 + ["space"], "マウス移動 - アナログ相対モードの設定"),
      (["Tab"] * 3 + ["space"], DETECTION)]),
    ("analog absolute", 1, 1, [(["Tab"] * 3 + ["space"], "マウス移動 - アナログ絶対モードの設定")]),
]
WAYS = ("SIGTERM", "--quit", "tray exit")


def titled(program, title):
    """The visible windows of `program` with exactly this title."""
    return desktop.windows_of(program.pid, name="^" + re.escape(title) + "$", visible=True)


def size_of(window):
    out = subprocess.run(["xdotool", "getwindowgeometry", window], capture_output=True,
                         text=True).stdout
    match = re.search(r"Geometry: (\d+)x(\d+)", out)
    return (int(match.group(1)), int(match.group(2))) if match else (0, 0)


def sheet_of(program):
    """The settings sheet (the tray icon's own window carries the same title)."""
    return [w for w in desktop.settings_window(program.pid) if size_of(w)[0] > 100]


def keys(window, names):
    subprocess.run(["xdotool", "windowactivate", "--sync", window], capture_output=True)
    time.sleep(0.1)
    for name in names:
        subprocess.run(["xdotool", "key", "--clearmodifiers", name], capture_output=True)
        time.sleep(0.08)


def write_global(settings, page, mode, marker=None):
    text = ("[ButtonSetting]\nm_strLastFavourite=One\n[PropsheetMain]\niLastActivePage=%d\n"
            "[CStickOption/Stick]\nm_eMode=%d\n" % (page, mode))
    if marker is not None:
        text += "[App]\niSaveVersion=%d\n" % marker
    with open(os.path.join(settings, "Quillaro.ini"), "w", encoding="utf-8") as f:
        f.write(text)


def fresh_settings(work, tag, page, mode):
    settings = os.path.join(work, tag)
    os.makedirs(os.path.join(settings, "ButtonSetting"))
    for name in ("One", "Two"):
        with open(os.path.join(settings, "ButtonSetting", name + ".ini"), "w") as f:
            f.write("[PadButton0]\nm_eButtonType=0\n")
    write_global(settings, page, mode)
    return settings


def start_with_sheet(binary, settings, work, tag):
    program = desktop.Program(binary, settings, "trace", work, tag)
    icon = desktop.wait_until("the tray icon", lambda: desktop.embedded_icon(program.pid))
    desktop.second_start(binary, settings, "trace")
    sheet = desktop.wait_until("the settings window", lambda: sheet_of(program))
    return program, icon, sheet[0]


def open_windows(program, sheet, steps, what):
    """Sends each step's keys to the window on top; returns the innermost window."""
    top = sheet
    for names, title in steps:
        keys(top, names)
        found = desktop.wait_until("%s (%s)" % (title, what), lambda: titled(program, title), 10)
        top = found[0]
    return top


def open_tray_menu(program, icon):
    """Right-clicks the icon; returns the menu's window."""
    before = set(desktop.windows_of(program.pid, visible=True))
    subprocess.run(["xdotool", "mousemove", "--window", icon, "8", "8"], capture_output=True)
    subprocess.run(["xdotool", "click", "3"], capture_output=True)
    menu = desktop.wait_until("the tray menu",
                              lambda: sorted(set(desktop.windows_of(program.pid, visible=True))
                                             - before), 10)
    return menu[0]


def request_end(binary, program, icon, way):
    if way == "SIGTERM":
        program.process.send_signal(signal.SIGTERM)
    elif way == "--quit":
        result = subprocess.run([binary, "--quit"], capture_output=True,
                                timeout=desktop.TIMEOUT, env=desktop.program_env())
        if result.returncode != 0 or result.stdout or result.stderr:
            desktop.fail("--quit: status %d, %r %r" % (result.returncode, result.stdout,
                                                       result.stderr))
    else:
        open_tray_menu(program, icon)
        subprocess.run(["xdotool", "key", "x"], capture_output=True)  # 終了(&X)


def ends_cleanly(binary, work, name, page, mode, steps, way, shots):
    tag = re.sub(r"[^a-z]+", "-", (name + " " + way).lower()).strip("-")
    settings = fresh_settings(work, tag, page, mode)
    program, icon, sheet = start_with_sheet(binary, settings, work, tag)
    try:
        open_windows(program, sheet, steps, name)
        if name not in shots:
            shots.add(name)
            desktop.screenshot("e2e_open_%s.png" % re.sub(r"[^a-z]+", "_", name))
        # Whatever the end writes is visible: another page, no marker.
        write_global(settings, 7, mode, marker=0)
        started = time.monotonic()
        request_end(binary, program, icon, way)
        try:
            status = program.process.wait(desktop.TIMEOUT)
        except subprocess.TimeoutExpired:
            desktop.fail("%s / %s: the program did not end" % (name, way))
        took = time.monotonic() - started
    finally:
        if program.alive():
            program.stop(signal.SIGKILL)
    err = program.stderr()
    if status != 0:
        desktop.fail("%s / %s: status %d: %s" % (name, way, status, err))
    if took > END_LIMIT:
        desktop.fail("%s / %s: took %.2f s to end" % (name, way, took))
    if ALARMS.search(err):
        desktop.fail("%s / %s: the C library or a sanitizer spoke:\n%s" % (name, way, err))
    ini = desktop.read_ini(os.path.join(settings, "Quillaro.ini"))
    stored = ini.get("propsheetmain", {}).get("ilastactivepage")
    if stored != str(page):
        desktop.fail("%s / %s: the sheet stored page %r, expected %d" % (name, way, stored, page))
    if ini.get("app", {}).get("isaveversion") != "1":
        desktop.fail("%s / %s: no version marker" % (name, way))
    if err.strip():
        print("note: %s / %s printed:\n%s" % (name, way, err), file=sys.stderr)
    return took


def tray_acts_while_detection_waits(binary, work):
    settings = fresh_settings(work, "tray-acts", 0, 0)
    program, icon, sheet = start_with_sheet(binary, settings, work, "tray-acts")
    try:
        open_windows(program, sheet, WINDOWS[0][3], "detection")
        open_tray_menu(program, icon)
        desktop.screenshot("e2e_tray_menu_over_detection.png")
        # The menu reads Two, One, a separator, 設定(&S), 終了(&X): the first item is "Two".
        subprocess.run(["xdotool", "key", "Down", "Return"], capture_output=True)
        desktop.wait_until("the detection dialog to end", lambda: not titled(program, DETECTION))

        def chosen():
            ini = desktop.read_ini(os.path.join(settings, "Quillaro.ini"))
            return ini.get("buttonsetting", {}).get("m_strlastfavourite") == "Two"
        desktop.wait_until("the favourite chosen in the tray menu", chosen)
        if not sheet_of(program):
            desktop.fail("the sheet closed with the detection dialog")
        if not program.alive():
            desktop.fail("the program ended")

        # The left button raises the open sheet; "設定(&S)" does the same.
        subprocess.run(["xdotool", "windowminimize", "--sync", sheet], capture_output=True)
        subprocess.run(["xdotool", "mousemove", "--window", icon, "8", "8", "click", "1"],
                       capture_output=True)
        desktop.wait_until("the sheet shown again", lambda: sheet_of(program))

        # The menu was made by the first right click; it opens again, and Escape closes it.
        menu = open_tray_menu(program, icon)
        subprocess.run(["xdotool", "key", "Escape"], capture_output=True)
        desktop.wait_until("the tray menu closed",
                           lambda: menu not in desktop.windows_of(program.pid, visible=True))
        status = program.stop(signal.SIGTERM)
        if status != 0:
            desktop.fail("after the tray's choice: status %d: %s" % (status, program.stderr()))
    finally:
        if program.alive():
            program.stop(signal.SIGKILL)


def main():
    if len(sys.argv) != 2:
        print("usage: open_windows_e2e_test.py PATH/TO/quillaro", file=sys.stderr)
        return 2
    if not os.environ.get("DISPLAY"):
        desktop.fail("no DISPLAY: run through tests/support/with-xvfb.sh --tray")
    binary = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="quillaro-open-")
    desktop.RUNTIME_DIR = os.path.join(work, "runtime")
    os.mkdir(desktop.RUNTIME_DIR, 0o700)
    try:
        tray_acts_while_detection_waits(binary, work)
        shots = set()
        slowest = 0.0
        for name, page, mode, steps in WINDOWS:
            for way in WAYS:
                took = ends_cleanly(binary, work, name, page, mode, steps, way, shots)
                slowest = max(slowest, took)
                print("%-28s %-9s ended in %4.0f ms" % (name, way, took * 1000))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("PASS: %d windows x %d ways out, slowest end %.0f ms"
          % (len(WINDOWS), len(WAYS), slowest * 1000))
    return 0


if __name__ == "__main__":
    sys.exit(main())
