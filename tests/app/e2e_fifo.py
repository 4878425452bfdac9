#!/usr/bin/env python3
"""FIFOs end to end: the real executable on a virtual X server. A watched
text that is a FIFO at the start, and one replaced by a FIFO while the
display runs, are never opened: the window shows, keys switch states and
Ctrl+Q quits, and the log names each FIFO. A settings file that is a FIFO
ends the start at once with a message.

Usage: e2e_fifo.py <yemradisplay executable>
Exits 77 (skipped) when Xvfb or xdotool is missing. Every wait is for a
condition, with a deadline (see e2e_harness.py)."""

import os
import sys

import e2e_harness as e2e
from e2e_harness import Failure, wait_for

RED, GREEN = (0xd0, 0x10, 0x10), (0x10, 0x70, 0x10)
SIGNAL = (120, 70)
NOT_OPENED = 'Error fetching "%s": Not a regular file but a FIFO: not opened'


def check(run):
    work = run.folder()
    first = os.path.join(work, "first.txt")
    os.mkfifo(first)
    second = os.path.join(work, "second.txt")
    e2e.write_atomically(second, b"second text")
    layout = e2e.write_layout(work, "two_watched_texts.ydcf", first=first, second=second)
    settings = e2e.write_settings(work, layout)
    x = run.x()
    display = run.display(x, settings)

    def logged(text):
        wait_for("the log to say %r" % text, lambda: (text in display.logs(), None))

    x.expect_colour("the default state", SIGNAL, GREEN, 20)
    logged(NOT_OPENED % first)
    x.key("1", delay=20)
    x.expect_colour("key 1", SIGNAL, RED)

    # Replaced the way an editor saves: made aside and renamed in.
    aside = second + ".new"
    os.mkfifo(aside)
    os.replace(aside, second)
    logged(NOT_OPENED % second)
    x.key("2", delay=20)
    x.expect_colour("key 2 after the FIFO", SIGNAL, GREEN)
    display.quit()

    # Settings that are a FIFO would hold the start for ever.
    refused_folder = run.folder("fifo-settings")
    fifo_settings = os.path.join(refused_folder, "fifo.ini")
    os.mkfifo(fifo_settings)
    refused = run.display(x, fifo_settings)
    try:
        status = refused.wait_end("the FIFO as settings")
    except Failure:
        raise Failure("a settings file that is a FIFO held the start")
    said = e2e.read_output(refused_folder)
    if status != 2 or "is not a regular file" not in said:
        raise Failure("a FIFO as settings ended with %d and said %r" % (status, said))


if __name__ == "__main__":
    sys.exit(e2e.main(__doc__, check))
