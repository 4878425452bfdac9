#!/usr/bin/env python3
"""Quitting with unsaved changes, end to end: the real executable on a virtual
X server. Unlocked and with a control moved, Ctrl+Q asks "Save changes?":
Cancel keeps the display running, Save writes the layout and quits. A locked
display quits at once, and SIGTERM ends a modified display without a
question, leaving the file as it was.

Usage: e2e_quit.py <yemradisplay executable>
Exits 77 (skipped) when Xvfb or xdotool is missing."""

import re
import signal
import sys

import e2e_harness as e2e
from e2e_harness import BACKGROUND, Failure

GREY = (0x60, 0x60, 0x60)


def check(run):
    work = run.folder()
    layout = e2e.write_layout(work, "anchor.ydcf")
    settings = e2e.write_settings(work, layout, Global={"StickSize": 0})
    x = run.x()

    def start(left, top):
        display = run.display(x, settings)
        x.expect_colour("the control", (left + 50, top + 50), GREY, 20)
        return display

    def unlock_and_move(display, left, top, to_x, to_y):
        """Unlocks and drags the control at (left, top), held at (50, 50), to (to_x, to_y)."""
        display.unlock()
        x.xdotool("mousemove", str(left + 50), str(top + 50))
        x.xdotool("mousedown", "1")
        for step in range(1, 21):
            x.xdotool("mousemove", str(left + 50 + (to_x - left) * step // 20),
                      str(top + 50 + (to_y - top) * step // 20))
        x.xdotool("mouseup", "1")
        x.expect_colour("the moved control", (to_x + 50, to_y + 50), GREY)
        x.expect_colour("the place it left", (left + 190, top + 10), BACKGROUND)

    def saved_at():
        with open(layout) as data:
            match = re.search(r'<box name="Anchor" left="(-?\d+)" top="(-?\d+)"', data.read())
        return match and (int(match.group(1)), int(match.group(2)))

    # Cancel keeps the display running and the layout as it was; Save writes it and quits.
    display = start(100, 100)
    unlock_and_move(display, 100, 100, 300, 250)
    x.key("ctrl+q")
    x.wait_window("Save changes?")
    x.key("Escape")
    x.wait_window_gone("Save changes?")
    x.expect_colour("the control after Cancel", (350, 300), GREY)
    display.alive("Cancel")
    if saved_at() != (100, 100):
        raise Failure("Cancel changed the layout file: %s" % (saved_at(),))
    x.key("ctrl+q")
    x.wait_window("Save changes?")
    x.key("Return")
    if display.wait_end("Save") != 0 or saved_at() != (300, 250):
        raise Failure("after Save the display ended with %d, the control saved at %s"
                      % (display.process.returncode, saved_at()))

    # Locked, nothing is asked.
    start(300, 250).quit()

    # SIGTERM never waits on a question, and saves nothing.
    display = start(300, 250)
    unlock_and_move(display, 300, 250, 20, 20)
    display.process.send_signal(signal.SIGTERM)
    display.wait_end("SIGTERM")
    if saved_at() != (300, 250):
        raise Failure("SIGTERM changed the layout file: %s" % (saved_at(),))
    if x.windows("Save changes?"):
        raise Failure("SIGTERM left a question on the screen")


if __name__ == "__main__":
    sys.exit(e2e.main(__doc__, check))
