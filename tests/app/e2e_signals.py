#!/usr/bin/env python3
"""Signals end to end: the real executable on a virtual X server. SIGTERM,
SIGINT and SIGHUP each end the display like a quit of the session: status 0,
the YDM pair it showed just before is in the log, and the log ends with its
"STOP  logging" line.

Usage: e2e_signals.py <yemradisplay executable>
Exits 77 (skipped) when Xvfb or xdotool is missing. Every wait is for a
condition, with a deadline (see e2e_display.py)."""

import os
import signal
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_display import (GREEN, PICTURE_A, RED, Failure, Screen, connect_peer, display_env, end_all,  # noqa: E402
                         expect_colour, failed, fixture, free_port, passed, png, read_logs, start_run, start_xvfb,
                         wait_process, write_atomically, ydm_output)

SIGNALS = (signal.SIGTERM, signal.SIGINT, signal.SIGHUP)


def main():
    executable, work, refusal = start_run(__doc__, "yd-e2e-signals-")
    if refusal is not None:
        return refusal
    processes = []
    try:
        layout = os.path.join(work, "layout.ydcf")
        with open(layout, "w") as out:
            out.write(fixture("signal_window_picture.ydcf", picture=os.path.join(work, "back.png")))
        write_atomically(os.path.join(work, "back.png"), png(PICTURE_A))
        port = free_port()
        settings = os.path.join(work, "settings.ini")
        with open(settings, "w") as out:
            out.write("[Global]\nConfigFile=%s\n\n[YDM]\nListen=true\nListenPort=%d\n" % (layout, port))
        xvfb, display = start_xvfb()
        processes.append(xvfb)
        env = display_env(work, display)
        output = open(os.path.join(work, "display.out"), "w")
        screen = Screen(display)

        for number in SIGNALS:
            name = signal.Signals(number).name
            for old in [n for n in os.listdir(work) if n.endswith(".log")]:
                os.remove(os.path.join(work, old))
            app = subprocess.Popen([executable, settings], env=env, stdout=output, stderr=subprocess.STDOUT)
            processes.append(app)
            expect_colour(screen, "the default state", (120, 70), GREEN, 20)
            with connect_peer(port) as peer:
                peer.sendall(ydm_output(1, 1))
                expect_colour(screen, "YDM (1, 1)", (120, 70), RED)
                # The pair's log line waits for the log's writer, which writes once a second.
                app.send_signal(number)
                try:
                    wait_process(app, 10)
                except subprocess.TimeoutExpired:
                    raise Failure("%s did not end the display" % name)
            if app.returncode != 0:
                raise Failure("after %s the display ended with %d" % (name, app.returncode))
            lines = [line for line in read_logs(work).splitlines() if line.strip()]
            if not any("got YDM trigger (1, 1) to show" in line for line in lines):
                raise Failure("after %s the log lacks the YDM pair shown just before" % name)
            if not any("%s received: quitting" % name in line for line in lines):
                raise Failure("the log does not say that %s arrived" % name)
            if not lines or "STOP  logging" not in lines[-1]:
                raise Failure("after %s the log ends with %r" % (name, lines[-1] if lines else None))
        return passed(work)
    except (Failure, subprocess.SubprocessError) as failure:
        return failed(failure, work)
    finally:
        end_all(processes, work)


if __name__ == "__main__":
    sys.exit(main())
