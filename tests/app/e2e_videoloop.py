#!/usr/bin/env python3
"""Looping videos on the real display, read back from the screen: a 2 s clip
with loop 0 keeps moving across its loop boundaries without a still second,
and one with loop 3 plays three rounds in a row, then hides and stays still.

Usage: e2e_videoloop.py <yemradisplay executable>
Exits 77 (skipped) when Xvfb, xdotool or gst-launch-1.0 is missing. Every wait
is bounded."""

import os
import shutil
import sys
import time

import e2e_harness as e2e
from e2e_harness import Failure, near, wait_for

CLIP_SECONDS = 2.0
ENDLESS, THRICE = (20, 20, 240, 180), (300, 20, 240, 180)
STATE_BACKGROUND = (0x30, 0x50, 0x70)
# The longest the picture of a playing video may stand still: the move from
# one round to the next included.
STILL_LIMIT = 1.0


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


def check(run):
    work = run.folder()
    endless, thrice = os.path.join(work, "endless.ogv"), os.path.join(work, "thrice.ogv")
    e2e.make_clip(endless, 160, 120)
    shutil.copy(endless, thrice)
    layout = e2e.write_layout(work, "video_loops.ydcf", endless=endless, thrice=thrice)
    settings = e2e.write_settings(work, layout, Logging={"Path": work, "DelayedWrite": "no"})
    x = run.x()
    screen = x.screen
    display = run.display(x, settings)

    def started(clip):
        """How many rounds of the clip have started, by the display's log."""
        return display.log_count("Video playback of %s started" % clip)

    wait_for("both videos to play", lambda: (started(endless) and started(thrice), None), 30)
    watches = [Watch(screen, ENDLESS), Watch(screen, THRICE)]
    wait_for("both boxes to move", lambda: (all(w.sample(time.monotonic()) or w.changes for w in watches), None),
             10)
    begin = max(w.changes[0] for w in watches)
    # Until the thrice played clip has hidden and the endless one has crossed three boundaries.
    until = e2e.deadline(8 * CLIP_SECONDS)
    hid = None
    while time.monotonic() < until:
        now = time.monotonic()
        for watch in watches:
            watch.sample(now)
        if hid is None and hidden(screen, THRICE):
            hid = now
        if hid is not None and started(endless) >= 4 and now - begin > 4 * CLIP_SECONDS:
            break
        time.sleep(0.05)
    end = time.monotonic()
    if hid is None:
        raise Failure("the clip played three times never hid (%d rounds started)" % started(thrice))

    still = watches[0].longest_still(begin, end)
    if still >= STILL_LIMIT or started(endless) < 4:
        raise Failure("the endless clip stood still for %.2f s over %d rounds" % (still, started(endless)))
    still = watches[1].longest_still(watches[1].changes[0], hid)
    if still >= STILL_LIMIT:
        raise Failure("the clip played three times stood still for %.2f s before it hid" % still)
    played = hid - watches[1].changes[0]
    if played < 3 * CLIP_SECONDS - 0.5:
        raise Failure("the clip played three times hid after %.2f s" % played)

    # Hidden, it stays hidden and still, and no fourth round starts.
    rounds = started(thrice)
    x.unchanged(THRICE, CLIP_SECONDS, "the hidden clip played three times")
    if rounds != 3 or started(thrice) != 3:
        raise Failure("the clip played three times went on: %d rounds, then %d" % (rounds, started(thrice)))
    display.quit()


if __name__ == "__main__":
    sys.exit(e2e.main(__doc__, check, tools=("gst-launch-1.0",)))
