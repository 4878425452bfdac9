#!/usr/bin/env python3
"""The bundled example under a real window manager, end to end: the real
executable on a virtual X server managed by openbox, with a compositing
manager, and another program's window beneath it. Locked and on top, the
display is full screen above that window, its hole shows the window, and its
keys reach it even after the other window was activated, after its menu and
after unlocking and locking again, many times; unlocked, or locked without
"StayOnTop", it is a normal window that leaves the keys to the active one.
No X protocol error and no line on stdout or stderr: Qt's and the video
backend's messages go to the log.

Usage: e2e_openbox.py <yemradisplay executable>
Exits 77 (skipped) when Xvfb, xdotool, openbox or xcompmgr is missing. Every
wait is for a condition, with a deadline (see e2e_harness.py)."""

import ctypes
import ctypes.util
import os
import shutil
import subprocess
import sys

import e2e_harness as e2e
from e2e_harness import BACKGROUND, Failure, wait_for

WIDTH, HEIGHT = 1280, 720
SIGNAL = (480, 50)
WINDOW_INSIDE, WINDOW_BORDER = (490, 240), (472, 295)
ON_AIR, OFF_AIR = (0xd0, 0x10, 0x10), (0x10, 0x70, 0x10)
CLOSED, HOLE_BORDER = (0x60, 0x60, 0x60), (0xff, 0xd0, 0x00)
# The other program's window: one plain colour.
OTHER = (0xc0, 0x30, 0xc0)
CYCLES = 12

KEY_PRESS, KEY_PRESS_MASK, STRUCTURE_NOTIFY_MASK = 2, 1, 1 << 17


class OtherWindow:
    """Another program's window, nearly as large as the screen, that counts the key presses it receives."""

    def __init__(self, x_server):
        x = ctypes.CDLL(ctypes.util.find_library("X11"))
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XCreateSimpleWindow.restype = ctypes.c_ulong
        x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                          ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
        x.XStoreName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_char_p]
        x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XCheckWindowEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long, ctypes.c_void_p]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x = x
        self.display = x.XOpenDisplay(x_server.name.encode())
        if not self.display:
            raise Failure("cannot open display " + x_server.name)
        colour = (OTHER[0] << 16) | (OTHER[1] << 8) | OTHER[2]
        self.window = x.XCreateSimpleWindow(self.display, x.XDefaultRootWindow(self.display), 0, 0, WIDTH, HEIGHT,
                                            0, 0, colour)
        x.XStoreName(self.display, self.window, b"Other program")
        x.XSelectInput(self.display, self.window, KEY_PRESS_MASK | STRUCTURE_NOTIFY_MASK)
        self.keys = 0

        # A window mapped while openbox still starts may wait unmanaged: it asks again until it shows.
        def viewable():
            x.XMapWindow(self.display, self.window)
            x.XSync(self.display, 0)
            seen = x_server.tool("xwininfo", "-id", str(self.window), check=False)
            return "IsViewable" in seen, seen.strip()[-200:]
        wait_for("the other window to show", viewable)

    def key_presses(self):
        """How many key presses the window received so far."""
        self.x.XSync(self.display, 0)
        event = ctypes.create_string_buffer(256)
        while self.x.XCheckWindowEvent(self.display, self.window, KEY_PRESS_MASK, event):
            if ctypes.c_int.from_buffer(event).value == KEY_PRESS:
                self.keys += 1
        return self.keys

    def close(self):
        self.x.XCloseDisplay(self.display)


def start(run, x, folder, stay_on_top, unset=()):
    """The display with the example (and a short video beside it, as `make run` makes it)."""
    layout = os.path.join(folder, "example.ydcf")
    shutil.copy(e2e.EXAMPLE, layout)
    # The example's video is named relative to the working folder.
    if shutil.which("gst-launch-1.0"):
        os.makedirs(os.path.join(folder, "examples"))
        e2e.make_clip(os.path.join(folder, "examples", "loop.ogv"))
    settings = e2e.write_settings(folder, layout, Global={"StayOnTop": "true" if stay_on_top else "false"},
                                  Logging={"Path": folder, "DelayedWrite": "no"})
    return run.display(x, settings, unset=unset)


def net_state(display):
    window = display.window()
    return display.x.tool("xprop", "-id", window, "_NET_WM_STATE", check=False) if window else ""


def unlock(display):
    display.act("the display to unlock", display.unlock, "Display unlocked")


def lock(display):
    display.act("the display to lock", lambda: display.x.key("ctrl+l"), "Display locked")


def keys_reach_display(display, other, after):
    """With the other window active, the signal's keys change the signal and never reach that window."""
    x = display.x
    x.activate(other.window, "the other window")
    before = other.key_presses()
    for key, colour in (("1", ON_AIR), ("2", OFF_AIR)):
        x.key(key)
        x.expect_colour("key %s to switch the signal %s" % (key, after), SIGNAL, colour)
    if other.key_presses() != before:
        raise Failure("keys reached the other window %s" % after)


def keys_reach_other(display, other, why):
    """The other window, once activated, comes to the front and takes the keys; the display takes none."""
    x = display.x
    x.activate(other.window, "the other window")
    x.expect_colour("the other window in front %s" % why, (WIDTH // 2, HEIGHT // 2), OTHER)
    before = other.key_presses()
    pressed = display.log_count("Key pressed")
    x.key("1")
    wait_for("the other window to receive the key %s" % why, lambda: (other.key_presses() > before, before))
    if display.log_count("Key pressed") != pressed:
        raise Failure("the display took a key %s" % why)


def on_top_locked(display, other):
    """Full screen, above the other window, whose colour shows only through the open hole."""
    x = display.x
    state = net_state(display)
    for atom in ("_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_ABOVE"):
        if atom not in state:
            raise Failure("the locked display lacks %s: %s" % (atom, state.strip()))
    x.expect_colour("the display's background", (WIDTH - 10, HEIGHT - 10), BACKGROUND)
    x.expect_colour("the closed window", WINDOW_INSIDE, CLOSED)
    x.key("h")
    x.expect_colour("the hole's border", WINDOW_BORDER, HOLE_BORDER)
    x.expect_colour("the other window through the hole", WINDOW_INSIDE, OTHER)
    x.key("g")
    x.expect_colour("the closed window again", WINDOW_INSIDE, CLOSED)


def on_top_run(run, x, folder, other):
    display = start(run, x, folder, True)
    x.expect_colour("the signal's default state", SIGNAL, OFF_AIR, 20)
    wait_for("the display window", lambda: (display.window() is not None, None))
    on_top_locked(display, other)
    keys_reach_display(display, other, "at start")

    # The menu, opened and closed, leaves the keys with the display.
    def windows():
        return x.tool("xdotool", "search", "--onlyvisible", "--pid", str(display.process.pid), check=False).split()
    shown = windows()
    x.xdotool("mousemove", "700", "600", "click", "3")
    wait_for("the display's menu", lambda: (len(windows()) > len(shown), windows()))
    x.key("Escape")
    wait_for("the display's menu to close", lambda: (len(windows()) == len(shown), windows()))
    keys_reach_display(display, other, "after the menu")

    for cycle in range(CYCLES):
        unlock(display)
        if cycle == 0:
            if "_NET_WM_STATE_ABOVE" in net_state(display):
                raise Failure("the unlocked display stays on top")
            keys_reach_other(display, other, "while unlocked")
            x.activate(display.window(), "the display")
        lock(display)
        display.expect_no_x_errors("%d unlock and lock cycles" % (cycle + 1))
    on_top_locked(display, other)
    keys_reach_display(display, other, "after unlocking and locking")

    x.activate(other.window, "the other window")
    display.quit()
    return display


def normal_window_run(run, x, folder, other):
    """Locked without "StayOnTop", the display is a normal full-screen window. Without a runtime folder
    Qt warns at start, before the log is set up: the warning waits for the log, and stderr stays empty."""
    display = start(run, x, folder, False, unset=["XDG_RUNTIME_DIR"])
    x.expect_colour("the signal's default state", SIGNAL, OFF_AIR, 20)
    wait_for("Qt's warning in the log", lambda: (display.log_count("XDG_RUNTIME_DIR not set") == 1, None))
    wait_for("the display window", lambda: (display.window() is not None, None))
    if "_NET_WM_STATE_ABOVE" in net_state(display):
        raise Failure("the display is on top without \"StayOnTop\"")
    keys_reach_other(display, other, "without \"StayOnTop\"")
    x.activate(display.window(), "the display")
    display.quit()
    return display


def check(run):
    x = run.x(WIDTH, HEIGHT, wm=True, compositor=True)
    other = OtherWindow(x)
    try:
        x.expect_colour("the other window", (WIDTH // 2, HEIGHT // 2), OTHER, 20)
        for name, scenario in (("on top", on_top_run), ("normal window", normal_window_run)):
            try:
                display = scenario(run, x, run.folder(name), other)
                display.expect_no_x_errors("the end")
                display.expect_silent()
            except (Failure, subprocess.SubprocessError) as failure:
                raise Failure("%s: %s" % (name, failure))
    finally:
        other.close()


if __name__ == "__main__":
    sys.exit(e2e.main(__doc__, check, tools=("openbox", "xcompmgr", "xprop", "xwininfo")))
