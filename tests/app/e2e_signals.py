#!/usr/bin/env python3
"""Signals end to end: the real executable on a virtual X server. SIGTERM,
SIGINT and SIGHUP each end the display like a quit of the session: status 0,
the YDM pair it showed just before is in the log, and the log ends with its
"STOP  logging" line.

Usage: e2e_signals.py <yemradisplay executable>
Exits 77 (skipped) when Xvfb or xdotool is missing. Every wait is for a
condition, with a deadline (see e2e_harness.py)."""

import os
import signal
import sys

import e2e_harness as e2e
from e2e_harness import Failure

RED, GREEN, PICTURE = (0xd0, 0x10, 0x10), (0x10, 0x70, 0x10), (0x30, 0x90, 0x30)
SIGNAL = (120, 70)
SIGNALS = (signal.SIGTERM, signal.SIGINT, signal.SIGHUP)


def check(run):
    x = run.x()
    for number in SIGNALS:
        name = signal.Signals(number).name
        # A folder of its own for each run: its log holds that run only.
        work = run.folder(name)
        picture = os.path.join(work, "back.png")
        e2e.write_atomically(picture, e2e.png(PICTURE))
        layout = e2e.write_layout(work, "signal_window_picture.ydcf", picture=picture)
        port = e2e.free_port()
        settings = e2e.write_settings(work, layout, YDM={"Listen": "true", "ListenPort": port})
        display = run.display(x, settings)
        x.expect_colour("the default state", SIGNAL, GREEN, 20)
        with e2e.connect_peer(port) as peer:
            peer.sendall(e2e.ydm_output(1, 1))
            x.expect_colour("YDM (1, 1)", SIGNAL, RED)
            # The pair's log line waits for the log's writer, which writes once a second.
            display.process.send_signal(number)
            status = display.wait_end(name)
        if status != 0:
            raise Failure("after %s the display ended with %d" % (name, status))
        lines = [line for line in display.logs().splitlines() if line.strip()]
        if not any("got YDM trigger (1, 1) to show" in line for line in lines):
            raise Failure("after %s the log lacks the YDM pair shown just before" % name)
        if not any("%s received: quitting" % name in line for line in lines):
            raise Failure("the log does not say that %s arrived" % name)
        if not lines or "STOP  logging" not in lines[-1]:
            raise Failure("after %s the log ends with %r" % (name, lines[-1] if lines else None))


if __name__ == "__main__":
    sys.exit(e2e.main(__doc__, check))
