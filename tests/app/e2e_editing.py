#!/usr/bin/env python3
"""Editing the layout on screen, end to end: the real executable on a virtual
X server; unlock with the default password, add a control through its
shortcut, drag it with XTest until it snaps to another one, lock, and read
the saved layout back.

Usage: e2e_editing.py <yemradisplay executable>
Exits 77 (skipped) when Xvfb or xdotool is missing. Every wait is for a
condition, with a deadline (see e2e_display.py)."""

import os
import random
import re
import subprocess
import sys
import time
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_display import (WIDTH, HEIGHT, Failure, Screen, display_env, end_all, expect_colour,  # noqa: E402
                         failed, fixture, passed, read_logs, repeat_until, start_run, start_xvfb, wait_for,
                         wait_process)

GREY, WHITE = (0x60, 0x60, 0x60), (0xff, 0xff, 0xff)

def large_layout(boxes, states):
    parts = ['<?xml version="1.0" encoding="UTF-8"?>\n<yemra application="YemraDisplay" version="1.0">\n'
             '    <background color="#102040" alpha="0xff"/>\n']
    for box in range(boxes):
        parts.append('    <box name="Box %d" left="%d" top="%d" width="60" height="30" default="S0">\n'
                     % (box, (box * 7) % 500, (box * 3) % 400))
        for state in range(states):
            parts.append('        <state name="S%d"><trigger key="F%d" ydm_input="%d" ydm_value="%d"/>'
                         '<background color="#%06x" alpha="0xff"/></state>\n'
                         % (state, state + 1, box, state, (box * 4099 + state) & 0xffffff))
        parts.append('    </box>\n')
    parts.append('</yemra>\n')
    return "".join(parts)


def main():
    executable, work, refusal = start_run(__doc__, "yd-e2e-edit-")
    if refusal is not None:
        return refusal
    processes = []
    try:
        layout = os.path.join(work, "layout.ydcf")
        with open(layout, "w") as out:
            out.write(fixture("anchor.ydcf"))
        settings = os.path.join(work, "settings.ini")
        with open(settings, "w") as out:
            out.write("[Global]\nConfigFile=%s\nStickSize=10\n" % layout)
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

        def wait_window(title, seconds=10):
            """Waits until the window shows and has the keyboard focus, so that typed keys go to it."""
            def check():
                shown = windows(title)
                return focused() in shown, shown
            wait_for("the window \"%s\" with the focus" % title, check, seconds)

        def wait_window_gone(title, seconds=10):
            wait_for("the window \"%s\" to close" % title, lambda: (not windows(title), title), seconds)

        def unlock_and_add(x, y, seconds=10):
            """Unlocks with the default password and adds a Text control at (x, y), where the pointer is.
            Pointer moves and a shortcut that arrive while the display takes its window back from the
            password dialog are lost: they are sent again, together, until the dialog the shortcut opens
            shows."""
            repeat_until("the password dialog", lambda: xdotool("key", "ctrl+l"),
                         lambda: (focused() in windows("Enter Password"), focused()), seconds)
            xdotool("type", "--delay", "30", "lomb47")
            xdotool("key", "Return")
            wait_window_gone("Enter Password", seconds)

            def dialog_shows():
                if not windows("Select state type"):
                    xdotool("mousemove", str(x + 20), str(y + 20), "mousemove", str(x), str(y), "key", "ctrl+a")
                try:
                    wait_window("Select state type", 2)
                    return True, None
                except Failure as failure:
                    return False, str(failure)
            wait_for("the shortcut to add a control", dialog_shows, seconds)
            xdotool("key", "Return")
            wait_window_gone("Select state type", seconds)

        def pointer_at(x, y):
            def check():
                found = subprocess.run(["xdotool", "getmouselocation"], env=env, timeout=10,
                                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
                where = re.match(rb"x:(\d+) y:(\d+)", found.stdout)
                return where is not None and (int(where.group(1)), int(where.group(2))) == (x, y), found.stdout
            wait_for("the pointer at (%d, %d)" % (x, y), check)

        screen = Screen(display)
        expect_colour(screen, "the anchor control", (150, 150), GREY, 20)

        # The state type dialog offers "Text" first; the control goes where the pointer is.
        unlock_and_add(400, 300)
        expect_colour(screen, "the new control", (450, 350), WHITE)

        # Drag it, held at (50, 50), until its left edge is 5 pixels from
        # the anchor's right edge and its top 4 pixels below the anchor's
        # top: the display snaps it by moving the pointer to (350, 150).
        xdotool("mousemove", "450", "350")
        xdotool("mousedown", "1")
        for step in range(1, 21):
            xdotool("mousemove", str(450 - (450 - 355) * step // 20), str(350 - (350 - 154) * step // 20))
        pointer_at(350, 150)
        xdotool("mouseup", "1")
        expect_colour(screen, "the snapped control", (302, 102), WHITE)

        xdotool("key", "ctrl+l")

        def saved():
            with open(layout) as data:
                text = data.read()
            match = re.search(r'<box name="New widget" left="(-?\d+)" top="(-?\d+)"', text)
            return match is not None and match.groups() == ("300", "100"), match and match.groups()
        wait_for("the saved layout to hold the snapped control", saved)

        xdotool("key", "ctrl+q")
        wait_process(app, 10)

        # Killed while it saves a large layout: the file is the old layout
        # or the new one, never a broken one.
        boxes = 400
        with open(layout, "w") as out:
            out.write(large_layout(boxes, 6))
        app = subprocess.Popen([executable, settings], env=env, stdout=log, stderr=subprocess.STDOUT)
        processes.append(app)
        # Thousands of state widgets: on a busy machine, reading and unlocking take a while.
        wait_for("the large layout to be read",
                 lambda: (read_logs(work).count("Initial state: locked.") == 2, None), 120)
        expect_colour(screen, "the large layout", (WIDTH - 5, HEIGHT - 5), (0x10, 0x20, 0x40), 30)
        unlock_and_add(560, 420, 60)
        expect_colour(screen, "the new control", (590, 450), WHITE, 30)
        xdotool("key", "ctrl+l")
        # The kill falls at a random moment of the save, which is the point
        # of this case; it is not a wait for anything.
        time.sleep(random.uniform(0.0, 0.3))
        app.kill()
        wait_process(app, 10)
        count = len(ElementTree.parse(layout).getroot().findall("box"))
        if count not in (boxes, boxes + 1):
            raise Failure("the layout holds %d controls after the kill" % count)
        return passed(work)
    except (Failure, subprocess.SubprocessError, ElementTree.ParseError) as failure:
        return failed(failure, work)
    finally:
        end_all(processes, work)


if __name__ == "__main__":
    sys.exit(main())
