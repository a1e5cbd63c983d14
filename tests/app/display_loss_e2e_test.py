#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Quillaro developers
# SPDX-License-Identifier: MIT
"""The X server dies under the real program while rapid fire and the stick send output.

Each round starts a private Xvfb of its own (the one it kills), the program on it with a
virtual controller preloaded (button 0 rapid-fires the left mouse button, the stick is held
right), waits until the output reaches the server (the pointer moves), then kills the server
at a random moment. The program must end by itself with status 1, say "quillaro: the X display
closed" exactly once and nothing of Xlib's, Qt's or a sanitizer's, leave no guardian behind,
and (the desktop program) write the version marker.

  --mode desktop   the tray program (--output x11, or trace: then only Qt notices)
  --mode headless  quillaro --headless --output x11
"""
import argparse
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TIMEOUT = 20.0
LINE = "quillaro: the X display closed"
FOREIGN = ("X connection to", "XIO:", "The X11 connection broke", "Sanitizer", "runtime error",
           "Segmentation", "double free")

FAVOURITE = """[PadButton0]
m_eButtonType=1
m_eMouseButton=0
m_bRF=1
m_iRFSpeed=25
m_iRFWaitTime=0
"""


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def start_xvfb():
    """A private X server on a display it picks itself: (process, display name)."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-noreset",
         "-nolisten", "tcp"], pass_fds=(write_end,), stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as f:
        while not number.endswith(b"\n"):
            chunk = f.read(1)
            if not chunk:
                break
            number += chunk
    if not number.strip():
        server.kill()
        fail("Xvfb did not start")
    return server, ":" + number.decode().strip()


def pointer_x(display):
    result = subprocess.run(["xdotool", "getmouselocation"], capture_output=True, text=True,
                            env=dict(os.environ, DISPLAY=display))
    for field in result.stdout.split():
        if field.startswith("x:"):
            return int(field[2:])
    return None


def guardians_of(pid):
    """The guardian processes the program forked."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            with open("/proc/%s/comm" % entry) as f:
                name = f.read().strip()
        except OSError:
            continue
        # The guardian leaves the program's session, not its parent.
        if name == "quillaro-guard" and int(fields[1]) == pid:
            found.append(int(entry))
    return found


def alive(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def wait_until(what, predicate, process, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if predicate():
            return
        if process.poll() is not None:
            fail("the program ended before %s: status %d" % (what, process.returncode))
        time.sleep(0.02)
    fail("timed out waiting for " + what)


def read_marker(settings):
    """Whether App/iSaveVersion is 1."""
    section = None
    with open(os.path.join(settings, "Quillaro.ini"), encoding="utf-8", errors="replace") as f:
        for raw in f:
            line = raw.strip()
            if line.startswith("[") and line.endswith("]"):
                section = line[1:-1].lower()
            elif section == "app" and line.replace(" ", "").lower() == "isaveversion=1":
                return True
    return False


def one_round(args, work, number):
    settings = os.path.join(work, "settings-%d" % number)
    os.makedirs(os.path.join(settings, "ButtonSetting"))
    with open(os.path.join(settings, "Quillaro.ini"), "w") as f:
        f.write("[ButtonSetting]\nm_strLastFavourite=fire\n")
    with open(os.path.join(settings, "ButtonSetting", "fire.ini"), "w") as f:
        f.write(FAVOURITE)
    runtime = os.path.join(work, "runtime-%d" % number)
    os.mkdir(runtime, 0o700)

    server, display = start_xvfb()
    env = dict(os.environ)
    env.update({"DISPLAY": display, "XDG_RUNTIME_DIR": runtime, "QT_QPA_PLATFORM": "xcb",
                "SDL_VIDEODRIVER": "dummy", "QUILLARO_VIRTUAL_PAD": "0,x",
                "LD_PRELOAD": args.virtual_pad})
    env.pop("WAYLAND_DISPLAY", None)
    # The pad is preloaded before the sanitizers' runtime.
    env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0"
    command = [args.binary, "--settings-dir", settings, "--output", args.output]
    if args.mode == "headless":
        command.insert(1, "--headless")
    err_path = os.path.join(work, "round-%d.err" % number)
    try:
        with open(err_path, "wb") as err:
            program = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=err, env=env)
        try:
            if args.output == "x11":
                start = pointer_x(display)
                wait_until("the stick to move the pointer",
                           lambda: pointer_x(display) not in (None, start), program)
                guardians = guardians_of(program.pid)
                if not guardians:
                    fail("no guardian runs beside the program")
            else:
                # Only Qt's connection: wait for the settings window it opens without a tray.
                wait_until("the settings window", lambda: subprocess.run(
                    ["xdotool", "search", "--onlyvisible", "--pid", str(program.pid)],
                    capture_output=True, env=env).returncode == 0, program)
                guardians = []
            time.sleep(random.uniform(0.0, 0.3))  # a different moment of the sending each time
            server.send_signal(signal.SIGKILL if number % 2 == 0 else signal.SIGTERM)
            server.wait()
            try:
                status = program.wait(TIMEOUT)
            except subprocess.TimeoutExpired:
                fail("round %d: the program did not end after the X server's end" % number)
        finally:
            if program.poll() is None:
                program.kill()
                program.wait()
    finally:
        if server.poll() is None:
            server.kill()
            server.wait()
    with open(err_path, encoding="utf-8", errors="replace") as f:
        err = f.read()
    if status != 1:
        fail("round %d: status %d, expected 1: %s" % (number, status, err))
    lines = err.splitlines()
    if lines.count(LINE) != 1:
        fail("round %d: expected the line %r once: %s" % (number, LINE, err))
    foreign = [line for line in lines if any(text in line for text in FOREIGN)]
    if foreign:
        fail("round %d: %r" % (number, foreign))
    if args.mode == "desktop" and not read_marker(settings):
        fail("round %d: no version marker after the end" % number)
    deadline = time.monotonic() + 5
    while any(alive(pid) for pid in guardians):
        if time.monotonic() > deadline:
            fail("round %d: the guardian outlived the program" % number)
        time.sleep(0.02)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--virtual-pad", required=True)
    parser.add_argument("--mode", choices=("desktop", "headless"), required=True)
    parser.add_argument("--output", default="x11")
    parser.add_argument("--rounds", type=int,
                        default=int(os.environ.get("QUILLARO_DISPLAY_LOSS_ROUNDS", "4")))
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="quillaro-display-loss-")
    started = time.monotonic()
    try:
        for number in range(args.rounds):
            one_round(args, work, number)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("%d of %d rounds ended cleanly (%.1f s)" % (args.rounds, args.rounds,
                                                      time.monotonic() - started))
    print("PASS")


if __name__ == "__main__":
    main()
