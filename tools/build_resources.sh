#!/usr/bin/env bash
# Builds the resources folder from data/: configuration files are copied (their
# scrambled twins are dropped so that they are made anew from the fresh files),
# images are drawn, sounds and music synthesised, fonts copied. The build then
# writes every scrambled twin with make_twins (data/CMakeLists.txt).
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
# The search scenes' pictures are read as JPEG 2000: each drawn picture of
# images/Search/ gets its .jp2 beside it (a backdrop "*_back" lossy, the
# rest lossless so that edges keep their exact alpha); a new picture drops
# the old scrambled twin, which the game would otherwise keep reading.
if [ -d "$out/images/Search" ] && command -v opj_compress >/dev/null 2>&1; then
  while IFS= read -r -d '' png; do
    jp2="${png%.png}.jp2"
    if [ ! -f "$jp2" ] || [ "$png" -nt "$jp2" ]; then
      rate=()
      case "$png" in *_back.png) rate=(-r 8) ;; esac
      # Four resolution levels suit the smallest items (8 pixels a side).
      opj_compress -i "$png" -o "$jp2" -n 4 "${rate[@]}" >/dev/null
      rm -f "${jp2}e"
    fi
  done < <(find "$out/images/Search" -name '*.png' -print0)
fi
if [ -f "$tools/make_sounds.sh" ]; then
  bash "$tools/make_sounds.sh" "$data" "$out"
fi
if [ -f "$tools/copy_fonts.sh" ]; then
  bash "$tools/copy_fonts.sh" "$out"
fi
