#!/usr/bin/env python3
"""Relative file names end to end: the real executable started from a folder
that holds none of the layout's files. A relative picture or video name that
does not exist from the working folder is found beside the layout file; one
that exists from the working folder is taken from there. The example layout's
video plays, and the autostart entry written at start carries the working
folder.

Usage: e2e_relative.py <yemradisplay executable>
Exits 77 (skipped) when Xvfb or xdotool is missing. Every wait is for a
condition, with a deadline (see e2e_display.py)."""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_display import (Failure, Screen, display_env, end_all, expect_colour, failed, png,  # noqa: E402
                         passed, quit_display, start_run, start_xvfb, wait_for, write_atomically)

WIDTH, HEIGHT = 1280, 720
EXAMPLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples", "example.ydcf")
# The example's looping video, as (left, top, width, height); its box is black around the moving picture.
LOOP = (900, 400, 340, 255)
BLACK = (0x00, 0x00, 0x00)
BESIDE, WORKING = (0x30, 0x90, 0x30), (0x90, 0x30, 0x90)

# Two boxes over the example's Levels meter: one picture only beside the layout, one in both places.
PICTURES = """    <box name="Beside" left="40" top="400" width="200" height="100" default="P">
        <background color="#000000" alpha="0xff"/>
        <state name="P"><background color="#000000" alpha="0xff"><image type="static" layout="scaled" url="pictures/only-beside.png"/></background></state>
    </box>
    <box name="Working" left="300" top="400" width="200" height="100" default="P">
        <background color="#000000" alpha="0xff"/>
        <state name="P"><background color="#000000" alpha="0xff"><image type="static" layout="scaled" url="pictures/both.png"/></background></state>
    </box>
</yemra>
"""


def main():
    executable, work, refusal = start_run(__doc__, "yd-e2e-relative-")
    if refusal is not None:
        return refusal
    processes = []
    try:
        show = os.path.join(work, "show")
        started = os.path.join(work, "started here")
        for folder in (os.path.join(show, "pictures"), os.path.join(started, "pictures")):
            os.makedirs(folder)
        with open(EXAMPLE) as example:
            text = example.read()
        layout = os.path.join(show, "example.ydcf")
        with open(layout, "w") as out:
            out.write(text.replace("</yemra>\n", PICTURES))
        write_atomically(os.path.join(show, "pictures", "only-beside.png"), png(BESIDE))
        write_atomically(os.path.join(show, "pictures", "both.png"), png(BESIDE))
        write_atomically(os.path.join(started, "pictures", "both.png"), png(WORKING))
        video = shutil.which("gst-launch-1.0") is not None
        if video:
            subprocess.run(["gst-launch-1.0", "-q", "videotestsrc", "num-buffers=50", "pattern=ball", "!",
                            "video/x-raw,width=320,height=240,framerate=25/1", "!", "theoraenc", "!", "oggmux", "!",
                            "filesink", "location=" + os.path.join(show, "loop.ogv")],
                           check=True, timeout=120, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        else:
            print("NOTE: gst-launch-1.0 is not installed: the video is left out")
        settings = os.path.join(work, "settings.ini")
        with open(settings, "w") as out:
            out.write("[Global]\nConfigFile=%s\nAutoStart=1\n" % layout)

        xvfb, display = start_xvfb(WIDTH, HEIGHT)
        processes.append(xvfb)
        env = display_env(work, display)
        log = open(os.path.join(work, "display.out"), "w")
        app = subprocess.Popen([executable, settings], env=env, cwd=started, stdout=log, stderr=subprocess.STDOUT)
        processes.append(app)
        screen = Screen(display)

        expect_colour(screen, "the picture found beside the layout", (140, 450), BESIDE, 20)
        expect_colour(screen, "the picture found from the working folder", (400, 450), WORKING)

        if video:
            def key(name):
                subprocess.run(["xdotool", "key", "--delay", "20", name], env=env, check=True, timeout=10)

            def changes(box, since):
                def check():
                    now = screen.region(box)
                    return now is not None and now != since, None
                wait_for("a change of %s" % (box,), check)
                return screen.region(box)
            key("v")
            expect_colour(screen, "the video's state", (LOOP[0] + 8, LOOP[1] + 8), BLACK)
            changes(LOOP, changes(LOOP, screen.region(LOOP)))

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

        quit_display(app, env)
        return passed(work)
    except (Failure, subprocess.SubprocessError) as failure:
        return failed(failure, work)
    finally:
        end_all(processes, work)


if __name__ == "__main__":
    sys.exit(main())
