#!/usr/bin/env python3
"""The batching of light cases (batch_cases.py), on a discovered list of its own."""

import os
import re
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "batch_cases.py")

PROPS = ("PROPERTIES WORKING_DIRECTORY /b/tests SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==] "
         "ENVIRONMENT [==[SDL_VIDEODRIVER=dummy]==] [==[SDL_AUDIODRIVER=dummy]==]")


def discovered(program, cases):
    lines = []
    for case in cases:
        lines.append("add_test([=[%s/%s]=]  /b/tests/%s [==[--gtest_filter=%s]==] --gtest_also_run_disabled_tests)"
                     % (program, case, program, case))
        lines.append("set_tests_properties([=[%s/%s]=]  %s)" % (program, case, PROPS))
    lines.append("set(  %s_TESTS %s)" % (program, ";".join(program + "/" + c for c in cases)))
    return "\n".join(lines) + "\n"


class Batching(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def path(self, name):
        return os.path.join(self.dir.name, name)

    def write(self, name, text):
        with open(self.path(name), "w") as f:
            f.write(text)
        return self.path(name)

    def run_script(self, programs, costs=None, one_per_process=""):
        args = [sys.executable, SCRIPT, "--out", self.path("out.cmake"), "--one-per-process", one_per_process]
        if costs is not None:
            lines = ["%s 1 %s" % (name, cost) for name, cost in costs.items()]
            args += ["--costs", self.write("costs.txt", "\n".join(lines) + "\n---\nFailed/Case\n")]
        for program, cases in programs.items():
            args.append("%s=%s" % (program, self.write(program + ".cmake", discovered(program, cases))))
        subprocess.run(args, check=True)
        with open(self.path("out.cmake")) as f:
            text = f.read()
        tests = re.findall(r"^add_test\(\[(=*)\[(.*?)\]\1\]\s+\S+\s+\[(=*)\[--gtest_filter=(.*?)\]\3\]", text, re.M)
        return text, {name: case_filter for _, name, _, case_filter in tests}

    def test_light_cases_share_a_process_up_to_the_budget_and_heavy_ones_keep_their_own(self):
        cases = ["S.A", "S.B", "S.Heavy", "S.C", "T.D", "T.E"]
        costs = {"P/S.A": 0.2, "P/S.B": 0.2, "P/S.Heavy": 3.0, "P/S.C": 0.2, "P/T.D": 0.1, "P/T.E": 0.1}
        text, tests = self.run_script({"P": cases}, costs)
        batches = sorted(f for n, f in tests.items() if "cases from" in n)
        # 0.2 + 0.2 + 0.2 passes the 0.6 s budget only with the third: A and B
        # go together, C with D and E.
        self.assertEqual(batches, ["S.A:S.B", "S.C:T.D:T.E"])
        self.assertEqual(tests["P/S.Heavy"], "S.Heavy")
        self.assertEqual(len(tests), 3)
        # Every case runs exactly once.
        ran = [c for f in tests.values() for c in f.split(":")]
        self.assertEqual(sorted(ran), sorted(cases))
        # A batch keeps the case's environment, loses the skip rule, and
        # costs what its cases cost.
        batch_props = [l for l in text.splitlines() if "cases from S.A" in l and "ENVIRONMENT" in l]
        self.assertEqual(len(batch_props), 1)
        self.assertNotIn("SKIP_REGULAR_EXPRESSION", batch_props[0])
        self.assertIn("SKIP_REGULAR_EXPRESSION", [l for l in text.splitlines() if "S.Heavy]=]  PROPERTIES" in l][0])
        self.assertRegex(text, r"2 cases from S\.A\]\] PROPERTIES COST 0\.4000")

    def test_without_times_or_when_a_program_needs_it_every_case_keeps_its_process(self):
        _, tests = self.run_script({"P": ["S.A", "S.B"]})
        self.assertEqual(tests, {"P/S.A": "S.A", "P/S.B": "S.B"})
        costs = {"Q/S.A": 0.01, "Q/S.B": 0.01, "P/S.A": 0.01}  # P/S.B has no time
        _, tests = self.run_script({"Q": ["S.A", "S.B"], "P": ["S.A", "S.B"]}, costs, one_per_process="Q")
        self.assertEqual(set(tests), {"Q/S.A", "Q/S.B", "P/S.A", "P/S.B"})

    def test_a_program_not_built_is_reported_as_ctest_would(self):
        args = [sys.executable, SCRIPT, "--out", self.path("out.cmake"), "Gone=" + self.path("missing.cmake")]
        subprocess.run(args, check=True)
        with open(self.path("out.cmake")) as f:
            self.assertIn("add_test(Gone_NOT_BUILT Gone_NOT_BUILT)", f.read())


if __name__ == "__main__":
    unittest.main()
