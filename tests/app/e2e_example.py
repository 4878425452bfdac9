#!/usr/bin/env python3
"""The bundled example layout end to end, as `make run` shows it: the real
executable on a 1280x720 virtual X server. Every row of the README's table of
keys and YDM pairs changes the control it names on the screen.

Usage: e2e_example.py <yemradisplay executable> (run from anywhere; the
layout is examples/example.ydcf beside this script's folder)
Exits 77 (skipped) when Xvfb or xdotool is missing. Every wait is for a
condition, with a deadline."""

import os
import shutil
import sys

import e2e_harness as e2e
from e2e_harness import Failure, near, wait_for

# The controls of the example, as (left, top, width, height).
SIGNAL = (470, 40, 400, 150)
TIMERS = (40, 220, 400, 150)
WINDOW = (470, 220, 400, 150)
STUDIO_CLOCK = (900, 40, 340, 330)
LOOP = (900, 400, 340, 255)
LEVELS = (40, 400, 830, 130)

ON_AIR, OFF_AIR = (0xd0, 0x10, 0x10), (0x10, 0x70, 0x10)
STOPPED, COUNTDOWN_RUNS, COUNTUP_RUNS = (0x20, 0x20, 0x20), (0xa0, 0x60, 0x00), (0x00, 0x60, 0xa0)
CLOSED, HOLE_BORDER = (0x60, 0x60, 0x60), (0xff, 0xd0, 0x00)
STILL, BLACK = (0x30, 0x30, 0x30), (0x00, 0x00, 0x00)


def share(screen, box, test):
    """The share of the box's pixels (every third one) whose colour (red, green, blue) passes the test."""
    values = screen.region(box) or ()
    return sum(1 for value in values if test(((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF))) / max(
        1, len(values))


def half(box, lower):
    left, top, width, height = box
    return (left, top + height // 2, width, height - height // 2) if lower else (left, top, width, height // 2)


def inside(box, dx=8, dy=8):
    """A point just inside the box's top left corner, clear of texts and borders."""
    return (box[0] + dx, box[1] + dy)


def check(run):
    # The example and its video, as `make run` makes it, shorter; the video is named relative to the layout's
    # folder, and the program starts from the folder above it.
    work = run.folder()
    os.makedirs(os.path.join(work, "examples"))
    layout = os.path.join(work, "examples", "example.ydcf")
    shutil.copy(e2e.EXAMPLE, layout)
    video = shutil.which("gst-launch-1.0") is not None
    if video:
        e2e.make_clip(os.path.join(work, "examples", "loop.ogv"))
    else:
        print("NOTE: gst-launch-1.0 is not installed: the video rows are left out")
    port = e2e.free_port()
    settings = e2e.write_settings(work, layout, YDM={"Listen": "true", "ListenPort": port})
    x = run.x(1280, 720)
    display = run.display(x, settings, cwd=work)
    screen = x.screen
    x.expect_colour("the signal's default state", inside(SIGNAL), OFF_AIR, 20)
    peer = e2e.connect_peer(port)

    def key(name):
        x.key(name, delay=20)

    def pair(output, value):
        peer.sendall(e2e.ydm_output(output, value))

    def both_inputs(row):
        """The row's key, then its YDM pair, each checked by the row's check."""
        keys, pairs, check = row
        for send, what in ((key, keys), (lambda p: pair(*p), pairs)):
            for step in what:
                send(step)
            check(what)

    def colour_at(box, colour, point=None):
        return lambda what: x.expect_colour("%s after %s" % (box, what), point or inside(box), colour)

    def shows(box, expected, what):
        wait_for(what, lambda: (screen.region(box) == expected, None))

    # 1, 2: on air and off air.
    for keys, pairs, colour in ((["1"], [(1, 1)], ON_AIR), (["2"], [(1, 2)], OFF_AIR)):
        both_inputs((keys, pairs, colour_at(SIGNAL, colour)))
        key("2" if colour == ON_AIR else "1")
        x.expect_colour("the signal switched back", inside(SIGNAL), OFF_AIR if colour == ON_AIR else ON_AIR)

    # 3: the standby blinks between the two.
    def blinks(what):
        seen = set()

        def check():
            pixel = screen.pixel(*inside(SIGNAL))
            seen.update(name for name, colour in (("on", ON_AIR), ("off", OFF_AIR)) if near(pixel, colour))
            return len(seen) == 2, sorted(seen)
        for _ in range(2):
            seen.clear()
            wait_for("the signal to blink after %s" % what, check)
        key("2")
        x.expect_colour("the signal off air again", inside(SIGNAL), OFF_AIR)
    both_inputs((["3"], [(1, 3)], blinks))

    # C / U: the countdown or the count-up timer, both stopped; their texts differ.
    key("c")
    x.expect_colour("the countdown", inside(TIMERS), STOPPED)
    countdown = screen.region(TIMERS)
    for switch in (key, lambda name: pair(2, {"u": 2, "c": 1}[name])):
        switch("u")
        x.changes(TIMERS, countdown)
        switch("c")
        shows(TIMERS, countdown, "the countdown as it was")

    # S / T: each starts its timer (its own background) and the count-up keeps counting.
    for start, back, runs in (("s", "c", COUNTDOWN_RUNS), ("t", "u", COUNTUP_RUNS)):
        for send_start, send_back in ((lambda s=start: key(s), lambda b=back: key(b)),
                                      (lambda s=start: pair(2, {"s": 3, "t": 4}[s]),
                                       lambda b=back: pair(2, {"c": 1, "u": 2}[b]))):
            send_start()
            x.expect_colour("the timer started by %s" % start, inside(TIMERS), runs)
            running = screen.region(TIMERS)
            x.changes(TIMERS, running)
            x.expect_colour("the timer still running after %s" % start, inside(TIMERS), runs)
            send_back()
            x.expect_colour("the timer stopped", inside(TIMERS), STOPPED)

    # H / G: the hole opens (yellow frame, the background left out inside) and closes.
    for opening, closing in ((lambda: key("h"), lambda: key("g")), (lambda: pair(3, 1), lambda: pair(3, 0))):
        opening()
        x.expect_colour("the hole's frame", (WINDOW[0] + 2, WINDOW[1] + 75), HOLE_BORDER)
        closing()
        x.expect_colour("the closed window", inside(WINDOW, 20, 20), CLOSED)

    # L / A: the analog face is mostly light, the LED face dark.
    def light(pixel):
        return min(pixel) > 0xd0

    def face(analog):
        def check():
            light_share = share(screen, STUDIO_CLOCK, light)
            return (light_share > 0.3) if analog else (light_share < 0.05), round(light_share, 3)
        return check
    for led, analog in ((lambda: key("l"), lambda: key("a")), (lambda: pair(4, 1), lambda: pair(4, 2))):
        analog()
        wait_for("the analog face", face(True))
        led()
        wait_for("the LED face", face(False))

    # V / X: the video plays (black around a moving picture) or a still shows.
    if video:
        for play, still in ((lambda: key("v"), lambda: key("x")), (lambda: pair(5, 1), lambda: pair(5, 0))):
            still()
            x.expect_colour("the still", inside(LOOP), STILL)
            play()
            x.expect_colour("the video's state", inside(LOOP), BLACK)
            x.changes(LOOP, x.changes(LOOP, screen.region(LOOP)))

    # (6, level) / (7, level): the left channel is the upper bar, the right one the lower; both start at
    # the min end.
    for output, lower in ((6, False), (7, True)):
        mine, other = half(LEVELS, lower), half(LEVELS, not lower)
        before, unchanged = screen.region(mine), screen.region(other)
        pair(output, 0)
        x.changes(mine, before)
        if screen.region(other) != unchanged:
            raise Failure("YDM (%d, 0) changed the other channel's bar" % output)

    peer.close()
    display.quit()


if __name__ == "__main__":
    sys.exit(e2e.main(__doc__, check))
