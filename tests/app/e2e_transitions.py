#!/usr/bin/env python3
"""Transitions of the real display, read back from the screen: after editing
(a context menu closed with Escape, dialogs cancelled, another layout opened)
and locking again, a still layout shows exactly the screen it showed before it
was unlocked; a layout opened with Ctrl+O shows its background picture,
unlocked and locked.

Usage: e2e_transitions.py <yemradisplay executable>
Exits 77 (skipped) when Xvfb or xdotool is missing. Every wait is bounded."""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_display import (BACKGROUND, PICTURE_A, Failure, Screen, display_env, end_all, expect_colour,  # noqa: E402
                         failed, fixture, passed, png, quit_display, read_logs, repeat_until, start_run, start_xvfb,
                         wait_for)
from e2e_screen import HEIGHT, WIDTH, Shot  # noqa: E402

WORDS, LEVELS = (400, 60), (450, 200)
EMPTY = (1000, 600)


class Display:
    def __init__(self, work, env, screen):
        self.work, self.env, self.screen = work, env, screen

    def xdotool(self, *args):
        return subprocess.run(["xdotool"] + list(args), env=self.env, timeout=10, check=True,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, universal_newlines=True).stdout

    def windows(self):
        """The visible windows with a name: the display and any dialog."""
        return len(subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "."], env=self.env, timeout=10,
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout.split())

    def logged(self, text):
        return read_logs(self.work).count(text)

    def act(self, what, action, text):
        """Runs the action and waits until the display logged the text once more."""
        before = self.logged(text)
        action()
        wait_for(what, lambda: (self.logged(text) > before, text))

    def unlock(self):
        def action():
            shown = self.windows()
            repeat_until("the password dialog", lambda: self.xdotool("key", "ctrl+l"),
                         lambda: (self.windows() > shown, None))
            self.xdotool("type", "--delay", "30", "lomb47")
            self.xdotool("key", "Return")
        self.act("the display to unlock", action, "Display unlocked")

    def lock(self):
        # The pointer away from the controls: no tooltip stays on the screen.
        self.xdotool("mousemove", str(EMPTY[0]), str(EMPTY[1]))
        self.act("the display to lock", lambda: self.xdotool("key", "ctrl+l"), "Display locked")

    def open_menu(self, point):
        self.act("the context menu", lambda: self.xdotool("mousemove", str(point[0]), str(point[1]), "click", "3"),
                 "context menu opened")

    def menu_escaped(self):
        self.open_menu(WORDS)
        self.act("the context menu to close", lambda: self.xdotool("key", "Escape"), "context menu closed")

    def dialog_cancelled(self, point, key, text):
        """Opens a dialog of the control's only state from its context menu (seven items down "Edit states",
        the state's submenu, the item's mnemonic) and cancels it."""
        shown = self.windows()
        self.open_menu(point)
        keys = ["Down"] * 7 + ["Right", "Right", key]
        self.act("the dialog to open", lambda: self.xdotool("key", "--delay", "60", *keys), text)
        wait_for("the dialog to show", lambda: (self.windows() > shown, None))
        repeat_until("the dialog to close", lambda: self.xdotool("key", "Escape"),
                     lambda: (self.windows() == shown, None))

    def open_layout(self, path):
        def action():
            shown = self.windows()
            repeat_until("the file dialog", lambda: self.xdotool("key", "ctrl+o"),
                         lambda: (self.windows() > shown, None))
            self.xdotool("type", "--delay", "10", path)
            self.xdotool("key", "Return")
        self.act("the layout to open", action, "Configuration file \"%s\" read." % path)


def same_screen(display, before, what):
    """Waits until the screen equals the one before, pixel for pixel."""
    def check():
        now = Shot(display.screen).data
        differing = [i // 4 for i in range(0, len(now), 4) if now[i:i + 3] != before[i:i + 3]]
        if not differing:
            return True, None
        points = [(i % WIDTH, i // WIDTH) for i in differing]
        return False, "%d pixels differ, from %s to %s" % (len(points), min(points), max(points))
    try:
        wait_for("the locked screen to equal the one before", check, 5)
    except Failure as failure:
        raise Failure("after %s: %s" % (what, failure))


def main():
    executable, work, refusal = start_run(__doc__, "yd-e2e-transitions-")
    if refusal is not None:
        return refusal
    processes = []
    try:
        still, pictured = os.path.join(work, "still.ydcf"), os.path.join(work, "pictured.ydcf")
        with open(still, "w") as out:
            out.write(fixture("still_layout.ydcf"))
        with open(os.path.join(work, "picture.png"), "wb") as out:
            out.write(png(PICTURE_A))
        with open(pictured, "w") as out:
            out.write(fixture("picture_background.ydcf", picture=os.path.join(work, "picture.png")))
        settings = os.path.join(work, "settings.ini")
        with open(settings, "w") as out:
            out.write("[Global]\nConfigFile=%s\n\n[Logging]\nPath=%s\nDelayedWrite=no\n" % (still, work))
        xvfb, name = start_xvfb(WIDTH, HEIGHT)
        processes.append(xvfb)
        env = display_env(work, name)
        screen = Screen(name)
        with open(os.path.join(work, "display.out"), "w") as out:
            app = subprocess.Popen([executable, settings], env=env, stdout=out, stderr=subprocess.STDOUT)
        processes.append(app)
        display = Display(work, env, screen)
        expect_colour(screen, "the display background", EMPTY, BACKGROUND, 20)
        wait_for("the display to lock", lambda: (display.logged("Initial state: locked.") > 0, None))
        before = Shot(screen).data

        steps = [
            ("unlocking and locking", []),
            ("a context menu closed with Escape", [display.menu_escaped]),
            ("the font and VU meter dialogs cancelled",
             [lambda: display.dialog_cancelled(WORDS, "f", "change font context menu triggered"),
              lambda: display.dialog_cancelled(LEVELS, "v", "change VUmeter context menu triggered")]),
            ("Ctrl+O of the same layout", [lambda: display.open_layout(still)]),
        ]
        for what, actions in steps:
            display.unlock()
            for action in actions:
                action()
            display.lock()
            same_screen(display, before, what)

        # Another layout, with a background picture: shown unlocked, and locked.
        display.unlock()
        display.open_layout(pictured)
        expect_colour(screen, "the opened layout's picture, unlocked", EMPTY, PICTURE_A)
        display.lock()
        expect_colour(screen, "the opened layout's picture, locked", EMPTY, PICTURE_A)
        quit_display(app, env)
        return passed(work)
    except (Failure, subprocess.SubprocessError) as failure:
        return failed(failure, work)
    finally:
        end_all(processes, work)


if __name__ == "__main__":
    sys.exit(main())
