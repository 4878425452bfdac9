#!/usr/bin/env python3
"""What the screen shows, end to end: the real executable on a 1280x720
virtual X server, first bare, then under openbox, then with a compositing
manager as well. Texts of every alignment, typed and read from files, sit
centred in boxes of 60, 100 and 250 pixels, also after their files are
rewritten with a final line break; the drop-down lists of the dialogs draw
their items; every dialog opened keeps its frame on the screen, the setup
also with its advanced log settings shown; the sticky menu opened at the
bottom right corner stays on the screen.

Usage: e2e_screen.py <yemradisplay executable>
Exits 77 (skipped) when Xvfb, xdotool, xwininfo, openbox or xcompmgr is
missing. Set YD_E2E_SHOTS to a folder to keep a screenshot of each dialog
there. Every wait is for a condition, with a deadline (see e2e_harness.py)."""

import os
import sys

import e2e_harness as e2e
from e2e_harness import BACKGROUND, Failure, wait_for

WIDTH, HEIGHT = 1280, 720
ALIGNMENTS = ("left", "center", "right")
HEIGHTS = (60, 100, 250)
BOX_WIDTH = 200
FIRST_LINE = "Now playing"
SECOND_LINE = "Up next: jingle"
CLOCK = (10, 560, 400, 150)


def boxes():
    """Each text box as (name, source, alignment, (x, y, width, height))."""
    found = []
    top = 20
    for height in HEIGHTS:
        for column, (source, alignment) in enumerate((s, a) for s in ("static", "file") for a in ALIGNMENTS):
            found.append(("%s-%s-%d" % (source, alignment, height), source, alignment,
                          (10 + column * 210, top, BOX_WIDTH, height)))
        top += height + 20
    return found


def layout(work):
    parts = ['<?xml version="1.0" encoding="UTF-8"?>\n<yemra application="YemraDisplay" version="1.0">\n'
             '    <background color="#102040" alpha="0xff"/>\n'
             '    <font name="DejaVu Sans" size="16" weight="50"/>\n']
    for name, source, alignment, (x, y, width, height) in boxes():
        attributes = 'color="#ffffff" left="0" top="0" crlf="disabled" align="%s" valign="center" scroll="none"' \
            % alignment
        if source == "static":
            text = '<text type="static" %s>%s</text>' % (attributes, FIRST_LINE)
        else:
            text = '<text type="file" url="%s" %s></text>' % (os.path.join(work, name + ".txt"), attributes)
        parts.append('    <box name="%s" left="%d" top="%d" width="%d" height="%d" default="S">\n'
                     '        <background color="#000000" alpha="0xff"/>\n'
                     '        <state name="S"><background color="#000000" alpha="0xff"/>%s</state>\n'
                     '    </box>\n' % (name, x, y, width, height, text))
    parts.append('    <box name="Clock" left="%d" top="%d" width="%d" height="%d" default="Time">\n'
                 '        <background color="#000000" alpha="0xff"/>\n'
                 '        <state name="Time"><background color="#000000" alpha="0xff"/>\n'
                 '            <font name="DejaVu Sans Mono" size="48" weight="75"/>\n'
                 '            <text type="static" color="#40ff40" left="0" top="0" crlf="disabled" align="center"'
                 ' valign="center" scroll="none">hh:mm:ss</text>\n'
                 '            <clock type="digital"><blinking_colon enabled="no"/></clock>\n'
                 '        </state>\n    </box>\n' % CLOCK)
    parts.append('</yemra>\n')
    return "".join(parts)


def check_texts(screen, what):
    """Every box shows one line of bright ink, vertically centred, the same height in every alignment and source
    at one box height; the horizontal place follows the alignment."""
    def check():
        shot = screen.shot()
        seen = {}
        for name, source, alignment, rect in boxes():
            ink = shot.ink(rect)
            if ink is None:
                return False, "%s shows nothing" % name
            seen[name] = ink
        return True, seen
    seen = {}

    def settled():
        ok, result = check()
        if not ok:
            return False, result
        nonlocal seen
        stable = result == seen
        seen = result
        return stable, result
    wait_for("the texts %s to show and settle" % what, settled, 15)
    problems = []
    for height in HEIGHTS:
        extents = {}
        for name, source, alignment, (x, y, width, box_height) in boxes():
            if box_height != height:
                continue
            top, bottom, left, right = seen[name]
            extents.setdefault(source, []).append((top, bottom))
            middle = (top + bottom) / 2.0
            if abs(middle - height / 2.0) > 3.0 or top <= 0 or bottom >= height - 1:
                problems.append("%s: ink rows %d..%d in %d" % (name, top, bottom, height))
            centre = (left + right) / 2.0
            place = {"left": left, "center": abs(centre - width / 2.0), "right": width - 1 - right}[alignment]
            if place > 6:
                problems.append("%s: ink columns %d..%d in %d" % (name, left, right, width))
        for source, rows in extents.items():
            if max(t for t, b in rows) - min(t for t, b in rows) > 2:
                problems.append("%s texts of %d px differ by alignment: %s" % (source, height, rows))
    if problems:
        raise Failure("texts %s not centred: %s" % (what, "; ".join(problems)))


class Session:
    """The display on its X server and the checks of its windows."""

    def __init__(self, x):
        self.x = x

    def popups(self):
        return self.x.tool("xdotool", "search", "--onlyvisible", "--class", "yemradisplay", check=False).split()

    def context_menu(self, point, keys):
        """Opens the context menu at the point and walks it with the keys."""
        shown = len(self.popups())
        self.x.xdotool("mousemove", str(point[0]), str(point[1]), "click", "3")
        wait_for("the context menu", lambda: (len(self.popups()) > shown, shown), 5)
        self.x.key(*keys, delay=40)

    def focus_display(self):
        """The display window with the keyboard focus, which a window manager does not give it by itself."""
        main_window = self.x.shown_window("YemraDisplay")

        def focus():
            if self.x.focused() != main_window:
                self.x.tool("xdotool", "windowfocus", main_window, check=False)
            return self.x.focused() == main_window, self.x.focused()
        wait_for("the display to have the focus", focus)

    def expect_on_screen(self, title, window, label):
        """The window's frame lies inside the screen once its size and place have settled."""
        last = []

        def check():
            frame = self.x.frame(window)
            stable = last == [frame]
            last[:] = [frame]
            left, top, width, height = frame
            inside = left >= 0 and top >= 0 and left + width <= WIDTH and top + height <= HEIGHT
            return stable and inside, frame
        try:
            wait_for("the frame of \"%s\" (%s) inside the screen" % (title, label), check, 5)
        finally:
            self.x.shoot(label)

    def expect_popup_drawn(self, label, opener):
        """A drop-down list draws its items: the window that opens shows more than a few colours. Only that
        window counts: a clock that ticks meanwhile elsewhere on the screen must not pass for the list."""
        known = self.popups()
        opener()

        def check():
            shown = [window for window in self.popups() if window not in known]
            if len(shown) != 1:
                return False, "%d new windows" % len(shown)
            rect = self.x.frame(shown[0])
            colours = self.x.screen.shot().colours(rect)
            return len(colours) > 8, "%d colours in %s" % (len(colours), rect)
        try:
            wait_for("the drop-down list (%s) to draw its items" % label, check, 5)
        finally:
            self.x.shoot(label + "-list")
        self.x.key("Escape", delay=40)


def check(run):
    work = run.folder()
    for name, source, alignment, rect in boxes():
        if source == "file":
            e2e.write_text(os.path.join(work, name + ".txt"), FIRST_LINE)
    path = e2e.write_text(os.path.join(work, "layout.ydcf"), layout(work))
    settings = e2e.write_settings(work, path)
    x = run.x(WIDTH, HEIGHT)
    display = run.display(x, settings)
    screen = x.screen
    session = Session(x)
    x.expect_colour("the display background", (WIDTH - 5, HEIGHT - 5), BACKGROUND, 20)

    # Texts: typed and from files, then the files rewritten, each ending its line.
    check_texts(screen, "as loaded")
    x.shoot("texts")
    for name, source, alignment, rect in boxes():
        if source == "file":
            e2e.write_atomically(os.path.join(work, name + ".txt"), (SECOND_LINE + "\n").encode())

    def rewritten():
        # The second line is the wider one.
        shot = screen.shot()
        widths = [(lambda ink: ink[3] - ink[2] if ink else 0)(shot.ink(rect))
                  for name, source, alignment, rect in boxes() if source == "file"]
        return min(widths) > 150, widths
    wait_for("the rewritten files to show", rewritten, 15)
    check_texts(screen, "after their files were rewritten")

    # Unlocked: the dialogs, bare.
    display.unlock()
    check_dialogs(session, "bare")

    # A window manager, then also a compositing manager.
    x.start_openbox()
    session.focus_display()
    check_dialogs(session, "openbox")
    x.start_compositor()
    x.open_window("Configure YemraDisplay", ["ctrl+s"])
    session.expect_popup_drawn("composited-setup-autostart", lambda: x.key("alt+u", "alt+Down", delay=40))
    x.key("Escape", delay=40)
    x.wait_window_gone("Configure YemraDisplay")

    display.quit()

    # Again with sticky menus: the menu opened at the bottom right corner stays on the screen.
    settings = e2e.write_settings(work, path, Global={"StickyMenus": "true"})
    display = run.display(x, settings)
    check_texts(screen, "after a restart")
    session.focus_display()
    display.unlock()
    x.xdotool("mousemove", str(WIDTH - 3), str(HEIGHT - 3), "click", "3")
    session.expect_on_screen("Sticky Menu", x.shown_window("Sticky Menu"), "sticky-menu")


def check_dialogs(session, wm):
    """Every dialog that opens from the keyboard keeps its frame on the screen; their drop-down lists draw."""
    x = session.x

    def key(*keys):
        x.key(*keys, delay=40)
    setup_title = "Configure YemraDisplay"
    setup = x.open_window(setup_title, ["ctrl+s"])
    session.expect_on_screen(setup_title, setup, wm + "-setup")
    session.expect_popup_drawn(wm + "-setup-autostart", lambda: key("alt+u", "alt+Down"))
    # "&Application" and "&Advanced" share their key: the first press goes to the button, a space presses it.
    key("alt+l", "alt+a", "space")
    wait_for("the advanced log settings to show",
             lambda: (lambda frame: (frame[3] > 600, frame))(x.frame(setup)), 5)
    session.expect_on_screen(setup_title, setup, wm + "-setup-advanced")
    key("Escape")
    x.wait_window_gone(setup_title)

    x.xdotool("mousemove", "700", "600")
    kind = x.open_window("Select state type", ["ctrl+a"])
    session.expect_on_screen("Select state type", kind, wm + "-state-type")
    session.expect_popup_drawn(wm + "-state-type", lambda: key("alt+Down"))
    key("Escape")
    x.wait_window_gone("Select state type")

    for keys, title, label in ((["ctrl+b"], "Configure Background", "display-background"),
                               (["ctrl+h"], "^About .* Application$", "about")):
        window = x.open_window(title, keys)
        session.expect_on_screen(title, window, "%s-%s" % (wm, label))
        key("Escape")
        x.wait_window_gone(title)

    # The dialogs of a state, through its control's context menu: "Edit
    # states" is the seventh item, its only state the first of the submenu.
    into_state = ["Down"] * 7 + ["Right", "Right"]
    text_box = boxes()[0][3]
    for point, keys, title, label, popup in (
            (text_box[:2], ["t", "Return"], "Change Triggers", "trigger", None),
            (text_box[:2], ["b"], "Configure Background", "state-background", None),
            (text_box[:2], ["f"], "Select font", "font", None),
            (text_box[:2], ["t", "t", "Return"], "Edit Text", "text", None),
            (CLOCK[:2], ["l"], "Configure clock", "clock", ["alt+p", "alt+Down"])):
        session.context_menu((point[0] + 20, point[1] + 20), into_state + keys)
        window = x.wait_window(title)
        session.expect_on_screen(title, window, "%s-%s" % (wm, label))
        if popup:
            session.expect_popup_drawn("%s-%s" % (wm, label), lambda: key(*popup))
        key("Escape")
        x.wait_window_gone(title)


if __name__ == "__main__":
    sys.exit(e2e.main(__doc__, check, tools=("xwininfo", "xprop", "openbox", "xcompmgr")))
