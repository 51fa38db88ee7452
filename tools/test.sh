#!/usr/bin/env bash
# What CI runs (.ci/run): installs what is missing, checks the order of the
# layers and the format of every source, builds everything with warnings as errors and runs every test
# headless, then builds with the address and undefined-behaviour sanitizers,
# runs every test again and plays the game with random input for a minute
# (tools/soak/soak.py). ZELMORA_SKIP_SANITIZE=1 leaves out the second pass
# (for a quick run by hand).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"
bash "$here/tools/install-deps.sh"
python3 "$here/tools/check_layers.py" "$here"
bash "$here/tools/check_format.sh"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# Line tables are all the debug information a failing test's trace needs;
# full debug information makes every test program several times larger and
# its link slower.
bash "$here/tools/build.sh" "$here/build" -DZELMORA_WERROR=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
(cd "$here/build" && ctest --output-on-failure -j "$jobs" --timeout 300)

if [ "${ZELMORA_SKIP_SANITIZE:-0}" != 1 ]; then
    # -O1 as the sanitizers advise: the tests run about twice as fast as at
    # -O0 and the reports keep their lines. The framework and the game as
    # shared libraries: the instrumented test programs are then a few
    # megabytes each, not a hundred (19 GB for the suite).
    cmake -S "$here" -B "$here/build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZELMORA_SANITIZE=ON \
        -DZELMORA_SHARED_LIBS=ON -DZELMORA_BENCHMARKS=OFF -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" >/dev/null
    cmake --build "$here/build-sanitize" -j "$jobs"
    (cd "$here/build-sanitize" && LSAN_OPTIONS="suppressions=$here/tests/lsan.supp" \
        ctest --output-on-failure -j "$jobs" --timeout 600)
    # A minute of random play from a fixed seed, four games at a time: fails
    # on a crash, a sanitizer report or a hang.
    python3 "$here/tools/soak/soak.py" --build "$here/build-sanitize" --seconds 60 --seed 1 --jobs 4 \
        --run-seconds 30
fi
