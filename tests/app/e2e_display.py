#!/usr/bin/env python3
"""The display end to end: the real executable on a virtual X server, a YDM
peer over loopback, keys injected with xdotool, and the screen read back.

Usage: e2e_display.py <yemradisplay executable>
Exits 77 (skipped) when Xvfb or xdotool is missing. Every wait is for a
condition, with a deadline that YD_E2E_SLOWNESS stretches (a program built
with AddressSanitizer stretches it threefold by itself)."""

import ctypes
import ctypes.util
import os
import select
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time
import zlib

SKIP = 77
WIDTH, HEIGHT = 640, 480
BACKGROUND = (0x10, 0x20, 0x40)
RED, GREEN, BLUE, GREY = (0xd0, 0x10, 0x10), (0x10, 0x70, 0x10), (0x10, 0x10, 0xc0), (0x60, 0x60, 0x60)
YELLOW = (0xff, 0xd0, 0x00)
PICTURE_A, PICTURE_B = (0x30, 0x90, 0x30), (0x90, 0x30, 0x90)

# The layouts the tests share (tests/app/data/); {name} in them stands for a value a run fills in.
DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data")


def fixture(name, **values):
    """The text of the layout tests/app/data/NAME, with each {key} replaced by its value."""
    with open(os.path.join(DATA, name), encoding="utf-8") as data:
        text = data.read()
    for key, value in values.items():
        text = text.replace("{%s}" % key, str(value))
    return text


LAYOUT = fixture("signal_window_picture.ydcf")


def png(colour, width=8, height=8):
    """A small PNG of one colour."""
    raw = b"".join(b"\x00" + bytes(colour) * width for _ in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def write_atomically(path, data):
    temporary = path + ".new"
    with open(temporary, "wb") as out:
        out.write(data)
    os.replace(temporary, path)


def ydm_output(output, value):
    data = b"CPacketIO" + struct.pack("<ii", output, value)
    return bytes.fromhex("abefcdab") + struct.pack("<ii", len(data), 125) + data + bytes.fromhex("7e4fb6d2")


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Screen:
    """Reads pixels of the root window through Xlib."""

    def __init__(self, display):
        self.x = ctypes.CDLL(ctypes.util.find_library("X11"))
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.c_void_p
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XGetPixel.restype = ctypes.c_ulong
        self.x.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        self.x.XDestroyImage.argtypes = [ctypes.c_void_p]
        self.display = self.x.XOpenDisplay(display.encode())
        if not self.display:
            raise RuntimeError("cannot open display " + display)
        self.root = self.x.XDefaultRootWindow(self.display)

    def pixel(self, px, py):
        image = self.x.XGetImage(self.display, self.root, px, py, 1, 1, 0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            return None
        value = self.x.XGetPixel(image, 0, 0)
        self.x.XDestroyImage(image)
        return ((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF)

    def region(self, rect, step=3):
        """Every step-th pixel of the rectangle (x, y, width, height), row by row, as raw values."""
        px, py, width, height = rect
        image = self.x.XGetImage(self.display, self.root, px, py, width, height, 0xFFFFFFFF, 2)
        if not image:
            return None
        values = tuple(self.x.XGetPixel(image, column, row) & 0xFFFFFF
                       for row in range(0, height, step) for column in range(0, width, step))
        self.x.XDestroyImage(image)
        return values


def near(a, b, tolerance=6):
    return a is not None and all(abs(x - y) <= tolerance for x, y in zip(a, b))


class Failure(Exception):
    pass


SLOWNESS = 1.0


def slowness(executable):
    """How much longer than usual the program may take: YD_E2E_SLOWNESS, else 3 for a program built with
    AddressSanitizer, else 1."""
    if os.environ.get("YD_E2E_SLOWNESS"):
        return max(1.0, float(os.environ["YD_E2E_SLOWNESS"]))
    try:
        libraries = subprocess.run(["ldd", executable], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                   timeout=30).stdout
    except (OSError, subprocess.SubprocessError):
        return 1.0
    return 3.0 if b"libasan" in libraries else 1.0


def deadline(seconds):
    """A deadline of the given seconds from now, stretched on a slow run."""
    return time.monotonic() + seconds * SLOWNESS


def wait_process(process, seconds):
    """Waits for a process to end, for as long as a slow run needs."""
    return process.wait(seconds * SLOWNESS)


def wait_for(what, check, timeout=10.0):
    deadline = time.monotonic() + timeout * SLOWNESS
    last = None
    while time.monotonic() < deadline:
        ok, last = check()
        if ok:
            return
        time.sleep(0.05)
    raise Failure("timed out waiting for %s (last seen %s)" % (what, last))


def repeat_until(what, send, check, timeout=10.0, every=2.0):
    """Sends an input, then again every few seconds, until the check holds: for an input that does nothing
    once its effect shows (a shortcut that opens a dialog), which a busy display may take too early to
    act on."""
    until = time.monotonic() + timeout * SLOWNESS
    last = None
    while time.monotonic() < until:
        send()
        try:
            wait_for(what, check, min(every, max(0.05, (until - time.monotonic()) / SLOWNESS)))
            return
        except Failure as failure:
            last = failure
    raise Failure("timed out sending until %s (%s)" % (what, last))


def expect_colour(screen, name, point, colour, timeout=10.0):
    def check():
        seen = screen.pixel(*point)
        return near(seen, colour), seen
    wait_for("%s to show %s at %s" % (name, colour, point), check, timeout)


def connect_peer(port):
    """A YDM peer connected to the display, as soon as it listens."""
    until = deadline(10)
    while True:
        try:
            return socket.create_connection(("127.0.0.1", port), timeout=5)
        except OSError:
            if time.monotonic() > until:
                raise Failure("the display does not listen on port %d" % port)
            time.sleep(0.05)


def start_xvfb(width=WIDTH, height=HEIGHT):
    """A virtual X server of its own, once it takes connections; gives it and its display name."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % (width, height),
                             "-nolisten", "tcp", "-noreset"],
                            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    until = deadline(30)
    try:
        # Xvfb writes its display number once it is ready; a loaded machine may take a while.
        while not number.endswith(b"\n"):
            left = until - time.monotonic()
            if left <= 0 or not select.select([read_end], [], [], left)[0]:
                break
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
    finally:
        os.close(read_end)
    if not number.endswith(b"\n"):
        xvfb.kill()
        xvfb.wait()
        raise Failure("Xvfb did not start (exit %s)" % xvfb.returncode)
    return xvfb, ":" + number.decode().strip()


def start_openbox(display, work):
    """Openbox, a real window manager, on the display; returns once it manages the screen."""
    env = dict(os.environ, DISPLAY=display, HOME=work, XDG_CONFIG_HOME=os.path.join(work, "config"))
    wm = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL)

    def managing():
        if wm.poll() is not None:
            raise Failure("openbox ended with %d" % wm.returncode)
        seen = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, timeout=10).stdout.decode(errors="replace")
        return "window id" in seen, seen.strip()
    wait_for("openbox to manage the screen", managing, 15)
    return wm


def display_env(work, display):
    runtime = os.path.join(work, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", XDG_CONFIG_HOME=os.path.join(work, "config"),
               XDG_RUNTIME_DIR=runtime, TMPDIR=work, HOME=work)
    env.pop("QT_LOGGING_RULES", None)
    # No session bus: without an address libdbus forks to launch one (dbus-launch --autolaunch), and the child of
    # a program built with AddressSanitizer can deadlock before its exec, holding the program's D-Bus thread.
    env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + os.path.join(runtime, "no-session-bus")
    # A program built with AddressSanitizer reports leaks of its own, not of the system's libraries, and
    # keeps quiet about the suppressions it used: the scripts check its output.
    suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lsan.supp")
    env["LSAN_OPTIONS"] = ":".join(filter(None, [env.get("LSAN_OPTIONS"), "suppressions=" + suppressions,
                                                 "print_suppressions=0"]))
    env.pop("WAYLAND_DISPLAY", None)
    return env


def end_all(processes, work):
    for process in reversed(processes):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
    if work:
        shutil.rmtree(work, ignore_errors=True)


def x_errors(work):
    """The lines of the display's output and log in the work folder that report an X protocol error (Qt's
    messages go to the log)."""
    with open(os.path.join(work, "display.out"), errors="replace") as out:
        text = out.read() + read_logs(work)
    return [line.strip() for line in text.splitlines() if "XCB error" in line or "X Error" in line]


def passed(work):
    """Ends a run whose checks held; it still fails when the display met an X protocol error."""
    errors = x_errors(work)
    if errors:
        raise Failure("the display met %d X protocol errors, the first: %s" % (len(errors), errors[0]))
    print("PASS")
    return 0


def quit_display(app, env):
    """Ctrl+Q ends the display, with success."""
    subprocess.run(["xdotool", "key", "--delay", "20", "ctrl+q"], env=env, check=True, timeout=10)
    try:
        wait_process(app, 10)
    except subprocess.TimeoutExpired:
        raise Failure("Ctrl+Q did not end the display")
    if app.returncode != 0:
        raise Failure("the display ended with %d" % app.returncode)


def decoded(data):
    """The text of a log file: UTF-16LE (the default, with a byte-order mark), UTF-8 or Latin-1, with CR LF
    line ends."""
    if data.startswith(b"\xff\xfe"):
        text = data[2:].decode("utf-16-le", errors="replace")
    elif data.startswith(b"\xef\xbb\xbf"):
        text = data[3:].decode("utf-8", errors="replace")
    elif data[1:2] == b"\x00":
        text = data.decode("utf-16-le", errors="replace")
    else:
        text = data.decode("latin-1")
    return text.replace("\r\n", "\n")


def read_logs(folder):
    """The display's log files in the folder (the *.log files), decoded, oldest name first."""
    texts = []
    for name in sorted(os.listdir(folder)):
        if name.lower().endswith(".log"):
            with open(os.path.join(folder, name), "rb") as data:
                texts.append(decoded(data.read()))
    return "".join(texts)


def print_output(folder, label=""):
    """Prints the end of the display's output and of its log, as text."""
    path = os.path.join(folder, "display.out")
    if os.path.exists(path):
        with open(path, errors="replace") as out:
            print("-- %soutput --\n%s" % (label, out.read()[-4000:]))
    logs = read_logs(folder)
    if logs:
        print("-- %slog --\n%s" % (label, logs[-4000:]))


def failed(failure, work):
    """Reports a failed run with the end of the display's output and log; gives the exit code."""
    print("FAIL:", failure)
    print_output(work)
    return 1


def start_run(usage, prefix):
    """The executable named on the command line and a fresh work folder, or the exit code when the run cannot
    start (wrong arguments, or no Xvfb or xdotool to run on)."""
    if len(sys.argv) != 2:
        print(usage)
        return None, None, 2
    if not shutil.which("Xvfb") or not shutil.which("xdotool"):
        print("SKIP: Xvfb or xdotool is not installed")
        return None, None, SKIP
    global SLOWNESS
    executable = os.path.abspath(sys.argv[1])
    SLOWNESS = slowness(executable)
    return executable, tempfile.mkdtemp(prefix=prefix), None


def main():
    executable, work, refusal = start_run(__doc__, "yd-e2e-")
    if refusal is not None:
        return refusal
    processes = []
    try:
        picture = os.path.join(work, "back.png")
        write_atomically(picture, png(PICTURE_A))
        layout = os.path.join(work, "layout.ydcf")
        with open(layout, "w") as out:
            out.write(fixture("signal_window_picture.ydcf", picture=picture))
        port = free_port()
        settings = os.path.join(work, "settings.ini")
        with open(settings, "w") as out:
            out.write("[Global]\nConfigFile=%s\n\n[YDM]\nListen=true\nListenPort=%d\n" % (layout, port))

        xvfb, display = start_xvfb()
        processes.append(xvfb)

        env = display_env(work, display)
        log = open(os.path.join(work, "display.out"), "w")
        app = subprocess.Popen([executable, settings], env=env, stdout=log, stderr=subprocess.STDOUT)
        processes.append(app)

        screen = Screen(display)
        expect_colour(screen, "the display background", (WIDTH - 10, HEIGHT - 10), BACKGROUND, 20)
        expect_colour(screen, "the default state", (120, 70), GREEN)
        expect_colour(screen, "the background picture", (120, 250), PICTURE_A)

        with connect_peer(port) as peer:
            for pair, colour in (((1, 1), RED), ((1, 3), BLUE), ((1, 2), GREEN), ((1, 1), RED)):
                peer.sendall(ydm_output(*pair))
                expect_colour(screen, "YDM %s" % (pair,), (120, 70), colour)
            peer.sendall(ydm_output(9, 9))  # no state answers
            peer.sendall(ydm_output(1, 2))
            expect_colour(screen, "YDM (1, 2) after an unknown pair", (120, 70), GREEN)

        keys = ["xdotool", "key", "--delay", "20"]
        for key, colour in (("1", RED), ("2", GREEN), ("shift+b", BLUE), ("Shift_L", BLUE), ("1", RED)):
            subprocess.run(keys + [key], env=env, check=True, timeout=10)
            expect_colour(screen, "key %s" % key, (120, 70), colour)

        # The hole: the border shows, the display background is left out inside.
        expect_colour(screen, "the closed window", (400, 70), GREY)
        subprocess.run(keys + ["h"], env=env, check=True, timeout=10)
        expect_colour(screen, "the hole's border", (302, 70), YELLOW)
        wait_for("the hole to leave out the background",
                 lambda: (lambda seen: (not near(seen, BACKGROUND) and not near(seen, GREY), seen))(
                     screen.pixel(400, 70)))
        subprocess.run(keys + ["g"], env=env, check=True, timeout=10)
        expect_colour(screen, "the closed window again", (400, 70), GREY)

        # A watched picture replaced on disk appears without any action.
        write_atomically(picture, png(PICTURE_B))
        expect_colour(screen, "the replaced picture", (120, 250), PICTURE_B, 15)

        quit_display(app, env)
        # A display that runs as a service writes nothing to its journal.
        log.close()
        with open(os.path.join(work, "display.out"), errors="replace") as out:
            written = out.read()
        if written:
            raise Failure("the display wrote to stdout or stderr in normal operation:\n" + written[-2000:])
        return passed(work)
    except Failure as failure:
        return failed(failure, work)
    finally:
        end_all(processes, work)


if __name__ == "__main__":
    sys.exit(main())
