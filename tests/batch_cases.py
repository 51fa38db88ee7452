#!/usr/bin/env python3
"""Writes the sanitizer build's list of tests for ctest, light cases batched.

Under the sanitizers a test process costs about 0.16 CPU-seconds before its
case runs (the dynamic loader relocating the instrumented libraries' check
data, the runtime registering their globals, the leak scan at exit), several
times what most cases cost. Each program's cases are listed by GoogleTest's
discovery as one test each; this script reads those lists and, from the
times the Release pass measured (ctest's CTestCostData.txt), runs the light
cases of a program a few at a time in one process, up to a budget, while a
case that takes longer keeps a process of its own. A case the Release pass
has no time for, or a program named with --one-per-process, keeps one
process per case, as does everything when there are no times at all.

A batch runs its cases in the order the program defines them, exactly as
the whole program would; its name gives the number of cases and the first.
A batch has no skip rule: one skipped case must not make ctest report its
neighbours as skipped, so a batch with a skipped case passes if the others
do (the Release pass reports the skip).

Every test gets the Release pass's time as its cost, so that ctest starts
the long ones first.
"""

import argparse
import os
import re
import sys

# A case is light below this many seconds in the Release pass; a batch's
# light cases add up to at most the budget (a few seconds under the
# sanitizers) and to at most this many cases.
LIGHT_SECONDS = 0.25
BATCH_BUDGET_SECONDS = 0.6
BATCH_MAX_CASES = 40

ADD_TEST = re.compile(r"^add_test\(\[(=*)\[(.*?)\]\1\]\s+(\S+)\s+\[(=*)\[--gtest_filter=(.*?)\]\4\](.*)\)\s*$")
PROPERTIES = re.compile(r"^set_tests_properties\(\[(=*)\[(.*?)\]\1\]\s+PROPERTIES\s+(.*)\)\s*$")
SKIP_PROPERTY = re.compile(r"\s*SKIP_REGULAR_EXPRESSION\s+\[(=*)\[.*?\]\1\]")


def read_costs(path):
    """ctest's record: a line per test, "name runs seconds", then "---"."""
    costs = {}
    if not path or not os.path.isfile(path):
        return costs
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.strip()
            if line == "---":
                break
            parts = line.split()
            if len(parts) == 3:
                try:
                    costs[parts[0]] = float(parts[2])
                except ValueError:
                    pass
    return costs


def bracket(text):
    """A CMake bracket argument holding text whatever it contains."""
    level = 0
    while "]" + "=" * level + "]" in text:
        level += 1
    return "[" + "=" * level + "[" + text + "]" + "=" * level + "]"


class Case:
    def __init__(self, add_line, name, exe, case_filter, rest):
        self.add_line = add_line
        self.name = name
        self.exe = exe
        self.filter = case_filter
        self.rest = rest
        self.properties = None
        self.property_lines = []


def read_cases(path):
    cases = {}
    order = []
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            added = ADD_TEST.match(line)
            if added:
                case = Case(line, added.group(2), added.group(3), added.group(5), added.group(6))
                cases[case.name] = case
                order.append(case)
                continue
            props = PROPERTIES.match(line)
            if props and props.group(2) in cases:
                case = cases[props.group(2)]
                case.property_lines.append(line)
                if case.properties is None:
                    case.properties = props.group(3)
    return order


def single(case, cost, out):
    out.append(case.add_line)
    out.extend(case.property_lines)
    if cost is not None:
        out.append("set_tests_properties(%s PROPERTIES COST %.4f)" % (bracket(case.name), cost))


def batch(program, cases, costs, out):
    if len(cases) == 1:
        single(cases[0], costs[cases[0].name], out)
        return
    first = cases[0]
    name = "%s/%d cases from %s" % (program, len(cases), first.filter)
    case_filter = ":".join(c.filter for c in cases)
    out.append("add_test(%s %s %s%s)" % (bracket(name), first.exe, bracket("--gtest_filter=" + case_filter), first.rest))
    properties = SKIP_PROPERTY.sub("", first.properties or "").strip()
    if properties:
        out.append("set_tests_properties(%s PROPERTIES %s)" % (bracket(name), properties))
    out.append("set_tests_properties(%s PROPERTIES COST %.4f)" % (bracket(name), sum(costs[c.name] for c in cases)))


def program_tests(program, path, costs, one_per_process, out):
    if not os.path.isfile(path):
        out.append("add_test(%s_NOT_BUILT %s_NOT_BUILT)" % (program, program))
        return
    pending = []
    pending_cost = 0.0

    def flush():
        nonlocal pending, pending_cost
        if pending:
            batch(program, pending, costs, out)
        pending = []
        pending_cost = 0.0

    for case in read_cases(path):
        cost = costs.get(case.name)
        light = cost is not None and cost < LIGHT_SECONDS and case.properties is not None
        if program in one_per_process or not light:
            single(case, cost, out)
            continue
        if pending and (pending_cost + cost > BATCH_BUDGET_SECONDS or len(pending) >= BATCH_MAX_CASES):
            flush()
        pending.append(case)
        pending_cost += cost
    flush()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--costs", help="the Release pass's CTestCostData.txt")
    parser.add_argument("--out", required=True, help="the ctest script to write")
    parser.add_argument("--one-per-process", default="", help="programs whose cases each need a process (;-list)")
    parser.add_argument("programs", nargs="*", help="NAME=PATH of the program's discovered tests")
    args = parser.parse_args()

    costs = read_costs(args.costs)
    one_per_process = set(filter(None, args.one_per_process.split(";")))
    out = []
    for item in args.programs:
        program, _, path = item.partition("=")
        program_tests(program, path, costs, one_per_process, out)
    tmp = args.out + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")
    os.replace(tmp, args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
