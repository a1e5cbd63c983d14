#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Quillaro developers
# SPDX-License-Identifier: MIT
"""Hostile entries at the paths of the settings files, end to end with the real program.

For Quillaro.ini and for the current favourite, each of: a folder, a FIFO, a symbolic link
to /dev/zero, a file of more than 1 MiB, a file whose reads fail with EIO (the injected
read failure, preloaded), and a file of mode 0200 (run as the user "nobody" when the tests
run as root). In every case, within a deadline: the program starts and does its work,
names the file once on standard error, ends normally, and the entry is untouched. The
simulation also runs on a settings folder and a replay whose names are not UTF-8.

  --mode simulate   quillaro --simulate with a short replay: exit 0, the trace printed
  --mode headless   quillaro --headless --output trace: the banner, then SIGTERM: exit 0
  --mode desktop    the tray program (under with-xvfb.sh --tray): the icon, a second start
                    opens the settings window, SIGTERM: exit 0
"""
import argparse
import os
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time

DEADLINE = 20.0
NOBODY = 65534

GLOBAL = "[ButtonSetting]\nm_strLastFavourite=cur\n[CStickOption/Stick]\nm_iDRel_Speed=500\n"
FAVOURITE = "[PadButton3]\nm_eButtonType=2\nm_eFunctionButton=7\n"
KINDS = ["folder", "fifo", "devzero", "oversized", "eio", "writeonly"]


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def make(kind, path, content):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if kind == "folder":
        os.mkdir(path)
    elif kind == "fifo":
        os.mkfifo(path)
    elif kind == "devzero":
        os.symlink("/dev/zero", path)
    elif kind == "oversized":
        with open(path, "w") as f:
            f.write(content + "; padding\n" + ";" * (1 << 20) + "\n")
    else:
        with open(path, "w") as f:
            f.write(content)
        if kind == "writeonly":
            os.chmod(path, 0o200)


def fingerprint(path):
    info = os.lstat(path)
    text = "mode %o size %d" % (info.st_mode, info.st_size)
    if stat.S_ISLNK(info.st_mode):
        text += " -> " + os.readlink(path)
    elif stat.S_ISREG(info.st_mode) and os.geteuid() == 0:
        with open(path, "rb") as f:
            text += " %r" % f.read()
    return text


def give_to_nobody(root):
    for folder, dirs, files in os.walk(root):
        os.lchown(folder, NOBODY, NOBODY)
        for name in dirs + files:
            os.lchown(os.path.join(folder, name), NOBODY, NOBODY)


class Case:
    def __init__(self, args, work, kind, target):
        self.args = args
        self.kind = kind
        self.target = target
        self.dir = os.path.join(work, "%s-%s" % (target, kind))
        self.settings = os.path.join(self.dir, "settings")
        with_global = target != "global"
        os.makedirs(os.path.join(self.settings, "ButtonSetting"))
        if with_global:
            with open(os.path.join(self.settings, "Quillaro.ini"), "w") as f:
                f.write(GLOBAL)
        with open(os.path.join(self.settings, "ButtonSetting", "cur.ini"), "w") as f:
            f.write(FAVOURITE)
        self.path = (os.path.join(self.settings, "Quillaro.ini") if target == "global"
                     else os.path.join(self.settings, "ButtonSetting", "cur.ini"))
        if os.path.lexists(self.path):
            os.remove(self.path)
        make(kind, self.path, GLOBAL if target == "global" else FAVOURITE)
        self.as_nobody = kind == "writeonly" and os.geteuid() == 0
        if self.as_nobody:
            os.chmod(self.dir, 0o755)
            give_to_nobody(self.dir)
        self.before = fingerprint(self.path)

    def env(self):
        env = dict(os.environ)
        env.pop("QUILLARO_FAIL_READ", None)
        if self.kind == "eio":
            env["LD_PRELOAD"] = self.args.read_fault
            env["QUILLARO_FAIL_READ"] = os.path.basename(self.path)
            env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0"
        if self.args.mode == "desktop":
            env["QT_QPA_PLATFORM"] = "xcb"
            env["XDG_RUNTIME_DIR"] = self.runtime()
        if self.as_nobody:
            env["HOME"] = self.dir
        return env

    def runtime(self):
        folder = os.path.join(self.dir, "runtime")
        if not os.path.isdir(folder):
            os.mkdir(folder, 0o700)
            if self.as_nobody:
                os.chown(folder, NOBODY, NOBODY)
        return folder

    def preexec(self):
        if self.as_nobody:
            os.setgid(NOBODY)
            os.setuid(NOBODY)

    def popen(self, extra, **kwargs):
        return subprocess.Popen([self.args.binary, "--settings-dir", self.settings] + extra,
                                env=self.env(), preexec_fn=self.preexec, **kwargs)

    def check_after(self, stderr):
        if fingerprint(self.path) != self.before:
            fail("%s: the entry was changed: %s -> %s" % (self, self.before, fingerprint(self.path)))
        mentions = stderr.count(self.path)
        if mentions != 1:
            fail("%s: expected the file named once on stderr, got %d:\n%s" % (self, mentions, stderr))
        for folder in (self.settings, os.path.join(self.settings, "ButtonSetting")):
            for name in os.listdir(folder):
                if ".tmp" in name:
                    fail("%s: a temporary file was left: %s" % (self, name))

    def __str__(self):
        return "%s as %s" % (self.kind, "Quillaro.ini" if self.target == "global" else "cur.ini")


def run_simulate(case):
    replay = os.path.join(case.dir, "replay.jsonl")
    with open(replay, "w") as f:
        f.write('{"t": 0}\n{"t": 40, "x": 1000}\n')
    os.chmod(case.dir, 0o755)
    os.chmod(replay, 0o644)
    process = case.popen(["--simulate", replay], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        out, err = process.communicate(timeout=DEADLINE)
    except subprocess.TimeoutExpired:
        process.kill()
        fail("%s: the simulation hung" % case)
    err = err.decode("utf-8", "replace")
    if process.returncode != 0:
        fail("%s: exit status %d: %s" % (case, process.returncode, err))
    if b"cursor" not in out:
        fail("%s: no trace: %r" % (case, out))
    case.check_after(err)


def wait_for_line(path, needle, process):
    deadline = time.monotonic() + DEADLINE
    while time.monotonic() < deadline:
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        if needle in text:
            return text
        if process.poll() is not None:
            fail("the program ended early (%d): %s" % (process.returncode, text))
        time.sleep(0.05)
    process.kill()
    fail("timed out waiting for %r" % needle)


def stop(case, process, err_path):
    process.send_signal(signal.SIGTERM)
    try:
        status = process.wait(DEADLINE)
    except subprocess.TimeoutExpired:
        process.kill()
        fail("%s: SIGTERM did not end the program" % case)
    with open(err_path, encoding="utf-8", errors="replace") as f:
        err = f.read()
    if status != 0:
        fail("%s: exit status %d after SIGTERM: %s" % (case, status, err))
    case.check_after(err)


def run_headless(case):
    err_path = os.path.join(case.dir, "stderr")
    with open(err_path, "wb") as err:
        process = case.popen(["--headless", "--output", "trace"], stdout=subprocess.DEVNULL,
                             stderr=err)
    wait_for_line(err_path, "SIGINT or SIGTERM stops", process)
    stop(case, process, err_path)


def xdotool_windows(pid, name):
    result = subprocess.run(["xdotool", "search", "--all", "--pid", str(pid), "--onlyvisible",
                             "--name", name], capture_output=True, text=True)
    return result.stdout.split()


def run_desktop(case):
    err_path = os.path.join(case.dir, "stderr")
    with open(err_path, "wb") as err:
        process = case.popen(["--output", "trace"], stdout=subprocess.DEVNULL, stderr=err)
    # Up: the running copy listens (its socket is in the runtime folder).
    deadline = time.monotonic() + DEADLINE
    while not any(name.endswith(".sock") for name in os.listdir(case.runtime())):
        if process.poll() is not None or time.monotonic() > deadline:
            process.kill()
            fail("%s: the program never came up" % case)
        time.sleep(0.05)
    # And answering: a second start hands over and the settings window opens.
    while True:
        second = case.popen(["--output", "trace"], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            out, serr = second.communicate(timeout=DEADLINE)
        except subprocess.TimeoutExpired:
            second.kill()
            fail("%s: a second start hung" % case)
        if second.returncode != 0:
            fail("%s: a second start failed (%d): %r" % (case, second.returncode, serr))
        if xdotool_windows(process.pid, "^Quillaro$"):
            break
        if process.poll() is not None or time.monotonic() > deadline:
            process.kill()
            fail("%s: the settings window never opened" % case)
        time.sleep(0.2)
    stop(case, process, err_path)


def paths_byte_for_byte(args, work):
    """A settings folder and a replay whose names are not UTF-8 are used as they are."""
    base = os.fsencode(os.path.join(work, "bytes"))
    os.mkdir(base)
    settings = base + b"/s\xfe\xff-\x83\x5c"
    replay = base + b"/r\xff.jsonl"
    os.mkdir(settings)  # the simulation reads a folder that exists; it creates none
    with open(replay, "w") as f:
        f.write('{"t": 0}\n{"t": 40, "x": 1000}\n')
    result = subprocess.run([os.fsencode(args.binary), b"--simulate", replay, b"--settings-dir",
                             settings], capture_output=True, timeout=DEADLINE)
    if result.returncode != 0 or b"cursor" not in result.stdout:
        fail("non-UTF-8 paths: status %d, %r" % (result.returncode, result.stderr))
    if sorted(os.listdir(base)) != sorted([os.path.basename(settings), os.path.basename(replay)]):
        fail("non-UTF-8 paths: the folder holds %r" % os.listdir(base))
    if not os.path.isdir(settings + b"/ButtonSetting"):
        fail("non-UTF-8 paths: the settings were not set up in the folder given")
    print("non-UTF-8 paths: ok")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--read-fault", required=True)
    parser.add_argument("--mode", choices=["simulate", "headless", "desktop"], required=True)
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="quillaro-hostile-")
    os.chmod(work, 0o755)
    runner = {"simulate": run_simulate, "headless": run_headless, "desktop": run_desktop}[args.mode]
    try:
        for target in ("global", "favourite"):
            for kind in KINDS:
                case = Case(args, work, kind, target)
                started = time.monotonic()
                runner(case)
                print("%s: ok (%.0f ms)" % (case, (time.monotonic() - started) * 1000))
        if args.mode == "simulate":
            paths_byte_for_byte(args, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("PASS")


if __name__ == "__main__":
    main()
