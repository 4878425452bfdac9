#!/usr/bin/env python3
"""A playing video on the real display, end to end: a generated moving clip in
a box next to a hole, on a virtual X server with a compositing manager, through
the changes that once re-created the window under the video's native windows.
Each scenario checks that frames keep arriving in the box, that the hole shows
what lies behind the window, and that the display met no X protocol error.

Usage: e2e_video.py <yemradisplay executable>
Exits 77 (skipped) when Xvfb, xdotool, xcompmgr or gst-launch-1.0 is missing.
Every wait is bounded."""

import os
import subprocess
import sys

import e2e_harness as e2e
from e2e_harness import BACKGROUND, Failure, wait_for

RED, YELLOW = (0xd0, 0x10, 0x10), (0xff, 0xd0, 0x00)
# What the compositing manager shows where no window covers the screen: its
# own grey, as the virtual screen has no wallpaper.
BEHIND = (0x80, 0x80, 0x80)
CLIP = (20, 20, 240, 180)
HOLE_INSIDE, HOLE_BORDER = (400, 95), (302, 95)


def frames_arrive(display):
    """The clip's box changes twice within a few seconds: frames keep coming."""
    for _ in range(2):
        display.x.changes(CLIP, display.x.screen.region(CLIP), "a new frame in the video box")


def hole_shows_behind(display):
    display.x.expect_colour("the hole's border", HOLE_BORDER, YELLOW)
    display.x.expect_colour("what lies behind the hole", HOLE_INSIDE, BEHIND)


def unlock(display, clip):
    display.act("the display to unlock", display.unlock, "Display unlocked")


def lock(display, clip):
    display.act("the display to lock", lambda: display.x.key("ctrl+l"), "Display locked")


def stay_on_top_in_setup(display, clip):
    def action():
        display.x.open_window("Configure YemraDisplay", ["ctrl+s"])
        # The check box by its mnemonic, then OK, three steps further in the tab order.
        display.x.key("alt+t", "Tab", "Tab", "Tab", "space")
    display.act("the setup to be applied", action, "Settings changed")

    # The line is logged as the setup starts to apply; the file is written after.
    def stored():
        with open(display.settings) as data:
            return "StayOnTop=true" in data.read(), None
    wait_for("the setup to store stay on top", stored)


def video_away(display, clip):
    # Hidden, the video stops: its playback ends, and nothing paints over the other state.
    display.act("the hidden video to stop", lambda: display.x.key("x"), "Video playback of %s finished" % clip)
    display.x.expect_colour("the other state", (140, 110), RED)
    display.x.unchanged(CLIP, 0.5, "the hidden video's box")


def video_back(display, clip):
    display.act("the video to start again", lambda: display.x.key("v"), "Video playback of %s started" % clip)


# Name, "StayOnTop" at start, the steps; after every step the checks run.
SCENARIOS = [
    ("start-up locked on top", True, []),
    ("unlock, then lock", True, [unlock, lock]),
    ("stay on top through the setup", False, [unlock, stay_on_top_in_setup, lock]),
    ("video state away and back", True, [video_away, video_back]),
]

# The overlay path, which the display takes only when the environment asks
# for it: its sinks write 24-bit images into the video's window, which has the
# alpha channel of the display's window, so no frame shows; the window must
# still survive the changes without an X protocol error.
OVERLAY = {"PHONON_GST_VIDEOMODE": "xwindow"}


def without_x_sinks(work):
    """An environment in which GStreamer finds every plugin but its X video sinks, as on a machine
    without them; empty when they are not installed anyway."""
    found = subprocess.run(["gst-inspect-1.0", "ximagesink"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                           timeout=60, universal_newlines=True)
    lines = [line.split()[-1] for line in found.stdout.splitlines() if line.strip().startswith("Filename")]
    if found.returncode != 0 or not lines:
        return {}
    plugins = os.path.dirname(lines[0])
    folder = os.path.join(work, "plugins")
    os.makedirs(folder)
    for name in os.listdir(plugins):
        if name not in ("libgstximagesink.so", "libgstxvimagesink.so"):
            os.symlink(os.path.join(plugins, name), os.path.join(folder, name))
    return {"GST_PLUGIN_SYSTEM_PATH_1_0": folder, "GST_REGISTRY_1_0": os.path.join(work, "registry.bin")}


def run_scenario(run, clip, name, stay_on_top, steps, env, frames):
    folder = run.folder(name)
    layout = e2e.write_layout(folder, "clip_and_hole.ydcf", clip=clip)
    settings = e2e.write_settings(folder, layout, Global={"StayOnTop": "true" if stay_on_top else "false"},
                                  Logging={"Path": folder, "DelayedWrite": "no"})
    try:
        with run.x(compositor=True) as x:
            display = run.display(x, settings, env=env)
            x.expect_colour("the display background", (600, 400), BACKGROUND, 20)
            for step in [None] + steps:
                if step:
                    step(display, clip)
                if frames and step is not video_away:
                    frames_arrive(display)
                hole_shows_behind(display)
                display.expect_no_x_errors(step.__name__ if step else "the start")
            display.quit()
    except (Failure, subprocess.SubprocessError) as failure:
        raise Failure("%s: %s" % (name, failure))


def check(run):
    clip = e2e.make_clip(os.path.join(run.folder("clip"), "clip.ogv"), 160, 120)
    for name, stay_on_top, steps in SCENARIOS:
        run_scenario(run, clip, name, stay_on_top, steps, {}, True)
    run_scenario(run, clip, "without X video sinks", True, [unlock, lock], without_x_sinks(run.folder("plugins")),
                 True)
    run_scenario(run, clip, "overlay path", True, [unlock, lock], OVERLAY, False)


if __name__ == "__main__":
    sys.exit(e2e.main(__doc__, check, tools=("xcompmgr", "gst-launch-1.0")))
