#!/usr/bin/env python3
"""Transitions of the real display, read back from the screen: after editing
(a context menu closed with Escape, dialogs cancelled, another layout opened)
and locking again, a still layout shows exactly the screen it showed before it
was unlocked; a layout opened with Ctrl+O shows its background picture,
unlocked and locked.

Usage: e2e_transitions.py <yemradisplay executable>
Exits 77 (skipped) when Xvfb or xdotool is missing. Every wait is bounded."""

import os
import sys

import e2e_harness as e2e
from e2e_harness import BACKGROUND, Failure, repeat_until, wait_for

PICTURE = (0x30, 0x90, 0x30)
WORDS, LEVELS = (400, 60), (450, 200)
EMPTY = (1000, 600)


class Editing:
    """The display's editing steps, each waited for in its log."""

    def __init__(self, display):
        self.display, self.x = display, display.x

    def windows(self):
        """How many visible windows have a name: the display and any dialog."""
        return len(self.x.windows("^."))

    def unlock(self):
        self.display.act("the display to unlock", self.display.unlock, "Display unlocked")

    def lock(self):
        # The pointer away from the controls: no tooltip stays on the screen.
        self.x.xdotool("mousemove", str(EMPTY[0]), str(EMPTY[1]))
        self.display.act("the display to lock", lambda: self.x.key("ctrl+l"), "Display locked")

    def open_menu(self, point):
        self.display.act("the context menu",
                         lambda: self.x.xdotool("mousemove", str(point[0]), str(point[1]), "click", "3"),
                         "context menu opened")

    def menu_escaped(self):
        self.open_menu(WORDS)
        self.display.act("the context menu to close", lambda: self.x.key("Escape"), "context menu closed")

    def dialog_cancelled(self, point, key, text):
        """Opens a dialog of the control's only state from its context menu (seven items down "Edit states",
        the state's submenu, the item's mnemonic) and cancels it."""
        shown = self.windows()
        self.open_menu(point)
        keys = ["Down"] * 7 + ["Right", "Right", key]
        self.display.act("the dialog to open", lambda: self.x.key(*keys, delay=60), text)
        wait_for("the dialog to show", lambda: (self.windows() > shown, None))
        repeat_until("the dialog to close", lambda: self.x.key("Escape"), lambda: (self.windows() == shown, None))

    def open_layout(self, path):
        def action():
            shown = self.windows()
            repeat_until("the file dialog", lambda: self.x.key("ctrl+o"), lambda: (self.windows() > shown, None))
            self.x.xdotool("type", "--delay", "10", path)
            self.x.key("Return")
        self.display.act("the layout to open", action, "Configuration file \"%s\" read." % path)


def same_screen(x, before, what):
    """Waits until the screen equals the one before, pixel for pixel."""
    def check():
        points = x.screen.shot().differing(before)
        if not points:
            return True, None
        return False, "%d pixels differ, from %s to %s" % (len(points), min(points), max(points))
    try:
        wait_for("the locked screen to equal the one before", check, 5)
    except Failure as failure:
        raise Failure("after %s: %s" % (what, failure))


def check(run):
    work = run.folder()
    still = e2e.write_layout(work, "still_layout.ydcf", target="still.ydcf")
    picture = os.path.join(work, "picture.png")
    e2e.write_atomically(picture, e2e.png(PICTURE))
    pictured = e2e.write_layout(work, "picture_background.ydcf", target="pictured.ydcf", picture=picture)
    settings = e2e.write_settings(work, still, Logging={"Path": work, "DelayedWrite": "no"})
    x = run.x(1280, 720)
    display = run.display(x, settings)
    editing = Editing(display)
    x.expect_colour("the display background", EMPTY, BACKGROUND, 20)
    wait_for("the display to lock", lambda: (display.log_count("Initial state: locked.") > 0, None))
    before = x.screen.shot()

    steps = [
        ("unlocking and locking", []),
        ("a context menu closed with Escape", [editing.menu_escaped]),
        ("the font and VU meter dialogs cancelled",
         [lambda: editing.dialog_cancelled(WORDS, "f", "change font context menu triggered"),
          lambda: editing.dialog_cancelled(LEVELS, "v", "change VUmeter context menu triggered")]),
        ("Ctrl+O of the same layout", [lambda: editing.open_layout(still)]),
    ]
    for what, actions in steps:
        editing.unlock()
        for action in actions:
            action()
        editing.lock()
        same_screen(x, before, what)

    # Another layout, with a background picture: shown unlocked, and locked.
    editing.unlock()
    editing.open_layout(pictured)
    x.expect_colour("the opened layout's picture, unlocked", EMPTY, PICTURE)
    editing.lock()
    x.expect_colour("the opened layout's picture, locked", EMPTY, PICTURE)
    display.quit()


if __name__ == "__main__":
    sys.exit(e2e.main(__doc__, check))
