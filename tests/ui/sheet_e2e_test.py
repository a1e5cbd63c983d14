#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Quillaro developers
# SPDX-License-Identifier: MIT
"""The settings window of the real program, opened from the notification area.

Run on a private X server with a notification area:
    tests/support/with-xvfb.sh --tray -- python3 sheet_e2e_test.py PATH/TO/quillaro

A left click on the tray icon opens the settings window on the page remembered in
Quillaro.ini; a second click raises it instead of opening another; closing it stores the
page it shows; the next click opens a fresh window, and shutting down with it open keeps
the page.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app"))
import desktop_e2e_test as desktop  # noqa: E402  the desktop helpers: windows, tray, ini

REMEMBERED_PAGE = 2  # the controller test page


def left_click(window, corner=False):
    """A click in the middle of the window, or near its top left corner: far enough from
    the middle that two clicks in quick succession are not one double click."""
    geometry = subprocess.run(["xdotool", "getwindowgeometry", window],
                              capture_output=True, text=True).stdout
    match = re.search(r"Geometry: (\d+)x(\d+)", geometry)
    width, height = (int(match.group(1)), int(match.group(2))) if match else (8, 8)
    x, y = (width // 4, height // 4) if corner else (width // 2, height // 2)
    subprocess.run(["xdotool", "mousemove", "--window", window, str(x), str(y)],
                   capture_output=True)
    subprocess.run(["xdotool", "click", "1"], capture_output=True)


def active_window():
    lines = desktop.x_lines("xdotool", "getactivewindow")
    return lines[0] if lines else None


def remembered_page(settings):
    ini = desktop.read_ini(os.path.join(settings, "Quillaro.ini"))
    value = ini.get("propsheetmain", {}).get("ilastactivepage")
    return int(value) if value is not None else None


def close_with_escape(window):
    subprocess.run(["xdotool", "windowactivate", "--sync", window], capture_output=True)
    subprocess.run(["xdotool", "key", "--clearmodifiers", "Escape"], capture_output=True)


def run(binary, work):
    settings = os.path.join(work, "settings")
    os.makedirs(settings)
    with open(os.path.join(settings, "Quillaro.ini"), "w", encoding="utf-8") as f:
        f.write("[PropsheetMain]\niLastActivePage=%d\n" % REMEMBERED_PAGE)
    program = desktop.Program(binary, settings, "trace", work, "sheet")
    try:
        icon = desktop.wait_until("the tray icon", lambda: desktop.embedded_icon(program.pid))
        if desktop.settings_window(program.pid):
            desktop.fail("a settings window is open before the click")

        left_click(icon)
        sheet = desktop.wait_until("the settings window",
                                   lambda: desktop.settings_window(program.pid))
        desktop.screenshot("e2e_sheet.png")
        # A click on the icon raises the open window: with another window in front, the
        # sheet becomes the active window again, and no second one comes with it.
        other = subprocess.Popen(["xmessage", "-name", "quillaro-e2e-other", "in front"])
        try:
            front = desktop.wait_until("the other window",
                                       lambda: desktop.x_lines("xdotool", "search", "--onlyvisible",
                                                               "--classname", "quillaro-e2e-other"))
            subprocess.run(["xdotool", "windowactivate", "--sync", front[0]], capture_output=True)
            desktop.wait_until("the other window in front", lambda: active_window() == front[0])
            left_click(icon, corner=True)
            desktop.wait_until("the settings window raised", lambda: active_window() == sheet[0])
        finally:
            other.kill()
            other.wait()
        if len(desktop.settings_window(program.pid)) != 1:
            desktop.fail("expected one settings window, found %r"
                         % desktop.settings_window(program.pid))

        close_with_escape(sheet[0])
        desktop.wait_until("the settings window to close",
                           lambda: not desktop.settings_window(program.pid))
        page = remembered_page(settings)
        if page != REMEMBERED_PAGE:
            desktop.fail("the window closed on page %r, expected the remembered page %d"
                         % (page, REMEMBERED_PAGE))

        left_click(icon)
        desktop.wait_until("the settings window again",
                           lambda: desktop.settings_window(program.pid))
        status = program.stop(signal.SIGTERM)
        if status != 0:
            desktop.fail("SIGTERM ended the program with status %d: %s"
                         % (status, program.stderr()))
        if remembered_page(settings) != REMEMBERED_PAGE:
            desktop.fail("shutdown with the window open did not keep the page")
    finally:
        if program.alive():
            program.stop(signal.SIGKILL)


def main():
    if len(sys.argv) != 2:
        print("usage: sheet_e2e_test.py PATH/TO/quillaro", file=sys.stderr)
        return 2
    if not os.environ.get("DISPLAY"):
        desktop.fail("no DISPLAY: run through tests/support/with-xvfb.sh --tray")
    work = tempfile.mkdtemp(prefix="quillaro-sheet-")
    desktop.RUNTIME_DIR = os.path.join(work, "runtime")
    os.mkdir(desktop.RUNTIME_DIR, 0o700)
    try:
        run(os.path.abspath(sys.argv[1]), work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("PASS: the tray icon opens the settings window on its remembered page")
    return 0


if __name__ == "__main__":
    sys.exit(main())
