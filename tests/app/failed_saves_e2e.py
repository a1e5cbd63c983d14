#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Quillaro developers
# SPDX-License-Identifier: MIT
"""Saves through a linked Quillaro.ini, and saves that fail, end to end with the real program.

  links  Quillaro.ini is a symbolic link into another folder and remembers a favourite
         whose file is gone: the start makes 新規設定 and remembers it through the link,
         which stays a link; no temporary file is left on either side.
  full   the settings folder is on a full tmpfs (where the test may mount one; otherwise
         every write into it fails with ENOSPC, injected): the start cannot make 新規設定, says
         so once on standard error naming the file, keeps running on the remembered name,
         and ends normally; nothing in the folder changes.

  --mode headless   quillaro --headless --output trace, then SIGTERM: exit 0
  --mode desktop    the tray program (under with-xvfb.sh --tray): a second start opens the
                    settings window, SIGTERM: exit 0; a failed save shows the tray icon's
                    message balloon; the version marker's save at the end fails too and is
                    named once more (another file)
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

DEADLINE = 20.0
GLOBAL = "; kept by hand\n[ButtonSetting]\nm_strLastFavourite=gone\n"
CANNOT_SAVE = "cannot save the settings file "


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def snapshot(folder):
    """Every entry under folder with its kind and contents."""
    result = {}
    for root, dirs, files in os.walk(folder):
        for name in dirs + files:
            path = os.path.join(root, name)
            if os.path.islink(path):
                result[path] = "-> " + os.readlink(path)
            elif os.path.isfile(path):
                with open(path, "rb") as f:
                    result[path] = f.read()
            else:
                result[path] = "folder"
    return result


class Run:
    def __init__(self, args, work, scenario):
        self.args = args
        self.scenario = scenario
        self.dir = os.path.join(work, scenario)
        self.settings = os.path.join(self.dir, "settings")
        self.runtime = os.path.join(self.dir, "runtime")
        os.makedirs(self.settings)
        os.mkdir(self.runtime, 0o700)
        self.mounted = False
        self.injected = False

    def env(self):
        env = dict(os.environ)
        if self.args.mode == "desktop":
            env["QT_QPA_PLATFORM"] = "xcb"
            env["XDG_RUNTIME_DIR"] = self.runtime
        env.pop("QUILLARO_FAIL_WRITE", None)
        if self.injected:
            env["LD_PRELOAD"] = self.args.write_fault
            env["QUILLARO_FAIL_WRITE"] = os.path.realpath(self.settings)
            env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0"
        return env

    def popen(self, extra, **kwargs):
        return subprocess.Popen([self.args.binary, "--settings-dir", self.settings] + extra,
                                env=self.env(), **kwargs)

    def cleanup(self):
        if self.mounted:
            subprocess.run(["umount", "-l", self.settings])


class Reader:
    """Standard error, read as it comes."""

    def __init__(self, stream):
        self.chunks = []
        self.thread = threading.Thread(target=self.read, args=(stream,), daemon=True)
        self.thread.start()

    def read(self, stream):
        for chunk in iter(lambda: stream.read1(4096), b""):
            self.chunks.append(chunk)

    def text(self):
        return b"".join(self.chunks).decode("utf-8", "replace")


def wait_for_text(reader, needle, process):
    deadline = time.monotonic() + DEADLINE
    while time.monotonic() < deadline:
        text = reader.text()
        if needle in text:
            return text
        if process.poll() is not None:
            fail("the program ended early (%d): %s" % (process.returncode, text))
        time.sleep(0.05)
    process.kill()
    fail("timed out waiting for %r" % needle)


def xdotool_windows(pid, name):
    result = subprocess.run(["xdotool", "search", "--all", "--pid", str(pid), "--onlyvisible",
                             "--name", name], capture_output=True, text=True)
    return result.stdout.split()


def balloons(pid):
    """The program's visible tooltip windows: Qt's message balloon from the tray icon."""
    found = []
    for window in xdotool_windows(pid, ""):
        kind = subprocess.run(["xprop", "-id", window, "_NET_WM_WINDOW_TYPE"],
                              capture_output=True, text=True).stdout
        if "_NET_WM_WINDOW_TYPE_TOOLTIP" in kind:
            found.append(window)
    return found


def screenshot(name):
    folder = os.environ.get("QUILLARO_SCREENSHOT_DIR")
    if folder:
        os.makedirs(folder, exist_ok=True)
        subprocess.run(["import", "-window", "root", os.path.join(folder, name + ".png")])


def run_program(run, expect_balloon=False):
    """Starts the program, lets it come up (and hand over a second start on the desktop),
    stops it with SIGTERM; returns its standard error. On the desktop, a failed save at the
    start shows the tray icon's message balloon, and nothing else shows one."""
    extra = ["--headless", "--output", "trace"] if run.args.mode == "headless" else [
        "--output", "trace"]
    process = run.popen(extra, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    reader = Reader(process.stderr)
    if run.args.mode == "headless":
        wait_for_text(reader, "SIGINT or SIGTERM stops", process)
    else:
        deadline = time.monotonic() + DEADLINE
        while not any(name.endswith(".sock") for name in os.listdir(run.runtime)):
            if process.poll() is not None or time.monotonic() > deadline:
                process.kill()
                fail("%s: the program never came up" % run.scenario)
            time.sleep(0.05)
        while not xdotool_windows(process.pid, "^Quillaro$"):
            second = run.popen(["--output", "trace"], stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE)
            try:
                _, serr = second.communicate(timeout=DEADLINE)
            except subprocess.TimeoutExpired:
                second.kill()
                fail("%s: a second start hung" % run.scenario)
            if second.returncode != 0:
                fail("%s: a second start failed (%d): %r" % (run.scenario, second.returncode, serr))
            if process.poll() is not None or time.monotonic() > deadline:
                process.kill()
                fail("%s: the settings window never opened" % run.scenario)
            time.sleep(0.2)
        if expect_balloon:
            while not balloons(process.pid):
                if time.monotonic() > deadline:
                    process.kill()
                    fail("%s: no message from the tray icon" % run.scenario)
                time.sleep(0.1)
            screenshot("failed-save-balloon")
        elif balloons(process.pid):
            process.kill()
            fail("%s: the tray icon showed a message" % run.scenario)
    process.send_signal(signal.SIGTERM)
    try:
        status = process.wait(DEADLINE)
    except subprocess.TimeoutExpired:
        process.kill()
        fail("%s: SIGTERM did not end the program" % run.scenario)
    reader.thread.join(DEADLINE)
    text = reader.text()
    if status != 0:
        fail("%s: exit status %d: %s" % (run.scenario, status, text))
    return text


def no_temporary_files(run, *folders):
    for folder in folders:
        for name in os.listdir(folder):
            if ".tmp" in name:
                fail("%s: a temporary file was left: %s" % (run.scenario, os.path.join(folder, name)))


def scenario_links(args, work):
    run = Run(args, work, "links")
    real = os.path.join(run.dir, "dotfiles")
    os.mkdir(real)
    with open(os.path.join(real, "Quillaro.ini"), "w") as f:
        f.write(GLOBAL)
    link = os.path.join(run.settings, "Quillaro.ini")
    os.symlink("../dotfiles/Quillaro.ini", link)
    err = run_program(run)
    if CANNOT_SAVE in err:
        fail("links: a save failed: %s" % err)
    if not os.path.islink(link) or os.readlink(link) != "../dotfiles/Quillaro.ini":
        fail("links: Quillaro.ini is no longer the link")
    with open(os.path.join(real, "Quillaro.ini"), encoding="utf-8") as f:
        text = f.read()
    if not text.startswith("; kept by hand\n") or "m_strLastFavourite=新規設定" not in text:
        fail("links: the linked file was not saved through: %r" % text)
    if not os.path.isfile(os.path.join(run.settings, "ButtonSetting", "新規設定.ini")):
        fail("links: the new favourite was not made")
    no_temporary_files(run, run.settings, real, os.path.join(run.settings, "ButtonSetting"))
    run.cleanup()


def scenario_full(args, work):
    run = Run(args, work, "full")
    try:
        subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "quillaro-test", run.settings],
                       check=True, capture_output=True)
        run.mounted = True
    except (OSError, subprocess.CalledProcessError):
        run.injected = True
    try:
        os.makedirs(os.path.join(run.settings, "ButtonSetting"))
        with open(os.path.join(run.settings, "Quillaro.ini"), "w") as f:
            f.write(GLOBAL)
        if run.mounted:
            fd = os.open(os.path.join(run.settings, "filler"), os.O_WRONLY | os.O_CREAT, 0o600)
            for size in (4096, 512, 64, 1):
                try:
                    while os.write(fd, b"f" * size) > 0:
                        pass
                except OSError:
                    pass
            os.close(fd)
        before = snapshot(run.settings)
        err = run_program(run, expect_balloon=args.mode == "desktop")
        favourite = os.path.join(run.settings, "ButtonSetting", "新規設定.ini")
        if err.count(CANNOT_SAVE + favourite) != 1:
            fail("full (%s): expected the new favourite named once:\n%s"
                 % ("tmpfs" if run.mounted else "injected", err))
        expected = 1 if args.mode == "headless" else 2  # the version marker at the end
        if err.count(CANNOT_SAVE) != expected:
            fail("full: expected %d failed saves told, got:\n%s" % (expected, err))
        if "No space left on device" not in err:
            fail("full: the reason is not given:\n%s" % err)
        if snapshot(run.settings) != before:
            fail("full: the settings folder changed")
        print("full: told once (%s)" % ("tmpfs" if run.mounted else "injected"))
    finally:
        run.cleanup()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--write-fault", required=True)
    parser.add_argument("--mode", choices=["headless", "desktop"], required=True)
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="quillaro-saves-")
    try:
        for name, scenario in (("links", scenario_links), ("full", scenario_full)):
            started = time.monotonic()
            scenario(args, work)
            print("%s: ok (%.0f ms)" % (name, (time.monotonic() - started) * 1000))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("PASS")


if __name__ == "__main__":
    main()
