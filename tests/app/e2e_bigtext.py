#!/usr/bin/env python3
"""Big texts end to end: the real executable on a virtual X server with a
layout whose one text state holds 20 MB of static text and another shows a
20 MB watched file. The window comes up and keys switch states within
seconds, and rewriting the big file does not hold up the display.

Usage: e2e_bigtext.py <yemradisplay executable>
Exits 77 (skipped) when Xvfb or xdotool is missing."""

import os
import sys

import e2e_harness as e2e

SIZE = 20 * 1024 * 1024
RED, GREEN = (0xd0, 0x10, 0x10), (0x10, 0x70, 0x10)
SIGNAL = (120, 70)


def big_text(word):
    line = ("%s of a big text, one line of many " % word).encode()
    return (line * (SIZE // len(line) + 1))[:SIZE]


def check(run):
    work = run.folder()
    big = os.path.join(work, "big.txt")
    e2e.write_atomically(big, big_text("first"))
    layout = e2e.write_layout(work, "big_texts.ydcf", text=big_text("static").decode(), file=big)
    x = run.x()
    display = run.display(x, e2e.write_settings(work, layout))

    # Reading 20 MB twice takes a moment; laying it out must not.
    x.expect_colour("the window", SIGNAL, GREEN, 15)
    x.key("1", delay=20)
    x.expect_colour("key 1", SIGNAL, RED, 5)

    # The big file rewritten: keys still switch at once, while and after it is read again.
    e2e.write_atomically(big, big_text("second"))
    for name, colour in (("2", GREEN), ("1", RED), ("2", GREEN)):
        x.key(name, delay=20)
        x.expect_colour("key %s after the rewrite" % name, SIGNAL, colour, 5)

    display.quit()


if __name__ == "__main__":
    sys.exit(e2e.main(__doc__, check))
