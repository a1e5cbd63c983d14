#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Quillaro developers
# SPDX-License-Identifier: MIT
"""Favourites that follow the window in front, end to end on a private X server with a
window manager and a notification area (run through tests/support/with-xvfb.sh --tray).

Two small X clients of different programs (copies of one client under two executable
names, with the same WM_CLASS, so that only the executable of their _NET_WM_PID tells them
apart) and a third that no rule names. The real program runs with its trace output and a
virtual controller whose button 0 is held; every favourite gives button 0 rapid fire of a
key of its own, so the trace shows which favourite is current. Putting each client in
front (as xdotool does) switches the favourite (the settings file remembers it and the
trace's key changes); the client no rule names brings back the favourite chosen by hand
(--rounds times). Then, without the controller, the program's user-interface thread, which
watches the window in front, does not wake at rest with the feature on.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

TIMEOUT = 20.0
# Button 0 with rapid fire (10 per second) of a key.
FAVOURITE = ("[PadButton0]\nm_eButtonType=2\nm_nKeyboardVKey=%d\nm_bRF=1\nm_iRFSpeed=10\n"
             "m_iRFWaitTime=0\n")
KEYS = {"Home": 0x48, "Alpha": 0x41, "Beta": 0x42}


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def wait_until(what, predicate, program=None, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        if program is not None and program.poll() is not None:
            fail("the program ended (status %d) while waiting for %s" % (program.returncode, what))
        time.sleep(0.05)
    fail("timed out waiting for " + what)


def windows_of(pid):
    result = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid),
                             "--name", ""], capture_output=True, text=True)
    return result.stdout.split() if result.returncode == 0 else []


def remembered(settings):
    section = ""
    try:
        with open(os.path.join(settings, "Quillaro.ini"), encoding="utf-8") as f:
            for line in f:
                line = line.strip()
                if line.startswith("["):
                    section = line[1:-1].lower()
                elif section == "buttonsetting" and line.startswith("m_strLastFavourite="):
                    return line.split("=", 1)[1]
    except FileNotFoundError:
        pass
    return None


class Trace:
    """The program's standard output: the keys it sends, from a point on."""

    def __init__(self, path):
        self.path = path
        self.mark = 0

    def text(self):
        with open(self.path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def set_mark(self):
        self.mark = len(self.text())

    def keys_since_mark(self):
        keys = []
        for line in self.text()[self.mark:].splitlines():
            parts = line.split()
            if len(parts) >= 4 and parts[1] == "key" and parts[2] == "down":
                keys.append(int(parts[3], 16))
        return keys


def thread_switches(pid, tid):
    total = 0
    with open("/proc/%d/task/%d/status" % (pid, tid)) as f:
        for line in f:
            if "ctxt_switches:" in line:
                total += int(line.split()[1])
    return total


def make_settings(path, clients):
    os.makedirs(os.path.join(path, "ButtonSetting"))
    for name, key in KEYS.items():
        with open(os.path.join(path, "ButtonSetting", name + ".ini"), "w") as f:
            f.write(FAVOURITE % key)
    with open(os.path.join(path, "Quillaro.ini"), "w", encoding="utf-8") as f:
        f.write("[ButtonSetting]\nm_strLastFavourite=Home\n[AutoSwitch]\nbEnabled=1\n")
        for number, (program, favourite) in enumerate(clients, start=1):
            f.write("Program%d=%s\nTitle%d=\nFavourite%d=%s\n"
                    % (number, program, number, number, favourite))


def start_client(path):
    client = subprocess.Popen([path, os.path.basename(path)], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    window = wait_until("the window of " + os.path.basename(path),
                        lambda: (windows_of(client.pid) or [None])[0])
    return client, window


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--virtual-pad", required=True)
    parser.add_argument("--client", required=True, help="tests/support/x11_window_client")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--idle-seconds", type=float, default=3.0)
    args = parser.parse_args()
    client_binary = args.client

    work = tempfile.mkdtemp(prefix="quillaro-autoswitch-")
    processes = []
    try:
        runtime = os.path.join(work, "runtime")
        os.mkdir(runtime, 0o700)
        clients = {}
        for name in ("alpha-game", "beta-player", "gamma-editor"):
            clients[name] = os.path.join(work, name)
            shutil.copy(client_binary, clients[name])
        settings = os.path.join(work, "settings")
        make_settings(settings, [("alpha-game", "Alpha"), ("beta-player", "Beta")])

        env = dict(os.environ)
        env.update({"QT_QPA_PLATFORM": "xcb", "XDG_RUNTIME_DIR": runtime,
                     "SDL_VIDEODRIVER": "dummy", "QUILLARO_VIRTUAL_PAD": "0",
                     "LD_PRELOAD": args.virtual_pad})
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("XDG_SESSION_TYPE", None)
        env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0"
        trace = Trace(os.path.join(work, "trace.out"))
        with open(trace.path, "wb") as out, open(os.path.join(work, "err"), "wb") as err:
            program = subprocess.Popen([args.binary, "--settings-dir", settings, "--output",
                                        "trace"], stdout=out, stderr=err, env=env)
        processes.append(program)
        wait_until("the trace of the held button", lambda: trace.keys_since_mark(), program)

        windows = {}
        for name, path in clients.items():
            client, window = start_client(path)
            processes.append(client)
            windows[name] = window

        expected = [("alpha-game", "Alpha"), ("beta-player", "Beta"), ("gamma-editor", "Home")]
        for number in range(args.rounds):
            for client, favourite in expected:
                subprocess.run(["xdotool", "windowactivate", "--sync", windows[client]],
                               check=True, timeout=TIMEOUT)
                wait_until("round %d: %s remembered for %s" % (number, favourite, client),
                           lambda: remembered(settings) == favourite, program)
                # From here on the held button sends the favourite's key, and only it.
                trace.set_mark()
                wait_until("round %d: the key of %s in the trace" % (number, favourite),
                           lambda: len(trace.keys_since_mark()) >= 2, program)
                keys = set(trace.keys_since_mark())
                if keys != {KEYS[favourite]}:
                    fail("round %d, %s in front: keys %s, expected 0x%02X of %s"
                         % (number, client, sorted(hex(k) for k in keys), KEYS[favourite],
                            favourite))
        subprocess.run([args.binary, "--quit"], env=env, timeout=TIMEOUT, check=True,
                       capture_output=True)
        if program.wait(TIMEOUT) != 0:
            fail("the program ended with status %d" % program.returncode)

        # At rest: no controller, the feature on, a window of a rule in front.
        del env["QUILLARO_VIRTUAL_PAD"]
        with open(os.path.join(work, "idle.out"), "wb") as out:
            program = subprocess.Popen([args.binary, "--settings-dir", settings, "--output",
                                        "trace"], stdout=out, stderr=subprocess.STDOUT, env=env)
        processes.append(program)
        subprocess.run(["xdotool", "windowactivate", "--sync", windows["alpha-game"]],
                       check=True, timeout=TIMEOUT)
        wait_until("Alpha remembered at rest", lambda: remembered(settings) == "Alpha", program)
        wait_until("the tray icon", lambda: len(windows_of(program.pid)) > 0, program)
        before = thread_switches(program.pid, program.pid)
        time.sleep(args.idle_seconds)
        after = thread_switches(program.pid, program.pid)
        rate = (after - before) / args.idle_seconds
        print("user-interface thread at rest with the feature on: %.2f wake-ups/s" % rate)
        if after != before:
            fail("the user-interface thread woke %d times in %.1f s at rest"
                 % (after - before, args.idle_seconds))
        subprocess.run([args.binary, "--quit"], env=env, timeout=TIMEOUT, check=True,
                       capture_output=True)
        program.wait(TIMEOUT)
        print("PASS: %d rounds of three windows, and a quiet rest" % args.rounds)
    finally:
        for process in processes:
            if process.poll() is None:
                process.kill()
                process.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
