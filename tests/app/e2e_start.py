#!/usr/bin/env python3
"""Starting the display, end to end: the real executable on a virtual X server.
--help and --version answer on stdout and touch nothing (a scratch HOME stays
empty). A second start with the settings a display runs with says so on
stderr and in the log, names the running display's process and ends with
status 3, leaving every file as it was; other settings run beside it, and a
display killed with SIGKILL leaves no lock that stops the next start. A
relative -newconfig is stored as an absolute path that a start from another
folder finds; a configured layout that is missing gives an empty, unlocked
display and an Error line that names it.

Usage: e2e_start.py <yemradisplay executable>
Exits 77 (skipped) when Xvfb or xdotool is missing."""

import os
import re
import signal
import subprocess
import sys

import e2e_harness as e2e
from e2e_harness import Failure, wait_for

GREY = (0x60, 0x60, 0x60)
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
ALREADY = "already runs with the settings"


def project_version():
    with open(os.path.join(SOURCE, "CMakeLists.txt")) as cmake:
        return re.search(r"project\(YemraDisplay VERSION ([0-9.]+)", cmake.read()).group(1)


def files_under(folder):
    """Every file and folder under the folder, with its contents for a file."""
    seen = {}
    for root, folders, files in os.walk(folder):
        for name in folders:
            seen[os.path.relpath(os.path.join(root, name), folder)] = None
        for name in files:
            path = os.path.join(root, name)
            with open(path, "rb") as data:
                seen[os.path.relpath(path, folder)] = data.read()
    return seen


def check_information(executable, work):
    """--help and --version with a scratch HOME and no X display: they print, exit 0 and write nothing."""
    scratch = os.path.join(work, "scratch")
    temporary = os.path.join(scratch, "tmp")
    os.makedirs(temporary)
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": scratch, "TMPDIR": temporary,
           "LANG": "C.UTF-8"}
    version = "yemradisplay %s\n" % project_version()
    for arguments, expected in ((["--version"], version), (["-v"], version), (["--help"], "Usage:"),
                                (["-h"], "Usage:"), (["settings.ini", "--help"], "Usage:")):
        run = subprocess.run([executable] + arguments, env=env, cwd=scratch, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, timeout=30)
        out = run.stdout.decode(errors="replace")
        if run.returncode != 0 or run.stderr or not out.startswith(expected):
            raise Failure("%s: status %d, stdout %r, stderr %r" % (arguments, run.returncode, out, run.stderr))
        if expected == "Usage:":
            for part in ("-newconfig", "-registry", os.path.join(scratch, ".config", "Tervane", "YemraDisplay.ini"),
                         "/tmp", "--version"):
                if part not in out:
                    raise Failure("the usage does not name %s:\n%s" % (part, out))
        left = files_under(scratch)
        if left != {"tmp": None}:
            raise Failure("%s wrote %s" % (arguments, sorted(left)))


def check(run):
    check_information(run.executable, run.work)
    x = run.x()
    work = run.folder("start")
    layouts = os.path.join(work, "layouts")
    os.makedirs(layouts)
    anchor = e2e.write_layout(layouts, "anchor.ydcf", target="anchor.ydcf")
    elsewhere = os.path.join(work, "elsewhere")
    os.makedirs(elsewhere)
    settings = os.path.join(work, "settings.ini")

    def quit_display(display):
        """Ctrl+Q, again while a display that has just taken the keyboard misses it, ends it with success."""
        e2e.repeat_until("the display to end on Ctrl+Q", lambda: x.key("ctrl+q"),
                         lambda: (display.process.poll() is not None, display.process.poll()))
        if display.process.returncode != 0:
            raise Failure("the display ended with %d" % display.process.returncode)

    def stored_layout():
        with open(settings) as data:
            found = re.search(r"^ConfigFile=(.*)$", data.read(), re.M)
        return found and found.group(1)

    # A relative -newconfig is stored absolute; the layout shows from another folder.
    display = run.display(x, settings, cwd=work, arguments=["-newconfig", os.path.join("layouts", "anchor.ydcf")])
    x.expect_colour("the control", (150, 150), GREY, 20)
    quit_display(display)
    if stored_layout() != anchor:
        raise Failure("-newconfig stored as %r" % stored_layout())
    first = run.display(x, settings, cwd=elsewhere)
    x.expect_colour("the control started from another folder", (150, 150), GREY, 20)

    # A second start with the same settings, named another way, ends and touches nothing.
    before = files_under(work)
    second = subprocess.run([run.executable, os.path.join("..", "settings.ini")], env=first.env, cwd=elsewhere,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    said = second.stderr.decode(errors="replace")
    if second.returncode != 3 or ALREADY not in said or "(process %d)" % first.process.pid not in said:
        raise Failure("the second start ended with %d, saying %r" % (second.returncode, said))
    after = files_under(work)
    # The first display's own output, log and runtime files may change meanwhile.
    changed = sorted(name for name in set(before) | set(after)
                     if before.get(name) != after.get(name) and not name.endswith(".log")
                     and name != "display.out" and not name.startswith("runtime"))
    if changed:
        raise Failure("the second start changed %s" % changed)
    wait_for("the log to say the display already runs", lambda: (ALREADY in first.logs(), None))
    first.alive("the second start")

    # Other settings run beside it, in a folder and with a log of their own.
    beside = e2e.write_settings(run.folder("beside"), anchor)
    other = run.display(x, beside)
    wait_for("the display beside it to start",
             lambda: ("Initial state: locked." in other.logs(), other.process.poll()))
    # The first display holds the keyboard: this one is ended by a signal.
    other.process.terminate()
    other.wait_end("SIGTERM")

    # SIGKILL leaves the lock file behind; the next start takes it over.
    first.process.send_signal(signal.SIGKILL)
    first.wait_end("SIGKILL")
    if not os.path.exists(settings + ".running"):
        raise Failure("no lock file beside the settings")
    restarted = run.display(x, settings)
    wait_for("the display to start after a SIGKILL",
             lambda: (restarted.log_count("Initial state: locked.") >= 3, restarted.process.poll()))
    x.expect_colour("the control after a SIGKILL", (150, 150), GREY, 20)
    quit_display(restarted)
    if os.path.exists(settings + ".running"):
        raise Failure("the lock file stayed after the display ended")

    # A configured layout that is missing: an empty, unlocked display and an Error line naming it.
    missing = os.path.join(layouts, "gone.ydcf")
    e2e.write_settings(work, missing)
    display = run.display(x, settings)
    line = "Configuration file \"%s\" not found." % missing
    wait_for("the Error line for the missing layout", lambda: (line in display.logs(), display.process.poll()))
    wait_for("the unlocked display",
             lambda: ("Initial state: unlocked." in display.logs(), display.process.poll()))
    error = [text for text in display.logs().splitlines() if line in text][0]
    if not re.search(r"\([0-9a-f]+-1\) ", error):
        raise Failure("the missing layout is not logged as an error: %r" % error)
    quit_display(display)


if __name__ == "__main__":
    sys.exit(e2e.main(__doc__, check))
