#!/usr/bin/env python3
"""The YDM port under a flood, end to end: while one peer sends broken frames as fast as the display takes them,
another peer's pairs still switch the example's signal on the screen at once, and the flood leaves a few summed-up
lines in the log instead of one per frame; the flooder's leaving is an ordinary disconnection.

Usage: e2e_ydmflood.py <yemradisplay executable>
Exits 77 (skipped) when Xvfb or xdotool is missing. Every wait is for a condition, with a deadline."""

import os
import shutil
import socket
import sys
import threading
import time

import e2e_harness as e2e
from e2e_harness import Failure

SIGNAL_POINT = (478, 48)
ON_AIR, OFF_AIR = (0xd0, 0x10, 0x10), (0x10, 0x70, 0x10)
# Headers with the size -1: each one a broken frame.
FLOOD = (bytes.fromhex("abefcdab") + (-1).to_bytes(4, "little", signed=True)) * 8192


class Flooder(threading.Thread):
    def __init__(self, port):
        super().__init__(daemon=True)
        self.peer = e2e.connect_peer(port)
        self.sent = 0
        self.stop = threading.Event()

    def run(self):
        try:
            while not self.stop.is_set():
                self.peer.sendall(FLOOD)
                self.sent += len(FLOOD)
        except OSError:
            pass

    def end(self):
        self.stop.set()
        self.peer.close()
        self.join(10)


def check(run):
    work = run.folder()
    layout = os.path.join(work, "example.ydcf")
    shutil.copy(e2e.EXAMPLE, layout)
    port = e2e.free_port()
    settings = e2e.write_settings(work, layout, YDM={"Listen": "true", "ListenPort": port},
                                  Logging={"DelayedWrite": "no"})
    x = run.x(1280, 720)
    display = run.display(x, settings, cwd=work)
    x.expect_colour("the signal's default state", SIGNAL_POINT, OFF_AIR, 20)

    flooder = Flooder(port)
    flooder.start()
    try:
        e2e.wait_for("the flood to reach the display", lambda: (flooder.sent > 4 * len(FLOOD), flooder.sent))
        log_before = len(display.logs())
        started = time.monotonic()
        peer = e2e.connect_peer(port)
        for value, colour in ((1, ON_AIR), (2, OFF_AIR), (1, ON_AIR), (2, OFF_AIR)):
            sent = flooder.sent
            peer.sendall(e2e.ydm_output(1, value))
            x.expect_colour("the signal after (1, %d) during the flood" % value, SIGNAL_POINT, colour, 3)
            if not flooder.is_alive() or flooder.sent == sent:
                raise Failure("the flood stopped before the pair (1, %d) showed" % value)
        # Over a few seconds of flood, the summed-up lines come.
        e2e.wait_for("a summed-up line of the flood", lambda: (
            display.log_count("malformed frames from 127.0.0.1 in the last 5 s") >= 1, None), 15)
        seconds = time.monotonic() - started
        display.alive("the flood")
    finally:
        flooder.end()
    peer.close()
    e2e.wait_for("the flooder's disconnection in the log", lambda: (display.log_count("] disconnected") >= 2, None))

    logs = display.logs()
    grown = len(logs) - log_before
    print("flood: %.1f MB in %.1f s; the log grew %d characters" % (flooder.sent / 1e6, seconds, grown))
    if grown > 2000 * seconds:
        raise Failure("the log grew %d characters in %.1f s of flood:\n%s" % (grown, seconds, logs[-3000:]))
    if logs.count("Received a wrong packet which data size is -1") != 1:
        raise Failure("the flood's first broken frame should be logged once, whole:\n" + logs[-3000:])
    if "The remote host closed the connection" in logs:
        raise Failure("a peer leaving is logged as an error:\n" + logs[-3000:])
    display.quit()
    display.expect_silent()


if __name__ == "__main__":
    sys.exit(e2e.main(__doc__, check))
