#!/usr/bin/env bash
# What CI runs (.ci/run): installs what is missing, checks the order of the
# layers and the format of every source, builds everything with warnings as errors and runs every test
# headless, then builds with the address and undefined-behaviour sanitizers
# and runs every test again. ZELMORA_SKIP_SANITIZE=1 leaves out the second
# pass (for a quick run by hand).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"
bash "$here/tools/install-deps.sh"
python3 "$here/tools/check_layers.py" "$here"
bash "$here/tools/check_format.sh"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

bash "$here/tools/build.sh" "$here/build" -DZELMORA_WERROR=ON
(cd "$here/build" && ctest --output-on-failure -j "$jobs" --timeout 300)

if [ "${ZELMORA_SKIP_SANITIZE:-0}" != 1 ]; then
    cmake -S "$here" -B "$here/build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZELMORA_SANITIZE=ON \
        -DZELMORA_BENCHMARKS=OFF >/dev/null
    cmake --build "$here/build-sanitize" -j "$jobs"
    (cd "$here/build-sanitize" && LSAN_OPTIONS="suppressions=$here/tests/lsan.supp" \
        ctest --output-on-failure -j "$jobs" --timeout 600)
fi
