#!/usr/bin/env bash
# Applies .clang-format to every tracked C++ source and header, in place.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
git ls-files -z '*.cpp' '*.h' | xargs -0 -r -n 50 -P "$(nproc)" clang-format -i --style=file
