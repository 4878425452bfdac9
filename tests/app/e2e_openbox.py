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
wait is for a condition, with a deadline (see e2e_display.py)."""

import ctypes
import ctypes.util
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_display import (SKIP, Failure, Screen, display_env, end_all, expect_colour, failed,  # noqa: E402
                         passed, read_logs, quit_display, start_openbox, start_run, start_xvfb, wait_for, x_errors)

EXAMPLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples", "example.ydcf")
WIDTH, HEIGHT = 1280, 720
SIGNAL = (480, 50)
WINDOW_INSIDE, WINDOW_BORDER = (490, 240), (472, 295)
ON_AIR, OFF_AIR = (0xd0, 0x10, 0x10), (0x10, 0x70, 0x10)
BACKGROUND, CLOSED, HOLE_BORDER = (0x10, 0x20, 0x40), (0x60, 0x60, 0x60), (0xff, 0xd0, 0x00)
# The other program's window: one plain colour.
OTHER = (0xc0, 0x30, 0xc0)
CYCLES = 12

KEY_PRESS, KEY_PRESS_MASK, STRUCTURE_NOTIFY_MASK = 2, 1, 1 << 17


class OtherWindow:
    """Another program's window, nearly as large as the screen, that counts the key presses it receives."""

    def __init__(self, display):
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
        self.display = x.XOpenDisplay(display.encode())
        if not self.display:
            raise Failure("cannot open display " + display)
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
            seen = subprocess.run(["xwininfo", "-id", str(self.window)], env=dict(os.environ, DISPLAY=display),
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=10,
                                  universal_newlines=True).stdout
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


class Run:
    """The display with the example on openbox, and the other program's window."""

    def __init__(self, executable, work, display, stay_on_top, unset=()):
        self.work = work
        self.env = display_env(work, display)
        for name in unset:
            self.env.pop(name, None)
        layout = os.path.join(work, "example.ydcf")
        shutil.copy(EXAMPLE, layout)
        # The example's video, as `make run` makes it, shorter; its path is relative to the working folder.
        if shutil.which("gst-launch-1.0"):
            os.makedirs(os.path.join(work, "examples"))
            subprocess.run(["gst-launch-1.0", "-q", "videotestsrc", "num-buffers=50", "pattern=ball", "!",
                            "video/x-raw,width=320,height=240,framerate=25/1", "!", "theoraenc", "!", "oggmux", "!",
                            "filesink", "location=" + os.path.join(work, "examples", "loop.ogv")],
                           check=True, timeout=120, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        settings = os.path.join(work, "settings.ini")
        with open(settings, "w") as out:
            out.write("[Global]\nConfigFile=%s\nStayOnTop=%s\n\n[Logging]\nPath=%s\nDelayedWrite=no\n"
                      % (layout, "true" if stay_on_top else "false", work))
        self.out = open(os.path.join(work, "display.out"), "a")
        self.app = subprocess.Popen([executable, settings], env=self.env, cwd=work, stdout=self.out,
                                    stderr=subprocess.STDOUT)

    def xdotool(self, *args):
        return subprocess.run(["xdotool"] + list(args), env=self.env, timeout=10, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, universal_newlines=True).stdout.split()

    def key(self, *keys):
        subprocess.run(["xdotool", "key", "--delay", "30"] + list(keys), env=self.env, check=True, timeout=10)

    def display_window(self):
        found = self.xdotool("search", "--onlyvisible", "--pid", str(self.app.pid), "--name", "^YemraDisplay$")
        return found[0] if found else None

    def focus(self):
        focus = self.xdotool("getwindowfocus", "-f")
        return focus[0] if focus else None

    def activate(self, window, name):
        """Activates the window through the window manager until it has the focus (a window that is still
        being mapped may take the focus back once)."""
        def check():
            focus = self.focus()
            if focus != str(window):
                self.xdotool("windowactivate", str(window))
            return focus == str(window), focus
        wait_for("%s to take the focus" % name, check)

    def wait_window(self, title):
        """Waits until the window of that title has the keyboard focus, ready for keys."""
        wait_for("the window \"%s\" to take the focus" % title,
                 lambda: (lambda focus: (focus is not None and focus in self.xdotool("search", "--name", title),
                                         focus))(self.focus()))

    def wait_window_gone(self, title):
        wait_for("the window \"%s\" to close" % title,
                 lambda: (not self.xdotool("search", "--onlyvisible", "--name", title), title))

    def log_count(self, text):
        return read_logs(self.work).count(text)

    def act(self, what, action, logged):
        """Runs the action and waits until the display has logged the line once more."""
        before = self.log_count(logged)
        action()
        wait_for(what, lambda: (self.log_count(logged) > before, logged))

    def net_state(self):
        window = self.display_window()
        if not window:
            return ""
        return subprocess.run(["xprop", "-id", window, "_NET_WM_STATE"], env=self.env, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, timeout=10, universal_newlines=True).stdout

    def unlock(self):
        def action():
            self.key("ctrl+l")
            self.wait_window("Enter Password")
            subprocess.run(["xdotool", "type", "--delay", "30", "lomb47"], env=self.env, check=True, timeout=10)
            self.key("Return")
        self.act("the display to unlock", action, "Display unlocked")
        self.wait_window_gone("Enter Password")

    def lock(self):
        self.act("the display to lock", lambda: self.key("ctrl+l"), "Display locked")


def keys_reach_display(run, screen, other, after):
    """With the other window active, the signal's keys change the signal and never reach that window."""
    run.activate(other.window, "the other window")
    before = other.key_presses()
    for key, colour in (("1", ON_AIR), ("2", OFF_AIR)):
        run.key(key)
        expect_colour(screen, "key %s to switch the signal %s" % (key, after), SIGNAL, colour)
    if other.key_presses() != before:
        raise Failure("keys reached the other window %s" % after)


def keys_reach_other(run, screen, other, why):
    """The other window, once activated, comes to the front and takes the keys; the display takes none."""
    run.activate(other.window, "the other window")
    expect_colour(screen, "the other window in front %s" % why, (WIDTH // 2, HEIGHT // 2), OTHER)
    before = other.key_presses()
    pressed = run.log_count("Key pressed")
    run.key("1")
    wait_for("the other window to receive the key %s" % why, lambda: (other.key_presses() > before, before))
    if run.log_count("Key pressed") != pressed:
        raise Failure("the display took a key %s" % why)


def on_top_locked(run, screen, other):
    """Full screen, above the other window, whose colour shows only through the open hole."""
    state = run.net_state()
    for atom in ("_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_ABOVE"):
        if atom not in state:
            raise Failure("the locked display lacks %s: %s" % (atom, state.strip()))
    expect_colour(screen, "the display's background", (WIDTH - 10, HEIGHT - 10), BACKGROUND)
    expect_colour(screen, "the closed window", WINDOW_INSIDE, CLOSED)
    run.key("h")
    expect_colour(screen, "the hole's border", WINDOW_BORDER, HOLE_BORDER)
    expect_colour(screen, "the other window through the hole", WINDOW_INSIDE, OTHER)
    run.key("g")
    expect_colour(screen, "the closed window again", WINDOW_INSIDE, CLOSED)


def on_top_run(executable, work, display, screen, other):
    run = Run(executable, work, display, True)
    expect_colour(screen, "the signal's default state", SIGNAL, OFF_AIR, 20)
    wait_for("the display window", lambda: (run.display_window() is not None, None))
    on_top_locked(run, screen, other)
    keys_reach_display(run, screen, other, "at start")

    # The menu, opened and closed, leaves the keys with the display.
    def windows():
        return run.xdotool("search", "--onlyvisible", "--pid", str(run.app.pid))
    shown = windows()
    run.xdotool("mousemove", "700", "600", "click", "3")
    wait_for("the display's menu", lambda: (len(windows()) > len(shown), windows()))
    run.key("Escape")
    wait_for("the display's menu to close", lambda: (len(windows()) == len(shown), windows()))
    keys_reach_display(run, screen, other, "after the menu")

    for cycle in range(CYCLES):
        run.unlock()
        if cycle == 0:
            if "_NET_WM_STATE_ABOVE" in run.net_state():
                raise Failure("the unlocked display stays on top")
            keys_reach_other(run, screen, other, "while unlocked")
            run.activate(run.display_window(), "the display")
        run.lock()
        errors = x_errors(work)
        if errors:
            raise Failure("X protocol errors after %d unlock and lock cycles: %s" % (cycle + 1, errors[0]))
    on_top_locked(run, screen, other)
    keys_reach_display(run, screen, other, "after unlocking and locking")

    run.activate(other.window, "the other window")
    quit_display(run.app, run.env)


def normal_window_run(executable, work, display, screen, other):
    """Locked without "StayOnTop", the display is a normal full-screen window. Without a runtime folder
    Qt warns at start, before the log is set up: the warning waits for the log, and stderr stays empty."""
    run = Run(executable, work, display, False, unset=["XDG_RUNTIME_DIR"])
    expect_colour(screen, "the signal's default state", SIGNAL, OFF_AIR, 20)
    wait_for("Qt's warning in the log", lambda: (run.log_count("XDG_RUNTIME_DIR not set") == 1, None))
    wait_for("the display window", lambda: (run.display_window() is not None, None))
    if "_NET_WM_STATE_ABOVE" in run.net_state():
        raise Failure("the display is on top without \"StayOnTop\"")
    keys_reach_other(run, screen, other, "without \"StayOnTop\"")
    run.activate(run.display_window(), "the display")
    quit_display(run.app, run.env)


def main():
    executable, work, refusal = start_run(__doc__, "yd-e2e-openbox-")
    if refusal is not None:
        return refusal
    if not shutil.which("openbox") or not shutil.which("xcompmgr") or not shutil.which("xprop"):
        shutil.rmtree(work, ignore_errors=True)
        print("SKIP: openbox, xcompmgr or xprop is not installed")
        return SKIP
    processes = []
    other = None
    try:
        open(os.path.join(work, "display.out"), "w").close()
        xvfb, display = start_xvfb(WIDTH, HEIGHT)
        processes.append(xvfb)
        processes.append(start_openbox(display, work))
        processes.append(subprocess.Popen(["xcompmgr"], env=display_env(work, display), stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL))
        screen = Screen(display)
        other = OtherWindow(display)
        expect_colour(screen, "the other window", (WIDTH // 2, HEIGHT // 2), OTHER, 20)

        for name, scenario in (("on top", on_top_run), ("normal window", normal_window_run)):
            folder = os.path.join(work, name.replace(" ", "-"))
            os.makedirs(folder)
            try:
                scenario(executable, folder, display, screen, other)
            except (Failure, subprocess.SubprocessError) as failure:
                raise Failure("%s: %s" % (name, failure))
            errors = x_errors(folder)
            if errors:
                raise Failure("%s: the display met %d X protocol errors, the first: %s"
                              % (name, len(errors), errors[0]))
            with open(os.path.join(folder, "display.out"), errors="replace") as out:
                written = out.read()
            if written:
                raise Failure("%s: the display wrote to stdout or stderr:\n%s" % (name, written[-2000:]))
        return passed(work)
    except (Failure, subprocess.SubprocessError) as failure:
        for folder in sorted(os.listdir(work)):
            path = os.path.join(work, folder)
            for name in sorted(os.listdir(path)) if os.path.isdir(path) else []:
                if name.endswith((".out", ".log")):
                    with open(os.path.join(path, name), "rb") as data:
                        text = data.read().replace(b"\x00", b"").decode("latin-1")
                    print("--", folder, name, "--\n" + text[-3000:])
        return failed(failure, work)
    finally:
        if other:
            other.close()
        end_all(processes, work)


if __name__ == "__main__":
    sys.exit(main())
