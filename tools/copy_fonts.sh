#!/usr/bin/env bash
# Copies the free fonts the demo game uses into <resources>/fonts: Liberation
# Sans and DejaVu Sans from Debian's packages (fonts-liberation2,
# fonts-dejavu-core). Liberation Sans is metric-compatible with Arial, so it
# also stands in for fonts/arial.ttf, the framework's default font name.
set -euo pipefail
out="$1"
mkdir -p "$out/fonts"

find_font() {
  local name="$1" found
  for dir in /usr/share/fonts/truetype/liberation2 /usr/share/fonts/truetype/liberation \
             /usr/share/fonts/truetype/dejavu /usr/share/fonts; do
    [ -d "$dir" ] || continue
    found="$(find "$dir" -name "$name" -type f -print -quit 2>/dev/null || true)"
    if [ -n "$found" ]; then
      printf '%s\n' "$found"
      return 0
    fi
  done
  echo "copy_fonts.sh: font $name not found (install fonts-liberation2 and fonts-dejavu-core)" >&2
  return 1
}

copy_font() {
  local src
  src="$(find_font "$1")"
  cp -f "$src" "$out/fonts/$2"
}

copy_font LiberationSans-Regular.ttf LiberationSans-Regular.ttf
copy_font LiberationSans-Bold.ttf LiberationSans-Bold.ttf
copy_font LiberationSans-Italic.ttf LiberationSans-Italic.ttf
copy_font LiberationSans-Regular.ttf arial.ttf
copy_font LiberationSans-Bold.ttf arialbd.ttf
copy_font DejaVuSans.ttf DejaVuSans.ttf
copy_font DejaVuSans-Bold.ttf DejaVuSans-Bold.ttf
