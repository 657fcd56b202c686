#!/usr/bin/env python3
"""What dorvan costs while it waits between two refresh ticks.

A python3 script (standard library only), as bench/start_to_first_request.py
is: it watches whole processes (the program and its browser engine's helper
processes) that a script starts, measures and ends more plainly.

    bench/idle_cost.py [--build DIR] [--program FILE] [--minutes M] [--settle S]
                       [--orders N] [--seed N] [--tray] [--threads]
    bench/idle_cost.py --bare [...]     the floor: build/bench/bare_browser_pane
    bench/idle_cost.py --both [...]     the floor, then the program, and the goals

It starts an Xvfb of its own and the demo marketplace (DIR/demo/dorvan-market
--port 0 --auto-sign-in --orders N --seed N --log FILE; its clock stands
still; for the floor without --auto-sign-in), then the program with a
fresh HOME and program folder, as scripts/demo does on a virtual display:
the login page signs the demo account in by itself. The grid counts as filled once the program has asked
for parcel traces and then sent no request for five seconds (the refresh
timer then waits its ten minutes). The program's state file is not asked
for: writing it a few times a second would itself be the cost measured.

After the grid is filled and the settling time has passed, the window of M
minutes (3 by default; keep it under the ten minutes between ticks) is
measured over the whole process tree, the program and all its descendants
(QtWebEngineProcess, its zygotes and renderers):

- processor time: the first field of /proc/<pid>/task/<tid>/schedstat
  (nanoseconds on a processor), per thread, read every few seconds so that
  threads and processes that come or go are counted too, summed and given
  per idle minute;
- wake-ups: voluntary and involuntary context switches of every thread
  (/proc/<pid>/task/<tid>/status), per second;
- memory at the end of the window: the sum of Pss from /proc/<pid>/smaps_rollup
  (proportional set size: shared pages are split between the processes
  that share them), the sum of Rss, the number of processes and threads;
  and, run as root, the memory as if the tree ran alone: every physical
  page resident in the tree counted once (/proc/<pid>/pagemap). The sum of
  Pss depends on what else runs: the library pages of Qt WebEngine (over a
  hundred megabytes) are split with every other Qt WebEngine program of
  the machine, so on a machine busy with such programs the same idle
  program shows tens of megabytes less. Compare figures taken side by side
  (--both), or the memory as if alone.

A request that reaches the marketplace during the window is reported: the
window then held a tick, or something else woke the program.

--bare measures build/bench/bare_browser_pane the same way once its page
has loaded: a Qt WebEngine program with one page and no window, the floor.
The goals: at most 0.03 s of processor time a minute, and memory at most
the floor's plus 30 MB (--both measures the floor first and says whether
the program meets them, by both measures of memory).

--threads adds the threads that ran most and woke most, by name; --mappings
the largest mappings of the first process (where its memory lies).
--tray starts trayer as the notification area before the program.
"""

import argparse
import array
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.request

CPU_GOAL_SECONDS_A_MINUTE = 0.03
MEMORY_GOAL_OVER_FLOOR_MB = 30
QUIET_SECONDS = 5.0
FILL_LIMIT_SECONDS = 300
SAMPLE_SECONDS = 5.0


def parse_arguments():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Measures what dorvan costs while idle.")
    parser.add_argument("--build", default=os.path.join(here, "..", "build"), help="the build folder")
    parser.add_argument("--program", help="the program to measure (default: BUILD/dorvan)")
    parser.add_argument("--bare", action="store_true", help="measure BUILD/bench/bare_browser_pane, the floor")
    parser.add_argument("--both", action="store_true", help="measure the floor, then the program, and compare")
    parser.add_argument("--minutes", type=float, default=3.0, help="length of the measured idle window")
    parser.add_argument("--settle", type=float, default=20.0,
                        help="seconds to wait after the grid is filled (or the floor's page loaded)")
    parser.add_argument("--orders", type=int, default=40, help="orders of the demo marketplace")
    parser.add_argument("--seed", type=int, default=1, help="seed of the demo marketplace")
    parser.add_argument("--tray", action="store_true", help="run trayer as the notification area")
    parser.add_argument("--threads", action="store_true", help="show the busiest threads")
    parser.add_argument("--mappings", action="store_true",
                        help="show where the first process's memory lies (its largest mappings)")
    return parser.parse_args()


# --- the desktop and the marketplace ---------------------------------------

def free_display_number():
    for number in range(90, 400):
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


def start_tray(display):
    environment = dict(os.environ, DISPLAY=display, NO_AT_BRIDGE="1")
    tray = subprocess.Popen(
        ["trayer", "--edge", "top", "--align", "right", "--widthtype", "request", "--height", "32",
         "--SetDockType", "true"],
        env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    if tray.poll() is not None:
        raise RuntimeError("trayer did not start")
    return tray


def start_market(build, arguments, log_path, sign_in):
    # The floor's page stays on the login page: a login page that signs in
    # by itself would keep it busy.
    market = subprocess.Popen(
        [os.path.join(build, "demo", "dorvan-market"), "--port", "0"] + (["--auto-sign-in"] if sign_in else []) +
        ["--orders", str(arguments.orders), "--seed", str(arguments.seed), "--log", log_path],
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    line = market.stdout.readline().strip()
    if not line.startswith("listening on 127.0.0.1:"):
        raise RuntimeError("the marketplace did not start: %r" % line)
    return market, int(line.rsplit(":", 1)[1])


def requests_logged(log_path):
    with open(log_path, encoding="utf-8") as log:
        return [json.loads(line) for line in log if line.strip()]


def parcels_of_market(port):
    reply = urllib.request.urlopen("http://127.0.0.1:%d/__control/orders" % port, timeout=10)
    orders = json.loads(reply.read().decode("utf-8"))["orders"]
    return sum(len(order["parcels"]) for order in orders if order["shipped"])


def wait_for_quiet(process, log_path, ready, what):
    """Waits until `ready(requests)` holds and no request came for a while."""
    deadline = time.monotonic() + FILL_LIMIT_SECONDS
    count = -1
    last_change = time.monotonic()
    while time.monotonic() < deadline:
        if process.poll() is not None:
            raise RuntimeError("the program ended before %s" % what)
        requests = requests_logged(log_path)
        if len(requests) != count:
            count = len(requests)
            last_change = time.monotonic()
        elif ready(requests) and time.monotonic() - last_change >= QUIET_SECONDS:
            return count
        time.sleep(0.25)
    raise RuntimeError("%s did not happen within %d s" % (what, FILL_LIMIT_SECONDS))


# --- the process tree --------------------------------------------------------

def children_map():
    children = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % name) as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append(int(name))
    return children


def process_tree(root):
    children = children_map()
    tree = []
    waiting = [root]
    while waiting:
        pid = waiting.pop()
        tree.append(pid)
        waiting.extend(children.get(pid, []))
    return tree


def read_text(path):
    try:
        with open(path) as file:
            return file.read()
    except OSError:
        return None


def parent_of(pid):
    stat = read_text("/proc/%d/stat" % pid)
    return int(stat.rsplit(")", 1)[1].split()[1]) if stat else 0


def process_kind(pid):
    """A short name of the process: the program, or its helper's --type.
    A process forked by a zygote keeps the zygote's command line: it is a
    renderer."""
    kind = command_kind(pid)
    if kind == "zygote" and command_kind(parent_of(pid)) == "zygote":
        return "renderer"
    return kind


def command_kind(pid):
    command = read_text("/proc/%d/cmdline" % pid)
    if command is None:
        return "?"
    arguments = command.split("\0")
    for argument in arguments:
        if argument.startswith("--type="):
            kind = argument[len("--type="):]
            for extra in arguments:
                if extra.startswith("--utility-sub-type="):
                    kind += " (%s)" % extra.split("=", 1)[1].rsplit(".", 1)[-1]
            return kind
    return os.path.basename(arguments[0]) if arguments and arguments[0] else "?"


def thread_sample(pid):
    """{(pid, tid): (ns on processor, context switches, thread name)}."""
    sample = {}
    try:
        tids = os.listdir("/proc/%d/task" % pid)
    except OSError:
        return sample
    for tid in tids:
        schedstat = read_text("/proc/%d/task/%s/schedstat" % (pid, tid))
        status = read_text("/proc/%d/task/%s/status" % (pid, tid))
        if schedstat is None or status is None:
            continue
        switches = 0
        name = "?"
        for line in status.splitlines():
            if line.startswith("Name:"):
                name = line.split(None, 1)[1] if len(line.split(None, 1)) > 1 else ""
            elif line.startswith(("voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:")):
                switches += int(line.split()[1])
        sample[(pid, int(tid))] = (int(schedstat.split()[0]), switches, name)
    return sample


def tree_sample(root):
    sample = {}
    for pid in process_tree(root):
        sample.update(thread_sample(pid))
    return sample


def memory_of(pid):
    """(Pss kB, Rss kB) of a process; None when it has gone."""
    rollup = read_text("/proc/%d/smaps_rollup" % pid)
    if rollup is None:
        return None
    values = {}
    for line in rollup.splitlines():
        parts = line.split()
        if len(parts) >= 2 and parts[0] in ("Pss:", "Rss:"):
            values[parts[0]] = int(parts[1])
    return values.get("Pss:", 0), values.get("Rss:", 0)


PAGE_PRESENT = 1 << 63
PAGE_FRAME_MASK = (1 << 55) - 1


def largest_mappings(pid, count=15):
    """The mappings of a process with the most resident memory, summed by
    what they map (a file, [heap], [anon] for the anonymous ones):
    [(name, rss_kb, pss_kb)]."""
    totals = {}
    name = None
    for line in read_text("/proc/%d/smaps" % pid).splitlines():
        fields = line.split()
        if fields and "-" in fields[0] and not fields[0].endswith(":"):
            name = fields[5] if len(fields) > 5 else "[anon]"
            totals.setdefault(name, [0, 0])
        elif name is not None and fields[:1] == ["Rss:"]:
            totals[name][0] += int(fields[1])
        elif name is not None and fields[:1] == ["Pss:"]:
            totals[name][1] += int(fields[1])
    ranked = sorted(totals.items(), key=lambda item: -item[1][0])[:count]
    return [(name, rss, pss) for name, (rss, pss) in ranked]


def resident_ranges(pid):
    """(start, end) of the mappings of a process that have resident pages."""
    smaps = read_text("/proc/%d/smaps" % pid)
    ranges = []
    current = None
    for line in (smaps or "").splitlines():
        head = line.split(None, 1)[0] if line else ""
        if "-" in head and not head.endswith(":"):
            start, end = head.split("-")
            current = (int(start, 16), int(end, 16))
        elif head == "Rss:" and current is not None and int(line.split()[1]) > 0:
            ranges.append(current)
    return ranges


def page_frames(pid):
    """The physical frames of the resident pages of a process (root only:
    others read frame numbers of 0), or None when they cannot be read."""
    frames = set()
    page = os.sysconf("SC_PAGE_SIZE")
    try:
        with open("/proc/%d/pagemap" % pid, "rb") as pagemap:
            for start, end in resident_ranges(pid):
                entries = array.array("Q")
                entries.frombytes(os.pread(pagemap.fileno(), (end - start) // page * 8, start // page * 8))
                for entry in entries:
                    if entry & PAGE_PRESENT:
                        frames.add(entry & PAGE_FRAME_MASK)
    except OSError:
        return None
    frames.discard(0)
    return frames


def alone_kilobytes(pids):
    """The memory of a process tree as if nothing else ran: every physical
    page resident in any of its processes counted once. Unlike the sum of
    Pss, it does not shrink when other programs (other Qt WebEngine
    programs above all) map the same library pages. None without the
    frame numbers (not root)."""
    frames = set()
    for pid in pids:
        process_frames = page_frames(pid)
        if process_frames is None:
            continue
        frames |= process_frames
    if not frames:
        return None
    return len(frames) * os.sysconf("SC_PAGE_SIZE") // 1024


class Window:
    """The processor time and wake-ups of a process tree over a window."""

    def __init__(self, root):
        self.root = root
        self.first = tree_sample(root)
        self.last = dict(self.first)
        self.started = time.monotonic()
        self.ended = self.started

    def sample(self):
        self.last.update(tree_sample(self.root))
        self.ended = time.monotonic()

    def per_thread(self):
        """{(pid, tid): (ns, switches, name)} spent within the window."""
        spent = {}
        for key, (ns, switches, name) in self.last.items():
            ns0, switches0, _ = self.first.get(key, (0, 0, name))
            spent[key] = (ns - ns0, switches - switches0, name)
        return spent


# --- one measurement ---------------------------------------------------------

def program_environment(folder, display, port):
    home = os.path.join(folder, "home")
    program_dir = os.path.join(folder, "program")
    runtime = os.path.join(home, "runtime")
    for path in (home, program_dir, runtime):
        os.makedirs(path, mode=0o700, exist_ok=True)
    environment = dict(os.environ)
    for name in ("WAYLAND_DISPLAY", "DORVAN_STATE_DUMP", "DORVAN_START_TIMES", "QT_LOGGING_RULES",
                 "DBUS_SESSION_BUS_ADDRESS"):
        environment.pop(name, None)
    environment.update({
        "HOME": home,
        "XDG_CONFIG_HOME": os.path.join(home, ".config"),
        "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
        "XDG_CACHE_HOME": os.path.join(home, ".cache"),
        "XDG_RUNTIME_DIR": runtime,
        "DORVAN_PROGRAM_DIR": program_dir,
        "DORVAN_COOKIE_FILE": os.path.join(home, "cookies.txt"),
        "DORVAN_MARKETPLACE": "http://market.localhost:%d" % port,
        "DISPLAY": display,
        "QT_QPA_PLATFORM": "xcb",
        "QTWEBENGINE_CHROMIUM_FLAGS": "--no-sandbox --disable-gpu",
    })
    return environment, program_dir


def grid_filled(requests):
    return any(request["host"].split(":")[0].startswith("trace.") for request in requests)


def page_loaded(requests):
    return any(request["host"].split(":")[0].startswith("login.") for request in requests)


def measure(program, bare, arguments, build, display):
    work = tempfile.mkdtemp(prefix="dorvan-idle-bench-")
    log_path = os.path.join(work, "requests.jsonl")
    open(log_path, "w").close()
    market = None
    process = None
    try:
        market, port = start_market(build, arguments, log_path, not bare)
        environment, program_dir = program_environment(work, display, port)
        with open(os.path.join(work, "program.log"), "w") as output:
            process = subprocess.Popen([program], env=environment, cwd=program_dir, stdin=subprocess.DEVNULL,
                                       stdout=output, stderr=output, start_new_session=True)
        started = time.monotonic()
        if bare:
            wait_for_quiet(process, log_path, page_loaded, "the page's load")
            print("page loaded after %.0f s" % (time.monotonic() - started), file=sys.stderr, flush=True)
        else:
            wait_for_quiet(process, log_path, grid_filled, "the grid's filling")
            print("grid filled after %.0f s" % (time.monotonic() - started), file=sys.stderr, flush=True)
        time.sleep(arguments.settle)

        requests_before = len(requests_logged(log_path))
        window = Window(process.pid)
        deadline = window.started + arguments.minutes * 60
        while True:
            now = time.monotonic()
            if now >= deadline:
                break
            if process.poll() is not None:
                raise RuntimeError("the program ended during the window")
            time.sleep(min(SAMPLE_SECONDS, deadline - now))
            window.sample()
        processes = []
        for pid in process_tree(process.pid):
            memory = memory_of(pid)
            tasks = len(os.listdir("/proc/%d/task" % pid)) if os.path.isdir("/proc/%d/task" % pid) else 0
            if memory is not None:
                processes.append((pid, process_kind(pid), memory[0], memory[1], tasks))
        alone = alone_kilobytes([p[0] for p in processes])
        mappings = largest_mappings(process.pid) if arguments.mappings else []
        window.sample()
        requests_during = requests_logged(log_path)[requests_before:]
        parcels = None if bare else parcels_of_market(port)
        return {"window": window, "processes": processes, "alone": alone, "requests": requests_during,
                "parcels": parcels, "mappings": mappings}
    finally:
        if process is not None:
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            process.wait()
        if market is not None:
            market.terminate()
            market.wait()
        shutil.rmtree(work, ignore_errors=True)


def megabytes(kilobytes):
    return kilobytes / 1024.0


def report(name, figures, show_threads):
    window = figures["window"]
    seconds = window.ended - window.started
    spent = window.per_thread()
    total_ns = sum(ns for ns, _, _ in spent.values())
    total_switches = sum(switches for _, switches, _ in spent.values())
    per_minute = total_ns / 1e9 / (seconds / 60.0)
    pss = sum(p[2] for p in figures["processes"])
    rss = sum(p[3] for p in figures["processes"])
    threads = sum(p[4] for p in figures["processes"])
    print("== %s" % name)
    if figures["parcels"] is not None:
        print("parcels shipped in the marketplace: %d" % figures["parcels"])
    print("idle window: %.0f s" % seconds)
    print("processor time: %.4f s a minute (%.3f s over the window)" % (per_minute, total_ns / 1e9))
    print("wake-ups: %.1f a second (context switches)" % (total_switches / seconds))
    print("memory: %.1f MB proportional set size, %.1f MB resident, %d processes, %d threads"
          % (megabytes(pss), megabytes(rss), len(figures["processes"]), threads))
    if figures["alone"] is not None:
        print("memory as if alone: %.1f MB (each page of the tree once)" % megabytes(figures["alone"]))
    by_process = {}
    for (pid, _), (ns, switches, _) in spent.items():
        ns_total, switches_total = by_process.get(pid, (0, 0))
        by_process[pid] = (ns_total + ns, switches_total + switches)
    for pid, kind, process_pss, process_rss, tasks in figures["processes"]:
        ns, switches = by_process.get(pid, (0, 0))
        print("  %7d %-34s PSS %6.1f MB  RSS %6.1f MB  %3d threads  %.4f s/min  %6.2f wake-ups/s"
              % (pid, kind[:34], megabytes(process_pss), megabytes(process_rss), tasks,
                 ns / 1e9 / (seconds / 60.0), switches / seconds))
    gone = set(by_process) - set(p[0] for p in figures["processes"])
    if gone:
        ns = sum(by_process[pid][0] for pid in gone)
        print("  processes gone during the window: %d (%.4f s/min)" % (len(gone), ns / 1e9 / (seconds / 60.0)))
    if figures["requests"]:
        print("requests during the window: %d (the first: %s%s)" % (
            len(figures["requests"]), figures["requests"][0]["host"], figures["requests"][0]["path"]))
    if show_threads:
        ranked = sorted(spent.items(), key=lambda item: item[1][0], reverse=True)
        print("threads that ran most (pid, name, s/min, wake-ups/s):")
        for (pid, tid), (ns, switches, thread_name) in ranked[:12]:
            if ns == 0 and switches == 0:
                break
            print("  %7d %7d %-18s %.4f %7.2f" % (pid, tid, thread_name, ns / 1e9 / (seconds / 60.0),
                                                switches / seconds))
        ranked = sorted(spent.items(), key=lambda item: item[1][1], reverse=True)
        print("threads that woke most (pid, name, s/min, wake-ups/s):")
        for (pid, tid), (ns, switches, thread_name) in ranked[:12]:
            if switches == 0:
                break
            print("  %7d %7d %-18s %.4f %7.2f" % (pid, tid, thread_name, ns / 1e9 / (seconds / 60.0),
                                                switches / seconds))
    if figures["mappings"]:
        print("largest mappings of the first process (RSS, PSS):")
        for mapped, mapping_rss, mapping_pss in figures["mappings"]:
            print("  %6.1f MB %6.1f MB  %s" % (megabytes(mapping_rss), megabytes(mapping_pss), mapped))
    alone = megabytes(figures["alone"]) if figures["alone"] is not None else None
    return per_minute, megabytes(pss), alone


def print_memory_goal(name, program, floor):
    print("goal: %s at most the floor's %.1f MB + %d MB: %s (%+.1f MB over the floor)" % (
        name, floor, MEMORY_GOAL_OVER_FLOOR_MB, "met" if program <= floor + MEMORY_GOAL_OVER_FLOOR_MB else "not met",
        program - floor))


def main():
    arguments = parse_arguments()
    build = os.path.abspath(arguments.build)
    program = os.path.abspath(arguments.program or os.path.join(build, "dorvan"))
    bare_program = os.path.join(build, "bench", "bare_browser_pane")
    display_server, display = start_display()
    tray = None
    try:
        if arguments.tray:
            tray = start_tray(display)
        floor = None
        if arguments.bare or arguments.both:
            figures = measure(bare_program, True, arguments, build, display)
            floor = report("floor: %s" % bare_program, figures, arguments.threads)
        if not arguments.bare:
            figures = measure(program, False, arguments, build, display)
            cpu, memory, alone = report("program: %s" % program, figures, arguments.threads)
            print("goal: at most %.2f s a minute: %s" % (
                CPU_GOAL_SECONDS_A_MINUTE, "met" if cpu <= CPU_GOAL_SECONDS_A_MINUTE else "not met"))
            if floor is not None:
                print_memory_goal("proportional set size", memory, floor[1])
                if alone is not None and floor[2] is not None:
                    print_memory_goal("memory as if alone", alone, floor[2])
    finally:
        if tray is not None:
            tray.terminate()
            tray.wait()
        display_server.terminate()
        display_server.wait()


if __name__ == "__main__":
    main()
