#!/usr/bin/env python3
"""How long dorvan takes from its start to its first request.

A python3 script rather than a *_bench.cpp: it times whole processes (the
program, its browser engine's helper processes, a display server and the
demo marketplace), which a script starts and ends more plainly.

    bench/start_to_first_request.py [--build DIR] [--runs N] [--program FILE]...

It starts an Xvfb of its own and the demo marketplace (DIR/demo/dorvan-market
--port 0 --log FILE), then starts DIR/dorvan N times (10 by default), each
time with a fresh HOME and program folder, QT_QPA_PLATFORM=xcb and
QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu", pointed at the
marketplace with DORVAN_MARKETPLACE. A run ends when the marketplace's request
log shows the first request for the member home page (i.market.localhost
/my_taobao.htm), which a signed-out seller is sent on from to the login page;
the program and its helper processes are then ended.

It prints the median, the minimum and the maximum of the time from the
program's start (just before it is started) to that request's arrival, and
where the time went: the program runs with DORVAN_START_TIMES=1 and prints a
monotonic time stamp for each stage of its start on standard error
("dorvan start <stage> <seconds>"); the medians of the stages are shown as
times since the start, each with the step from the stage before. A program
that prints no stamps (an older build, or --program naming another program
that loads a member home address) is timed all the same. Given several
times, --program compares builds: their runs take turns, so that a busy
spell of the machine falls on all of them alike, and each gets its figures.

The machine may be busy with other work: the figures are medians, and a
pause between runs lets the previous run's processes go.
"""

import argparse
import datetime
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

MEMBER_HOME_HOST = "i.market.localhost"
MEMBER_HOME_PATH = "/my_taobao.htm"
STAMP_PREFIX = "dorvan start "
RUN_LIMIT_SECONDS = 30
PAUSE_BETWEEN_RUNS_SECONDS = 1.0


def parse_arguments():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Times dorvan's start to its first request.")
    parser.add_argument("--build", default=os.path.join(here, "..", "build"), help="the build folder")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--linger", type=float, default=0.0,
                        help="seconds a program runs on after the request, so that stamps of later stages "
                             "(such as the window's first showing) are seen too")
    parser.add_argument("--program", action="append",
                        help="a program to time (default: BUILD/dorvan); may be repeated")
    return parser.parse_args()


def free_display_number():
    for number in range(90, 200):
        if not os.path.exists("/tmp/.X11-unix/X%d" % number) and not os.path.exists("/tmp/.X%d-lock" % number):
            return number
    raise RuntimeError("no free display number")


def start_display():
    number = free_display_number()
    server = subprocess.Popen(
        ["Xvfb", ":%d" % number, "-screen", "0", "1600x1000x24", "-nolisten", "tcp"],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    socket_path = "/tmp/.X11-unix/X%d" % number
    deadline = time.monotonic() + 10
    while not os.path.exists(socket_path):
        if server.poll() is not None or time.monotonic() > deadline:
            raise RuntimeError("Xvfb did not start")
        time.sleep(0.05)
    return server, ":%d" % number


def start_market(build, log_path):
    market = subprocess.Popen(
        [os.path.join(build, "demo", "dorvan-market"), "--port", "0", "--log", log_path],
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    line = market.stdout.readline().strip()
    if not line.startswith("listening on 127.0.0.1:"):
        raise RuntimeError("the marketplace did not start: %r" % line)
    return market, int(line.rsplit(":", 1)[1])


def log_lines(log_path):
    with open(log_path, encoding="utf-8") as log:
        return log.readlines()


def member_home_arrival(lines):
    """The wall-clock time of the first member home request in `lines`."""
    for line in lines:
        request = json.loads(line)
        if request["host"].split(":")[0] == MEMBER_HOME_HOST and request["path"] == MEMBER_HOME_PATH:
            arrived = datetime.datetime.strptime(request["time"], "%Y-%m-%d %H:%M:%S.%f")
            return arrived.timestamp()  # local time, as the log writes it
    return None


def end_process_group(process):
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    process.wait()


def one_run(program, port, display, log_path, linger):
    """Seconds from start to the first member home request, and the stamps."""
    folder = tempfile.mkdtemp(prefix="dorvan-start-bench-")
    home = os.path.join(folder, "home")
    program_dir = os.path.join(folder, "program")
    os.makedirs(home, mode=0o700)
    os.makedirs(program_dir, mode=0o700)
    environment = dict(os.environ)
    for name in ("WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME",
                 "XDG_CACHE_HOME", "DORVAN_COOKIE_FILE", "QT_LOGGING_RULES"):
        environment.pop(name, None)
    environment.update({
        "HOME": home,
        "DORVAN_PROGRAM_DIR": program_dir,
        "DORVAN_MARKETPLACE": "http://market.localhost:%d" % port,
        "DORVAN_START_TIMES": "1",
        "DISPLAY": display,
        "QT_QPA_PLATFORM": "xcb",
        "QTWEBENGINE_CHROMIUM_FLAGS": "--no-sandbox --disable-gpu",
    })
    lines_before = len(log_lines(log_path))
    stderr_path = os.path.join(folder, "stderr.txt")
    with open(stderr_path, "w") as stderr:
        started_wall = time.time()
        started = time.monotonic()
        process = subprocess.Popen([program], env=environment, cwd=program_dir, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=stderr, start_new_session=True)
    arrived = None
    try:
        while arrived is None and time.monotonic() - started < RUN_LIMIT_SECONDS:
            if process.poll() is not None:
                break
            time.sleep(0.01)
            wall = member_home_arrival(log_lines(log_path)[lines_before:])
            if wall is not None:
                arrived = started + (wall - started_wall)
        if arrived is not None and linger > 0:
            time.sleep(linger)
    finally:
        end_process_group(process)
    stamps = {}
    with open(stderr_path) as stderr:
        for line in stderr:
            if line.startswith(STAMP_PREFIX):
                stage, seconds = line[len(STAMP_PREFIX):].split()
                stamps.setdefault(stage, float(seconds) - started)
    shutil.rmtree(folder, ignore_errors=True)
    if arrived is None:
        raise RuntimeError("no member home request within %d s" % RUN_LIMIT_SECONDS)
    return arrived - started, stamps


def milliseconds(seconds):
    return "%6.0f ms" % (seconds * 1000)


def print_figures(program, totals, stamp_runs):
    print("%s: start -> first member home request, %d runs:" % (program, len(totals)))
    print("  median %s   min %s   max %s" % (milliseconds(statistics.median(totals)),
                                            milliseconds(min(totals)), milliseconds(max(totals))))
    print("  runs: " + " ".join("%.0f" % (t * 1000) for t in totals))
    stages = []
    for stamps in stamp_runs:
        for stage in stamps:
            if stage not in stages:
                stages.append(stage)
    if not stages:
        return
    print("where the time goes (medians; since start, and step from the stage before):")
    previous = 0.0
    rows = [(stage, statistics.median(s[stage] for s in stamp_runs if stage in s)) for stage in stages]
    rows.append(("member-home-request-arrives", statistics.median(totals)))
    rows.sort(key=lambda row: row[1])
    for stage, at in rows:
        print("  %-36s %s   +%s" % (stage, milliseconds(at), milliseconds(at - previous).strip()))
        previous = at


def main():
    arguments = parse_arguments()
    build = os.path.abspath(arguments.build)
    programs = [os.path.abspath(p) for p in (arguments.program or [os.path.join(build, "dorvan")])]
    work = tempfile.mkdtemp(prefix="dorvan-start-bench-market-")
    log_path = os.path.join(work, "requests.jsonl")
    open(log_path, "w").close()
    display_server, display = start_display()
    market = None
    try:
        market, port = start_market(build, log_path)
        totals = {program: [] for program in programs}
        stamp_runs = {program: [] for program in programs}
        for run in range(arguments.runs):
            for program in programs:
                time.sleep(PAUSE_BETWEEN_RUNS_SECONDS)
                total, stamps = one_run(program, port, display, log_path, arguments.linger)
                totals[program].append(total)
                stamp_runs[program].append(stamps)
                print("run %2d of %s: %s" % (run + 1, program, milliseconds(total)), file=sys.stderr, flush=True)
        for program in programs:
            print_figures(program, totals[program], stamp_runs[program])
    finally:
        if market is not None:
            market.terminate()
            market.wait()
        display_server.terminate()
        display_server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
