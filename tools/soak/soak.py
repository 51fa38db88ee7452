#!/usr/bin/env python3
"""The random-input soak: plays the real game with seeded random input for a
while and reports what broke.

It runs the build's zelmora_soak again and again, each run with the next seed
and the next start of the rotation, in a user folder of its own, on SDL's dummy
drivers unless told otherwise. The starts are:

    new       an empty user folder: the menu, making a player, Play, the intro
    intro     a player without a save: Play starts the story with its intro
    board     a player whose save resumes on the map of the level whose
              location waits for its jewel board
    match3-N  a player whose save resumes on the match-3 board of level N
    again     the user folder as the last finished run left it (its players
              and saves, wherever that run stopped: a board left through the
              pause menu resumes with its own records)

While a run plays, its heartbeat file says how many passes the main loop has
made, which screen is up and the resident memory. A run is

    hung      when no pass ends for --hang-seconds (5) while it plays, or it
              takes more than a minute to start or to shut down; its threads'
              stacks are taken with gdb, then it is killed. A main thread that
              waits to run and gets little processor time meanwhile is held up
              by a busy machine, not hung: it is watched on (up to a minute)
              and the report says so
    stalled   when it stays on the splash or behind a loading cover for
              --stall-seconds (60) although passes go on: the player waits
              for ever
    crashed   when it ends on a signal or with an exit code other than 0
    reported  when its standard error holds a sanitizer report

At the end it prints the runs, the faults with the seed and the command that
repeats each faulty run, the screens reached, the resident memory over time
and how it grew within each screen (once a visit has settled: the most in one
visit, and in its median 10-s step, which only a leak moves), and writes the same as report.json
(with memory.csv) into the output folder. A faulty run keeps its folder there:
standard error, the action log, the heartbeat, the user folder with debug.txt.
The exit status is 1 when any run hung, stalled, crashed or was reported
(and, with --require-all-screens, when a screen was never reached; with
--require-flat-memory, when memory kept growing within a screen), else 0.

Examples (from the checkout's root):

    python3 tools/soak/soak.py --build build-sanitize --seconds 60 --seed 1 --jobs 3
    python3 tools/soak/soak.py --build build-release --minutes 30 --jobs 2 --require-all-screens
"""

import argparse
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import time

SCREENS = ["menu", "intro", "journal", "map", "search", "board", "match3"]

SANITIZER_REPORT = re.compile(
    r"ERROR: (AddressSanitizer|LeakSanitizer|MemorySanitizer|ThreadSanitizer)|"
    r"WARNING: ThreadSanitizer|: runtime error: |ERROR: UndefinedBehaviorSanitizer")
# An error entry of the debug log: its sender (without the object's number)
# and text; the text may go on in "***Error***" lines.
LOG_ERROR = re.compile(r"^\*\*\*ERROR\*\*\*\s+\d+: \((.*?)(?::::\d+)?\): ?(.*)$")
LEFTOVER = re.compile(r"Object Not Cleaned UP: \d+-(.*)$")

POLL_SECONDS = 0.1
START_SECONDS = 60     # from launch to the first pass
EXIT_SECONDS = 60      # from the end of the loop to the end of the process
STARVED_SECONDS = 60   # the longest a busy machine may hold a run's passes up
SETTLE_SECONDS = 5     # the start of a screen's visit that memory figures leave out
LONG_VISIT_SECONDS = 20
STEP_SECONDS = 10      # the steps in which memory growth is counted


def parse_heartbeat(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as beat:
            values = dict(line.rstrip("\n").split("=", 1) for line in beat if "=" in line)
    except OSError:
        return None
    if "frames" not in values:
        return None
    return values


def sanitizer_reports(text):
    """The sanitizer reports in a run's standard error: one per report header."""
    reports = []
    lines = text.splitlines()
    for index, line in enumerate(lines):
        if SANITIZER_REPORT.search(line):
            reports.append("\n".join(lines[index:index + 40]))
    return reports


def log_errors(debug_path):
    """The distinct error entries of a run's debug.txt with their counts, and
    the objects its exit check found not cleaned up (name: count)."""
    counts = {}
    leftovers = {}
    entry = None

    def close():
        if entry:
            text = re.sub(r"\s+", " ", "%s: %s" % tuple(entry)).strip()[:200]
            counts[text] = counts.get(text, 0) + 1

    try:
        with open(debug_path, encoding="utf-8", errors="replace") as log:
            for line in log:
                line = line.rstrip("\n")
                start = LOG_ERROR.match(line)
                if start:
                    close()
                    entry = [start.group(1), start.group(2)]
                elif line.startswith("***Error***") and entry:
                    entry[1] += " " + line[len("***Error***"):]
                elif line.startswith("***ERROR******"):
                    close()
                    entry = None
                left = LEFTOVER.search(line)
                if left:
                    leftovers[left.group(1)] = leftovers.get(left.group(1), 0) + 1
        close()
    except OSError:
        pass
    return counts, leftovers


def main_thread(pid):
    """The state letter of a process's main thread and the processor seconds
    it has used, or None when it is gone."""
    try:
        with open("/proc/%d/task/%d/stat" % (pid, pid)) as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
    except (OSError, IndexError):
        return None
    ticks = os.sysconf("SC_CLK_TCK")
    return fields[0], (int(fields[11]) + int(fields[12])) / ticks


def signal_name(number):
    try:
        return signal.Signals(number).name
    except ValueError:
        return str(number)


def stacks_of(pid):
    """Every thread's stack of a live process, as gdb prints them."""
    if not shutil.which("gdb"):
        return "(gdb is not installed: no stacks)"
    try:
        done = subprocess.run(
            ["gdb", "-p", str(pid), "-batch", "-nx", "-ex", "set pagination off",
             "-ex", "thread apply all bt"],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=90, check=False)
        return done.stdout.decode("utf-8", "replace")
    except (OSError, subprocess.TimeoutExpired) as error:
        return "(gdb failed: %s)" % error


def visits(samples):
    """Stretches of one screen: (screen, first sample index, last sample index)."""
    stretches = []
    start = 0
    for index in range(1, len(samples) + 1):
        if index == len(samples) or samples[index]["screen"] != samples[start]["screen"]:
            stretches.append((samples[start]["screen"], start, index - 1))
            start = index
    return stretches


def first_openings(samples):
    """The indexes of the samples that show a dialog for the first time in
    the run on that screen."""
    seen = set()
    firsts = set()
    for index, sample in enumerate(samples):
        key = (sample["screen"], sample.get("dialog", ""))
        if key[1] and key not in seen:
            seen.add(key)
            firsts.add(index)
    return firsts


def memory_within_screens(samples):
    """Per screen: the time spent, the visits, the longest one, and for the
    visits with LONG_VISIT_SECONDS or more once settled (from SETTLE_SECONDS
    in, and once the game's resources have loaded) the most the resident
    memory grew within one (KiB), and the steps of STEP_SECONDS it took over
    the settled parts, in KiB each. A screen whose memory is flat grows in
    steps now and then, as a picture or a dialog loads for the first time;
    one that leaks grows in most steps. A dialog's first opening in a run
    loads its pictures, fonts and canvases, which the game keeps until the
    same dialog opens again: the steps in which one first opened are left
    out of the steps (and counted in first_opening_steps), since the menu
    alone has a dozen dialogs, and a player who opens a new one every few
    seconds would move the median step without any leak."""
    figures = {}
    firsts = first_openings(samples)
    for screen, first, last in visits(samples):
        t0 = samples[first]["t"]
        t1 = samples[last]["t"]
        entry = figures.setdefault(screen, {"seconds": 0.0, "longest_visit": 0.0, "visits": 0, "long_visits": 0,
                                            "most_growth_kb": None, "steps_kb": [], "first_opening_steps": 0})
        entry["seconds"] += t1 - t0
        entry["visits"] += 1
        entry["longest_visit"] = max(entry["longest_visit"], t1 - t0)
        settled = next((k for k in range(first, last + 1)
                        if samples[k]["t"] >= t0 + SETTLE_SECONDS and not samples[k].get("loading")), None)
        if settled is None or t1 - samples[settled]["t"] < LONG_VISIT_SECONDS:
            continue
        entry["long_visits"] += 1
        growth = samples[last]["rss_kb"] - samples[settled]["rss_kb"]
        if entry["most_growth_kb"] is None or growth > entry["most_growth_kb"]:
            entry["most_growth_kb"] = growth
        step_start = settled
        for index in range(settled, last + 1):
            if samples[index]["t"] - samples[step_start]["t"] >= STEP_SECONDS:
                if firsts.intersection(range(step_start + 1, index + 1)):
                    entry["first_opening_steps"] += 1
                else:
                    entry["steps_kb"].append(samples[index]["rss_kb"] - samples[step_start]["rss_kb"])
                step_start = index
    return figures


def steady_growth(steps_kb):
    """(KiB a minute that the median step grows, the share of steps that
    grew), or (None, None) without steps."""
    if not steps_kb:
        return None, None
    ordered = sorted(steps_kb)
    middle = len(ordered) // 2
    median = ordered[middle] if len(ordered) % 2 else (ordered[middle - 1] + ordered[middle]) / 2
    return median * 60.0 / STEP_SECONDS, sum(1 for step in steps_kb if step > 0) / len(steps_kb)


class Run:
    def __init__(self, number, seed, start, folder):
        self.number = number
        self.seed = seed
        self.start = start
        self.folder = folder
        self.user = os.path.join(folder, "user")
        self.heartbeat = os.path.join(folder, "heartbeat")
        self.actions = os.path.join(folder, "actions.log")
        self.process = None
        self.launched = 0.0
        self.frames = -1
        self.last_progress = 0.0
        self.loop_ended = None
        self.busy_since = None
        self.samples = []
        self.beat = {}
        self.fault = None      # "hung", "stalled", "crashed", "reported"
        self.detail = ""
        self.stacks = ""
        self.sanitizer = []
        self.log_errors = {}
        self.leftovers = {}
        self.code = None
        self.seconds = 0.0
        self.start_folder = None
        self.budget = 0
        self.cpu_at_progress = 0.0
        self.runnable = 0       # looks at the main thread since the last pass: wanting the processor,
        self.waiting = 0        # or not
        self.disk_waits = 0     # of the latter, in an uninterruptible wait (the disk)
        self.starved_longest = 0.0
        self.ending = ""


class Soak:
    def __init__(self, args):
        self.args = args
        self.build = os.path.abspath(args.build)
        self.driver = os.path.abspath(args.driver) if args.driver else os.path.join(self.build, "zelmora_soak")
        self.out = os.path.abspath(args.out or os.path.join(
            self.build, "soak", time.strftime("%Y%m%d-%H%M%S")))
        self.runs = []
        self.finished_user = None   # the user folder of the last finished run, for "again"
        self.began = 0.0

    # ---- the rotation ----
    def rotation(self):
        if self.args.starts:
            return self.args.starts.split(",")
        scratch = os.path.join(self.out, "starts")
        listed = subprocess.run([self.driver, "--list-starts"], stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, env=self.environment(scratch), check=True)
        shutil.rmtree(scratch, ignore_errors=True)
        match3 = [s for s in listed.stdout.decode().split() if s.startswith("match3-")]
        return ["intro", "board"] + match3 + ["new", "again", "again"]

    def environment(self, user):
        env = dict(os.environ)
        env["XDG_DATA_HOME"] = user
        env["HOME"] = user
        if not self.args.display:
            env["SDL_VIDEODRIVER"] = "dummy"
        env.setdefault("SDL_AUDIODRIVER", "dummy")
        suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "lsan.supp")
        env["LSAN_OPTIONS"] = ":".join(filter(None, [env.get("LSAN_OPTIONS"),
                                                     "suppressions=" + os.path.abspath(suppressions)]))
        env["UBSAN_OPTIONS"] = ":".join(filter(None, [env.get("UBSAN_OPTIONS"), "print_stacktrace=1"]))
        return env

    # ---- one run ----
    def launch(self, number, seed, start, seconds):
        folder = os.path.join(self.out, "run-%04d-seed-%d-%s" % (number, seed, start))
        run = Run(number, seed, start, folder)
        run.budget = seconds
        os.makedirs(run.user)
        source = self.args.start_folder if self.args.start_folder else (
            self.finished_user if start == "again" else None)
        if source and os.path.isdir(source):
            # The folder as the last run left it, its log aside; kept as
            # it was at the start, to repeat the run from it.
            shutil.copytree(source, run.user, dirs_exist_ok=True,
                            ignore=shutil.ignore_patterns("debug.txt", "LastCrash.txt", "crash_*.txt"))
            run.start_folder = os.path.join(folder, "start-folder")
            shutil.copytree(run.user, run.start_folder)
        driver_start = {"new": "menu", "again": "menu", "intro": "player"}.get(start, start)
        command = [self.driver, "--seed", str(seed), "--start", driver_start, "--seconds", str(seconds),
                   "--heartbeat", run.heartbeat, "--actions", run.actions]
        run.stdout = open(os.path.join(folder, "stdout.txt"), "wb")
        run.stderr = open(os.path.join(folder, "stderr.txt"), "wb")
        run.process = subprocess.Popen(command, stdout=run.stdout, stderr=run.stderr, cwd=folder,
                                       env=self.environment(run.user), start_new_session=True)
        run.launched = time.monotonic()
        run.last_progress = run.launched
        self.runs.append(run)
        return run

    def watch(self, run, now):
        """One look at a live run: records its heartbeat, judges hangs and
        stalls. True while it goes on."""
        beat = parse_heartbeat(run.heartbeat)
        thread = main_thread(run.process.pid)
        if beat:
            run.beat = beat
            frames = int(beat.get("frames", "0"))
            if frames != run.frames:
                run.frames = frames
                run.last_progress = now
                run.cpu_at_progress = thread[1] if thread else 0.0
                run.runnable = run.waiting = run.disk_waits = 0
            if beat.get("phase") == "running":
                run.samples.append({"t": round(now - self.began, 2), "run": run.number,
                                    "screen": beat.get("screen", "?"), "rss_kb": int(beat.get("rss_kb", "0")),
                                    "dialog": beat.get("dialog", ""), "loading": beat.get("loading") == "1"})
                stuck = beat.get("screen") == "splash" or beat.get("busy") == "1"
                run.busy_since = (run.busy_since or now) if stuck else None
            elif run.loop_ended is None:
                run.loop_ended = now
        if run.process.poll() is not None:
            return False
        if thread and thread[0] == "R":
            run.runnable += 1
        elif thread:
            run.waiting += 1
            if thread[0] == "D":
                run.disk_waits += 1
        hang = None
        idle = now - run.last_progress
        if not beat and now - run.launched > START_SECONDS:
            hang = "no first pass %d s after the start" % START_SECONDS
        elif beat and beat.get("phase") == "running" and idle > self.args.hang_seconds:
            # A main thread that wanted the processor and got little of it
            # was held up by a busy machine, not by the game: it is watched
            # on, up to a limit.
            used = (thread[1] - run.cpu_at_progress) if thread else idle
            starved = used < idle / 2 and run.runnable > run.waiting
            if starved and idle < STARVED_SECONDS:
                run.starved_longest = max(run.starved_longest, idle)
            else:
                hang = "no pass for %.0f s on the %s screen (its main thread %s %.1f s of processor time%s)" % (
                    idle, beat.get("screen"), "took" if used >= idle / 2 else "waited, with", used,
                    ", mostly in a wait for the disk" if run.disk_waits * 2 > run.waiting > 0 else "")
        elif run.loop_ended is not None and now - run.loop_ended > EXIT_SECONDS:
            hang = "not ended %d s after its loop ended" % EXIT_SECONDS
        elif run.busy_since is not None and now - run.busy_since > self.args.stall_seconds:
            run.fault = "stalled"
            run.detail = "on the %s screen behind a loading cover for %.0f s" % (
                beat.get("screen"), now - run.busy_since)
        if hang:
            run.fault = "hung"
            run.detail = hang
        if run.fault:
            if self.args.stacks:
                run.stacks = stacks_of(run.process.pid)
            self.kill(run)
            return False
        return True

    def kill(self, run):
        if run.process.poll() is None:
            try:
                os.kill(run.process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        run.process.wait()

    def finish(self, run):
        run.code = run.process.wait()
        run.seconds = round(time.monotonic() - run.launched, 1)
        run.stdout.close()
        run.stderr.close()
        with open(os.path.join(run.folder, "stderr.txt"), encoding="utf-8", errors="replace") as err:
            errors = err.read()
        run.sanitizer = sanitizer_reports(errors)
        with open(os.path.join(run.folder, "stdout.txt"), encoding="utf-8", errors="replace") as out:
            said = re.search(r"ended as (.*) \(code", out.read())
        run.ending = said.group(1) if said else "no end of its own"
        debug = [os.path.join(root, "debug.txt") for root, _, files in os.walk(run.user) if "debug.txt" in files]
        run.log_errors, run.leftovers = log_errors(debug[0]) if debug else ({}, {})
        if run.fault is None:
            if run.sanitizer:
                run.fault = "reported"
                run.detail = run.sanitizer[0].splitlines()[0]
            elif run.code != 0:
                run.fault = "crashed"
                run.detail = ("signal %s" % signal_name(-run.code) if run.code < 0
                              else "exit code %d" % run.code)
                tail = errors.strip().splitlines()[-15:]
                if tail:
                    run.detail += ": " + " | ".join(tail)
        elif run.sanitizer:
            run.detail += "; and a sanitizer report"
        with open(os.path.join(run.folder, "stacks.txt"), "w", encoding="utf-8") as out:
            out.write(run.stacks)
        if run.fault is None:
            # A clean run leaves only its user folder, for the next "again".
            previous = self.finished_user
            self.finished_user = run.user
            if not self.args.keep:
                for name in os.listdir(run.folder):
                    if name != "user":
                        path = os.path.join(run.folder, name)
                        shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)
                if previous and not self.faulty_folder(previous):
                    shutil.rmtree(os.path.dirname(previous), ignore_errors=True)
        else:
            self.finished_user = run.user
        self.print_run(run)

    def faulty_folder(self, user):
        return any(r.user == user and r.fault for r in self.runs)

    def print_run(self, run):
        reached = run.beat.get("reached", "").replace(",", " ")
        verdict = run.fault.upper() + ": " + run.detail if run.fault else "ok"
        print("run %d  seed %d  %-8s %6.1f s  %6s passes  slowest pass %5s ms (%s)  ended: %s  reached %s  -- %s" % (
            run.number, run.seed, run.start, run.seconds, run.beat.get("frames", "0"),
            run.beat.get("slowest_pass_ms", "?"), run.beat.get("slowest_pass_screen", "?"), run.ending,
            reached or "nothing", verdict), flush=True)

    # ---- the whole soak ----
    def soak(self):
        os.makedirs(self.out, exist_ok=True)
        if not os.access(self.driver, os.X_OK):
            print("soak: no driver at %s (build the zelmora_soak target)" % self.driver, file=sys.stderr)
            return 2
        total = self.args.seconds if self.args.seconds else self.args.minutes * 60
        rotation = self.rotation()
        print("soak: %s, %d s, %d at a time, starts %s, first seed %d; output in %s" % (
            self.driver, total, self.args.jobs, " ".join(rotation), self.args.seed, self.out), flush=True)
        self.began = time.monotonic()
        deadline = self.began + total
        live = []
        number = 0
        try:
            while True:
                now = time.monotonic()
                remaining = deadline - now
                while (len(live) < self.args.jobs and remaining >= self.args.shortest_run
                       and (self.args.runs is None or number < self.args.runs)):
                    seconds = int(min(self.args.run_seconds, remaining))
                    start = rotation[number % len(rotation)]
                    live.append(self.launch(number + 1, self.args.seed + number, start, seconds))
                    number += 1
                if not live:
                    break
                time.sleep(POLL_SECONDS)
                now = time.monotonic()
                for run in list(live):
                    if not self.watch(run, now):
                        live.remove(run)
                        self.finish(run)
        except KeyboardInterrupt:
            for run in live:
                self.kill(run)
                self.finish(run)
            print("soak: interrupted", file=sys.stderr)
        return self.report(time.monotonic() - self.began)

    def report(self, elapsed):
        samples = [s for run in self.runs for s in run.samples]
        reached = set()
        for run in self.runs:
            reached.update(filter(None, run.beat.get("reached", "").split(",")))
        faults = [run for run in self.runs if run.fault]
        memory = {}
        for run in self.runs:
            for screen, figure in memory_within_screens(run.samples).items():
                entry = memory.setdefault(screen, {"seconds": 0.0, "visits": 0, "long_visits": 0,
                                                   "longest_visit": 0.0, "most_growth_kb": None, "steps_kb": [],
                                                   "first_opening_steps": 0})
                entry["seconds"] += figure["seconds"]
                entry["visits"] += figure["visits"]
                entry["long_visits"] += figure["long_visits"]
                entry["longest_visit"] = max(entry["longest_visit"], figure["longest_visit"])
                entry["steps_kb"] += figure["steps_kb"]
                entry["first_opening_steps"] += figure["first_opening_steps"]
                if figure["most_growth_kb"] is not None and (
                        entry["most_growth_kb"] is None or figure["most_growth_kb"] > entry["most_growth_kb"]):
                    entry["most_growth_kb"] = figure["most_growth_kb"]
        for entry in memory.values():
            entry["steady_kb_per_min"], entry["growing_steps"] = steady_growth(entry.pop("steps_kb"))
        system_allocator = all(run.beat.get("system_allocator") != "0" for run in self.runs)
        growing = [screen for screen, entry in memory.items()
                   if entry["steady_kb_per_min"] is not None and entry["steady_kb_per_min"] > self.args.flat_kb_per_min]
        log_errors_all = {}
        for run in self.runs:
            for text, count in run.log_errors.items():
                log_errors_all[text] = log_errors_all.get(text, 0) + count
        leftovers = {}
        for run in self.runs:
            for name, count in run.leftovers.items():
                leftovers[name] = leftovers.get(name, 0) + count
        missing = [s for s in SCREENS if s not in reached]
        counts = {kind: sum(1 for run in faults if run.fault == kind)
                  for kind in ("crashed", "reported", "hung", "stalled")}

        with open(os.path.join(self.out, "memory.csv"), "w", encoding="utf-8") as csv:
            csv.write("seconds,run,screen,dialog,loading,rss_kb\n")
            for s in samples:
                csv.write("%s,%d,%s,%s,%d,%d\n" % (s["t"], s["run"], s["screen"], s["dialog"],
                                                   1 if s.get("loading") else 0, s["rss_kb"]))
        summary = {
            "seconds": round(elapsed, 1), "runs": len(self.runs),
            "passes": sum(int(run.beat.get("frames", "0")) for run in self.runs),
            "faults": counts, "screens_reached": sorted(reached), "screens_missing": missing,
            "memory_within_screens": memory, "screens_growing": growing if system_allocator else None,
            "log_errors": log_errors_all,
            "objects_left_at_exit": leftovers,
            "runs_detail": [{"run": run.number, "seed": run.seed, "start": run.start, "seconds": run.seconds,
                             "passes": int(run.beat.get("frames", "0")),
                             "slowest_pass_ms": int(run.beat.get("slowest_pass_ms", "0") or 0),
                             "slowest_pass_screen": run.beat.get("slowest_pass_screen", ""),
                             "held_up_by_the_machine_s": round(run.starved_longest, 1),
                             "reached": run.beat.get("reached", ""), "ended": run.ending,
                             "fault": run.fault, "detail": run.detail,
                             "exit_code": run.code, "rss_kb_first": run.samples[0]["rss_kb"] if run.samples else 0,
                             "rss_kb_last": run.samples[-1]["rss_kb"] if run.samples else 0,
                             "rss_kb_peak": max((s["rss_kb"] for s in run.samples), default=0),
                             "folder": run.folder if run.fault else None}
                            for run in self.runs],
        }
        with open(os.path.join(self.out, "report.json"), "w", encoding="utf-8") as out:
            json.dump(summary, out, indent=1)

        print()
        print("soak: %d runs in %.0f s, %d passes of the main loop" % (len(self.runs), elapsed, summary["passes"]))
        print("  crashes %(crashed)d, sanitizer reports %(reported)d, hangs %(hung)d, stalls %(stalled)d" % counts)
        held = [run.starved_longest for run in self.runs if run.starved_longest]
        if held:
            print("  passes held up by a busy machine (main thread runnable, little processor time; not hangs):"
                  " %d runs, longest %.0f s" % (len(held), max(held)))
        print("  screens reached: %s%s" % (" ".join(s for s in SCREENS if s in reached),
                                          ("; never reached: " + " ".join(missing)) if missing else ""))
        print("  resident memory (KiB) per run: first, last, peak")
        for run in self.runs:
            if run.samples:
                print("    run %d (%s): %d, %d, %d" % (
                    run.number, run.start, run.samples[0]["rss_kb"], run.samples[-1]["rss_kb"],
                    max(s["rss_kb"] for s in run.samples)))
        print("  within a screen (visits with %d s or more once settled): the most one visit grew; the growth of"
              " the median %d-s step, and the share of steps that grew (leaving out the steps in which a dialog"
              " opened for the first time in its run)" % (LONG_VISIT_SECONDS, STEP_SECONDS))
        if not system_allocator:
            print("    (a sanitizer build: its allocator holds freed memory back in quarantine, so resident")
            print("    memory grows with every allocation; the release build's figures are the ones to judge)")
        for screen in SCREENS + sorted(set(memory) - set(SCREENS)):
            if screen not in memory:
                continue
            entry = memory[screen]
            firsts = entry["first_opening_steps"]
            growth = ("%+6d KiB; %+5.0f KiB/min, %3.0f%% of steps%s%s" % (
                entry["most_growth_kb"], entry["steady_kb_per_min"], 100 * entry["growing_steps"],
                " (%d left out)" % firsts if firsts else "",
                "  GROWING" if system_allocator and screen in growing else "")
                      if entry["steady_kb_per_min"] is not None else "no long visit")
            print("    %-8s %6.0f s in %3d visits, longest %4.0f s: %s" % (
                screen, entry["seconds"], entry["visits"], entry["longest_visit"], growth))
        judged = any(entry["steady_kb_per_min"] is not None for entry in memory.values())
        if system_allocator:
            print("  memory within screens: %s (flat: the median step grows at most %d KiB/min)" % (
                "growing on " + " ".join(growing) if growing else "flat" if judged else "no visit long enough",
                self.args.flat_kb_per_min))
        if log_errors_all:
            print("  error entries of the debug logs (distinct %d):" % len(log_errors_all))
            for text, count in sorted(log_errors_all.items(), key=lambda item: -item[1])[:15]:
                print("    %5d  %s" % (count, text))
        if leftovers:
            print("  objects the exit check found not cleaned up (runs x objects):")
            for name, count in sorted(leftovers.items(), key=lambda item: -item[1])[:10]:
                print("    %5d  %s" % (count, name))
        for run in faults:
            print()
            print("%s: run %d, seed %d, start %s: %s" % (run.fault.upper(), run.number, run.seed, run.start,
                                                          run.detail))
            print("  folder: %s" % run.folder)
            repeat = ["python3", os.path.relpath(os.path.abspath(__file__)), "--build", self.args.build,
                      "--seed", str(run.seed), "--starts", run.start, "--runs", "1",
                      "--run-seconds", str(run.budget), "--seconds", str(run.budget + 30),
                      "--shortest-run", "1"]
            if run.start_folder:
                repeat += ["--start-folder", run.start_folder]
            print("  repeat: %s" % " ".join(repeat))
            for report in run.sanitizer[:3]:
                print("  " + "\n  ".join(report.splitlines()[:25]))
            if run.stacks:
                # gdb lists the main thread last.
                main = "Thread " + run.stacks.split("\nThread ")[-1]
                print("  stacks in %s; the main thread:" % os.path.join(run.folder, "stacks.txt"))
                print("  " + "\n  ".join(main.splitlines()[:25]))
        print("report: %s" % os.path.join(self.out, "report.json"))
        failed = (bool(faults) or (self.args.require_all_screens and missing)
                  or (self.args.require_flat_memory and system_allocator and growing))
        return 1 if failed else 0


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build", help="the build folder holding zelmora_soak (build)")
    length = parser.add_mutually_exclusive_group()
    length.add_argument("--minutes", type=float, default=10, help="how long the soak plays (10)")
    length.add_argument("--seconds", type=int, help="the same in seconds")
    parser.add_argument("--seed", type=int, default=1, help="the first run's seed; each run takes the next (1)")
    parser.add_argument("--jobs", type=int, default=1, help="runs at the same time (1)")
    parser.add_argument("--run-seconds", type=int, default=120, help="the longest run (120)")
    parser.add_argument("--shortest-run", type=int, default=15,
                        help="no run starts with less time left than this (15)")
    parser.add_argument("--runs", type=int, help="stop after this many runs")
    parser.add_argument("--starts", help="the rotation of starts, comma-separated (new,board,match3-1,...,again)")
    parser.add_argument("--start-folder", help="a user folder to copy in before every run (to repeat a run)")
    parser.add_argument("--hang-seconds", type=float, default=5, help="no pass this long is a hang (5)")
    parser.add_argument("--stall-seconds", type=float, default=60,
                        help="this long behind the splash or a loading cover is a stall (60)")
    parser.add_argument("--require-all-screens", action="store_true",
                        help="fail when a screen was never reached")
    parser.add_argument("--flat-kb-per-min", type=int, default=128,
                        help="the most a screen's memory may grow in its median step (128 KiB/min)")
    parser.add_argument("--require-flat-memory", action="store_true",
                        help="fail when a screen's memory grows faster than that (release builds only)")
    parser.add_argument("--display", action="store_true",
                        help="use the display of $DISPLAY instead of SDL's dummy video driver")
    parser.add_argument("--keep", action="store_true", help="keep the folders of clean runs too")
    parser.add_argument("--out", help="the output folder (BUILD/soak/<date-time>)")
    parser.add_argument("--no-stacks", dest="stacks", action="store_false",
                        help="do not take a hung run's stacks with gdb")
    parser.add_argument("--driver", help=argparse.SUPPRESS)
    args = parser.parse_args(argv)
    if args.jobs < 1 or args.run_seconds < 1:
        parser.error("--jobs and --run-seconds must be at least 1")
    return Soak(args).soak()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
