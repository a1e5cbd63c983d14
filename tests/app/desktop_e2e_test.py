#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Quillaro developers
# SPDX-License-Identifier: MIT
"""The real program on a private X server (run through tests/support/with-xvfb.sh).

With a notification area (--tray): the icon is embedded in the tray host, a second start
makes the first open its settings window and ends at once without output or window of its
own, SIGTERM ends the program cleanly and writes the version marker, and a killed copy
does not block the next start. Every stop signal of the table ends the program the same
way (SIGPIPE is ignored); `--quit` ends it, and says so when none runs; a stopped first
copy makes a second start say so and end with status 1 instead of running beside it, and
once resumed it carries out neither of the requests reported as failed. One copy runs
per display however the display is spelt, whether the runtime folder exists yet or not,
and where it cannot be written; a start right after `--quit` becomes the running copy
(--rounds times).

Without one (--no-tray): the program says so once, opens its settings window at start and
still answers a second start. Closing the window then shows, once per run, a message that
the program keeps running, how to reopen the window and how to end the program; a second
start reopens the window, and `--quit` ends the program.
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TIMEOUT = 20.0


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


def x_lines(*args):
    result = subprocess.run(list(args), capture_output=True, text=True)
    return result.stdout.split() if result.returncode == 0 else []


def windows_of(pid, name="", visible=False):
    args = ["xdotool", "search", "--all", "--pid", str(pid)]
    if visible:
        args.append("--onlyvisible")
    return x_lines(*args, "--name", name)


def parent_of(window):
    result = subprocess.run(["xwininfo", "-tree", "-id", window], capture_output=True, text=True)
    for line in result.stdout.splitlines():
        line = line.strip()
        if line.startswith("Parent window id:"):
            return line.split()[3]
    return None


def embedded_icon(pid):
    """A window of `pid` that sits inside the tray host's window tree, or None."""
    hosts = {int(w) for w in x_lines("xdotool", "search", "--class", "trayer")}
    for window in windows_of(pid):
        current = hex(int(window))
        for _ in range(12):
            current = parent_of(current)
            if current is None:
                break
            if int(current, 16) in hosts:
                return window
    return None


class Program:
    def __init__(self, binary, settings, output, log_dir, tag):
        self.stdout_path = os.path.join(log_dir, tag + ".out")
        self.stderr_path = os.path.join(log_dir, tag + ".err")
        self.started = time.monotonic()
        with open(self.stdout_path, "wb") as out, open(self.stderr_path, "wb") as err:
            self.process = subprocess.Popen(
                command(binary, "--settings-dir", settings, "--output", output),
                stdout=out, stderr=err, env=program_env())

    @property
    def pid(self):
        return self.process.pid

    def alive(self):
        return self.process.poll() is None

    def stop(self, sig=signal.SIGTERM):
        if self.alive():
            self.process.send_signal(sig)
        try:
            return self.process.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            self.process.kill()
            fail("the program did not end within %.0f s of signal %d" % (TIMEOUT, sig))

    def stderr(self):
        with open(self.stderr_path, encoding="utf-8", errors="replace") as f:
            return f.read()


RUNTIME_DIR = None
# What every start of the program runs under (a private read-only mount), if anything.
PREFIX = []


def command(binary, *args):
    return PREFIX + [binary] + list(args)


def program_env(display=None):
    """The environment of a desktop session on the private display."""
    env = dict(os.environ)
    env["QT_QPA_PLATFORM"] = "xcb"
    env.pop("WAYLAND_DISPLAY", None)
    env["XDG_RUNTIME_DIR"] = RUNTIME_DIR
    if display:
        env["DISPLAY"] = display
    return env


def second_start(binary, settings, output, display=None):
    started = time.monotonic()
    try:
        result = subprocess.run(command(binary, "--settings-dir", settings, "--output", output),
                                capture_output=True, timeout=TIMEOUT, env=program_env(display))
    except subprocess.TimeoutExpired:
        fail("a second start (DISPLAY=%s) did not end: it runs beside the first"
             % (display or os.environ["DISPLAY"]))
    if result.returncode != 0:
        fail("second start ended with status %d: %r" % (result.returncode, result.stderr))
    if result.stdout or result.stderr:
        fail("second start printed %r %r" % (result.stdout, result.stderr))
    return time.monotonic() - started


def read_ini(path):
    sections = {}
    current = None
    with open(path, encoding="utf-8", errors="replace") as f:
        for raw in f:
            line = raw.strip()
            if line.startswith("[") and line.endswith("]"):
                current = sections.setdefault(line[1:-1].lower(), {})
            elif "=" in line and current is not None:
                key, value = line.split("=", 1)
                current.setdefault(key.strip().lower(), value.strip())
    return sections


def check_version_marker(settings):
    ini = os.path.join(settings, "Quillaro.ini")
    if not os.path.exists(ini):
        fail("no Quillaro.ini after the program ended")
    value = read_ini(ini).get("app", {}).get("isaveversion")
    if value != "1":
        fail("App/iSaveVersion is %r, expected 1" % value)


def settings_window(pid):
    return windows_of(pid, name="^Quillaro$", visible=True)


def screenshot(name):
    folder = os.environ.get("QUILLARO_SCREENSHOT_DIR")
    if folder and shutil.which("import"):
        os.makedirs(folder, exist_ok=True)
        subprocess.run(["import", "-window", "root", os.path.join(folder, name)],
                       capture_output=True)


def with_tray(binary, output, work):
    settings = os.path.join(work, "settings")
    first = Program(binary, settings, output, work, "first")
    wait_until("the icon in the notification area", lambda: embedded_icon(first.pid))
    print("start-up to icon: %.0f ms" % ((time.monotonic() - first.started) * 1000))
    if settings_window(first.pid):
        fail("a settings window is open although nobody asked for it")
    if not os.path.isdir(os.path.join(settings, "ButtonSetting")):
        fail("the settings folder was not set up")
    screenshot("tray.png")

    took = second_start(binary, settings, output)
    print("second start: %.0f ms" % (took * 1000))
    wait_until("the settings window of the running copy", lambda: settings_window(first.pid))
    if not first.alive():
        fail("the running copy ended after the second start")
    # Another start raises the same window instead of opening a second one.
    second_start(binary, settings, output)
    if len(settings_window(first.pid)) != 1:
        fail("expected exactly one settings window, found %r" % settings_window(first.pid))
    screenshot("settings.png")

    status = first.stop(signal.SIGTERM)
    if status != 0:
        fail("SIGTERM ended the program with status %d: %s" % (status, first.stderr()))
    check_version_marker(settings)
    if embedded_icon(first.pid):
        fail("the icon outlived the program")

    # A killed copy leaves nothing behind that stops the next one.
    crashed = Program(binary, settings, output, work, "crashed")
    wait_until("the icon of the copy to be killed", lambda: embedded_icon(crashed.pid))
    crashed.stop(signal.SIGKILL)
    after = Program(binary, settings, output, work, "after-crash")
    wait_until("the icon after a crash", lambda: embedded_icon(after.pid))
    second_start(binary, settings, output)
    wait_until("the settings window after a crash", lambda: settings_window(after.pid))
    status = after.stop(signal.SIGINT)
    if status != 0:
        fail("SIGINT ended the program with status %d: %s" % (status, after.stderr()))
    for program in (first, after):
        if program.stderr().strip():
            print("note: stderr of a run:\n" + program.stderr(), file=sys.stderr)

    signal_table(binary, settings, output, work)
    quit_and_stopped_copy(binary, settings, output, work)
    one_copy_per_display(binary, settings, output, work)
    runtime_folder_missing(binary, settings, output, work)
    runtime_folder_not_writable(binary, settings, output, work)
    quit_then_start(binary, settings, output, work, ROUNDS)


def run_quit(binary, display=None):
    return subprocess.run(command(binary, "--quit"), capture_output=True, timeout=TIMEOUT,
                          env=program_env(display))


def probe(binary, output, work, what):
    """A start with another settings folder, which the running copy answers ("it keeps its
    own") and does nothing for. It reads its requests one after the other, so the answer
    comes after everything sent to it before: a positive signal that those were handled."""
    other = os.path.join(work, "probe-settings")
    result = subprocess.run(command(binary, "--settings-dir", other, "--output", output),
                            capture_output=True, timeout=TIMEOUT, env=program_env())
    if result.returncode != 2 or b"another settings folder" not in result.stderr:
        fail("%s: the running copy did not answer a start with other settings: status %d, %r"
             % (what, result.returncode, result.stderr))


# Signals that keep another disposition: SIGPIPE is ignored, SIGKILL and SIGSTOP cannot be
# caught, the crash signals belong to the sanitizers and debuggers (the guardian covers
# those ends), and the rest do not end a process by default.
NOT_STOP_SIGNALS = {
    signal.SIGPIPE, signal.SIGKILL, signal.SIGSTOP,
    signal.SIGSEGV, signal.SIGBUS, signal.SIGFPE, signal.SIGILL, signal.SIGABRT, signal.SIGTRAP,
    signal.SIGSYS,
    signal.SIGCHLD, signal.SIGCONT, signal.SIGURG, signal.SIGWINCH,
    signal.SIGTSTP, signal.SIGTTIN, signal.SIGTTOU,
}


def stop_signal_table():
    """Every other signal the system has (valid_signals() leaves out the C library's own
    real-time ones), SIGRTMIN..SIGRTMAX included."""
    return sorted(s for s in signal.valid_signals() if s not in NOT_STOP_SIGNALS)


def signal_name(sig):
    if signal.SIGRTMIN <= sig <= signal.SIGRTMAX:
        return "SIGRTMIN+%d" % (sig - signal.SIGRTMIN)
    return signal.Signals(sig).name


def signal_table(binary, settings, output, work):
    """Each stop signal ends the program through its normal shutdown, with status 0."""
    table = stop_signal_table()
    for sig in table:
        name = signal_name(sig)
        os.remove(os.path.join(settings, "Quillaro.ini"))
        program = Program(binary, settings, output, work, "signal-%d" % sig)
        wait_until("the icon before " + name, lambda: embedded_icon(program.pid))
        status = program.stop(sig)
        if status != 0:
            fail("%s ended the program with status %d: %s" % (name, status, program.stderr()))
        check_version_marker(settings)
    print("stop signals: %d of %d ended the program cleanly" % (len(table), len(table)))
    # SIGPIPE (a closed standard error) does not end it; --quit then does.
    program = Program(binary, settings, output, work, "sigpipe")
    wait_until("the icon before SIGPIPE", lambda: embedded_icon(program.pid))
    program.process.send_signal(signal.SIGPIPE)
    # A signal that ends a process does so before it runs again: a copy that answers
    # after it was not ended by it.
    probe(binary, output, work, "after SIGPIPE")
    result = run_quit(binary)
    if result.returncode != 0 or result.stdout or result.stderr:
        fail("--quit: status %d, %r %r" % (result.returncode, result.stdout, result.stderr))
    try:
        status = program.process.wait(TIMEOUT)
    except subprocess.TimeoutExpired:
        fail("--quit did not end the running copy")
    if status != 0:
        fail("--quit ended the program with status %d" % status)
    check_version_marker(settings)


def quit_and_stopped_copy(binary, settings, output, work):
    result = run_quit(binary)
    if result.returncode != 1 or b"no running copy" not in result.stderr:
        fail("--quit without a running copy: status %d, %r" % (result.returncode, result.stderr))

    first = Program(binary, settings, output, work, "stopped")
    wait_until("the icon of the copy to be stopped", lambda: embedded_icon(first.pid))
    first.process.send_signal(signal.SIGSTOP)
    try:
        started = time.monotonic()
        second = subprocess.run([binary, "--settings-dir", settings, "--output", output],
                                capture_output=True, timeout=TIMEOUT, env=program_env())
        took = time.monotonic() - started
        if second.returncode != 1 or b"does not answer" not in second.stderr:
            fail("a start beside a stopped copy: status %d, %r" % (second.returncode, second.stderr))
        print("start beside a stopped copy: refused in %.0f ms" % (took * 1000))
        result = run_quit(binary)
        if result.returncode != 1 or b"does not answer" not in result.stderr:
            fail("--quit of a stopped copy: status %d, %r" % (result.returncode, result.stderr))
    finally:
        first.process.send_signal(signal.SIGCONT)
    # Both requests were reported as failed: the copy, resumed, carries out neither. It
    # reads them before the probe that follows, so once the probe is answered, a quit
    # carried out would have ended it and a start carried out would have opened its
    # settings window.
    probe(binary, output, work, "the resumed copy")
    if not first.alive():
        fail("the resumed copy carried out the --quit reported as failed")
    if settings_window(first.pid):
        fail("the resumed copy opened its settings for the start reported as failed")
    status = first.stop(signal.SIGTERM)
    if status != 0:
        fail("the copy that was stopped ended with status %d" % status)


def hands_over(binary, settings, output, first, display=None):
    """A start reaches `first`: its settings window opens, and is closed again."""
    second_start(binary, settings, output, display)
    sheet = wait_until("the settings window for DISPLAY=%s" % display,
                       lambda: settings_window(first.pid))
    close_with_escape(sheet[0])
    wait_until("the settings window to close", lambda: not settings_window(first.pid))


def quit_ends(binary, first, display=None):
    result = run_quit(binary, display)
    if result.returncode != 0 or result.stdout or result.stderr:
        fail("--quit: status %d, %r %r" % (result.returncode, result.stdout, result.stderr))
    try:
        status = first.process.wait(TIMEOUT)
    except subprocess.TimeoutExpired:
        fail("--quit did not end the running copy")
    if status != 0:
        fail("--quit ended the program with status %d: %s" % (status, first.stderr()))


def one_copy_per_display(binary, settings, output, work):
    """Every spelling of the display names the one running copy."""
    number = os.environ["DISPLAY"].split(":")[-1].split(".")[0]
    first = Program(binary, settings, output, work, "aliases")
    wait_until("the icon before the display's other names", lambda: embedded_icon(first.pid))
    # Only spellings that reach the X server: a start that cannot open its display ends
    # with status 2 before it looks for a running copy.
    for alias in ("unix:" + number, ":0" + number, ":%s.0" % number, "unix/:" + number):
        hands_over(binary, settings, output, first, alias)
    quit_ends(binary, first, "unix:%s.0" % number)


def runtime_folder_missing(binary, settings, output, work):
    """A runtime folder that does not exist yet is made first, and then always used."""
    global RUNTIME_DIR
    saved = RUNTIME_DIR
    RUNTIME_DIR = os.path.join(work, "runtime-not-yet")
    try:
        first = Program(binary, settings, output, work, "missing-runtime")
        wait_until("the icon without a runtime folder", lambda: embedded_icon(first.pid))
        mode = os.stat(RUNTIME_DIR).st_mode & 0o7777
        if mode != 0o700:
            fail("the runtime folder was made with mode %o" % mode)
        if not [n for n in os.listdir(RUNTIME_DIR) if n.endswith(".sock")]:
            fail("the first copy does not listen in the runtime folder: %r"
                 % os.listdir(RUNTIME_DIR))
        hands_over(binary, settings, output, first)
        quit_ends(binary, first)
    finally:
        RUNTIME_DIR = saved


READ_ONLY_MOUNT = ('mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" "$1"'
                   ' && shift && exec "$@"')


def read_only_prefix(folder):
    """A command that runs the rest with `folder` mounted read-only, or None if it cannot."""
    if not shutil.which("unshare"):
        return None
    prefix = ["unshare", "-rm", "sh", "-c", READ_ONLY_MOUNT, "sh", folder]
    probe = subprocess.run(prefix + ["sh", "-c", 'touch "$0/probe"', folder],
                           capture_output=True)
    if probe.returncode == 0 or os.path.exists(os.path.join(folder, "probe")):
        return None
    probe = subprocess.run(prefix + ["true"], capture_output=True)
    return prefix if probe.returncode == 0 else None


def runtime_folder_not_writable(binary, settings, output, work):
    """A private runtime folder that cannot be written: the abstract name is the lock."""
    global RUNTIME_DIR, PREFIX
    saved = RUNTIME_DIR
    cases = []
    folder = os.path.join(work, "read-only-runtime")
    os.mkdir(folder, 0o700)
    prefix = read_only_prefix(folder)
    if prefix:
        cases.append(("read-only mount", folder, prefix))
    else:
        print("note: no private mount here; the read-only runtime folder is not tried")
    if os.geteuid() != 0:  # root writes through mode 0500
        folder = os.path.join(work, "mode-0500-runtime")
        os.mkdir(folder, 0o700)
        os.chmod(folder, 0o500)
        cases.append(("mode 0500", folder, []))
    try:
        for name, folder, prefix in cases:
            RUNTIME_DIR = folder
            PREFIX = prefix
            first = Program(binary, settings, output, work, name.replace(" ", "-"))
            wait_until("the icon with a runtime folder of " + name,
                       lambda: embedded_icon(first.pid))
            hands_over(binary, settings, output, first)
            quit_ends(binary, first)
            if "will not find" in first.stderr():
                fail("with a runtime folder of %s the copy said: %s" % (name, first.stderr()))
            print("runtime folder of %s: one copy" % name)
    finally:
        RUNTIME_DIR = saved
        PREFIX = []


def quit_then_start(binary, settings, output, work, rounds):
    """A start right after `--quit` returns finds no copy and becomes the running one."""
    running = Program(binary, settings, output, work, "round-0")
    wait_until("the icon of the first round", lambda: embedded_icon(running.pid))
    sockets = [n for n in os.listdir(RUNTIME_DIR) if n.endswith(".sock")]
    if len(sockets) != 1:
        fail("expected one socket in the runtime folder, found %r" % sockets)
    socket_path = os.path.join(RUNTIME_DIR, sockets[0])
    slowest = 0.0
    for round_ in range(1, rounds + 1):
        started = time.monotonic()
        result = run_quit(binary)
        slowest = max(slowest, time.monotonic() - started)
        if result.returncode != 0 or result.stdout or result.stderr:
            fail("round %d: --quit: status %d, %r" % (round_, result.returncode, result.stderr))
        if os.path.exists(socket_path):
            fail("round %d: --quit returned before the copy gave up its address" % round_)
        following = Program(binary, settings, output, work, "round-%d" % round_)
        wait_until("round %d's start to listen" % round_,
                   lambda: not following.alive() or os.path.exists(socket_path))
        if not following.alive():
            fail("round %d: the start right after --quit ended with status %d: %r"
                 % (round_, following.process.returncode, following.stderr()))
        status = running.process.wait(TIMEOUT)
        if status != 0:
            fail("round %d: the copy asked to quit ended with status %d" % (round_, status))
        running = following
    quit_ends(binary, running)
    print("quit then start: %d of %d rounds ran the new copy (slowest --quit %.0f ms)"
          % (rounds, rounds, slowest * 1000))


def startup_box_ends_on_a_signal(binary, work):
    """The box about an output that cannot start ends the program on a stop signal."""
    env = program_env()
    env["QT_QPA_PLATFORM"] = "offscreen"  # the box runs, nobody can click it
    env["DISPLAY"] = ":4711"               # no such display: the X11 output cannot start
    err_path = os.path.join(work, "box.err")
    with open(err_path, "wb") as err_file:
        process = subprocess.Popen([binary, "--settings-dir", os.path.join(work, "box"),
                                    "--output", "x11"], stdout=subprocess.DEVNULL,
                                   stderr=err_file, env=env)

    def message():
        with open(err_path, "rb") as f:
            return b"cannot open the X display" in f.read() or process.poll() is not None
    # The message is written just before the box is shown; the box's loop then sleeps
    # waiting for input.
    wait_until("the start-up error", message)
    wait_until("the start-up box to wait for input",
               lambda: process.poll() is not None or sleeping(process.pid))
    if process.poll() is not None:
        fail("the program ended before its box was shown: status %d" % process.returncode)
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(TIMEOUT)
    except subprocess.TimeoutExpired:
        process.kill()
        fail("SIGTERM while the start-up box was shown did not end the program")
    with open(err_path, "rb") as f:
        err = f.read()
    if process.returncode != 2 or b"cannot open the X display" not in err:
        fail("after the start-up box: status %d, %r" % (process.returncode, err))


def sleeping(pid):
    """Whether the process's main thread waits (state S), as an event loop with nothing to
    do does."""
    try:
        with open("/proc/%d/stat" % pid, encoding="ascii", errors="replace") as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "S"
    except OSError:
        return False


def close_with_escape(window):
    subprocess.run(["xdotool", "windowactivate", "--sync", window], capture_output=True)
    subprocess.run(["xdotool", "key", "--clearmodifiers", "Escape"], capture_output=True)


def without_tray(binary, output, work):
    settings = os.path.join(work, "settings")
    program = Program(binary, settings, output, work, "no-tray")
    sheet = wait_until("the settings window opened at start",
                       lambda: settings_window(program.pid))
    second_start(binary, settings, output)
    if not program.alive():
        fail("the program ended after the second start")
    if len(settings_window(program.pid)) != 1:
        fail("expected exactly one settings window")

    # Closing it says, once, that the program still runs (a window of the same title).
    close_with_escape(sheet[0])
    notice = wait_until("the message after closing the settings window",
                        lambda: [w for w in settings_window(program.pid) if w != sheet[0]])
    screenshot("no_tray_notice.png")
    close_with_escape(notice[0])
    wait_until("the message to close", lambda: not settings_window(program.pid))
    second_start(binary, settings, output)
    sheet = wait_until("the settings window after a second start",
                       lambda: settings_window(program.pid))
    close_with_escape(sheet[0])
    wait_until("the settings window to close again", lambda: not settings_window(program.pid))
    # The message would be shown as the window closes, before a later start opens the
    # window again: then both would be there.
    second_start(binary, settings, output)
    wait_until("the settings window after a third start", lambda: settings_window(program.pid))
    if len(settings_window(program.pid)) != 1:
        fail("the message came a second time")
    result = run_quit(binary)
    if result.returncode != 0:
        fail("--quit: status %d, %r" % (result.returncode, result.stderr))
    try:
        status = program.process.wait(TIMEOUT)
    except subprocess.TimeoutExpired:
        fail("--quit did not end the program")
    if status != 0:
        fail("--quit ended the program with status %d" % status)
    check_version_marker(settings)
    notices = [line for line in program.stderr().splitlines() if "notification area" in line]
    if len(notices) != 1:
        fail("expected one notice about the missing notification area, got %r" % notices)
    startup_box_ends_on_a_signal(binary, work)


ROUNDS = 100


def main():
    global RUNTIME_DIR, ROUNDS
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--output", default="x11")
    parser.add_argument("--no-tray", action="store_true")
    parser.add_argument("--rounds", type=int, default=ROUNDS,
                        help="rounds of a start right after --quit")
    args = parser.parse_args()
    ROUNDS = args.rounds
    if not os.environ.get("DISPLAY"):
        fail("no DISPLAY: run through tests/support/with-xvfb.sh")
    work = tempfile.mkdtemp(prefix="quillaro-e2e-")
    RUNTIME_DIR = os.path.join(work, "runtime")
    os.mkdir(RUNTIME_DIR, 0o700)
    try:
        if args.no_tray:
            without_tray(args.binary, args.output, work)
        else:
            with_tray(args.binary, args.output, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("PASS")


if __name__ == "__main__":
    main()
