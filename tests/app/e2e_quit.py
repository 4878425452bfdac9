#!/usr/bin/env python3
"""Quitting with unsaved changes, end to end: the real executable on a virtual
X server. Unlocked and with a control moved, Ctrl+Q asks "Save changes?":
Cancel keeps the display running, Save writes the layout and quits. A locked
display quits at once, and SIGTERM ends a modified display without a
question, with status 0, leaving the file as it was.

Usage: e2e_quit.py <yemradisplay executable>
Exits 77 (skipped) when Xvfb or xdotool is missing. Every wait is for a
condition, with a deadline (see e2e_display.py)."""

import os
import re
import signal
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_display import (Failure, Screen, display_env, end_all, expect_colour, failed,  # noqa: E402
                         passed, quit_display, start_run, start_xvfb, wait_for, wait_process)

GREY, BACKGROUND = (0x60, 0x60, 0x60), (0x10, 0x20, 0x40)

LAYOUT = """<?xml version="1.0" encoding="UTF-8"?>
<yemra application="YemraDisplay" version="1.0">
    <background color="#102040" alpha="0xff"/>
    <box name="Anchor" left="100" top="100" width="200" height="100" default="Plain">
        <background color="#606060" alpha="0xff"/>
        <state name="Plain">
            <background color="#606060" alpha="0xff"/>
        </state>
    </box>
</yemra>
"""


def main():
    executable, work, refusal = start_run(__doc__, "yd-e2e-quit-")
    if refusal is not None:
        return refusal
    processes = []
    try:
        layout = os.path.join(work, "layout.ydcf")
        with open(layout, "w") as out:
            out.write(LAYOUT)
        settings = os.path.join(work, "settings.ini")
        with open(settings, "w") as out:
            out.write("[Global]\nConfigFile=%s\nStickSize=0\n" % layout)
        xvfb, display = start_xvfb()
        processes.append(xvfb)
        env = display_env(work, display)
        log = open(os.path.join(work, "display.out"), "w")
        screen = Screen(display)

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

        def wait_window(title):
            """Waits until the window shows and has the keyboard focus, so that typed keys go to it."""
            wait_for("the window \"%s\" with the focus" % title, lambda: (focused() in windows(title), title))

        def wait_window_gone(title):
            wait_for("the window \"%s\" to close" % title, lambda: (not windows(title), title))

        def start(left, top):
            app = subprocess.Popen([executable, settings], env=env, stdout=log, stderr=subprocess.STDOUT)
            processes.append(app)
            expect_colour(screen, "the control", (left + 50, top + 50), GREY, 20)
            return app

        def unlock_and_move(left, top, x, y):
            """Unlocks with the default password and drags the control at (left, top), held at (50, 50),
            to (x, y)."""
            xdotool("key", "ctrl+l")
            wait_window("Enter Password")
            xdotool("type", "--delay", "30", "lomb47")
            xdotool("key", "Return")
            wait_window_gone("Enter Password")
            xdotool("mousemove", str(left + 50), str(top + 50))
            xdotool("mousedown", "1")
            for step in range(1, 21):
                xdotool("mousemove", str(left + 50 + (x - left) * step // 20), str(top + 50 + (y - top) * step // 20))
            xdotool("mouseup", "1")
            expect_colour(screen, "the moved control", (x + 50, y + 50), GREY)
            expect_colour(screen, "the place it left", (left + 190, top + 10), BACKGROUND)

        def saved_at():
            with open(layout) as data:
                match = re.search(r'<box name="Anchor" left="(-?\d+)" top="(-?\d+)"', data.read())
            return match and (int(match.group(1)), int(match.group(2)))

        def alive(app, what):
            if app.poll() is not None:
                raise Failure("the display ended (%d) after %s" % (app.returncode, what))

        # Cancel keeps the display running and the layout as it was; Save writes it and quits.
        app = start(100, 100)
        unlock_and_move(100, 100, 300, 250)
        xdotool("key", "ctrl+q")
        wait_window("Save changes?")
        xdotool("key", "Escape")
        wait_window_gone("Save changes?")
        expect_colour(screen, "the control after Cancel", (350, 300), GREY)
        alive(app, "Cancel")
        if saved_at() != (100, 100):
            raise Failure("Cancel changed the layout file: %s" % (saved_at(),))
        xdotool("key", "ctrl+q")
        wait_window("Save changes?")
        xdotool("key", "Return")
        try:
            wait_process(app, 10)
        except subprocess.TimeoutExpired:
            raise Failure("Save did not end the display")
        if app.returncode != 0 or saved_at() != (300, 250):
            raise Failure("after Save the display ended with %d, the control saved at %s"
                          % (app.returncode, saved_at()))

        # Locked, nothing is asked.
        app = start(300, 250)
        quit_display(app, env)

        # SIGTERM quits like the end of the session: it never waits on a question, and saves nothing.
        app = start(300, 250)
        unlock_and_move(300, 250, 20, 20)
        app.send_signal(signal.SIGTERM)
        try:
            wait_process(app, 10)
        except subprocess.TimeoutExpired:
            raise Failure("SIGTERM did not end a modified display")
        if app.returncode != 0:
            raise Failure("SIGTERM ended the display with %d" % app.returncode)
        if saved_at() != (300, 250):
            raise Failure("SIGTERM changed the layout file: %s" % (saved_at(),))
        if windows("Save changes?"):
            raise Failure("SIGTERM left a question on the screen")
        return passed(work)
    except (Failure, subprocess.SubprocessError) as failure:
        return failed(failure, work)
    finally:
        end_all(processes, work)


if __name__ == "__main__":
    sys.exit(main())
