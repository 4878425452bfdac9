#!/usr/bin/env python3
"""The display end to end: the real executable on a virtual X server, a YDM
peer over loopback, keys injected with xdotool, and the screen read back: the
states change by YDM and by key, the hole opens and closes, a watched picture
replaced on disk shows, and the program writes nothing to stdout or stderr.

Usage: e2e_display.py <yemradisplay executable>
Exits 77 (skipped) when Xvfb or xdotool is missing."""

import os
import sys

import e2e_harness as e2e
from e2e_harness import BACKGROUND, near, wait_for

RED, GREEN, BLUE, GREY = (0xd0, 0x10, 0x10), (0x10, 0x70, 0x10), (0x10, 0x10, 0xc0), (0x60, 0x60, 0x60)
YELLOW = (0xff, 0xd0, 0x00)
PICTURE_A, PICTURE_B = (0x30, 0x90, 0x30), (0x90, 0x30, 0x90)
SIGNAL, CLOSED, PICTURE = (120, 70), (400, 70), (120, 250)


def check(run):
    work = run.folder()
    picture = os.path.join(work, "back.png")
    e2e.write_atomically(picture, e2e.png(PICTURE_A))
    layout = e2e.write_layout(work, "signal_window_picture.ydcf", picture=picture)
    port = e2e.free_port()
    settings = e2e.write_settings(work, layout, YDM={"Listen": "true", "ListenPort": port})
    x = run.x()
    display = run.display(x, settings)

    x.expect_colour("the display background", (x.width - 10, x.height - 10), BACKGROUND, 20)
    x.expect_colour("the default state", SIGNAL, GREEN)
    x.expect_colour("the background picture", PICTURE, PICTURE_A)

    with e2e.connect_peer(port) as peer:
        for pair, colour in (((1, 1), RED), ((1, 3), BLUE), ((1, 2), GREEN), ((1, 1), RED)):
            peer.sendall(e2e.ydm_output(*pair))
            x.expect_colour("YDM %s" % (pair,), SIGNAL, colour)
        peer.sendall(e2e.ydm_output(9, 9))  # no state answers
        peer.sendall(e2e.ydm_output(1, 2))
        x.expect_colour("YDM (1, 2) after an unknown pair", SIGNAL, GREEN)

    for key, colour in (("1", RED), ("2", GREEN), ("shift+b", BLUE), ("Shift_L", BLUE), ("1", RED)):
        x.key(key, delay=20)
        x.expect_colour("key %s" % key, SIGNAL, colour)

    # The hole: the border shows, the display background is left out inside.
    x.expect_colour("the closed window", CLOSED, GREY)
    x.key("h", delay=20)
    x.expect_colour("the hole's border", (302, 70), YELLOW)
    wait_for("the hole to leave out the background",
             lambda: (lambda seen: (not near(seen, BACKGROUND) and not near(seen, GREY), seen))(
                 x.screen.pixel(*CLOSED)))
    x.key("g", delay=20)
    x.expect_colour("the closed window again", CLOSED, GREY)

    # A watched picture replaced on disk appears without any action.
    e2e.write_atomically(picture, e2e.png(PICTURE_B))
    x.expect_colour("the replaced picture", PICTURE, PICTURE_B, 15)

    display.quit()
    display.expect_silent()


if __name__ == "__main__":
    sys.exit(e2e.main(__doc__, check))
