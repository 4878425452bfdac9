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
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_display import (SKIP, Failure, Screen, display_env, end_all, expect_colour, fixture, passed,  # noqa: E402
                         print_output, read_logs, repeat_until, start_run, start_xvfb, wait_for, wait_process,
                         x_errors)

BACKGROUND, RED, YELLOW = (0x10, 0x20, 0x40), (0xd0, 0x10, 0x10), (0xff, 0xd0, 0x00)
# What the compositing manager shows where no window covers the screen: its
# own grey, as the virtual screen has no wallpaper.
BEHIND = (0x80, 0x80, 0x80)
CLIP = (20, 20, 240, 180)
HOLE_INSIDE, HOLE_BORDER = (400, 95), (302, 95)

class Display:
    """One run of the display on its own virtual X server."""

    def __init__(self, work, clip):
        self.work = work
        self.clip = clip
        self.processes = []

    def start(self, executable, stay_on_top, extra_env):
        work = self.work
        self.layout = os.path.join(work, "layout.ydcf")
        self.settings = os.path.join(work, "settings.ini")
        with open(self.settings, "w") as out:
            out.write("[Global]\nConfigFile=%s\nStayOnTop=%s\n\n[Logging]\nPath=%s\nDelayedWrite=no\n"
                      % (self.layout, "true" if stay_on_top else "false", work))
        xvfb, display = start_xvfb()
        self.processes.append(xvfb)
        self.env = dict(display_env(work, display), **extra_env)
        self.processes.append(subprocess.Popen(["xcompmgr"], env=self.env, stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL))
        self.screen = Screen(display)
        log = open(os.path.join(work, "display.out"), "a")
        self.processes.append(subprocess.Popen([executable, self.settings], env=self.env, stdout=log,
                                               stderr=subprocess.STDOUT))
        expect_colour(self.screen, "the display background", (600, 400), BACKGROUND, 20)

    def key(self, *keys):
        subprocess.run(["xdotool", "key", "--delay", "30"] + list(keys), env=self.env, check=True, timeout=10)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "30", text], env=self.env, check=True, timeout=10)

    def xdotool(self, *args):
        return subprocess.run(["xdotool"] + list(args), env=self.env, timeout=10, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, universal_newlines=True).stdout.split()

    def has_focus(self, title):
        """Whether the window of that title has the keyboard focus, ready for keys; and the focus."""
        focus = self.xdotool("getwindowfocus", "-f")
        return focus != [] and focus[0] in self.xdotool("search", "--name", title), focus

    def wait_window(self, title):
        """Waits until the window of that title has the keyboard focus."""
        wait_for("the window \"%s\" to take the focus" % title, lambda: self.has_focus(title))

    def open_window(self, title, *keys):
        """Presses the keys (a shortcut) until the window of that title has the focus."""
        repeat_until("the window \"%s\" to take the focus" % title, lambda: self.key(*keys),
                     lambda: self.has_focus(title))

    def log_count(self, text):
        return read_logs(self.work).count(text)

    def act(self, what, action, logged):
        """Runs the action and waits until the display has logged the line once more."""
        before = self.log_count(logged)
        action()
        wait_for(what, lambda: (self.log_count(logged) > before, logged))

    def end(self):
        end_all(self.processes, None)


def frames_arrive(display):
    """The clip's box changes twice within a few seconds: frames keep coming."""
    for _ in range(2):
        first = display.screen.region(CLIP)
        wait_for("a new frame in the video box", lambda: (display.screen.region(CLIP) != first, None))


def hole_shows_behind(display):
    expect_colour(display.screen, "the hole's border", HOLE_BORDER, YELLOW)
    expect_colour(display.screen, "what lies behind the hole", HOLE_INSIDE, BEHIND)


def unlock(display):
    def action():
        display.open_window("Enter Password", "ctrl+l")
        display.type("lomb47")
        display.key("Return")
    display.act("the display to unlock", action, "Display unlocked")


def lock(display):
    display.act("the display to lock", lambda: display.key("ctrl+l"), "Display locked")


def stay_on_top_in_setup(display):
    def action():
        display.open_window("Configure YemraDisplay", "ctrl+s")
        # The check box by its mnemonic, then OK, three steps further in the tab order.
        display.key("alt+t", "Tab", "Tab", "Tab", "space")
    display.act("the setup to be applied", action, "Settings changed")

    # The line is logged as the setup starts to apply; the file is written after.
    def stored():
        with open(display.settings) as data:
            return "StayOnTop=true" in data.read(), None
    wait_for("the setup to store stay on top", stored)


def video_away(display):
    # Hidden, the video stops: its playback ends, and nothing paints over the other state.
    display.act("the hidden video to stop", lambda: display.key("x"), "Video playback of %s finished" % display.clip)
    expect_colour(display.screen, "the other state", (140, 110), RED)
    still = display.screen.region(CLIP)
    time.sleep(0.5)
    if display.screen.region(CLIP) != still:
        raise Failure("the hidden video still paints")


def video_back(display):
    display.act("the video to start again", lambda: display.key("v"), "Video playback of %s started" % display.clip)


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


def make_clip(path):
    subprocess.run(["gst-launch-1.0", "-q", "videotestsrc", "num-buffers=50", "pattern=ball", "!",
                    "video/x-raw,width=160,height=120,framerate=25/1", "!", "theoraenc", "!", "oggmux", "!",
                    "filesink", "location=" + path], check=True, timeout=60)


def run_scenario(executable, work, clip, name, stay_on_top, steps, extra_env, frames):
    folder = os.path.join(work, name.replace(" ", "-").replace(",", ""))
    os.makedirs(folder)
    display = Display(folder, clip)
    try:
        with open(os.path.join(folder, "layout.ydcf"), "w") as out:
            out.write(fixture("clip_and_hole.ydcf", clip=clip))
        display.start(executable, stay_on_top, extra_env)
        for step in [None] + steps:
            if step:
                step(display)
            if frames and step is not video_away:
                frames_arrive(display)
            hole_shows_behind(display)
            errors = x_errors(folder)
            if errors:
                raise Failure("X protocol errors after %s: %s" % (step.__name__ if step else "the start", errors[0]))
        display.key("ctrl+q")
        wait_process(display.processes[-1], 10)
        with open(os.path.join(folder, "display.out")) as source, open(os.path.join(work, "display.out"), "a") as out:
            out.write(source.read())
    except (Failure, subprocess.SubprocessError) as failure:
        raise Failure("%s: %s" % (name, failure))
    finally:
        display.end()


def main():
    executable, work, refusal = start_run(__doc__, "yd-e2e-video-")
    if refusal is not None:
        return refusal
    if not shutil.which("xcompmgr") or not shutil.which("gst-launch-1.0"):
        shutil.rmtree(work, ignore_errors=True)
        print("SKIP: xcompmgr or gst-launch-1.0 is not installed")
        return SKIP
    try:
        open(os.path.join(work, "display.out"), "w").close()
        clip = os.path.join(work, "clip.ogv")
        make_clip(clip)
        for name, stay_on_top, steps in SCENARIOS:
            run_scenario(executable, work, clip, name, stay_on_top, steps, {}, True)
        run_scenario(executable, work, clip, "without X video sinks", True, [unlock, lock], without_x_sinks(work),
                     True)
        run_scenario(executable, work, clip, "overlay path", True, [unlock, lock], OVERLAY, False)
        return passed(work)
    except (Failure, subprocess.SubprocessError) as failure:
        print("FAIL:", failure)
        for folder in sorted(os.listdir(work)):
            if os.path.isdir(os.path.join(work, folder)):
                print_output(os.path.join(work, folder), folder + " ")
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
