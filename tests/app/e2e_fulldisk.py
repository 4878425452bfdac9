#!/usr/bin/env python3
"""A save on a full disk, end to end: the real executable with its layout on a
small file system of its own (a 64 KiB tmpfs, filled to the last byte);
unlock, drag a control, lock. The layout file stays byte for byte, no
temporary file is left, the log names the file and the reason and the user
sees the error box.

Usage: e2e_fulldisk.py <yemradisplay executable>
Exits 77 (skipped) when Xvfb or xdotool is missing or no file system can be
mounted here."""

import errno
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_display import (GREY, SKIP, Failure, Screen, display_env, end_all, expect_colour, failed,  # noqa: E402
                         fixture, passed, read_logs, repeat_until, start_run, start_xvfb, wait_for)


def fill(folder):
    """Writes a filler file until the file system has no byte left."""
    with open(os.path.join(folder, "filler"), "wb", buffering=0) as out:
        for size in (4096, 1):
            try:
                while True:
                    out.write(b"f" * size)
            except OSError as error:
                if error.errno != errno.ENOSPC:
                    raise


def main():
    executable, work, refusal = start_run(__doc__, "yd-e2e-full-")
    if refusal is not None:
        return refusal
    full = os.path.join(work, "full")
    os.makedirs(full)
    mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", full],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if mounted.returncode != 0:
        print("SKIP: no small file system can be mounted here:", mounted.stdout.decode(errors="replace").strip())
        end_all([], work)
        return SKIP
    processes = []
    try:
        layout = os.path.join(full, "layout.ydcf")
        original = fixture("two_controls.ydcf").encode()
        with open(layout, "wb") as out:
            out.write(original)
        settings = os.path.join(work, "settings.ini")
        with open(settings, "w") as out:
            out.write("[Global]\nConfigFile=%s\n" % layout)
        xvfb, display = start_xvfb()
        processes.append(xvfb)
        env = display_env(work, display)
        log = open(os.path.join(work, "display.out"), "w")
        app = subprocess.Popen([executable, settings], env=env, stdout=log, stderr=subprocess.STDOUT)
        processes.append(app)

        def xdotool(*args):
            subprocess.run(["xdotool"] + list(args), env=env, check=True, timeout=10)

        def windows(title):
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title], env=env, timeout=10,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            return found.stdout.split()

        def focused():
            found = subprocess.run(["xdotool", "getwindowfocus"], env=env, timeout=10,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            return found.stdout.strip()

        screen = Screen(display)
        expect_colour(screen, "the first control", (100, 50), GREY, 20)
        fill(full)

        repeat_until("the password dialog", lambda: xdotool("key", "ctrl+l"),
                     lambda: (focused() in windows("Enter Password"), focused()))
        xdotool("type", "--delay", "30", "lomb47")
        xdotool("key", "Return")
        wait_for("the password dialog to close", lambda: (not windows("Enter Password"), None))

        # Drag the first control down by 200 pixels.
        xdotool("mousemove", "100", "50")
        xdotool("mousedown", "1")
        for step in range(1, 11):
            xdotool("mousemove", "100", str(50 + 20 * step))
        xdotool("mouseup", "1")
        expect_colour(screen, "the moved control", (100, 250), GREY)

        repeat_until("the error box", lambda: xdotool("key", "ctrl+l"), lambda: (windows("Error"), None))
        reason = os.strerror(errno.ENOSPC)
        line = 'Error saving configuration: Cannot write "%s": %s' % (layout, reason)
        wait_for("the log line", lambda: (line in read_logs(work), read_logs(work)[-300:]))
        with open(layout, "rb") as data:
            if data.read() != original:
                raise Failure("the layout file changed")
        left = sorted(os.listdir(full))
        if left != ["filler", "layout.ydcf"]:
            raise Failure("files left beside the layout: %s" % left)
        xdotool("key", "Return")
        wait_for("the error box to close", lambda: (not windows("Error"), None))
        return passed(work)
    except (Failure, subprocess.SubprocessError) as failure:
        return failed(failure, work)
    finally:
        end_all(processes, None)
        subprocess.run(["umount", "-l", full])
        end_all([], work)


if __name__ == "__main__":
    sys.exit(main())
