#!/usr/bin/env python3
"""The example's ticker on the real display: its frames keep reaching the
screen and its text moves at its configured speed, on a virtual X server,
alone and beside a playing video (whose native windows share the display's
translucent window), also once the video was switched away and back. A
frame of the ticker repaints only its own opaque state; this checks that
what it paints is what the screen shows.

Usage: e2e_ticker.py <yemradisplay executable>
Exits 77 (skipped) when Xvfb or xdotool is missing; the video run is left out
without gst-launch-1.0. Every wait is bounded."""

import os
import shutil
import sys
import time

import e2e_harness as e2e
from e2e_harness import BACKGROUND, Failure, wait_for

# The example's ticker box (left, top, width, height) and its speed.
TICKER = (40, 560, 830, 80)
SPEED = 120
# The example's looping video; its box is black around the moving picture, or shows a still.
LOOP = (900, 400, 340, 255)
BLACK, STILL = (0x00, 0x00, 0x00), (0x30, 0x30, 0x30)


def yellow_columns(screen, box):
    """How many text-coloured (yellow) pixels each column of the box holds, at one moment."""
    left, top, width, height = box
    shot = screen.shot()
    columns = [0] * width
    for row in range(top, top + height):
        line = shot.row(row, left, width)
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
    wait_for("the ticker's text on %s" % what, lambda: (sum(yellow_columns(screen, TICKER)) > 50, None), 20)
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


def run_layout(run, name, boxes, video):
    folder = run.folder(name)
    layout = e2e.write_text(os.path.join(folder, "layout.ydcf"), e2e.example_layout(boxes))
    if video:
        # The example names its video relative to its own folder.
        e2e.make_clip(os.path.join(folder, "loop.ogv"))
    with run.x(1280, 720) as x:
        run.display(x, e2e.write_settings(folder, layout))
        screen = x.screen
        x.expect_colour("the display background", (1100, 690), BACKGROUND, 20)

        def video_plays(what):
            x.changes(LOOP, screen.region(LOOP), "a frame of the video %s" % what, 20)
        if video:
            video_plays("at the start")
        ticker_moves(screen, name)
        if video:
            # The still, then the video again: its native windows are made anew beside the ticker.
            x.key("x")
            x.expect_colour("the still", (LOOP[0] + 8, LOOP[1] + 8), STILL)
            x.key("v")
            x.expect_colour("the video's state", (LOOP[0] + 8, LOOP[1] + 8), BLACK)
            video_plays("shown again")
            ticker_moves(screen, name + ", the video shown again")


def check(run):
    run_layout(run, "the ticker alone", ["Ticker"], False)
    if shutil.which("gst-launch-1.0"):
        run_layout(run, "the ticker beside a video", ["Ticker", "Loop"], True)
    else:
        print("NOTE: gst-launch-1.0 is not installed: the run with a video is left out")


if __name__ == "__main__":
    sys.exit(e2e.main(__doc__, check))
