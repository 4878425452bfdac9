"""What every end-to-end script needs: a virtual X server of its own (with openbox and a compositing manager when
asked), the real program started with its own HOME and TMPDIR, keys and windows through xdotool, the screen read
from the server's framebuffer, the program's decoded log, a YDM peer, the shared layouts of tests/app/data, and
the common ending of a script.

A script defines one function that takes a Run and raises Failure when a check does not hold, and ends with
    if __name__ == "__main__":
        sys.exit(e2e_harness.main(__doc__, check))
main() skips (exit 77) without Xvfb, xdotool or the tools named, fails on an X protocol error the program met,
prints the end of the program's output and log on a failure, and ends every process and removes every file.
Every wait is for a condition, with a deadline that YD_E2E_SLOWNESS stretches (a program built with
AddressSanitizer stretches it threefold by itself). With YD_E2E_SHOTS set to a folder, X.shoot() keeps screenshots
there, and a failing script leaves a screenshot of each screen."""

import mmap
import os
import re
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
HERE = os.path.dirname(os.path.abspath(__file__))
# The layouts the tests share; {name} in them stands for a value a run fills in.
DATA = os.path.join(HERE, "data")
EXAMPLE = os.path.join(HERE, "..", "..", "examples", "example.ydcf")
# The default password of a new settings file.
PASSWORD = "lomb47"
BACKGROUND = (0x10, 0x20, 0x40)


class Failure(Exception):
    pass


# How much longer than usual the program may take (see slowness()).
SLOWNESS = 1.0


def slowness(executable):
    """YD_E2E_SLOWNESS, else 3 for a program built with AddressSanitizer, else 1."""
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


def wait_for(what, check, timeout=10.0):
    """Waits until check() gives (True, ...); check gives (ok, what it saw) for the message of a timeout."""
    until = deadline(timeout)
    last = None
    while time.monotonic() < until:
        ok, last = check()
        if ok:
            return
        time.sleep(0.05)
    raise Failure("timed out waiting for %s (last seen %s)" % (what, last))


def repeat_until(what, send, check, timeout=10.0, every=2.0):
    """Sends an input, then again every few seconds, until the check holds: for an input that does nothing
    once its effect shows (a shortcut that opens a dialog), which a busy display may take too early to
    act on."""
    until = deadline(timeout)
    last = None
    while time.monotonic() < until:
        send()
        try:
            wait_for(what, check, min(every, max(0.05, (until - time.monotonic()) / SLOWNESS)))
            return
        except Failure as failure:
            last = failure
    raise Failure("timed out sending until %s (%s)" % (what, last))


def near(a, b, tolerance=6):
    return a is not None and all(abs(x - y) <= tolerance for x, y in zip(a, b))


# Files.

def fixture(name, **values):
    """The text of the layout tests/app/data/NAME, with each {key} replaced by its value."""
    with open(os.path.join(DATA, name), encoding="utf-8") as data:
        text = data.read()
    for key, value in values.items():
        text = text.replace("{%s}" % key, str(value))
    return text


def write_layout(folder, name, target="layout.ydcf", **values):
    """Writes the layout tests/app/data/NAME, filled in with the values, into the folder; gives its path."""
    return write_text(os.path.join(folder, target), fixture(name, **values))


def example_layout(boxes=None, extra=""):
    """The text of the bundled example, with only the named boxes when boxes are given, and the extra boxes
    (the text of tests/app/data/EXTRA when it names a file there) at its end."""
    with open(EXAMPLE, encoding="utf-8") as source:
        xml = source.read()
    if boxes is not None:
        found = re.findall(r'(<box name="([^"]*)".*?</box>\s*)', xml, re.S)
        first = xml.index("<box ")
        xml = xml[:first] + "".join(box for box, name in found if name in boxes) + "</yemra>\n"
    if extra:
        if os.path.exists(os.path.join(DATA, extra)):
            extra = fixture(extra)
        xml = xml.replace("</yemra>", extra + "</yemra>")
    return xml


def write_text(path, text):
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)
    return path


def write_atomically(path, data):
    """Replaces the file at once, as a program that writes a watched file should."""
    temporary = path + ".new"
    with open(temporary, "wb") as out:
        out.write(data)
    os.replace(temporary, path)


def write_settings(folder, layout, **groups):
    """Writes settings.ini into the folder for the layout; each further argument is a group of keys, as
    Global={"StickSize": 0} or YDM={"Listen": "true"}. Gives its path."""
    groups = dict(groups)
    groups["Global"] = dict({"ConfigFile": layout}, **groups.get("Global", {}))
    text = "".join("[%s]\n%s\n" % (group, "".join("%s=%s\n" % item for item in keys.items()))
                   for group, keys in groups.items())
    return write_text(os.path.join(folder, "settings.ini"), text)


def png(colour, width=8, height=8):
    """A small PNG of one colour."""
    return png_of([b"".join(bytes(colour) for _ in range(width))] * height, width, height)


def png_of(rows, width, height):
    """A PNG of the rows of RGB bytes."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    raw = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 1))
            + chunk(b"IEND", b""))


def make_clip(path, width=320, height=240):
    """A two-second moving test clip (Ogg Theora) at the path, as `make run` makes the example's."""
    subprocess.run(["gst-launch-1.0", "-q", "videotestsrc", "num-buffers=50", "pattern=ball", "!",
                    "video/x-raw,width=%d,height=%d,framerate=25/1" % (width, height), "!", "theoraenc", "!",
                    "oggmux", "!", "filesink", "location=" + path],
                   check=True, timeout=120, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return path


# The program's log and output.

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
    """The program's log files in the folder (the *.log files), decoded, oldest name first."""
    texts = []
    for name in sorted(os.listdir(folder)):
        if name.lower().endswith(".log"):
            with open(os.path.join(folder, name), "rb") as data:
                texts.append(decoded(data.read()))
    return "".join(texts)


def read_output(folder):
    """What the programs run in the folder wrote to stdout and stderr."""
    path = os.path.join(folder, "display.out")
    if not os.path.exists(path):
        return ""
    with open(path, errors="replace") as out:
        return out.read()


def x_errors(folder):
    """The lines of the output and log in the folder that report an X protocol error (Qt's messages go to the
    log)."""
    text = read_output(folder) + read_logs(folder)
    return [line.strip() for line in text.splitlines() if "XCB error" in line or "X Error" in line]


def print_output(folder, label=""):
    """Prints the end of the output and of the log in the folder, as text."""
    output = read_output(folder)
    if output:
        print("-- %soutput --\n%s" % (label, output[-4000:]))
    logs = read_logs(folder)
    if logs:
        print("-- %slog --\n%s" % (label, logs[-4000:]))


# YDM.

def ydm_output(output, value):
    """The YDM packet that sets the output to the value."""
    data = b"CPacketIO" + struct.pack("<ii", output, value)
    return bytes.fromhex("abefcdab") + struct.pack("<ii", len(data), 125) + data + bytes.fromhex("7e4fb6d2")


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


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


# The screen.

class Shot:
    """The screen at one moment: data holds its rows of 4 bytes a pixel (blue, green, red, unused)."""

    def __init__(self, data, width, height, stride):
        self.data, self.width, self.height, self.stride = data, width, height, stride

    def rgb(self, px, py):
        offset = py * self.stride + px * 4
        return self.data[offset + 2], self.data[offset + 1], self.data[offset]

    def row(self, py, px=0, width=None):
        """The pixels of one row from px on, as bytes."""
        start = py * self.stride + px * 4
        return self.data[start:start + (self.width - px if width is None else width) * 4]

    def values(self, rect, step=3):
        """Every step-th pixel of the rectangle (x, y, width, height), row by row, as 0xRRGGBB."""
        px, py, width, height = rect
        found = []
        for row in range(py, py + height, step):
            line = self.row(row, px, width)
            found.extend(line[i + 2] << 16 | line[i + 1] << 8 | line[i] for i in range(0, len(line), 4 * step))
        return tuple(found)

    def colours(self, rect):
        """The set of colours inside the rectangle (clipped to the screen)."""
        px, py, width, height = rect
        left, right = max(0, px), min(self.width, px + width)
        found = set()
        for row in range(max(0, py), min(self.height, py + height)):
            line = self.row(row, left, right - left)
            found.update(line[i:i + 3] for i in range(0, len(line), 4))
        return found

    def ink(self, rect):
        """The first and last rows and columns of the bright pixels inside the rectangle, or None."""
        px, py, width, height = rect
        rows, columns = [], []
        for row in range(py, py + height):
            line = self.row(row, px, width)
            bright = [i // 4 for i in range(0, len(line), 4) if line[i] + line[i + 1] + line[i + 2] > 384]
            if bright:
                rows.append(row - py)
                columns.extend((bright[0], bright[-1]))
        if not rows:
            return None
        return rows[0], rows[-1], min(columns), max(columns)

    def differing(self, other):
        """The points (x, y) whose colour differs from the other shot's, row by row (for a screen that must
        come back exactly as it was)."""
        points = []
        for py in range(self.height):
            line, before = self.row(py), other.row(py)
            if line != before:
                points.extend((i // 4, py) for i in range(0, len(line), 4) if line[i:i + 3] != before[i:i + 3])
        return points

    def save(self, path):
        """Writes the screen as a PNG."""
        rows = []
        for py in range(self.height):
            line = self.row(py)
            rgb = bytearray(self.width * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = line[2::4], line[1::4], line[0::4]
            rows.append(bytes(rgb))
        with open(path, "wb") as out:
            out.write(png_of(rows, self.width, self.height))


class Screen:
    """What the virtual X server shows, read from its framebuffer: the XWD image that Xvfb -fbdir keeps in a
    file as the screen itself, so that every read is the screen as it is, without a request to the server.
    Reading windows instead (xwd -root) rebuilds the picture window by window and misses what a translucent
    window or a compositing manager puts on the screen."""

    def __init__(self, path):
        with open(path, "rb") as source:
            self.map = mmap.mmap(source.fileno(), 0, access=mmap.ACCESS_READ)
        header = struct.unpack(">25I", self.map[:100])
        header_size, byte_order, bits_per_pixel, self.stride, colours = (header[0], header[7], header[11],
                                                                         header[12], header[19])
        self.width, self.height = header[4], header[5]
        if bits_per_pixel != 32 or byte_order != 0:
            raise Failure("the framebuffer has %d bits a pixel in byte order %d" % (bits_per_pixel, byte_order))
        self.offset = header_size + colours * 12

    def shot(self):
        return Shot(self.map[self.offset:self.offset + self.stride * self.height], self.width, self.height,
                    self.stride)

    def pixel(self, px, py):
        offset = self.offset + py * self.stride + px * 4
        blue, green, red = self.map[offset:offset + 3]
        return red, green, blue

    def region(self, rect, step=3):
        """Every step-th pixel of the rectangle, row by row, as 0xRRGGBB: compare two for a change."""
        px, py, width, height = rect
        return Shot(self.map[self.offset + py * self.stride:self.offset + (py + height) * self.stride], self.width,
                    height, self.stride).values((px, 0, width, height), step)

    def close(self):
        self.map.close()


# The X server and the programs on it.

def program_env(folder, display):
    """The environment of the program: the display, its own HOME, TMPDIR, configuration and runtime folders in
    the folder, no session bus, and the leak suppressions of a sanitizer build."""
    runtime = os.path.join(folder, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", XDG_CONFIG_HOME=os.path.join(folder, "config"),
               XDG_RUNTIME_DIR=runtime, TMPDIR=folder, HOME=folder)
    env.pop("QT_LOGGING_RULES", None)
    env.pop("WAYLAND_DISPLAY", None)
    # No session bus: without an address libdbus forks to launch one (dbus-launch --autolaunch), and the child of
    # a program built with AddressSanitizer can deadlock before its exec, holding the program's D-Bus thread.
    env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + os.path.join(runtime, "no-session-bus")
    # A program built with AddressSanitizer reports leaks of its own, not of the system's libraries, and
    # keeps quiet about the suppressions it used: the scripts check its output.
    suppressions = os.path.join(HERE, "..", "lsan.supp")
    env["LSAN_OPTIONS"] = ":".join(filter(None, [env.get("LSAN_OPTIONS"), "suppressions=" + suppressions,
                                                 "print_suppressions=0"]))
    return env


def end_processes(processes):
    """Ends the processes, the last started first."""
    for process in reversed(processes):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


class X:
    """A virtual X server of its own and the tools that drive it; a `with` block ends it and what runs on it."""

    def __init__(self, run, width, height):
        self.run = run
        self.width, self.height = width, height
        self.folder = run.folder("x")
        # The framebuffer in memory where there is a memory file system: in a file on a disk, every frame drawn
        # would be written back to the disk.
        shm = "/dev/shm"
        self.fbdir = tempfile.mkdtemp(prefix="yd-e2e-", dir=shm) if os.access(shm, os.W_OK) else self.folder
        self.processes = []
        self.process, self.name = self._start_server()
        self.env = dict(os.environ, DISPLAY=self.name, HOME=self.folder,
                        XDG_CONFIG_HOME=os.path.join(self.folder, "config"))
        self.screen = Screen(os.path.join(self.fbdir, "Xvfb_screen0"))

    def _start_server(self):
        read_end, write_end = os.pipe()
        # No pointer: the framebuffer would hold its picture wherever it is.
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                 "%dx%dx24" % (self.width, self.height), "-fbdir", self.fbdir, "-nocursor",
                                 "-nolisten", "tcp", "-noreset"], pass_fds=[write_end], stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        self.processes.append(xvfb)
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
            self.end()
            raise Failure("Xvfb did not start (exit %s)" % xvfb.returncode)
        return xvfb, ":" + number.decode().strip()

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.end()

    def end(self):
        end_processes(self.processes)
        self.processes = []
        if self.fbdir != self.folder:
            shutil.rmtree(self.fbdir, ignore_errors=True)

    def start_openbox(self):
        """Openbox, a real window manager; returns once it manages the screen."""
        wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
        self.processes.append(wm)

        def managing():
            if wm.poll() is not None:
                raise Failure("openbox ended with %d" % wm.returncode)
            seen = self.tool("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False)
            return "window id" in seen, seen.strip()
        wait_for("openbox to manage the screen", managing, 15)
        return wm

    def start_compositor(self):
        """A compositing manager (xcompmgr)."""
        compositor = subprocess.Popen(["xcompmgr"], env=self.env, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL)
        self.processes.append(compositor)
        return compositor

    def tool(self, *args, check=True):
        """Runs an X tool on this server; gives its output as text."""
        return subprocess.run(list(args), env=self.env, timeout=10, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, check=check, universal_newlines=True).stdout

    def xdotool(self, *args):
        """Runs xdotool, which must succeed."""
        return self.tool("xdotool", *args)

    def key(self, *keys, delay=30):
        self.xdotool("key", "--delay", str(delay), *keys)

    def type(self, text):
        self.xdotool("type", "--delay", "30", text)

    def windows(self, title, pid=None):
        """The visible windows of the title (one that starts with "^" is a pattern), of the process if given."""
        pattern = title if title.startswith("^") else "^%s$" % re.escape(title)
        return self.tool("xdotool", "search", "--onlyvisible", *(["--pid", str(pid)] if pid else []), "--name",
                         pattern, check=False).split()

    def focused(self):
        """The window with the keyboard focus."""
        return self.tool("xdotool", "getwindowfocus", check=False).strip()

    def has_focus(self, title):
        focus = self.focused()
        return focus in self.windows(title), focus

    def wait_window(self, title, seconds=10):
        """The window of the title, once it shows with the keyboard focus, ready for keys."""
        wait_for("the window \"%s\" with the focus" % title, lambda: self.has_focus(title), seconds)
        return self.focused()

    def wait_window_gone(self, title, seconds=10):
        wait_for("the window \"%s\" to close" % title, lambda: (not self.windows(title), title), seconds)

    def open_window(self, title, keys, seconds=10):
        """The window that the keys (a shortcut) open: a key that arrives while the program takes its keyboard
        back from a closing window is lost, so the keys go again until the window shows with the focus."""
        def shows():
            if not self.windows(title):
                self.key(*keys)
            try:
                return True, self.wait_window(title, 2)
            except Failure as failure:
                return False, str(failure)
        wait_for("the keys %s to open \"%s\"" % (" ".join(keys), title), shows, seconds)
        return self.wait_window(title)

    def shown_window(self, title, pid=None):
        """The first visible window of the title, once there is one (a window manager that frames a window
        unmaps and maps it, so a second search may not see it)."""
        found = []

        def shown():
            found[:] = self.windows(title, pid)
            return bool(found), "none"
        wait_for("the window \"%s\"" % title, shown)
        return found[0]

    def activate(self, window, name):
        """Activates the window through the window manager until it has the focus (a window that is still
        being mapped may take the focus back once)."""
        def check():
            focus = self.focused()
            if focus != str(window):
                self.tool("xdotool", "windowactivate", str(window), check=False)
            return focus == str(window), focus
        wait_for("%s to take the focus" % name, check)

    def frame(self, window):
        """The window's rectangle (x, y, width, height) with its window manager's frame."""
        info = self.tool("xwininfo", "-id", window)
        numbers = {key: int(re.search(r"%s:\s+(-?\d+)" % key, info).group(1))
                   for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")}
        extents = re.search(r"= (\d+), (\d+), (\d+), (\d+)",
                            self.tool("xprop", "-id", window, "_NET_FRAME_EXTENTS", check=False))
        left, right, top, bottom = (int(n) for n in extents.groups()) if extents else (0, 0, 0, 0)
        return (numbers["Absolute upper-left X"] - left, numbers["Absolute upper-left Y"] - top,
                numbers["Width"] + left + right, numbers["Height"] + top + bottom)

    def expect_colour(self, name, point, colour, timeout=10.0):
        def check():
            seen = self.screen.pixel(*point)
            return near(seen, colour), seen
        wait_for("%s to show %s at %s" % (name, colour, point), check, timeout)

    def changes(self, rect, since, what=None, timeout=10.0):
        """Waits until the rectangle differs from what it showed before (a region()); gives what it shows."""
        wait_for(what or "a change of %s" % (rect,), lambda: (self.screen.region(rect) != since, None), timeout)
        return self.screen.region(rect)

    def unchanged(self, rect, seconds, what):
        """Fails when the rectangle changes within the seconds (a check that nothing happens, not a wait)."""
        before = self.screen.region(rect)
        until = time.monotonic() + seconds
        while time.monotonic() < until:
            if self.screen.region(rect) != before:
                raise Failure("%s changed" % what)
            time.sleep(0.05)

    def shoot(self, label):
        """Keeps a screenshot as LABEL.png in the folder YD_E2E_SHOTS when it is set."""
        shots = os.environ.get("YD_E2E_SHOTS")
        if shots:
            os.makedirs(shots, exist_ok=True)
            self.screen.shot().save(os.path.join(shots, label + ".png"))


class Display:
    """The program on an X server, with its own HOME and TMPDIR in its folder; its output goes to
    display.out there, its log (by default) to the folder too."""

    def __init__(self, x, settings, folder, cwd=None, env=None, unset=(), arguments=()):
        self.x, self.settings, self.folder = x, settings, folder
        self.env = dict(program_env(folder, x.name), **(env or {}))
        for name in unset:
            self.env.pop(name, None)
        with open(os.path.join(folder, "display.out"), "a") as out:
            self.process = subprocess.Popen([x.run.executable, settings] + list(arguments), env=self.env,
                                            cwd=cwd or folder,
                                            stdout=out, stderr=subprocess.STDOUT)
        x.processes.append(self.process)
        x.run.folders.append(folder)

    def logs(self):
        return read_logs(self.folder)

    def log_count(self, text):
        return self.logs().count(text)

    def act(self, what, action, logged, seconds=10):
        """Runs the action and waits until the program has logged the line once more."""
        before = self.log_count(logged)
        action()
        wait_for(what, lambda: (self.log_count(logged) > before, logged), seconds)

    def alive(self, after):
        if self.process.poll() is not None:
            raise Failure("the display ended (%d) after %s" % (self.process.returncode, after))

    def wait_end(self, what, seconds=10):
        """Waits for the program to end; gives its exit code."""
        try:
            return self.process.wait(seconds * SLOWNESS)
        except subprocess.TimeoutExpired:
            raise Failure("%s did not end the display" % what)

    def quit(self):
        """Ctrl+Q ends the display, with success."""
        self.x.key("ctrl+q", delay=20)
        if self.wait_end("Ctrl+Q") != 0:
            raise Failure("the display ended with %d" % self.process.returncode)

    def window(self):
        """The display's main window, or None."""
        found = self.x.windows("YemraDisplay", self.process.pid)
        return found[0] if found else None

    def unlock(self, seconds=10):
        """Unlocks with the default password."""
        self.x.open_window("Enter Password", ["ctrl+l"], seconds)
        self.x.type(PASSWORD)
        self.x.key("Return")
        self.x.wait_window_gone("Enter Password", seconds)

    def expect_silent(self):
        """A display that runs as a service writes nothing to stdout or stderr: its messages go to the log."""
        written = read_output(self.folder)
        if written:
            raise Failure("the display wrote to stdout or stderr:\n" + written[-2000:])

    def expect_no_x_errors(self, after):
        errors = x_errors(self.folder)
        if errors:
            raise Failure("X protocol errors after %s: %s" % (after, errors[0]))


class Run:
    """One run of a script: the program under test, a work folder, and the X servers started."""

    def __init__(self, executable, name):
        self.executable = executable
        self.name = name
        self.work = tempfile.mkdtemp(prefix="yd-%s-" % name.replace("_", "-"))
        self.servers = []
        self.folders = []
        self.count = 0

    def folder(self, name="run"):
        """A new folder in the work folder."""
        self.count += 1
        path = os.path.join(self.work, "%s-%d" % (re.sub(r"[^\w.-]+", "-", name), self.count))
        os.makedirs(path)
        return path

    def x(self, width=640, height=480, wm=False, compositor=False):
        """A new virtual X server of the size, with openbox and a compositing manager when asked."""
        server = X(self, width, height)
        self.servers.append(server)
        if wm:
            server.start_openbox()
        if compositor:
            server.start_compositor()
        return server

    def display(self, x, settings, folder=None, **options):
        """Starts the program with the settings file on the X server; its folder defaults to the settings'
        folder. Options: cwd (its working folder), env (more variables), unset (variables to leave out),
        arguments (more command-line arguments after the settings)."""
        return Display(x, settings, folder or os.path.dirname(settings), **options)

    def check_folders(self):
        """Fails when a program met an X protocol error."""
        for folder in dict.fromkeys(self.folders):
            errors = x_errors(folder)
            if errors:
                raise Failure("the display in %s met %d X protocol errors, the first: %s"
                              % (os.path.basename(folder), len(errors), errors[0]))

    def report(self):
        """Prints the output and log of every program run, and keeps screenshots when asked."""
        folders = list(dict.fromkeys(self.folders))
        for folder in folders:
            print_output(folder, os.path.basename(folder) + " " if len(folders) > 1 else "")
        for number, server in enumerate(self.servers):
            try:
                if server.process.poll() is None:
                    server.shoot("failure-%s-%d" % (self.name, number))
            except (OSError, ValueError):
                pass

    def end(self):
        for server in reversed(self.servers):
            server.end()
            server.screen.close()
        shutil.rmtree(self.work, ignore_errors=True)


def main(usage, check, tools=()):
    """The common run of a script: the executable from the command line, a skip (77) without Xvfb, xdotool or
    one of the tools, check(run), and PASS (0) or FAIL (1) with the program's output and log."""
    if len(sys.argv) != 2:
        print(usage)
        return 2
    missing = [tool for tool in ("Xvfb", "xdotool") + tuple(tools) if not shutil.which(tool)]
    if missing:
        print("SKIP: not installed: %s" % ", ".join(missing))
        return SKIP
    global SLOWNESS
    executable = os.path.abspath(sys.argv[1])
    SLOWNESS = slowness(executable)
    run = Run(executable, os.path.splitext(os.path.basename(sys.argv[0]))[0])
    try:
        check(run)
        run.check_folders()
        print("PASS")
        return 0
    except (Failure, subprocess.SubprocessError) as failure:
        print("FAIL:", failure)
        run.report()
        return 1
    finally:
        run.end()
