#!/usr/bin/env bash
# Builds the resources folder from data/: configuration files are copied (their
# scrambled twins are dropped so that they are made anew from the fresh files),
# images are drawn, sounds and music synthesised, fonts copied.
set -euo pipefail
data="$1"
out="$2"
tools="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

mkdir -p "$out"
rm -rf "$out/cfg"
cp -r "$data/cfg" "$out/cfg"
mkdir -p "$out/images" "$out/fonts" "$out/music" "$out/sounds"

# Pillow lives with the system's interpreter; the python3 on PATH may lack it.
py=/usr/bin/python3
[ -x "$py" ] || py=python3
if [ -f "$tools/make_images.py" ]; then
  "$py" "$tools/make_images.py" "$data" "$out"
fi
if [ -f "$tools/make_sounds.sh" ]; then
  bash "$tools/make_sounds.sh" "$data" "$out"
fi
if [ -f "$tools/copy_fonts.sh" ]; then
  bash "$tools/copy_fonts.sh" "$out"
fi
