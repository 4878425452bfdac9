#!/usr/bin/env python3
"""The example's ticker on the real display: its frames keep reaching the
screen and its text moves at its configured speed, on a virtual X server,
alone and beside a playing video (whose native windows share the display's
translucent window), also once the video was switched away and back. A frame of the ticker repaints only its own opaque
state; this checks that what it paints is what the screen shows.

Usage: e2e_ticker.py <yemradisplay executable>
Exits 77 (skipped) when Xvfb or xdotool is missing; the video run is left out
without gst-launch-1.0. Every wait is bounded."""

import ctypes
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_display import (Failure, Screen, display_env, end_all, expect_colour, failed, passed,  # noqa: E402
                         start_run, start_xvfb, wait_for)

EXAMPLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples", "example.ydcf")
WIDTH, HEIGHT = 1280, 720
# The example's ticker box (left, top, width, height), its speed and text colour.
TICKER = (40, 560, 830, 80)
SPEED = 120
BACKGROUND = (0x10, 0x20, 0x40)
LOOP = (900, 400, 340, 255)


def example_layout(boxes):
    """The example layout with only the named boxes."""
    with open(EXAMPLE) as source:
        xml = source.read()
    found = re.findall(r'(<box name="([^"]*)".*?</box>\s*)', xml, re.S)
    first = xml.index("<box ")
    return xml[:first] + "".join(box for box, name in found if name in boxes) + "</yemra>\n"


class XImage(ctypes.Structure):
    """The start of Xlib's XImage, up to the fields read here."""
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


def yellow_columns(screen, box):
    """How many text-coloured (yellow) pixels each column of the box holds, read in one request."""
    left, top, width, height = box
    image = screen.x.XGetImage(screen.display, screen.root, left, top, width, height, 0xFFFFFFFF, 2)  # ZPixmap
    if not image:
        return None
    header = ctypes.cast(image, ctypes.POINTER(XImage)).contents
    stride = header.bytes_per_line
    raw = ctypes.string_at(header.data, stride * height)
    screen.x.XDestroyImage(image)
    columns = [0] * width
    for row in range(height):
        line = raw[row * stride:row * stride + width * 4]
        for column in range(width):
            blue, green, red = line[column * 4], line[column * 4 + 1], line[column * 4 + 2]
            if red > 200 and green > 150 and blue < 80:
                columns[column] += 1
    return columns


def shift(before, after, largest):
    """How far (in pixels, leftwards) the text moved from one reading to the next: the shift that makes the
    two column profiles agree best over their overlap."""
    best, best_cost = None, None
    width = len(before)
    for moved in range(largest + 1):
        overlap = width - moved
        if overlap < width // 2:
            break
        cost = sum(abs(before[x] - after[x - moved]) for x in range(moved, width)) / overlap
        if best_cost is None or cost < best_cost:
            best, best_cost = moved, cost
    return best


def ticker_moves(screen, what):
    """The ticker shows its text, its frames keep changing, and it moves at its speed."""
    wait_for("the ticker's text on %s" % what,
             lambda: (lambda columns: (columns is not None and sum(columns) > 50, None))(yellow_columns(screen, TICKER)),
             20)
    speeds = []
    for _ in range(3):
        first, start = yellow_columns(screen, TICKER), time.monotonic()
        wait_for("a new frame of the ticker on %s" % what,
                 lambda: (yellow_columns(screen, TICKER) != first, None), 2)
        # About a second apart, so that a slow reading of the screen counts little.
        time.sleep(max(0.0, 1.0 - (time.monotonic() - start)))
        second, end = yellow_columns(screen, TICKER), time.monotonic()
        moved = shift(first, second, int(SPEED * (end - start) * 2) + 10)
        speeds.append(moved / (end - start))
    speeds.sort()
    if not SPEED * 0.75 <= speeds[1] <= SPEED * 1.25:
        raise Failure("the ticker moves at %.0f px/s on %s, not about %d (readings %s)"
                      % (speeds[1], what, SPEED, ", ".join("%.0f" % s for s in speeds)))


def run(executable, work, name, boxes, video):
    folder = os.path.join(work, name)
    os.makedirs(folder)
    layout = os.path.join(folder, "layout.ydcf")
    with open(layout, "w") as out:
        out.write(example_layout(boxes))
    if video:
        # The example names its video relative to its own folder.
        subprocess.run(["gst-launch-1.0", "-q", "videotestsrc", "num-buffers=50", "pattern=ball", "!",
                        "video/x-raw,width=320,height=240,framerate=25/1", "!", "theoraenc", "!", "oggmux", "!",
                        "filesink", "location=" + os.path.join(folder, "loop.ogv")],
                       check=True, timeout=120, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    settings = os.path.join(folder, "settings.ini")
    with open(settings, "w") as out:
        out.write("[Global]\nConfigFile=%s\n" % layout)
    processes = []
    try:
        xvfb, display = start_xvfb(WIDTH, HEIGHT)
        processes.append(xvfb)
        env = display_env(folder, display)
        with open(os.path.join(work, "display.out"), "a") as log:
            processes.append(subprocess.Popen([executable, settings], env=env, cwd=folder, stdout=log,
                                              stderr=subprocess.STDOUT))
        screen = Screen(display)
        expect_colour(screen, "the display background", (1100, 690), BACKGROUND, 20)

        def video_plays(what):
            first = screen.region(LOOP)
            wait_for("a frame of the video %s" % what, lambda: (screen.region(LOOP) != first, None), 20)
        if video:
            video_plays("at the start")
        ticker_moves(screen, name)
        if video:
            # The still, then the video again: its native windows are made anew beside the ticker.
            for key in ("x", "v"):
                subprocess.run(["xdotool", "key", "--delay", "30", key], env=env, check=True, timeout=10)
                time.sleep(0.5)
            video_plays("shown again")
            ticker_moves(screen, name + ", the video shown again")
    finally:
        end_all(processes, None)


def main():
    executable, work, refusal = start_run(__doc__, "yd-e2e-ticker-")
    if refusal is not None:
        return refusal
    try:
        open(os.path.join(work, "display.out"), "w").close()
        run(executable, work, "the ticker alone", ["Ticker"], False)
        if shutil.which("gst-launch-1.0"):
            run(executable, work, "the ticker beside a video", ["Ticker", "Loop"], True)
        else:
            print("NOTE: gst-launch-1.0 is not installed: the run with a video is left out")
        return passed(work)
    except (Failure, subprocess.SubprocessError) as failure:
        return failed(failure, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
