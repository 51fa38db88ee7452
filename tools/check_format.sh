#!/usr/bin/env bash
# Fails when a tracked C++ source or header differs from what .clang-format
# makes of it (tools/format.sh mends that), naming each place.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
git ls-files -z '*.cpp' '*.h' | xargs -0 -r -n 50 -P "$(nproc)" clang-format --dry-run -Werror --style=file
