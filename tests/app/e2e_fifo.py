#!/usr/bin/env python3
"""FIFOs end to end: the real executable on a virtual X server. A watched
text that is a FIFO at the start, and one replaced by a FIFO while the
display runs, are never opened: the window shows, keys switch states and
Ctrl+Q quits, and the log names each FIFO. A settings file that is a FIFO
ends the start at once with a message.

Usage: e2e_fifo.py <yemradisplay executable>
Exits 77 (skipped) when Xvfb or xdotool is missing. Every wait is for a
condition, with a deadline (see e2e_display.py)."""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_display import (GREEN, RED, Failure, Screen, display_env, end_all, expect_colour, failed,  # noqa: E402
                         fixture, passed, quit_display, read_logs, start_run, start_xvfb, wait_for, wait_process,
                         write_atomically)


def main():
    executable, work, refusal = start_run(__doc__, "yd-e2e-fifo-")
    if refusal is not None:
        return refusal
    processes = []
    try:
        first = os.path.join(work, "first.txt")
        os.mkfifo(first)
        second = os.path.join(work, "second.txt")
        write_atomically(second, b"second text")
        layout = os.path.join(work, "layout.ydcf")
        with open(layout, "w") as out:
            out.write(fixture("two_watched_texts.ydcf", first=first, second=second))
        settings = os.path.join(work, "settings.ini")
        with open(settings, "w") as out:
            out.write("[Global]\nConfigFile=%s\n" % layout)
        xvfb, display = start_xvfb()
        processes.append(xvfb)
        env = display_env(work, display)
        output = open(os.path.join(work, "display.out"), "w")
        screen = Screen(display)
        keys = ["xdotool", "key", "--delay", "20"]

        def logged(text):
            wait_for("the log to say %r" % text, lambda: (text in read_logs(work), None))

        app = subprocess.Popen([executable, settings], env=env, stdout=output, stderr=subprocess.STDOUT)
        processes.append(app)
        expect_colour(screen, "the default state", (120, 70), GREEN, 20)
        logged('Error fetching "%s": Not a regular file but a FIFO: not opened' % first)
        subprocess.run(keys + ["1"], env=env, check=True, timeout=10)
        expect_colour(screen, "key 1", (120, 70), RED)

        # Replaced the way an editor saves: made aside and renamed in.
        aside = second + ".new"
        os.mkfifo(aside)
        os.replace(aside, second)
        logged('Error fetching "%s": Not a regular file but a FIFO: not opened' % second)
        subprocess.run(keys + ["2"], env=env, check=True, timeout=10)
        expect_colour(screen, "key 2 after the FIFO", (120, 70), GREEN)
        quit_display(app, env)

        # Settings that are a FIFO would hold the start for ever.
        fifo_settings = os.path.join(work, "fifo.ini")
        os.mkfifo(fifo_settings)
        refused = subprocess.Popen([executable, fifo_settings], env=env, stdout=subprocess.PIPE,
                                   stderr=subprocess.STDOUT)
        processes.append(refused)
        try:
            wait_process(refused, 10)
        except subprocess.TimeoutExpired:
            raise Failure("a settings file that is a FIFO held the start")
        said = refused.stdout.read().decode(errors="replace")
        if refused.returncode != 2 or "is not a regular file" not in said:
            raise Failure("a FIFO as settings ended with %d and said %r" % (refused.returncode, said))
        return passed(work)
    except (Failure, subprocess.SubprocessError) as failure:
        return failed(failure, work)
    finally:
        end_all(processes, work)


if __name__ == "__main__":
    sys.exit(main())
