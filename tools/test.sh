#!/usr/bin/env bash
# What CI runs (.ci/run): installs what is missing, checks the order of the
# layers and the format of every source, builds everything with warnings as errors and runs every test
# headless, then builds with the address and undefined-behaviour sanitizers,
# runs every test again and plays the game with random input for a minute
# (tools/soak/soak.py). ZELMORA_SKIP_SANITIZE=1 leaves out the second pass
# (for a quick run by hand). Each phase prints its wall-clock and processor
# time at the end, so that a run shows where its time went.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"

# The processor time of every finished child of this shell, in clock ticks
# (the fields after the command name of /proc/PID/stat: cutime and cstime).
ticks_per_second="$(getconf CLK_TCK)"
children_ticks() { sed 's/.*) //' "/proc/$$/stat" | awk '{ print $14 + $15 }'; }
phases=()
run_started="$(date +%s.%N)"
phase() {
    local name="$1"
    shift
    local wall0 cpu0
    wall0="$(date +%s.%N)"
    cpu0="$(children_ticks)"
    "$@"
    phases+=("$(awk -v n="$name" -v w0="$wall0" -v w1="$(date +%s.%N)" -v c0="$cpu0" -v c1="$(children_ticks)" \
        -v hz="$ticks_per_second" 'BEGIN { printf "%-20s %7.1f s %8.1f CPU-s", n, w1 - w0, (c1 - c0) / hz }')")
}
report() {
    echo "test.sh: the phases (wall clock, processor time of the phase's processes; $jobs jobs):"
    printf '  %s\n' "${phases[@]}"
    awk -v w0="$run_started" -v w1="$(date +%s.%N)" -v c="$(children_ticks)" -v hz="$ticks_per_second" \
        'BEGIN { printf "  %-20s %7.1f s %8.1f CPU-s\n", "whole run", w1 - w0, c / hz }'
}
trap report EXIT

# The sanitizer pass's tests, and beside them a minute of random play from a
# fixed seed, four games at a time, that fails on a crash, a sanitizer report
# or a hang. The games play on real time, their main loops waiting for the
# next frame: the four take about half a core, so the minute costs a whole
# minute of an otherwise idle machine when it comes after the tests. A game
# that sleeps to its next frame is run first when it wakes, ahead of the
# tests that used up their share, so the games keep their pace; the soak's
# report follows the tests'.
sanitizer_tests_and_soak() {
    local soak_log="$here/build-sanitize/soak.log" soak_pid tests_status=0 soak_status=0
    python3 "$here/tools/soak/soak.py" --build "$here/build-sanitize" --seconds 60 --seed 1 --jobs 4 \
        --run-seconds 30 >"$soak_log" 2>&1 &
    soak_pid=$!
    LSAN_OPTIONS="suppressions=$here/tests/lsan.supp" \
        ctest --test-dir "$here/build-sanitize" --output-on-failure -j "$jobs" --timeout 600 || tests_status=$?
    wait "$soak_pid" || soak_status=$?
    cat "$soak_log"
    [ "$tests_status" = 0 ] && [ "$soak_status" = 0 ]
}

phase install-deps bash "$here/tools/install-deps.sh"
phase checks bash -c "python3 '$here/tools/check_layers.py' '$here' && bash '$here/tools/check_format.sh'"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# Line tables are all the debug information a failing test's trace needs;
# full debug information makes every test program several times larger and
# its link slower.
phase build-release bash "$here/tools/build.sh" "$here/build" -DZELMORA_WERROR=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
phase test-release ctest --test-dir "$here/build" --output-on-failure -j "$jobs" --timeout 300

# The libFuzzer targets, built with clang and its sanitizers, warnings as
# errors (clang warns of what gcc lets pass), then each run once over its
# corpus: no fuzzing here, only the replay, in a user folder of its own.
# Four jobs keep the build near 40 seconds and leave the machine to the rest.
fuzz_build_and_replay() {
    local dir="$here/build-fuzz-ci" home
    cmake -S "$here" -B "$dir" -G Ninja -DZELMORA_FUZZ=ON -DZELMORA_WERROR=ON -DZELMORA_BENCHMARKS=OFF \
        -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1" -DCMAKE_C_FLAGS_DEBUG="-O1" \
        -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang >/dev/null
    cmake --build "$dir" -j 4 --target ConfigFileFuzz ImageLoadFuzz
    # The configuration target writes its files into the working directory.
    home="$(mktemp -d)"
    (cd "$home" && HOME="$home" XDG_DATA_HOME="$home/data" "$dir/tests/fuzz/ConfigFileFuzz" -runs=0 \
        "$here/tests/fuzz/corpus/config" && HOME="$home" XDG_DATA_HOME="$home/data" \
        "$dir/tests/fuzz/ImageLoadFuzz" -runs=0 "$here/tests/fuzz/corpus/image")
    rm -rf "$home"
}
phase fuzz-replay fuzz_build_and_replay

if [ "${ZELMORA_SKIP_SANITIZE:-0}" != 1 ]; then
    # -O1 as the sanitizers advise: the tests run about twice as fast as at
    # -O0 and the reports keep their lines (the test programs' own code, a
    # percent of their time, at -O0: tests/CMakeLists.txt). The framework and the game as
    # shared libraries: the instrumented test programs are then a few
    # megabytes each, not a hundred (19 GB for the suite). The resources
    # folder is the first pass's, copied: the same sources make the same
    # folder, and drawing it again would hold a core for most of a minute.
    # The first pass's case times batch the light cases a few to a process
    # (tests/batch_cases.py).
    cmake -S "$here" -B "$here/build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZELMORA_SANITIZE=ON \
        -DZELMORA_SHARED_LIBS=ON -DZELMORA_BENCHMARKS=OFF -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" \
        -DZELMORA_RESOURCES_FROM="$here/build/resources" \
        -DZELMORA_TEST_COSTS_FROM="$here/build/Testing/Temporary/CTestCostData.txt" >/dev/null
    phase build-sanitize cmake --build "$here/build-sanitize" -j "$jobs"
    phase test-sanitize+soak sanitizer_tests_and_soak
fi
