#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Quillaro developers
# SPDX-License-Identifier: MIT
"""The end of the desktop session, as a session manager ends it, with a dialog open.

Run on a private X server with a notification area:
    tests/support/with-xvfb.sh --tray -- python3 session_end_e2e_test.py \
        --binary PATH/TO/quillaro --manager PATH/TO/xsmp_manager

The program joins the session named by SESSION_MANAGER. When the session saves because it
is ending, the program writes the sheet's page and the version marker and asks not to be
restarted by the session (its autostart entry starts it); an end that is then cancelled
leaves it running as it was. The session's end itself ends the program with status 0
within 2 s, the open detection dialog cancelled and the page and marker written, without
a word from the C library or a sanitizer.
"""
import argparse
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop_e2e_test as desktop  # noqa: E402
import open_windows_e2e_test as windows  # noqa: E402


class Manager:
    """The session manager, its reports read on a thread of their own."""

    def __init__(self, path):
        self.process = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True)
        self.lines = queue.Queue()
        self.seen = []
        threading.Thread(target=self._read, daemon=True).start()
        first = self.expect(lambda line: line.startswith("SESSION_MANAGER="), "its address")
        self.address = first.split("=", 1)[1]

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line.strip())

    def send(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()

    def expect(self, matches, what, timeout=desktop.TIMEOUT):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                line = self.lines.get(timeout=0.1)
            except queue.Empty:
                continue
            self.seen.append(line)
            if matches(line):
                return line
        desktop.fail("the session manager never reported %s (saw %r)" % (what, self.seen))

    def stop(self):
        if self.process.poll() is None:
            self.send("quit")
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()


def stored(settings):
    ini = desktop.read_ini(os.path.join(settings, "Quillaro.ini"))
    return (ini.get("propsheetmain", {}).get("ilastactivepage"),
            ini.get("app", {}).get("isaveversion"))


def run(binary, manager_path, work):
    manager = Manager(manager_path)
    os.environ["SESSION_MANAGER"] = manager.address  # the program's environment
    settings = windows.fresh_settings(work, "session", 0, 0)
    program = None
    try:
        program, _icon, sheet = windows.start_with_sheet(binary, settings, work, "session")
        manager.expect(lambda line: line == "registered", "the program joining the session")
        windows.open_windows(program, sheet, windows.WINDOWS[0][3], "detection")

        # The session saves for its end: page and marker written, no restart asked for.
        windows.write_global(settings, 7, 0, marker=0)
        manager.send("save")
        manager.expect(lambda line: line.startswith("save-done"), "the save")
        if "save-done 1" not in manager.seen:
            desktop.fail("the program's save failed: %r" % manager.seen)
        if "hint 3" not in manager.seen:
            desktop.fail("the program did not ask not to be restarted: %r" % manager.seen)
        if stored(settings) != ("0", "1"):
            desktop.fail("the save wrote page and marker %r, expected ('0', '1')" % (stored(settings),))

        # The end is cancelled: everything stays as it was. The program answers the next
        # save after it has taken the cancel, so by then a change would show.
        manager.send("cancel")
        windows.write_global(settings, 7, 0, marker=0)
        manager.send("save")
        manager.expect(lambda line: line.startswith("save-done"), "the second save")
        if not program.alive() or not windows.titled(program, windows.DETECTION):
            desktop.fail("a cancelled end of the session changed the program")

        # The session ends.
        windows.write_global(settings, 7, 0, marker=0)
        started = time.monotonic()
        manager.send("die")
        try:
            status = program.process.wait(desktop.TIMEOUT)
        except subprocess.TimeoutExpired:
            desktop.fail("the end of the session did not end the program")
        took = time.monotonic() - started
        err = program.stderr()
        if status != 0:
            desktop.fail("the end of the session: status %d: %s" % (status, err))
        if took > windows.END_LIMIT:
            desktop.fail("the end of the session took %.2f s" % took)
        if windows.ALARMS.search(err):
            desktop.fail("the C library or a sanitizer spoke:\n" + err)
        if stored(settings) != ("0", "1"):
            desktop.fail("after the end: page and marker %r" % (stored(settings),))
        print("end of the session: the program ended in %.0f ms" % (took * 1000))
    finally:
        if program is not None and program.alive():
            program.stop(9)
        manager.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--manager", required=True)
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        desktop.fail("no DISPLAY: run through tests/support/with-xvfb.sh --tray")
    work = tempfile.mkdtemp(prefix="quillaro-session-")
    desktop.RUNTIME_DIR = os.path.join(work, "runtime")
    os.mkdir(desktop.RUNTIME_DIR, 0o700)
    try:
        run(os.path.abspath(args.binary), os.path.abspath(args.manager), work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
