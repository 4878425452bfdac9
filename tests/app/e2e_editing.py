#!/usr/bin/env python3
"""Editing the layout on screen, end to end: the real executable on a virtual
X server; unlock with the default password, add a control through its
shortcut, drag it with XTest until it snaps to another one, lock, and read
the saved layout back. Then killed while it saves a large layout: the file
is the old layout or the new one, never a broken one.

Usage: e2e_editing.py <yemradisplay executable>
Exits 77 (skipped) when Xvfb or xdotool is missing."""

import random
import re
import sys
import time
import xml.etree.ElementTree as ElementTree

import e2e_harness as e2e
from e2e_harness import BACKGROUND, Failure, wait_for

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


def unlock_and_add(display, px, py, seconds=10):
    """Unlocks and adds a Text control at (px, py), where the pointer is. Pointer moves and a shortcut that
    arrive while the display takes its window back from the password dialog are lost: they are sent again,
    together, until the dialog the shortcut opens shows."""
    x = display.x
    display.unlock(seconds)

    def dialog_shows():
        if not x.windows("Select state type"):
            x.xdotool("mousemove", str(px + 20), str(py + 20), "mousemove", str(px), str(py), "key", "ctrl+a")
        try:
            x.wait_window("Select state type", 2)
            return True, None
        except Failure as failure:
            return False, str(failure)
    wait_for("the shortcut to add a control", dialog_shows, seconds)
    x.key("Return")
    x.wait_window_gone("Select state type", seconds)


def check(run):
    work = run.folder()
    layout = e2e.write_layout(work, "anchor.ydcf")
    settings = e2e.write_settings(work, layout, Global={"StickSize": 10})
    x = run.x()
    display = run.display(x, settings)

    def pointer_at(px, py):
        def check():
            where = re.match(r"x:(\d+) y:(\d+)", x.xdotool("getmouselocation"))
            return where is not None and (int(where.group(1)), int(where.group(2))) == (px, py), where
        wait_for("the pointer at (%d, %d)" % (px, py), check)

    x.expect_colour("the anchor control", (150, 150), GREY, 20)

    # The state type dialog offers "Text" first; the control goes where the pointer is.
    unlock_and_add(display, 400, 300)
    x.expect_colour("the new control", (450, 350), WHITE)

    # Drag it, held at (50, 50), until its left edge is 5 pixels from the anchor's right edge and its top 4
    # pixels below the anchor's top: the display snaps it by moving the pointer to (350, 150).
    x.xdotool("mousemove", "450", "350")
    x.xdotool("mousedown", "1")
    for step in range(1, 21):
        x.xdotool("mousemove", str(450 - (450 - 355) * step // 20), str(350 - (350 - 154) * step // 20))
    pointer_at(350, 150)
    x.xdotool("mouseup", "1")
    x.expect_colour("the snapped control", (302, 102), WHITE)

    x.key("ctrl+l")

    def saved():
        with open(layout) as data:
            text = data.read()
        match = re.search(r'<box name="New widget" left="(-?\d+)" top="(-?\d+)"', text)
        return match is not None and match.groups() == ("300", "100"), match and match.groups()
    wait_for("the saved layout to hold the snapped control", saved)

    x.key("ctrl+q")
    display.wait_end("Ctrl+Q")

    # Killed while it saves a large layout: the file is the old layout or the new one, never a broken one.
    boxes = 400
    e2e.write_text(layout, large_layout(boxes, 6))
    display = run.display(x, settings)
    # Thousands of state widgets: on a busy machine, reading and unlocking take a while.
    wait_for("the large layout to be read", lambda: (display.log_count("Initial state: locked.") == 2, None), 120)
    x.expect_colour("the large layout", (x.width - 5, x.height - 5), BACKGROUND, 30)
    unlock_and_add(display, 560, 420, 60)
    x.expect_colour("the new control", (590, 450), WHITE, 30)
    x.key("ctrl+l")
    # The kill falls at a random moment of the save, which is the point of this case; it is not a wait for
    # anything.
    time.sleep(random.uniform(0.0, 0.3))
    display.process.kill()
    display.wait_end("SIGKILL")
    try:
        count = len(ElementTree.parse(layout).getroot().findall("box"))
    except ElementTree.ParseError as error:
        raise Failure("the layout is broken after the kill: %s" % error)
    if count not in (boxes, boxes + 1):
        raise Failure("the layout holds %d controls after the kill" % count)


if __name__ == "__main__":
    sys.exit(e2e.main(__doc__, check))
