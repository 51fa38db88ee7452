#!/usr/bin/env bash
# Configures and builds the project into build/ (or the folder given as $1).
# Further arguments go to the configure step (tools/test.sh passes
# -DZELMORA_WERROR=ON).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"
shift || true
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
