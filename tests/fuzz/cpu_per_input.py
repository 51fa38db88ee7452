#!/usr/bin/env python3
"""Processor time of a fuzz target per input, the slowest first: each input
runs in a process of its own (the libFuzzer binary with -runs=1), less the
median start-up of the binary on an empty input. Wall time says little on a
busy machine, and a sanitizer build decodes several times slower: judge the
loader's own time with a build made with -DZELMORA_FUZZ_SANITIZERS=OFF.

    python3 tests/fuzz/cpu_per_input.py build-fuzz-nosan/tests/fuzz/ImageLoadFuzz CORPUS [SLOW-UNITS ...]

Exits with 1 when an input takes more than --limit seconds (2).
"""
import argparse
import os
import resource
import statistics
import subprocess
import sys
import tempfile


def processor_seconds(binary, path):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run([binary, "-runs=1", "-rss_limit_mb=4096", path], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=False,
                   env=dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy"))
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("binary")
    parser.add_argument("inputs", nargs="+", help="input files or folders of them")
    parser.add_argument("--limit", type=float, default=2.0, help="the most processor seconds an input may take (2)")
    parser.add_argument("--show", type=int, default=15, help="how many of the slowest to list (15)")
    args = parser.parse_args(argv)
    files = []
    for item in args.inputs:
        if os.path.isdir(item):
            files += [os.path.join(item, name) for name in sorted(os.listdir(item))]
        else:
            files.append(item)
    with tempfile.NamedTemporaryFile() as empty:
        start_up = statistics.median(processor_seconds(args.binary, empty.name) for _ in range(5))
    timed = sorted(((processor_seconds(args.binary, f) - start_up, f) for f in files), reverse=True)
    print("%d inputs; start-up of the binary %.3f s, taken off each" % (len(timed), start_up))
    for seconds, path in timed[:args.show]:
        print("%8.3f s  %s" % (seconds, path))
    over = [path for seconds, path in timed if seconds > args.limit]
    print("over %.1f s: %d" % (args.limit, len(over)))
    return 1 if over else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
