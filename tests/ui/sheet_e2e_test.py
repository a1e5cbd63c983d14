#!/usr/bin/env python3
"""The settings window of the real program, opened from the notification area.

Run on a private X server with a notification area:
    tests/support/with-xvfb.sh --tray -- python3 sheet_e2e_test.py PATH/TO/quillaro

A left click on the tray icon opens the settings window on the page remembered in
Quillaro.ini; a second click raises it instead of opening another; closing it stores the
page it shows; the next click opens a fresh window on that page again.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TIMEOUT = 20.0
REMEMBERED_PAGE = 2  # the controller test page


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def wait_until(what, predicate, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.05)
    fail("timed out waiting for " + what)


def run(*args):
    return subprocess.run(list(args), capture_output=True, text=True)


def x_lines(*args):
    result = run(*args)
    return result.stdout.split() if result.returncode == 0 else []


def tray_icon(pid):
    """The window of `pid` embedded in the tray host's window tree, or None."""
    hosts = {int(w) for w in x_lines("xdotool", "search", "--class", "trayer")}
    for window in x_lines("xdotool", "search", "--all", "--pid", str(pid), "--name", ""):
        current = hex(int(window))
        for _ in range(12):
            parent = None
            for line in run("xwininfo", "-tree", "-id", current).stdout.splitlines():
                line = line.strip()
                if line.startswith("Parent window id:"):
                    parent = line.split()[3]
            if parent is None:
                break
            if int(parent, 16) in hosts:
                return window
            current = parent
    return None


def settings_windows(pid):
    return x_lines("xdotool", "search", "--all", "--pid", str(pid), "--onlyvisible",
                   "--name", "^Quillaro$")


def left_click(window):
    geometry = run("xdotool", "getwindowgeometry", window).stdout
    match = re.search(r"Geometry: (\d+)x(\d+)", geometry)
    width, height = (int(match.group(1)), int(match.group(2))) if match else (8, 8)
    run("xdotool", "mousemove", "--window", window, str(width // 2), str(height // 2))
    run("xdotool", "click", "1")


def remembered_page(settings):
    path = os.path.join(settings, "Quillaro.ini")
    section = None
    with open(path, encoding="utf-8", errors="replace") as f:
        for raw in f:
            line = raw.strip()
            if line.startswith("[") and line.endswith("]"):
                section = line[1:-1].lower()
            elif section == "propsheetmain" and "=" in line:
                key, value = line.split("=", 1)
                if key.strip().lower() == "ilastactivepage":
                    return int(value.strip())
    return None


def screenshot(name):
    folder = os.environ.get("QUILLARO_SCREENSHOT_DIR")
    if folder and shutil.which("import"):
        os.makedirs(folder, exist_ok=True)
        run("import", "-window", "root", os.path.join(folder, name))


def close_with_escape(window):
    run("xdotool", "windowactivate", "--sync", window)
    run("xdotool", "key", "--clearmodifiers", "Escape")


def main():
    if len(sys.argv) != 2:
        print("usage: sheet_e2e_test.py PATH/TO/quillaro", file=sys.stderr)
        return 2
    binary = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="quillaro-sheet-")
    settings = os.path.join(work, "settings")
    os.makedirs(settings)
    with open(os.path.join(settings, "Quillaro.ini"), "w", encoding="utf-8") as f:
        f.write("[PropsheetMain]\niLastActivePage=%d\n" % REMEMBERED_PAGE)

    env = dict(os.environ, QT_QPA_PLATFORM="xcb")
    env.pop("WAYLAND_DISPLAY", None)
    log = open(os.path.join(work, "program.err"), "wb")
    program = subprocess.Popen([binary, "--settings-dir", settings, "--output", "trace"],
                               stdout=subprocess.DEVNULL, stderr=log, env=env)
    try:
        icon = wait_until("the tray icon", lambda: tray_icon(program.pid))
        if settings_windows(program.pid):
            fail("a settings window is open before the click")

        left_click(icon)
        sheet = wait_until("the settings window", lambda: settings_windows(program.pid))
        screenshot("e2e_sheet.png")
        left_click(icon)  # raises the open window
        time.sleep(0.5)
        if len(settings_windows(program.pid)) != 1:
            fail("expected one settings window, found %r" % settings_windows(program.pid))

        close_with_escape(sheet[0])
        wait_until("the settings window to close", lambda: not settings_windows(program.pid))
        page = remembered_page(settings)
        if page != REMEMBERED_PAGE:
            fail("the window closed on page %r, expected the remembered page %d"
                 % (page, REMEMBERED_PAGE))

        left_click(icon)
        sheet = wait_until("the settings window again", lambda: settings_windows(program.pid))
        program.send_signal(signal.SIGTERM)
        status = program.wait(TIMEOUT)
        if status != 0:
            fail("SIGTERM ended the program with status %d" % status)
        if remembered_page(settings) != REMEMBERED_PAGE:
            fail("shutdown with the window open did not keep the page")
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()
        log.close()
    shutil.rmtree(work, ignore_errors=True)
    print("PASS: the tray icon opens the settings window on its remembered page")
    return 0


if __name__ == "__main__":
    sys.exit(main())
