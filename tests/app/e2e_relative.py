#!/usr/bin/env python3
"""Relative file names end to end: the real executable started from a folder
that holds none of the layout's files. A relative picture or video name that
does not exist from the working folder is found beside the layout file; one
that exists from the working folder is taken from there. The example layout's
video plays, and the autostart entry written at start carries the working
folder.

Usage: e2e_relative.py <yemradisplay executable>
Exits 77 (skipped) when Xvfb or xdotool is missing."""

import os
import shutil
import sys

import e2e_harness as e2e
from e2e_harness import wait_for

# The example's looping video, as (left, top, width, height); its box is black around the moving picture.
LOOP = (900, 400, 340, 255)
BLACK = (0x00, 0x00, 0x00)
BESIDE, WORKING = (0x30, 0x90, 0x30), (0x90, 0x30, 0x90)


def check(run):
    work = run.folder()
    show = os.path.join(work, "show")
    started = os.path.join(work, "started here")
    for folder in (os.path.join(show, "pictures"), os.path.join(started, "pictures")):
        os.makedirs(folder)
    # Two boxes over the example's Levels meter: one picture only beside the layout, one in both places.
    layout = e2e.write_text(os.path.join(show, "example.ydcf"), e2e.example_layout(extra="pictures_beside.xml"))
    e2e.write_atomically(os.path.join(show, "pictures", "only-beside.png"), e2e.png(BESIDE))
    e2e.write_atomically(os.path.join(show, "pictures", "both.png"), e2e.png(BESIDE))
    e2e.write_atomically(os.path.join(started, "pictures", "both.png"), e2e.png(WORKING))
    video = shutil.which("gst-launch-1.0") is not None
    if video:
        e2e.make_clip(os.path.join(show, "loop.ogv"))
    else:
        print("NOTE: gst-launch-1.0 is not installed: the video is left out")
    settings = e2e.write_settings(work, layout, Global={"AutoStart": 1})
    x = run.x(1280, 720)
    display = run.display(x, settings, cwd=started)

    x.expect_colour("the picture found beside the layout", (140, 450), BESIDE, 20)
    x.expect_colour("the picture found from the working folder", (400, 450), WORKING)

    if video:
        x.key("v", delay=20)
        x.expect_colour("the video's state", (LOOP[0] + 8, LOOP[1] + 8), BLACK)
        x.changes(LOOP, x.changes(LOOP, x.screen.region(LOOP)))

    # AutoStart "Always" writes the entry at start; it starts the program where it was started now.
    autostart = os.path.join(work, "config", "autostart")

    def entry():
        names = os.listdir(autostart) if os.path.isdir(autostart) else []
        texts = []
        for name in names:
            with open(os.path.join(autostart, name)) as data:
                texts.append(data.read())
        return any("\nPath=%s\n" % started in text for text in texts), texts
    wait_for("an autostart entry with the working folder", entry)

    display.quit()


if __name__ == "__main__":
    sys.exit(e2e.main(__doc__, check))
