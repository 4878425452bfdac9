#!/usr/bin/env python3
"""A save on a full disk, end to end: the real executable with its layout on a
small file system of its own (a 64 KiB tmpfs, filled to the last byte);
unlock, drag a control, lock. The layout file stays byte for byte, no
temporary file is left, the log names the file and the reason and the user
sees the error box.

Usage: e2e_fulldisk.py <yemradisplay executable>
Exits 77 (skipped) when Xvfb or xdotool is missing or no file system can be
mounted here."""

import errno
import os
import subprocess
import sys

import e2e_harness as e2e
from e2e_harness import Failure, wait_for

GREY = (0x60, 0x60, 0x60)


def fill(folder):
    """Writes a filler file until the file system has no byte left."""
    with open(os.path.join(folder, "filler"), "wb", buffering=0) as out:
        for size in (4096, 1):
            try:
                while True:
                    out.write(b"f" * size)
            except OSError as error:
                if error.errno != errno.ENOSPC:
                    raise


def check(run):
    work = run.folder()
    full = os.path.join(work, "full")
    os.makedirs(full)
    mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", full],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if mounted.returncode != 0:
        print("SKIP: no small file system can be mounted here:", mounted.stdout.decode(errors="replace").strip())
        sys.exit(e2e.SKIP)
    try:
        layout = e2e.write_layout(full, "two_controls.ydcf")
        with open(layout, "rb") as data:
            original = data.read()
        settings = e2e.write_settings(work, layout)
        x = run.x()
        display = run.display(x, settings)
        x.expect_colour("the first control", (100, 50), GREY, 20)
        fill(full)

        display.unlock()
        # Drag the first control down by 200 pixels.
        x.xdotool("mousemove", "100", "50")
        x.xdotool("mousedown", "1")
        for step in range(1, 11):
            x.xdotool("mousemove", "100", str(50 + 20 * step))
        x.xdotool("mouseup", "1")
        x.expect_colour("the moved control", (100, 250), GREY)

        x.open_window("Error", ["ctrl+l"])
        line = 'Error saving configuration: Cannot write "%s": %s' % (layout, os.strerror(errno.ENOSPC))
        wait_for("the log line", lambda: (line in display.logs(), display.logs()[-300:]))
        with open(layout, "rb") as data:
            if data.read() != original:
                raise Failure("the layout file changed")
        left = sorted(os.listdir(full))
        if left != ["filler", "layout.ydcf"]:
            raise Failure("files left beside the layout: %s" % left)
        x.key("Return")
        x.wait_window_gone("Error")
    finally:
        subprocess.run(["umount", "-l", full])


if __name__ == "__main__":
    sys.exit(e2e.main(__doc__, check))
