#!/usr/bin/env python3
"""Soak: the real display under a studio's day, its memory sampled over time.

Starts the program on the example layout (plus a watched text) on a virtual X
server under openbox, drives the load a studio puts on it, and every interval
writes the program's anonymous resident memory (RssAnon), open file
descriptors, threads, processor time and whether the video plays to a CSV. At
the end it prints the slope of RssAnon over the last hour (over the second half
for a shorter run), also over the samples with the video on and off apart (a
playing video holds its pipeline's buffers, some 10-15 MB), the means of both
halves, the ranges of descriptors and threads, and whatever the program printed.

Activities (at speed 1; --speed N makes each N times as frequent):
  vu         50 YDM pairs a second, the VU meter's two levels
  states     a state switch every 3-10 s over YDM
  text       the watched text rewritten every 5 s
  video      the video switched on or off every 65 s
  reconnect  the YDM peer reconnects every 60 s
  junk       junk bytes and 200 connections every 10 minutes
  edit       unlock, drag a control, lock every 15 minutes

Usage: tools/soak.py build/app/yemradisplay --minutes 120 --csv soak.csv
       tools/soak.py build/app/yemradisplay --minutes 15 --speed 25 --activities text
       tools/soak.py build/app/yemradisplay --minutes 30 --boxes Clock,Levels --activities vu
Needs Xvfb, openbox, xdotool and gst-launch-1.0 (for the video clip)."""

import argparse
import os
import random
import shutil
import signal
import socket
import subprocess
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "app"))
import e2e_harness as e2e  # noqa: E402
from e2e_harness import Failure, connect_peer, wait_for  # noqa: E402

ACTIVITIES = ("vu", "states", "text", "video", "reconnect", "junk", "edit")
WIDTH, HEIGHT = 1280, 720
# The box whose video the video activity switches on and off; it starts with its video.
VIDEO_BOX = "Loop"
# The box the edit activity drags back and forth (the example's "Window"), held at its middle.
DRAGGED = (470 + 200, 220 + 75)
# The state pairs of the example layout that a studio switches between (the video's own in "video").
STATE_PAIRS = [(1, 1), (1, 2), (1, 3), (2, 1), (2, 2), (2, 3), (2, 4), (3, 0), (3, 1), (4, 1), (4, 2)]
WATCHED_BOX = ('    <box name="News file" left="40" top="650" width="830" height="60" default="File">\n'
               '        <background color="#000000" alpha="0xff"/>\n'
               '        <state name="File">\n'
               '            <background color="#000000" alpha="0xff"/>\n'
               '            <text type="file" color="#ffffff" left="0" top="0" url="{url}" crlf="disabled"'
               ' align="left" valign="center" scroll="none">no news</text>\n'
               '        </state>\n'
               '    </box>\n')


class Sample:
    FIELDS = ("seconds", "rss_anon_kb", "fds", "threads", "cpu_seconds", "video")

    def __init__(self, pid, started, video):
        self.video = video
        self.seconds = time.monotonic() - started
        with open("/proc/%d/status" % pid) as status:
            fields = dict(line.split(":", 1) for line in status if ":" in line)
        self.rss_anon_kb = int(fields["RssAnon"].split()[0])
        self.threads = int(fields["Threads"])
        self.fds = len(os.listdir("/proc/%d/fd" % pid))
        with open("/proc/%d/stat" % pid) as stat:
            parts = stat.read().rsplit(")", 1)[1].split()
        self.cpu_seconds = (int(parts[11]) + int(parts[12])) / os.sysconf("SC_CLK_TCK")

    def row(self):
        video = "" if self.video is None else "%d" % self.video
        return "%.0f,%d,%d,%d,%.2f,%s" % (self.seconds, self.rss_anon_kb, self.fds, self.threads, self.cpu_seconds,
                                          video)


def slope_mb_per_hour(samples):
    """The least-squares slope of RssAnon over the samples, in MB an hour."""
    n = len(samples)
    if n < 2:
        return 0.0
    xs = [s.seconds / 3600.0 for s in samples]
    ys = [s.rss_anon_kb / 1024.0 for s in samples]
    mx, my = sum(xs) / n, sum(ys) / n
    spread = sum((x - mx) ** 2 for x in xs)
    return sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / spread if spread else 0.0


def target_pid(launcher, executable):
    """The program's process: the launcher itself, or, under a wrapper (heaptrack, valgrind), the descendant
    that runs the executable."""
    name = os.path.basename(executable)[:15]
    pending = [launcher.pid]
    while pending:
        pid = pending.pop()
        try:
            with open("/proc/%d/comm" % pid) as comm:
                if comm.read().strip() == name:
                    return pid
            with open("/proc/%d/task/%d/children" % (pid, pid)) as children:
                pending.extend(int(child) for child in children.read().split())
        except OSError:
            pass
    return None


class Load:
    """The activities, one thread each, until stop is set."""

    def __init__(self, args, display, port, news, video):
        self.args, self.display, self.x, self.port, self.news = args, display, display.x, port, news
        # Whether the video box shows its video (its default state), None without that box.
        self.video_on = video
        self.stop = threading.Event()
        self.peer_lock = threading.Lock()
        self.peer = None
        self.errors = []
        self.counts = dict.fromkeys(ACTIVITIES, 0)
        self.dragged_right = False

    def every(self, seconds):
        return self.stop.wait(seconds / self.args.speed)

    def send(self, output, value):
        with self.peer_lock:
            if self.peer is None:
                self.peer = connect_peer(self.port)
                self.peer.setblocking(True)
            self.peer.sendall(e2e.ydm_output(output, value))

    def reconnect(self):
        with self.peer_lock:
            if self.peer is not None:
                self.peer.close()
            self.peer = connect_peer(self.port)

    def vu(self):
        period = 1.0 / 50
        level = [-5000, -5000]
        next_at = time.monotonic()
        while not self.stop.is_set():
            for channel in (0, 1):
                level[channel] = max(-10000, min(0, level[channel] + random.randint(-1500, 1500)))
                self.send(6 + channel, level[channel])
            self.counts["vu"] += 1
            next_at += period * 2 / self.args.speed
            if self.stop.wait(max(0.0, next_at - time.monotonic())):
                break

    def states(self):
        while not self.every(random.uniform(3, 10)):
            self.send(*random.choice(STATE_PAIRS))
            self.counts["states"] += 1

    def text(self):
        while not self.every(5):
            count = self.counts["text"] = self.counts["text"] + 1
            # The length changes with each rewrite, as a news feed's does.
            words = " ".join("item%d" % (count * 7 + i) for i in range(random.randint(3, 12)))
            e2e.write_atomically(self.news, ("%s  %s" % (time.strftime("%H:%M:%S"), words)).encode())

    def video(self):
        on = False
        while not self.every(65):
            on = not on
            self.send(5, 1 if on else 0)
            if self.video_on is not None:
                self.video_on = on
            self.counts["video"] += 1

    def reconnects(self):
        while not self.every(60):
            self.reconnect()
            self.counts["reconnect"] += 1

    def junk(self):
        while not self.every(600):
            with socket.create_connection(("127.0.0.1", self.port), timeout=5) as junk:
                junk.sendall(os.urandom(4096))
            many = []
            try:
                for _ in range(200):
                    many.append(socket.create_connection(("127.0.0.1", self.port), timeout=5))
            finally:
                for connection in many:
                    connection.close()
            self.counts["junk"] += 1

    def edit(self):
        while not self.every(900):
            self.display.act("the display to unlock", lambda: self.display.unlock(20), "Display unlocked", 20)
            dx = -60 if self.dragged_right else 60
            x, y = DRAGGED[0] + (60 if self.dragged_right else 0), DRAGGED[1]
            self.x.xdotool("mousemove", str(x), str(y), "mousedown", "1")
            for step in range(1, 11):
                self.x.xdotool("mousemove", str(x + dx * step // 10), str(y))
            self.x.xdotool("mouseup", "1", "mousemove", "5", "5")
            self.dragged_right = not self.dragged_right
            self.display.act("the display to lock", lambda: self.x.key("ctrl+l"), "Display locked", 20)
            self.counts["edit"] += 1

    def start(self, chosen):
        targets = {"vu": self.vu, "states": self.states, "text": self.text, "video": self.video,
                   "reconnect": self.reconnects, "junk": self.junk, "edit": self.edit}
        threads = []
        for name in chosen:
            thread = threading.Thread(target=self.guarded, args=(name, targets[name]), daemon=True)
            thread.start()
            threads.append(thread)
        return threads

    def guarded(self, name, target):
        while not self.stop.is_set():
            try:
                target()
                return
            except (OSError, Failure, subprocess.SubprocessError) as error:
                # What fails once the run ends (the display and its X server going) is no fault of the load.
                if self.stop.is_set():
                    return
                self.errors.append("%s: %s" % (name, error))
                with self.peer_lock:
                    self.peer = None
                self.stop.wait(1)


def mean(samples):
    return sum(s.rss_anon_kb for s in samples) / max(1, len(samples)) / 1024.0


def report(samples, printed, load):
    if not samples:
        print("no samples")
        return
    last = samples[-1].seconds
    window = [s for s in samples if s.seconds >= last - 3600] if last >= 7200 else \
        [s for s in samples if s.seconds >= last / 2]
    which = "last hour" if last >= 7200 else "second half"
    first_half = [s for s in samples if s.seconds < last / 2]
    second_half = [s for s in samples if s.seconds >= last / 2]

    print("samples: %d over %.1f min" % (len(samples), last / 60))
    print("RssAnon slope over the whole run: %.2f MB/h" % slope_mb_per_hour(samples))
    print("RssAnon slope over the %s: %.2f MB/h" % (which, slope_mb_per_hour(window)))
    for on, name in ((False, "off"), (True, "on")):
        apart = [s for s in window if s.video == on]
        # Too few samples of one kind give no slope worth printing.
        if len(apart) >= 10 and len(apart) < len(window):
            print("RssAnon slope over the %s with the video %s: %.2f MB/h (%d samples, mean %.1f MB)"
                  % (which, name, slope_mb_per_hour(apart), len(apart), mean(apart)))
    print("RssAnon mean, first half: %.1f MB, second half: %.1f MB; first %.1f MB, last %.1f MB"
          % (mean(first_half), mean(second_half), samples[0].rss_anon_kb / 1024.0, samples[-1].rss_anon_kb / 1024.0))
    print("file descriptors: %d..%d; threads: %d..%d; processor time: %.1f s"
          % (min(s.fds for s in samples), max(s.fds for s in samples), min(s.threads for s in samples),
             max(s.threads for s in samples), samples[-1].cpu_seconds))
    print("activities run: " + ", ".join("%s %d" % item for item in load.counts.items() if item[1]))
    for error in load.errors[:20]:
        print("load error: " + error)
    print("printed by the program: %s" % (("%d bytes:\n" % len(printed)) + printed[-3000:] if printed else "nothing"))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("executable")
    parser.add_argument("--minutes", type=float, default=120, help="how long to run (default 120)")
    parser.add_argument("--interval", type=float, default=30, help="seconds between samples (default 30)")
    parser.add_argument("--speed", type=float, default=1, help="make every activity this many times as frequent")
    parser.add_argument("--activities", default=",".join(ACTIVITIES),
                        help="comma-separated, of: %s (default all); 'none' for an idle display"
                        % ", ".join(ACTIVITIES))
    parser.add_argument("--boxes", default="",
                        help="comma-separated names of the example's boxes to keep (default all), to take the video "
                        "or another box out of a run")
    parser.add_argument("--csv", default="soak.csv", help="where to write the samples (default soak.csv)")
    parser.add_argument("--env", action="append", default=[], metavar="NAME=VALUE",
                        help="an environment variable for the program (for instance MALLOC_ARENA_MAX=2)")
    parser.add_argument("--wrap", default="", help="a command to run the program under, e.g. 'heaptrack -o out'")
    parser.add_argument("--keep", action="store_true", help="keep the work folder (the program's log)")
    args = parser.parse_args()
    chosen = [] if args.activities == "none" else [name for name in args.activities.split(",") if name]
    unknown = [name for name in chosen if name not in ACTIVITIES]
    if unknown:
        parser.error("unknown activities: " + ", ".join(unknown))
    for tool in ("Xvfb", "openbox", "xdotool", "gst-launch-1.0"):
        if not shutil.which(tool):
            parser.error(tool + " is not installed")

    boxes = [name for name in args.boxes.split(",") if name] or None
    executable = os.path.abspath(args.executable)
    e2e.SLOWNESS = e2e.slowness(executable)
    run = e2e.Run(executable, "soak")
    display = None
    load = None
    pid = None
    samples = []
    try:
        folder = run.folder("display")
        examples = os.path.join(folder, "examples")
        os.makedirs(examples)
        news = os.path.join(folder, "news.txt")
        e2e.write_atomically(news, b"first news")
        layout = e2e.write_text(os.path.join(examples, "example.ydcf"),
                                e2e.example_layout(boxes, extra=WATCHED_BOX.replace("{url}", news)))
        e2e.make_clip(os.path.join(examples, "loop.ogv"))
        port = e2e.free_port()
        settings = e2e.write_settings(folder, layout, YDM={"Listen": "true", "ListenPort": port},
                                      Logging={"Path": folder})
        x = run.x(WIDTH, HEIGHT, wm=True)
        display = run.display(x, settings, env=dict(item.split("=", 1) for item in args.env),
                              wrap=args.wrap.split())
        launcher = display.process
        wait_for("the program to start", lambda: (target_pid(launcher, executable) is not None, None), 60)
        pid = target_pid(launcher, executable)
        # Ready once it listens; a program under a wrapper, or on a busy machine, may take a while.
        until = e2e.deadline(180)
        while True:
            try:
                connect_peer(port).close()
                break
            except Failure:
                if time.monotonic() > until:
                    raise

        load = Load(args, display, port, news, True if boxes is None or VIDEO_BOX in boxes else None)
        started = time.monotonic()
        load.start(chosen)
        print("soak: pid %d, %s, speed %g, %g min, samples in %s (work folder %s)"
              % (pid, ",".join(chosen) or "idle", args.speed, args.minutes, args.csv, run.work), flush=True)
        with open(args.csv, "w") as csv:
            csv.write(",".join(Sample.FIELDS) + "\n")
            end = started + args.minutes * 60
            while True:
                if launcher.poll() is not None:
                    raise Failure("the program ended with %d" % launcher.returncode)
                samples.append(Sample(pid, started, load.video_on))
                csv.write(samples[-1].row() + "\n")
                csv.flush()
                if time.monotonic() >= end:
                    break
                time.sleep(min(args.interval, max(0.0, end - time.monotonic())))
        return 0
    except Failure as failure:
        print("FAIL:", failure)
        return 1
    finally:
        if load is not None:
            load.stop.set()
        if pid is not None and pid != display.process.pid:
            # Under a wrapper, the program itself ends first, so that the wrapper can write what it gathered.
            os.kill(pid, signal.SIGTERM)
            display.process.wait(120)
        # Its output is complete once it has ended; the work folder goes after the report.
        run.end(keep=True)
        printed = e2e.read_output(display.folder) if display is not None else ""
        if load is not None:
            report(samples, printed, load)
        if args.keep:
            print("work folder kept: " + run.work)
        else:
            shutil.rmtree(run.work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
