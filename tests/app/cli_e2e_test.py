#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Quillaro developers
# SPDX-License-Identifier: MIT
"""The command line's edges, through the real program.

--part plain (no display): the simulation refuses a missing settings folder and creates
nothing; replay faults are reported as "quillaro: REPLAY:LINE: ..." (a NUL byte inside a
line included, at its column), and a line of exactly the maximum length is read with
either line end; a display that cannot be used (DISPLAY naming no X server, or only
WAYLAND_DISPLAY) is a bad start with a message (status 2), not an abort; command-line
faults are worded in one style.

--part second-start (on a private X server, tests/support/with-xvfb.sh): with a copy
running, a start that names another settings folder or output is refused with a message
(status 2) and creates nothing; one that names the running copy's (through a link, too)
or none at all is handed over silently, and creates nothing either.
"""
import argparse
import glob
import os
import subprocess
import sys
import tempfile
import time

TIMEOUT = 20.0
MAX_LINE = 1048576
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message, file=sys.stderr)


def run(binary, args, env=None, cwd=None):
    return subprocess.run([binary] + args, capture_output=True, timeout=TIMEOUT, env=env,
                          cwd=cwd)


def no_display_env(**extra):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env.update(extra)
    return env


def unused_display():
    for n in range(97, 200):
        if not os.path.exists("/tmp/.X11-unix/X%d" % n) and not os.path.exists(
                "/tmp/.X%d-lock" % n):
            return ":%d" % n
    raise RuntimeError("no free display number")


def plain(binary, work):
    settings = os.path.join(work, "settings")
    os.mkdir(settings)

    # The simulation reads the settings folder as it is: a missing one is refused.
    replay = os.path.join(work, "good.jsonl")
    with open(replay, "wb") as f:
        f.write(b'{"t": 0}\n')
    missing = os.path.join(work, "missing", "settings")
    result = run(binary, ["--simulate", replay, "--settings-dir", missing])
    check(result.returncode == 2, "a missing settings folder: status %d" % result.returncode)
    check(result.stdout == b"", "a missing settings folder: output %r" % result.stdout)
    check(result.stderr == ("quillaro: the settings folder %s does not exist\n" % missing).encode(),
          "a missing settings folder: %r" % result.stderr)
    check(not os.path.exists(os.path.join(work, "missing")),
          "the simulation created the missing settings folder")

    # Replay faults name the file and the line, after the program's name.
    at_limit = b"#" + b"a" * (MAX_LINE - 1)
    cases = [
        ("a NUL after the object", b'{"t": 0}\x00{"t": 20}\n', 2,
         ":1: broken JSON: unexpected text after the value at column 9"),
        ("a NUL inside the object", b'{"t": 0}\n{"t": 20,\x00"x": 1}\n', 2,
         ":2: broken JSON: expected a key in double quotes at column 10"),
        ("a NUL first", b'\x00{"t": 0}\n', 2, ":1: broken JSON: unexpected character at column 1"),
        ("a line at the limit with LF", at_limit + b'\n{"t": 0}\n', 0, None),
        ("a line at the limit with CR LF", at_limit + b'\r\n{"t": 0}\r\n', 0, None),
        ("a line beyond the limit with CR LF", at_limit + b'a\r\n{"t": 0}\r\n', 2,
         ":1: the line is longer than 1048576 bytes"),
    ]
    for name, text, status, message in cases:
        path = os.path.join(work, "case.jsonl")
        with open(path, "wb") as f:
            f.write(text)
        result = run(binary, ["--simulate", path, "--settings-dir", settings])
        check(result.returncode == status, "%s: status %d, %r" % (name, result.returncode,
                                                                   result.stderr))
        if message is not None:
            check(result.stdout == b"", "%s: output %r" % (name, result.stdout))
            check(result.stderr == ("quillaro: %s%s\n" % (path, message)).encode(),
                  "%s: %r" % (name, result.stderr))
        else:
            check(result.stderr == b"", "%s: %r" % (name, result.stderr))

    # A display that Qt cannot use is a bad start that says what is needed, and nothing
    # is created meanwhile.
    for name, env in [("DISPLAY naming no X server", no_display_env(DISPLAY=unused_display())),
                      ("WAYLAND_DISPLAY alone", no_display_env(WAYLAND_DISPLAY="wayland-7")),
                      ("no display at all", no_display_env())]:
        env["XDG_CONFIG_HOME"] = os.path.join(work, "config")
        env["XDG_RUNTIME_DIR"] = work
        result = run(binary, [], env=env)
        check(result.returncode == 2, "%s: status %d, %r" % (name, result.returncode,
                                                              result.stderr))
        lines = result.stderr.decode(errors="replace").splitlines()
        check(len(lines) == 1 and lines[0].startswith("quillaro: ") and
              "needs X11 or Xwayland" in lines[0], "%s: %r" % (name, result.stderr))
        check(not os.path.exists(os.path.join(work, "config")),
              "%s: the settings folder was created" % name)

    # One style for command-line faults: "quillaro: " and the fault, no full stop.
    for args, message in [(["--bogus"], "quillaro: unknown option 'bogus'"),
                          (["--settings-dir"], "quillaro: missing value after '--settings-dir'"),
                          (["--output", "x"], "quillaro: bad --output value 'x' (expected auto, "
                                              "x11, trace or uinput)")]:
        result = run(binary, args)
        first = result.stderr.decode(errors="replace").splitlines()[:1]
        check(result.returncode == 2 and first == [message],
              "%r: status %d, %r" % (args, result.returncode, result.stderr))


def second_start(binary, work):
    runtime = os.path.join(work, "runtime")
    os.mkdir(runtime, 0o700)
    env = dict(os.environ)
    env.pop("WAYLAND_DISPLAY", None)
    env.pop("QT_QPA_PLATFORM", None)
    env["XDG_RUNTIME_DIR"] = runtime
    env["XDG_CONFIG_HOME"] = os.path.join(work, "config")
    settings = os.path.join(work, "settings")
    with open(os.path.join(work, "first.err"), "wb") as err:
        first = subprocess.Popen([binary, "--settings-dir", settings, "--output", "trace"],
                                 stdout=subprocess.DEVNULL, stderr=err, env=env)
    try:
        deadline = time.monotonic() + TIMEOUT
        while not (glob.glob(os.path.join(runtime, "*.sock")) and
                   os.path.isdir(os.path.join(settings, "ButtonSetting"))):
            if first.poll() is not None or time.monotonic() > deadline:
                check(False, "the first copy did not start (status %r)" % first.poll())
                return
            time.sleep(0.05)

        os.symlink(settings, os.path.join(work, "link"))
        new = os.path.join(work, "new", "settings")
        refused = [
            ("another settings folder", ["--settings-dir", new, "--output", "trace"]),
            ("another settings folder, the output left out", ["--settings-dir", new]),
            ("another output", ["--settings-dir", settings, "--output", "x11"]),
            ("an output without the folder", ["--output", "trace"]),
        ]
        for name, args in refused:
            result = run(binary, args, env=env)
            text = result.stderr.decode(errors="replace")
            check(result.returncode == 2 and text.startswith("quillaro: a copy is already running")
                  and "quillaro --quit" in text and result.stdout == b"",
                  "%s: status %d, %r" % (name, result.returncode, result.stderr))
        handed = [
            ("the same folder and output", ["--settings-dir", settings, "--output", "trace"]),
            ("the same folder through a link", ["--settings-dir", "link/", "--output", "trace"]),
            ("no options", []),
        ]
        for name, args in handed:
            result = run(binary, args, env=env, cwd=work)
            check(result.returncode == 0 and result.stdout == b"" and result.stderr == b"",
                  "%s: status %d, %r" % (name, result.returncode, result.stderr))
        check(not os.path.exists(os.path.join(work, "new")), "a second start created its folder")
        check(not os.path.exists(os.path.join(work, "config")),
              "a second start created the default settings folder")
        check(first.poll() is None, "the running copy ended")
    finally:
        quit_status = run(binary, ["--quit"], env=env).returncode
        try:
            first.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            first.kill()
            first.wait()
        check(quit_status == 0 and first.returncode == 0,
              "--quit gave %d, the copy ended with %r" % (quit_status, first.returncode))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--part", choices=["plain", "second-start"], required=True)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="quillaro-cli-") as work:
        if args.part == "plain":
            plain(args.binary, work)
        else:
            second_start(args.binary, work)
    if failures:
        sys.exit(1)
    print("cli_e2e_test: %s passed" % args.part)


if __name__ == "__main__":
    main()
