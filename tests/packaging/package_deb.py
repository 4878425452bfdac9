#!/usr/bin/env python3
"""The Debian package end to end: CPack makes yemradisplay_VERSION_ARCH.deb
from the build, lintian finds no error in it, its Depends name the run-time
plugins, and the program unpacked from it (dpkg-deb -x) prints its version
and shows the packaged example on a virtual X server for a few seconds with
nothing on stderr and no Error line in its log.

Usage: package_deb.py <build>/CPackConfig.cmake VERSION
Exits 77 (skipped) when dpkg-deb, lintian, desktop-file-validate, Xvfb or
xdotool is missing."""

import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app"))
import e2e_harness as e2e  # noqa: E402
from e2e_harness import Failure, wait_for  # noqa: E402

TOOLS = ("cpack", "dpkg-deb", "dpkg-shlibdeps", "lintian", "desktop-file-validate", "Xvfb", "xdotool")
RUN_TIME = ("phonon4qt5-backend-gstreamer", "gstreamer1.0-plugins-base", "gstreamer1.0-plugins-good",
            "gstreamer1.0-libav", "libqt5gui5")


def run(command, **options):
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=180, **options)
    text = done.stdout.decode(errors="replace")
    if done.returncode != 0:
        raise Failure("%s ended with %d:\n%s" % (" ".join(command), done.returncode, text[-3000:]))
    return text


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    missing = [tool for tool in TOOLS if not shutil.which(tool)]
    if missing:
        print("SKIP: not installed: %s" % ", ".join(missing))
        return 77
    config, version = sys.argv[1:]
    work = os.path.join(os.environ.get("TMPDIR", "/tmp"), "package")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    try:
        check(config, version, work)
        print("PASS")
        return 0
    except (Failure, subprocess.SubprocessError) as failure:
        print("FAIL:", failure)
        return 1


def check(config, version, work):
    run(["cpack", "--config", config, "-B", os.path.join(work, "out")])
    arch = run(["dpkg", "--print-architecture"]).strip()
    deb = os.path.join(work, "out", "yemradisplay_%s_%s.deb" % (version, arch))
    if not os.path.isfile(deb):
        raise Failure("no %s among %s" % (os.path.basename(deb), os.listdir(os.path.join(work, "out"))))

    lintian = subprocess.run(["lintian", "--fail-on", "error", deb], stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, timeout=180)
    report = lintian.stdout.decode(errors="replace")
    print("-- lintian --\n" + report)
    if lintian.returncode != 0 or re.search(r"^E: ", report, re.M):
        raise Failure("lintian reports errors")

    depends = run(["dpkg-deb", "--field", deb, "Depends"])
    for package in RUN_TIME + ("libc6", "libqt5core5a", "libphonon4qt5-4"):
        if not re.search(r"(^|[ ,|])%s([ ,(]|$)" % re.escape(package), depends.strip()):
            raise Failure("Depends lacks %s: %s" % (package, depends))

    root = os.path.join(work, "root")
    run(["dpkg-deb", "-x", deb, root])
    program = os.path.join(root, "usr", "bin", "yemradisplay")
    said = run([program, "--version"])
    if said != "yemradisplay %s\n" % version:
        raise Failure("--version printed %r" % said)
    run(["desktop-file-validate", os.path.join(root, "usr", "share", "applications", "yemradisplay.desktop")])
    for path in ("usr/share/man/man1/yemradisplay.1.gz", "usr/share/doc/yemradisplay/copyright",
                 "usr/share/icons/hicolor/64x64/apps/yemradisplay.png",
                 "usr/share/yemradisplay/examples/example.ydcf"):
        if not os.path.isfile(os.path.join(root, path)):
            raise Failure("the package lacks /%s" % path)

    # The packaged example, from the unpacked package, for a few seconds.
    e2e.SLOWNESS = e2e.slowness(program)
    display_run = e2e.Run(program, "package_deb")
    try:
        x = display_run.x(1280, 720)
        example = os.path.join(root, "usr", "share", "yemradisplay", "examples", "example.ydcf")
        folder = display_run.folder("example")
        display = display_run.display(x, os.path.join(folder, "settings.ini"), arguments=["-newconfig", example])
        wait_for("the example to start",
                 lambda: ("Initial state: locked." in display.logs(), display.process.poll()), 20)
        # Running a few seconds is the check itself: the video plays and loops, the ticker moves.
        time.sleep(3)
        e2e.repeat_until("the display to end on Ctrl+Q", lambda: x.key("ctrl+q"),
                         lambda: (display.process.poll() is not None, display.process.poll()))
        if display.process.returncode != 0:
            raise Failure("the display ended with %d" % display.process.returncode)
        display.expect_silent()
        display_run.check_folders()
        logged = [line for line in display.logs().splitlines() if re.search(r"\([0-9a-f]+-1\) ", line)]
        if logged:
            raise Failure("the example logged errors:\n%s" % "\n".join(logged[:10]))
    except (Failure, subprocess.SubprocessError):
        display_run.report()
        raise
    finally:
        display_run.end()

if __name__ == "__main__":
    sys.exit(main())
