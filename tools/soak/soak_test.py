#!/usr/bin/env python3
"""Tests of the soak's supervisor (soak.py) against a stand-in driver whose
start name says how it misbehaves: a clean run, a crash, sanitizer reports,
a hang, a stall. Each must be found and counted, the faulty run's folder kept
with a command that repeats it, and the exit status must say so. The memory
figures and the reading of the debug log are checked on small samples."""

import json
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # nothing written into the source tree
import soak  # noqa: E402

FAKE_DRIVER = textwrap.dedent('''\
    #!/usr/bin/env python3
    import os, signal, sys, time
    args = sys.argv[1:]
    if args == ["--list-starts"]:
        print("menu\\nplayer\\nboard\\nmatch3-1")
        sys.exit(0)
    opts = dict(zip(args[0::2], args[1::2]))
    start, beat = opts["--start"], opts["--heartbeat"]
    user = os.environ["XDG_DATA_HOME"]
    def write(frames, screen, phase="running", busy=0, rss=50000):
        with open(beat + ".new", "w") as f:
            f.write("pid=%d\\nframes=%d\\nscreen=%s\\nbusy=%d\\ndialog=\\nstate=11\\nrss_kb=%d\\n"
                    "slowest_pass_ms=20\\nslowest_pass_screen=menu\\nsystem_allocator=1\\n"
                    "reached=menu,%s\\nphase=%s\\n" % (os.getpid(), frames, screen, busy, rss, screen, phase))
        os.rename(beat + ".new", beat)
    kind = start
    os.makedirs(os.path.join(user, "Kolv", "zelmora_soak"), exist_ok=True)
    with open(os.path.join(user, "Kolv", "zelmora_soak", "debug.txt"), "w") as log:
        log.write("***ERROR******\\n***ERROR***     12: (Thing:::7): went wrong\\n***ERROR******\\n")
    for frame in range(1, 8):
        write(frame, "search", busy=1 if kind == "stall" else 0)
        time.sleep(0.05)
    if kind == "crash":
        os.kill(os.getpid(), signal.SIGSEGV)
    if kind == "asan":
        sys.stderr.write("==1==ERROR: AddressSanitizer: heap-use-after-free on address 0x1\\n    #0 0x1 in f\\n")
        sys.exit(1)
    if kind == "ubsan":
        sys.stderr.write("x.cpp:10:5: runtime error: signed integer overflow\\n")
    if kind == "spin":
        while True:
            pass
    if kind in ("hang", "stall"):
        frame = 8
        while True:
            if kind == "stall":
                frame += 1
                write(frame, "loading", busy=1)
            time.sleep(0.05)
    write(8, "search", "exiting")
    write(8, "search", "ended")
''')


class SupervisorRuns(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.driver = os.path.join(self.folder.name, "fake_driver")
        with open(self.driver, "w") as out:
            out.write(FAKE_DRIVER)
        os.chmod(self.driver, 0o755)

    def tearDown(self):
        self.folder.cleanup()

    def soak(self, starts, *extra):
        """The supervisor over the stand-in driver, one run per start, all at
        once: its exit status, what it printed and its report."""
        out = os.path.join(self.folder.name, "out-" + starts.replace(",", "-"))
        count = len(starts.split(","))
        done = subprocess.run(
            [sys.executable, os.path.join(HERE, "soak.py"), "--build", self.folder.name, "--driver", self.driver,
             "--out", out, "--seconds", "30", "--runs", str(count), "--jobs", str(count), "--shortest-run", "1",
             "--hang-seconds", "1", "--stall-seconds", "1", "--no-stacks", "--starts", starts] + list(extra),
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120, check=False)
        with open(os.path.join(out, "report.json")) as report:
            return done.returncode, done.stdout.decode(), json.load(report)

    def test_each_fault_is_found_counted_and_kept(self):
        cases = {
            # the stand-in's start: counted as, what the run's line says
            "crash": ("crashed", "signal SIGSEGV"),
            "asan": ("reported", "AddressSanitizer: heap-use-after-free"),
            "ubsan": ("reported", "runtime error: signed integer overflow"),
            "hang": ("hung", "no pass for"),
            "spin": ("hung", "took"),
            "stall": ("stalled", "behind a loading cover"),
            "clean": (None, ""),
        }
        code, printed, report = self.soak(",".join(cases))
        self.assertEqual(code, 1, printed)
        self.assertEqual(report["faults"], {"crashed": 1, "reported": 2, "hung": 2, "stalled": 1}, printed)
        for run in report["runs_detail"]:
            counted, detail = cases[run["start"]]
            with self.subTest(start=run["start"]):
                self.assertEqual(run["fault"], counted)
                self.assertIn(detail, run["detail"])
                if counted:
                    self.assertTrue(os.path.isfile(os.path.join(run["folder"], "stderr.txt")), "the folder stays")
                    self.assertIn("--seed %d --starts %s --runs 1" % (run["seed"], run["start"]), printed,
                                  "the run can be repeated")

    def test_a_clean_run_passes_and_reports_what_it_saw(self):
        code, printed, report = self.soak("clean")
        self.assertEqual(code, 0, printed)
        self.assertEqual(sum(report["faults"].values()), 0)
        self.assertEqual(report["screens_reached"], ["menu", "search"])
        self.assertEqual(report["log_errors"], {"Thing: went wrong": 1})
        self.assertIsNone(report["runs_detail"][0]["folder"], "a clean run's folder goes")

    def test_a_screen_never_reached_fails_only_when_every_screen_is_required(self):
        code, _, report = self.soak("clean", "--require-all-screens")
        self.assertEqual(code, 1)
        self.assertIn("board", report["screens_missing"])


class MemoryWithinScreens(unittest.TestCase):
    @staticmethod
    def samples(stretches):
        """(screen, seconds, rss at the start, KiB per second[, seconds of
        resource loading]) -> samples every second."""
        samples, t = [], 0.0
        for stretch in stretches:
            screen, seconds, rss, slope = stretch[:4]
            loading = stretch[4] if len(stretch) > 4 else 0
            for k in range(seconds):
                samples.append({"t": t, "screen": screen, "rss_kb": rss + slope * k, "run": 1, "dialog": "",
                                "loading": k < loading})
                t += 1.0
        return samples

    def test_growth_counts_once_settled_and_only_on_long_visits(self):
        figures = soak.memory_within_screens(self.samples([
            ("menu", 10, 1000, 100),     # short: no figure
            ("search", 65, 5000, 10),    # grows 10 KiB a second throughout: a leak
            ("match3", 30, 9000, 0),     # flat
        ]))
        self.assertIsNone(figures["menu"]["most_growth_kb"])
        self.assertEqual(figures["menu"]["steps_kb"], [])
        self.assertEqual(figures["search"]["most_growth_kb"], 10 * (64 - soak.SETTLE_SECONDS))
        self.assertEqual(soak.steady_growth(figures["search"]["steps_kb"]), (600, 1.0))
        self.assertEqual(figures["match3"]["most_growth_kb"], 0)
        self.assertEqual(soak.steady_growth(figures["match3"]["steps_kb"]), (0, 0.0))

    def test_loading_and_steps_of_first_loads_are_not_growth(self):
        samples = self.samples([("menu", 70, 30000, 2000, 15)])   # resources load for 15 s
        # then pictures load in two steps, and memory stays flat otherwise
        for sample in samples[15:]:
            sample["rss_kb"] = 90000 + (3000 if sample["t"] >= 30 else 0) + (5000 if sample["t"] >= 50 else 0)
        figures = soak.memory_within_screens(samples)
        self.assertEqual(figures["menu"]["most_growth_kb"], 8000)
        steady, share = soak.steady_growth(figures["menu"]["steps_kb"])
        self.assertEqual(steady, 0)
        self.assertLess(share, 0.5)

    def test_steps_of_a_dialogs_first_opening_are_left_out_and_its_reopenings_count(self):
        def menu(reopening_grows):
            # A new dialog every 10 s, each 2000 KiB the first time; then the
            # first of them opens again every 10 s.
            samples = self.samples([("menu", 130, 50000, 0)])
            rss = 50000
            for sample in samples:
                second = int(sample["t"])
                if second % 10 == 3 and 10 <= second < 70:
                    sample["dialog"] = str(second // 10)
                    rss += 2000
                elif second % 10 == 3 and second >= 70:
                    sample["dialog"] = "1"
                    rss += 1000 if reopening_grows else 0
                sample["rss_kb"] = rss
            return soak.memory_within_screens(samples)["menu"]

        flat = menu(False)
        self.assertEqual(flat["first_opening_steps"], 6)
        self.assertEqual(soak.steady_growth(flat["steps_kb"]), (0, 0.0))
        leaking = menu(True)
        self.assertEqual(leaking["first_opening_steps"], 6)
        self.assertEqual(soak.steady_growth(leaking["steps_kb"]), (6000, 1.0))

    def test_steps_of_every_long_visit_of_a_screen_count_together(self):
        figures = soak.memory_within_screens(self.samples([
            ("search", 30, 5000, 1), ("map", 5, 0, 0), ("search", 30, 5000, 50), ("map", 5, 0, 0),
            ("search", 30, 5000, 2)]))
        self.assertEqual(figures["search"]["visits"], 3)
        self.assertEqual(figures["search"]["long_visits"], 3)
        self.assertEqual(figures["search"]["most_growth_kb"], 50 * (29 - soak.SETTLE_SECONDS))
        self.assertEqual(len(figures["search"]["steps_kb"]), 6)
        self.assertEqual(soak.steady_growth(figures["search"]["steps_kb"])[0], 2 * 10 * 6)


class DebugLogEntries(unittest.TestCase):
    def test_entries_are_grouped_by_sender_and_text_and_leftovers_counted(self):
        with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as log:
            log.write(textwrap.dedent("""\
                        43: (Game:::0): Display format: Ashift: 0
                ***ERROR******
                ***ERROR***     34658: (cfg/anims.cfg:::2280): 
                
                ----> Code: -1   File: ConfigFile.cpp   Line: 103
                
                ***Error***      FILE NOT FOUND! - cfg/anims.cfg
                ***ERROR******
                ***ERROR******
                ***ERROR***     35000: (cfg/anims.cfg:::2291): 
                ***Error***      FILE NOT FOUND! - cfg/anims.cfg
                ***ERROR******
                ***ERROR******
                ***ERROR***     13626: (TheCreditsDialog:::482): deleted while still in its scene
                     40142: (Debug:::2682): Object Not Cleaned UP: 2299-cfg/ClickAndGoAway.cfg
                     40142: (Debug:::2682): You Left 1 objects not cleaned up - out of 2679 objects used
                """))
        try:
            errors, leftovers = soak.log_errors(log.name)
        finally:
            os.remove(log.name)
        self.assertEqual(errors, {
            "cfg/anims.cfg: FILE NOT FOUND! - cfg/anims.cfg": 2,
            "TheCreditsDialog: deleted while still in its scene": 1,
        })
        self.assertEqual(leftovers, {"cfg/ClickAndGoAway.cfg": 1})


if __name__ == "__main__":
    unittest.main()
