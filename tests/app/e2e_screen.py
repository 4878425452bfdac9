#!/usr/bin/env python3
"""What the screen shows, end to end: the real executable on a 1280x720
virtual X server, first bare, then under openbox, then with a compositing
manager as well. Texts of every alignment, typed and read from files, sit
centred in boxes of 60, 100 and 250 pixels, also after their files are
rewritten with a final line break; the drop-down lists of the dialogs draw
their items; every dialog opened keeps its frame on the screen, centred on
it (the setup also when opened again), the setup also with its advanced log
settings shown; the sticky menu opened at the bottom right corner stays on
the screen.

Usage: e2e_screen.py <yemradisplay executable>
Exits 77 (skipped) when Xvfb, xdotool, xwininfo, openbox or xcompmgr is
missing. Set YD_E2E_SHOTS to a folder to keep a screenshot of each dialog
there. Every wait is for a condition, with a deadline (see e2e_display.py)."""

import ctypes
import os
import re
import shutil
import struct
import subprocess
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_display import (SKIP, Failure, Screen, display_env, end_all, expect_colour, failed,  # noqa: E402
                         passed, quit_display, start_openbox, start_run, start_xvfb, wait_for)

WIDTH, HEIGHT = 1280, 720
BACKGROUND = (0x10, 0x20, 0x40)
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


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class Shot:
    """The whole screen at one moment, as rows of 32-bit pixels."""

    def __init__(self, screen):
        x = screen.x
        x.XGetImage.restype = ctypes.POINTER(XImage)
        image = x.XGetImage(screen.display, screen.root, 0, 0, WIDTH, HEIGHT, 0xFFFFFFFF, 2)
        x.XGetImage.restype = ctypes.c_void_p
        if not image:
            raise Failure("cannot read the screen")
        self.stride = image.contents.bytes_per_line
        if image.contents.bits_per_pixel != 32:
            raise Failure("the screen has %d bits a pixel" % image.contents.bits_per_pixel)
        self.data = ctypes.string_at(image.contents.data, self.stride * HEIGHT)
        x.XDestroyImage(ctypes.cast(image, ctypes.c_void_p))

    def rgb(self, px, py):
        offset = py * self.stride + px * 4
        blue, green, red = self.data[offset], self.data[offset + 1], self.data[offset + 2]
        return red, green, blue

    def colours(self, rect):
        px, py, width, height = rect
        found = set()
        for row in range(max(0, py), min(HEIGHT, py + height)):
            start = row * self.stride + max(0, px) * 4
            line = self.data[start:start + (min(WIDTH, px + width) - max(0, px)) * 4]
            found.update(line[i:i + 3] for i in range(0, len(line), 4))
        return found

    def ink(self, rect):
        """The first and last rows and columns of the bright pixels inside the rectangle, or None."""
        px, py, width, height = rect
        rows, columns = [], []
        for row in range(py, py + height):
            start = row * self.stride + px * 4
            line = self.data[start:start + width * 4]
            bright = [i // 4 for i in range(0, len(line), 4) if line[i] + line[i + 1] + line[i + 2] > 384]
            if bright:
                rows.append(row - py)
                columns.extend((bright[0], bright[-1]))
        if not rows:
            return None
        return rows[0], rows[-1], min(columns), max(columns)

    def save(self, path):
        rows = []
        for row in range(HEIGHT):
            line = self.data[row * self.stride:row * self.stride + WIDTH * 4]
            rgb = bytearray(WIDTH * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = line[2::4], line[1::4], line[0::4]
            rows.append(b"\x00" + bytes(rgb))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0))
                      + chunk(b"IDAT", zlib.compress(b"".join(rows), 1)) + chunk(b"IEND", b""))


def check_texts(screen, what):
    """Every box shows one line of bright ink, vertically centred, the same height in every alignment and source
    at one box height; the horizontal place follows the alignment."""
    def check():
        shot = Shot(screen)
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
    """The display and the tools that drive it."""

    def __init__(self, env, screen, shots):
        self.env = env
        self.screen = screen
        self.shots = shots

    def run(self, *args, output=False):
        done = subprocess.run(list(args), env=self.env, timeout=10, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, check=not output)
        return done.stdout.decode(errors="replace")

    def key(self, *keys):
        self.run("xdotool", "key", "--delay", "40", *keys)

    def windows(self, title):
        """The visible windows of the title; one that starts with "^" is a pattern."""
        pattern = title if title.startswith("^") else "^%s$" % re.escape(title)
        return self.run("xdotool", "search", "--onlyvisible", "--name", pattern, output=True).split()

    def popups(self):
        return len(self.run("xdotool", "search", "--onlyvisible", "--class", "yemradisplay", output=True).split())

    def context_menu(self, point, keys):
        """Opens the context menu at the point and walks it with the keys."""
        shown = self.popups()
        self.run("xdotool", "mousemove", str(point[0]), str(point[1]), "click", "3")
        wait_for("the context menu", lambda: (self.popups() > shown, shown), 5)
        self.key(*keys)

    def focused(self):
        return self.run("xdotool", "getwindowfocus", output=True).strip()

    def wait_window(self, title, seconds=10):
        """The window of the title, once it shows with the keyboard focus."""
        def check():
            shown = self.windows(title)
            return self.focused() in shown, shown
        wait_for("the window \"%s\" with the focus" % title, check, seconds)
        return self.focused()

    def open(self, keys, title):
        """The window that the keys open: a key that arrives while the display takes its keyboard back from a
        closing dialog is lost, so the keys go again until the window shows."""
        def shows():
            if not self.windows(title):
                self.key(*keys)
            try:
                return True, self.wait_window(title, 2)
            except Failure as failure:
                return False, str(failure)
        wait_for("the keys %s to open \"%s\"" % (" ".join(keys), title), shows)
        return self.wait_window(title)

    def shown_window(self, title):
        """The first visible window of the title, once there is one: a window manager that has just started
        unmaps and maps the window as it frames it, so a second search may not see it."""
        found = []

        def shown():
            found[:] = self.windows(title)
            return bool(found), "none"
        wait_for("the window \"%s\"" % title, shown)
        return found[0]

    def focus_display(self):
        """The display window with the keyboard focus, which a window manager does not give it by itself."""
        main_window = self.shown_window("YemraDisplay")

        def focus():
            if self.focused() != main_window:
                self.run("xdotool", "windowfocus", main_window, output=True)
            return self.focused() == main_window, self.focused()
        wait_for("the display to have the focus", focus)

    def unlock(self):
        """Unlocks with the default password."""
        self.open(["ctrl+l"], "Enter Password")
        self.run("xdotool", "type", "--delay", "30", "lomb47")
        self.key("Return")
        self.wait_gone("Enter Password")

    def wait_gone(self, title):
        wait_for("the window \"%s\" to close" % title, lambda: (not self.windows(title), title))

    def frame(self, window):
        """The window's rectangle with its window manager's frame."""
        info = self.run("xwininfo", "-id", window)
        numbers = {key: int(re.search(r"%s:\s+(-?\d+)" % key, info).group(1))
                   for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")}
        extents = re.search(r"= (\d+), (\d+), (\d+), (\d+)",
                            self.run("xprop", "-id", window, "_NET_FRAME_EXTENTS", output=True))
        left, right, top, bottom = (int(n) for n in extents.groups()) if extents else (0, 0, 0, 0)
        return (numbers["Absolute upper-left X"] - left, numbers["Absolute upper-left Y"] - top,
                numbers["Width"] + left + right, numbers["Height"] + top + bottom)

    def expect_on_screen(self, title, window, label, centred=False):
        """The window's frame lies inside the screen once its size and place have settled; centred, its middle
        is the screen's (up to a few pixels of a frame that Qt guesses before the window manager draws it), along
        each side where it is not as long as the screen."""
        last = []

        def in_middle(start, length, room):
            return length >= room or abs(2 * start + length - room) <= 2 * 8

        def check():
            frame = self.frame(window)
            stable = last == [frame]
            last[:] = [frame]
            x, y, width, height = frame
            inside = x >= 0 and y >= 0 and x + width <= WIDTH and y + height <= HEIGHT
            middle = not centred or (in_middle(x, width, WIDTH) and in_middle(y, height, HEIGHT))
            return stable and inside and middle, frame
        try:
            wait_for("the frame of \"%s\" (%s) inside the screen%s" % (title, label, " and centred" if centred else ""),
                     check, 5)
        finally:
            self.shoot(label)

    def shoot(self, label):
        if self.shots:
            Shot(self.screen).save(os.path.join(self.shots, label + ".png"))

    def expect_popup_drawn(self, label, opener):
        """A drop-down list draws its items: the window that opens shows more than a few colours. Only that
        window counts: a clock that ticks meanwhile elsewhere on the screen must not pass for the list. The
        pixels are the root window's, what the screen shows; xwd -root would read a list lying inside its
        dialog from the dialog (its multi-visual path, taken beside the display's 32-bit window) and see black."""
        known = self.run("xdotool", "search", "--onlyvisible", "--class", "yemradisplay", output=True).split()
        opener()

        def check():
            shown = [w for w in self.run("xdotool", "search", "--onlyvisible", "--class", "yemradisplay",
                                         output=True).split() if w not in known]
            if len(shown) != 1:
                return False, "%d new windows" % len(shown)
            rect = self.frame(shown[0])
            colours = Shot(self.screen).colours(rect)
            return len(colours) > 8, "%d colours in %s" % (len(colours), rect)
        try:
            wait_for("the drop-down list (%s) to draw its items" % label, check, 5)
        finally:
            self.shoot(label + "-list")
        self.key("Escape")


def main():
    executable, work, refusal = start_run(__doc__, "yd-e2e-screen-")
    if refusal is not None:
        return refusal
    if not all(shutil.which(tool) for tool in ("xwininfo", "xprop", "openbox", "xcompmgr")):
        print("SKIP: xwininfo, xprop, openbox or xcompmgr is not installed")
        shutil.rmtree(work, ignore_errors=True)
        return SKIP
    shots = os.environ.get("YD_E2E_SHOTS")
    if shots:
        os.makedirs(shots, exist_ok=True)
    processes = []
    try:
        for name, source, alignment, rect in boxes():
            if source == "file":
                with open(os.path.join(work, name + ".txt"), "w") as out:
                    out.write(FIRST_LINE)
        path = os.path.join(work, "layout.ydcf")
        with open(path, "w") as out:
            out.write(layout(work))
        settings = os.path.join(work, "settings.ini")
        with open(settings, "w") as out:
            out.write("[Global]\nConfigFile=%s\n" % path)

        xvfb, display = start_xvfb(WIDTH, HEIGHT)
        processes.append(xvfb)
        env = display_env(work, display)
        log = open(os.path.join(work, "display.out"), "w")
        app = subprocess.Popen([executable, settings], env=env, stdout=log, stderr=subprocess.STDOUT)
        processes.append(app)
        screen = Screen(display)
        session = Session(env, screen, shots)
        expect_colour(screen, "the display background", (WIDTH - 5, HEIGHT - 5), BACKGROUND, 20)

        # Texts: typed and from files, then the files rewritten, each ending its line.
        check_texts(screen, "as loaded")
        session.shoot("texts")
        for name, source, alignment, rect in boxes():
            if source == "file":
                temporary = os.path.join(work, name + ".new")
                with open(temporary, "w") as out:
                    out.write(SECOND_LINE + "\n")
                os.replace(temporary, os.path.join(work, name + ".txt"))
        def rewritten():
            # The second line is the wider one.
            shot = Shot(screen)
            widths = [(lambda ink: ink[3] - ink[2] if ink else 0)(shot.ink(rect))
                      for name, source, alignment, rect in boxes() if source == "file"]
            return min(widths) > 150, widths
        wait_for("the rewritten files to show", rewritten, 15)
        check_texts(screen, "after their files were rewritten")

        # Unlocked: the dialogs, bare.
        session.unlock()
        check_dialogs(session, "bare")

        # A window manager, then also a compositing manager.
        processes.append(start_openbox(display, work))
        session.focus_display()
        check_dialogs(session, "openbox")
        processes.append(subprocess.Popen(["xcompmgr"], env=env, stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL))
        session.open(["ctrl+s"], "Configure YemraDisplay")
        session.expect_popup_drawn("composited-setup-autostart", lambda: session.key("alt+u", "alt+Down"))
        session.key("Escape")
        session.wait_gone("Configure YemraDisplay")

        quit_display(app, env)

        # Again with sticky menus: the menu opened at the bottom right corner stays on the screen.
        with open(settings, "w") as out:
            out.write("[Global]\nConfigFile=%s\nStickyMenus=true\n" % path)
        app = subprocess.Popen([executable, settings], env=env, stdout=log, stderr=subprocess.STDOUT)
        processes.append(app)
        check_texts(screen, "after a restart")
        session.focus_display()
        session.unlock()
        session.run("xdotool", "mousemove", str(WIDTH - 3), str(HEIGHT - 3), "click", "3")
        session.expect_on_screen("Sticky Menu", session.shown_window("Sticky Menu"), "sticky-menu")
        return passed(work)
    except (Failure, subprocess.SubprocessError) as failure:
        return failed(failure, work)
    finally:
        end_all(processes, work)


def check_dialogs(session, wm):
    """Every dialog that opens from the keyboard keeps its frame on the screen; their drop-down lists draw."""
    setup_title = "Configure YemraDisplay"
    # Opened again, a dialog comes back to the same place.
    for _ in range(2):
        setup = session.open(["ctrl+s"], setup_title)
        session.expect_on_screen(setup_title, setup, wm + "-setup", centred=True)
        session.key("Escape")
        session.wait_gone(setup_title)
    setup = session.open(["ctrl+s"], setup_title)
    session.expect_popup_drawn(wm + "-setup-autostart", lambda: session.key("alt+u", "alt+Down"))
    # "&Application" and "&Advanced" share their key: the first press goes to the button, a space presses it.
    session.key("alt+l", "alt+a", "space")
    wait_for("the advanced log settings to show",
             lambda: (lambda frame: (frame[3] > 600, frame))(session.frame(setup)), 5)
    session.expect_on_screen(setup_title, setup, wm + "-setup-advanced")
    session.key("Escape")
    session.wait_gone(setup_title)

    session.run("xdotool", "mousemove", "700", "600")
    kind = session.open(["ctrl+a"], "Select state type")
    session.expect_on_screen("Select state type", kind, wm + "-state-type", centred=True)
    session.expect_popup_drawn(wm + "-state-type", lambda: session.key("alt+Down"))
    session.key("Escape")
    session.wait_gone("Select state type")

    for keys, title, label in ((["ctrl+b"], "Configure Background", "display-background"),
                               (["ctrl+h"], "^About .* Application$", "about")):
        window = session.open(keys, title)
        session.expect_on_screen(title, window, "%s-%s" % (wm, label), centred=True)
        session.key("Escape")
        session.wait_gone(title)

    # The dialogs of a state, through its control's context menu: "Edit
    # states" is the seventh item, its only state the first of the submenu.
    into_state = ["Down"] * 7 + ["Right", "Right"]
    text_box = boxes()[0][3]
    for point, keys, title, label, popup in (
            (text_box[:2], ["t", "Return"], "Change Triggers", "trigger", None),
            (text_box[:2], ["b"], "Configure Background", "state-background", None),
            (text_box[:2], ["f"], "Select font", "font", None),
            (text_box[:2], ["t", "t", "Return"], "Edit Text", "text", None),
            (CLOCK[:2], ["l"], "Configure clock", "clock", None)):
        session.context_menu((point[0] + 20, point[1] + 20), into_state + keys)
        window = session.wait_window(title)
        session.expect_on_screen(title, window, "%s-%s" % (wm, label), centred=True)
        if popup:
            session.expect_popup_drawn("%s-%s" % (wm, label), lambda: session.key(*popup))
        session.key("Escape")
        session.wait_gone(title)


if __name__ == "__main__":
    sys.exit(main())
