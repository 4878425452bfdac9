#!/usr/bin/env python3
"""Big texts end to end: the real executable on a virtual X server with a
layout whose one text state holds 20 MB of static text and another shows a
20 MB watched file. The window comes up and keys switch states within
seconds, and rewriting the big file does not hold up the display.

Usage: e2e_bigtext.py <yemradisplay executable>
Exits 77 (skipped) when Xvfb or xdotool is missing. Every wait is for a
condition, with a deadline (see e2e_display.py)."""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_display import (GREEN, RED, Failure, Screen, display_env, end_all, expect_colour, failed,  # noqa: E402
                         passed, quit_display, start_run, start_xvfb, write_atomically)

SIZE = 20 * 1024 * 1024

LAYOUT = """<?xml version="1.0" encoding="UTF-8"?>
<yemra application="YemraDisplay" version="1.0">
    <background color="#102040" alpha="0xff"/>
    <box name="Signal" left="20" top="20" width="200" height="100" default="Green">
        <background color="#000000" alpha="0xff"/>
        <state name="Red">
            <trigger key="1"/>
            <background color="#d01010" alpha="0xff"/>
        </state>
        <state name="Green">
            <trigger key="2"/>
            <background color="#107010" alpha="0xff"/>
        </state>
    </box>
    <box name="Static" left="20" top="200" width="300" height="100" default="Big">
        <background color="#000000" alpha="0xff"/>
        <state name="Big">
            <background color="#000000" alpha="0xff"/>
            <text type="static" color="#ffffff" left="0" top="0" crlf="disabled" align="left" valign="top" scroll="none">{text}</text>
        </state>
    </box>
    <box name="File" left="340" top="200" width="280" height="100" default="Big">
        <background color="#000000" alpha="0xff"/>
        <state name="Big">
            <background color="#000000" alpha="0xff"/>
            <text type="file" url="{file}" color="#ffffff" left="0" top="0" crlf="disabled" align="center" valign="top" scroll="none"></text>
        </state>
    </box>
</yemra>
"""


def big_text(word):
    line = ("%s of a big text, one line of many " % word).encode()
    return (line * (SIZE // len(line) + 1))[:SIZE]


def main():
    executable, work, refusal = start_run(__doc__, "yd-e2e-bigtext-")
    if refusal is not None:
        return refusal
    processes = []
    try:
        big = os.path.join(work, "big.txt")
        write_atomically(big, big_text("first"))
        layout = os.path.join(work, "layout.ydcf")
        with open(layout, "w") as out:
            out.write(LAYOUT.format(text=big_text("static").decode(), file=big))
        settings = os.path.join(work, "settings.ini")
        with open(settings, "w") as out:
            out.write("[Global]\nConfigFile=%s\n" % layout)
        xvfb, display = start_xvfb()
        processes.append(xvfb)
        env = display_env(work, display)
        log = open(os.path.join(work, "display.out"), "w")
        app = subprocess.Popen([executable, settings], env=env, stdout=log, stderr=subprocess.STDOUT)
        processes.append(app)
        screen = Screen(display)

        def key(name):
            subprocess.run(["xdotool", "key", "--delay", "20", name], env=env, check=True, timeout=10)

        # Reading 20 MB twice takes a moment; laying it out must not.
        expect_colour(screen, "the window", (120, 70), GREEN, 15)
        key("1")
        expect_colour(screen, "key 1", (120, 70), RED, 5)

        # The big file rewritten: keys still switch at once, while and after it is read again.
        write_atomically(big, big_text("second"))
        for name, colour in (("2", GREEN), ("1", RED), ("2", GREEN)):
            key(name)
            expect_colour(screen, "key %s after the rewrite" % name, (120, 70), colour, 5)

        quit_display(app, env)
        return passed(work)
    except (Failure, subprocess.SubprocessError) as failure:
        return failed(failure, work)
    finally:
        end_all(processes, work)


if __name__ == "__main__":
    sys.exit(main())
