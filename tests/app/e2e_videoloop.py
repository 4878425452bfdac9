#!/usr/bin/env python3
"""Looping videos on the real display, read back from the screen: a 2 s clip
with loop 0 keeps moving across its loop boundaries without a still second,
and one with loop 3 plays three rounds in a row, then hides and stays still.

Usage: e2e_videoloop.py <yemradisplay executable>
Exits 77 (skipped) when Xvfb, xdotool or gst-launch-1.0 is missing. Every wait
is bounded."""

import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_display import (SKIP, Failure, Screen, deadline, display_env, end_all, failed, fixture, near,  # noqa: E402
                         passed, quit_display, read_logs, start_run, start_xvfb, wait_for)

CLIP_SECONDS = 2.0
ENDLESS, THRICE = (20, 20, 240, 180), (300, 20, 240, 180)
STATE_BACKGROUND = (0x30, 0x50, 0x70)
# The longest the picture of a playing video may stand still: the move from
# one round to the next included.
STILL_LIMIT = 1.0


def make_clip(path):
    subprocess.run(["gst-launch-1.0", "-q", "videotestsrc", "num-buffers=50", "pattern=ball", "!",
                    "video/x-raw,width=160,height=120,framerate=25/1", "!", "theoraenc", "!", "oggmux", "!",
                    "filesink", "location=" + path], check=True, timeout=60)


def started(work, clip):
    """How many rounds of the clip have started, by the display's log."""
    return read_logs(work).count("Video playback of %s started" % clip)


def hidden(screen, rect):
    """Whether the box shows only its state's background: the video has hidden."""
    x, y, width, height = rect
    return all(near(screen.pixel(x + width * i // 4, y + height * j // 4), STATE_BACKGROUND)
               for i in (1, 2, 3) for j in (1, 2, 3))


class Watch:
    """The times at which a box's picture changed."""

    def __init__(self, screen, rect):
        self.screen, self.rect = screen, rect
        self.last = screen.region(rect)
        self.changes = []

    def sample(self, now):
        seen = self.screen.region(self.rect)
        if seen != self.last:
            self.changes.append(now)
            self.last = seen

    def longest_still(self, since, until):
        times = [since] + [t for t in self.changes if since < t < until] + [until]
        return max(b - a for a, b in zip(times, times[1:]))


def main():
    executable, work, refusal = start_run(__doc__, "yd-e2e-videoloop-")
    if refusal is not None:
        return refusal
    if not shutil.which("gst-launch-1.0"):
        shutil.rmtree(work, ignore_errors=True)
        print("SKIP: gst-launch-1.0 is not installed")
        return SKIP
    processes = []
    try:
        endless, thrice = os.path.join(work, "endless.ogv"), os.path.join(work, "thrice.ogv")
        make_clip(endless)
        shutil.copy(endless, thrice)
        layout, settings = os.path.join(work, "layout.ydcf"), os.path.join(work, "settings.ini")
        with open(layout, "w") as out:
            out.write(fixture("video_loops.ydcf", endless=endless, thrice=thrice))
        with open(settings, "w") as out:
            out.write("[Global]\nConfigFile=%s\n\n[Logging]\nPath=%s\nDelayedWrite=no\n" % (layout, work))
        xvfb, display = start_xvfb()
        processes.append(xvfb)
        env = display_env(work, display)
        screen = Screen(display)
        with open(os.path.join(work, "display.out"), "w") as out:
            app = subprocess.Popen([executable, settings], env=env, stdout=out, stderr=subprocess.STDOUT)
        processes.append(app)

        wait_for("both videos to play", lambda: (started(work, endless) and started(work, thrice), None), 30)
        watches = [Watch(screen, ENDLESS), Watch(screen, THRICE)]
        wait_for("both boxes to move", lambda: (all(w.sample(time.monotonic()) or w.changes for w in watches),
                                                None), 10)
        begin = max(w.changes[0] for w in watches)
        # Until the thrice played clip has hidden and the endless one has crossed three boundaries.
        until = deadline(8 * CLIP_SECONDS)
        hid = None
        while time.monotonic() < until:
            now = time.monotonic()
            for watch in watches:
                watch.sample(now)
            if hid is None and hidden(screen, THRICE):
                hid = now
            if hid is not None and started(work, endless) >= 4 and now - begin > 4 * CLIP_SECONDS:
                break
            time.sleep(0.05)
        end = time.monotonic()
        if hid is None:
            raise Failure("the clip played three times never hid (%d rounds started)" % started(work, thrice))

        still = watches[0].longest_still(begin, end)
        if still >= STILL_LIMIT or started(work, endless) < 4:
            raise Failure("the endless clip stood still for %.2f s over %d rounds" % (still, started(work, endless)))
        still = watches[1].longest_still(watches[1].changes[0], hid)
        if still >= STILL_LIMIT:
            raise Failure("the clip played three times stood still for %.2f s before it hid" % still)
        played = hid - watches[1].changes[0]
        if played < 3 * CLIP_SECONDS - 0.5:
            raise Failure("the clip played three times hid after %.2f s" % played)

        # Hidden, it stays hidden and still, and no fourth round starts.
        rounds = started(work, thrice)
        picture = screen.region(THRICE)
        time.sleep(CLIP_SECONDS)
        if rounds != 3 or started(work, thrice) != 3 or screen.region(THRICE) != picture:
            raise Failure("the clip played three times went on: %d rounds, then %d" % (rounds, started(work, thrice)))
        quit_display(app, env)
        return passed(work)
    except (Failure, subprocess.SubprocessError) as failure:
        return failed(failure, work)
    finally:
        end_all(processes, work)


if __name__ == "__main__":
    sys.exit(main())
