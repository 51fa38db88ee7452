#!/usr/bin/env bash
# The tour of the demo: a frame of every screen and dialog a player can
# reach, and one contact sheet of them all, so that the whole demo can be
# looked over at once.
#
#     bash tools/tour.sh [build-folder]      (default: build)
#
# Builds what it needs, runs headless the whole play-through
# (StorylinePlayTest) and the frames it does not pass (TourTest: the splash,
# the menu's dialogs, the intro's stages, the loading picture, the pause menu
# and its dialogs, first-time balloons, skip questions, tally and skills),
# then writes
# <build-folder>/tour/contact_sheet.png and every frame beside it as a PNG.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"
tests=(TourTest StorylinePlayTest)

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --target resources "${tests[@]}"

frames="$build/test-output"
mkdir -p "$frames"
rm -f "$frames"/tour_*.bmp "$frames"/storyline_*.bmp
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# A test that fails still leaves the frames it reached: the sheet is made
# all the same, and the command fails at the end.
failed=()
for test in "${tests[@]}"; do
  "$build/tests/$test" --gtest_brief=1 || failed+=("$test")
done

# The order a player meets them: before a game, the intro, the play-through,
# then what a game offers besides it.
shopt -s nullglob
sheet=(
  "$frames"/tour_menu_*.bmp
  "$frames"/tour_intro_*.bmp
  "$frames"/storyline_*.bmp
  "$frames"/tour_game_*.bmp
)
out="$build/tour"
rm -rf "$out"
mkdir -p "$out"
py=/usr/bin/python3
[ -x "$py" ] || py=python3
"$py" "$here/tools/make_contact_sheet.py" "$out/contact_sheet.png" "${sheet[@]}"
if [ "${#failed[@]}" -gt 0 ]; then
  echo "tour: failed: ${failed[*]} (the sheet shows the frames they reached)" >&2
  exit 1
fi
