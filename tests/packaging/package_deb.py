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
import e2e_display  # noqa: E402
from e2e_display import (Failure, display_env, end_all, failed, passed, quit_display, read_logs,  # noqa: E402
                         start_xvfb, wait_for)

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
    processes = []
    try:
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
        e2e_display.SLOWNESS = e2e_display.slowness(program)
        xvfb, display = start_xvfb(1280, 720)
        processes.append(xvfb)
        env = display_env(work, display)
        example = os.path.join(root, "usr", "share", "yemradisplay", "examples", "example.ydcf")
        with open(os.path.join(work, "display.out"), "w") as out, open(os.path.join(work, "stderr"), "w") as err:
            app = subprocess.Popen([program, os.path.join(work, "settings.ini"), "-newconfig", example], env=env,
                                   cwd=work, stdout=out, stderr=err)
        processes.append(app)
        wait_for("the example to start", lambda: ("Initial state: locked." in read_logs(work), app.poll()), 20)
        # Running a few seconds is the check itself: the video plays and loops, the ticker moves.
        time.sleep(3)
        quit_display(app, env)
        with open(os.path.join(work, "stderr")) as err:
            errors = err.read()
        if errors:
            raise Failure("the example wrote on stderr:\n%s" % errors[-3000:])
        logged = [line for line in read_logs(work).splitlines() if re.search(r"\([0-9a-f]+-1\) ", line)]
        if logged:
            raise Failure("the example logged errors:\n%s" % "\n".join(logged[:10]))
        return passed(work)
    except (Failure, subprocess.SubprocessError) as failure:
        return failed(failure, work)
    finally:
        end_all(processes, None)


if __name__ == "__main__":
    sys.exit(main())
