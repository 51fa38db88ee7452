#!/usr/bin/env bash
# Synthesises the demo game's sound effects and music with sox as Ogg Vorbis
# into <resources>/sounds and <resources>/music. Every sound is a fraction of
# a second, the music piece a few seconds; sox runs in repeatable mode and
# without dither, so the same script gives the same sounds on every build.
# Usage: make_sounds.sh <data-folder> <resources-folder>
set -euo pipefail
out="$2"
mkdir -p "$out/sounds" "$out/music"

if ! command -v sox >/dev/null 2>&1; then
  echo "make_sounds.sh: sox is missing (apt-get install sox libsox-fmt-all)" >&2
  exit 1
fi

# One effect: file name (without .ogg), then sox's effect arguments.
effect() {
  local name="$1"
  shift
  sox -R -D -q -n -r 22050 -c 2 -C 3 "$out/sounds/$name.ogg" "$@"
}

effect click        synth 0.06 sine 1800 fade 0 0.06 0.04 vol 0.5
effect select       synth 0.12 sine 1200:1600 fade 0 0.12 0.06 vol 0.5
effect popup        synth 0.25 sine 500:900 fade 0.01 0.25 0.1 vol 0.5
effect goto         synth 0.30 triangle 400:800 fade 0.01 0.3 0.1 vol 0.5
effect match        synth 0.20 sine 880 synth 0.20 sine mix 1320 fade 0 0.2 0.08 vol 0.5
effect mismatch     synth 0.30 square 180:120 fade 0 0.3 0.1 vol 0.3
effect wrong        synth 0.25 sawtooth 220:160 fade 0 0.25 0.1 vol 0.3
effect hint         synth 0.40 sine 660:990 tremolo 12 60 fade 0.02 0.4 0.15 vol 0.5
effect time_lost    synth 0.35 square 300:150 fade 0 0.35 0.1 vol 0.3
effect win          synth 0.8 sine 523 synth 0.8 sine mix 659 synth 0.8 sine mix 784 fade 0.02 0.8 0.3 vol 0.5
effect lose         synth 0.8 sine 392:196 fade 0.02 0.8 0.3 vol 0.5
effect long         synth 2.0 sine 220 tremolo 3 40 fade 0.1 2.0 0.5 vol 0.4
# A group of numbered steps with a gap: step1, step2 and step4, no step3.
effect step1        synth 0.08 pinknoise fade 0 0.08 0.06 vol 0.4
effect step2        synth 0.08 brownnoise fade 0 0.08 0.06 vol 0.4
effect step4        synth 0.08 whitenoise lowpass 2000 fade 0 0.08 0.06 vol 0.3
effect gem1         synth 0.15 sine 1047 fade 0 0.15 0.1 vol 0.4
effect gem2         synth 0.15 sine 1175 fade 0 0.15 0.1 vol 0.4
effect gem3         synth 0.15 sine 1319 fade 0 0.15 0.1 vol 0.4

# The jewel board: beams switched on and off, a jewel set in place, a hot
# spot's stone sliding, squares turning plain or gold, the solved board.
effect beam_on      synth 0.25 sine 660:1320 synth 0.25 sine mix 990:1980 fade 0.01 0.25 0.12 vol 0.45
effect beam_off     synth 0.25 sine 1320:660 synth 0.25 sine mix 990:495 fade 0.01 0.25 0.12 vol 0.45
effect place_ok     synth 0.30 sine 784 synth 0.30 sine mix 1175 fade 0.01 0.3 0.15 vol 0.45
effect stone_slide  synth 0.45 brownnoise lowpass 600 tremolo 18 50 fade 0.05 0.45 0.15 vol 0.6
effect square_plain synth 0.15 sine 330:220 fade 0 0.15 0.1 vol 0.4
effect square_gold  synth 0.20 sine 1568 synth 0.20 sine mix 2093 fade 0 0.2 0.15 vol 0.35
effect board_solved synth 1.2 sine 523:1047 synth 1.2 sine mix 659:1319 synth 1.2 sine mix 784:1568 tremolo 6 30 fade 0.02 1.2 0.5 vol 0.45
# The developer keys' acknowledgement: a quick rising double chirp.
effect cheat        synth 0.12 sine 880:1760 synth 0.12 sine mix 1320:2640 fade 0 0.12 0.05 repeat 1 vol 0.4

# The scarab's wings: a low buzz that loops without a seam while it flies.
effect scarab_1     synth 0.5 sawtooth 150 synth 0.5 sine mix 300 tremolo 35 60 lowpass 1400 vol 0.3

# The left panel: a clock tick, the time penalty's falling buzz, a counting
# blip, three coins' chime and points rolling into the score.
effect clock_tick     synth 0.05 square 2400 vol 0.35 highpass 1200 fade 0 0.05 0.03
effect time_deduction synth 0.50 sawtooth 440:110 vol 0.35 lowpass 1800 fade 0.01 0.5 0.2
effect player_score   synth 0.07 sine 1568 fade 0 0.07 0.04 vol 0.35
effect coins_found    synth 0.6 sine 1047 synth 0.6 sine mix 1319 synth 0.6 sine mix 1568 tremolo 10 40 fade 0.01 0.6 0.3 vol 0.45
effect rolling_score  synth 0.40 square 880:1760 vol 0.25 tremolo 30 80 lowpass 3000 fade 0.01 0.4 0.15

# The menu music: a slow arpeggio of four-second length that loops cleanly.
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
notes=(262 330 392 523 392 330 262 196)
parts=()
i=0
for f in "${notes[@]}"; do
  sox -R -D -q -n -r 22050 -c 2 "$tmp/n$i.wav" synth 0.5 sine "$f" synth 0.5 sine mix "$((f * 2))" \
      fade 0.02 0.5 0.15 vol 0.35
  parts+=("$tmp/n$i.wav")
  i=$((i + 1))
done
sox -R -D -q "${parts[@]}" -C 3 "$out/music/main_menu.ogg"

# The match-3 board: a rising match chime per cascade step, landings, the
# fall of a fresh board, coins and buried covers.
effect gem4         synth 0.15 sine 1397 fade 0 0.15 0.1 vol 0.4
effect gem5         synth 0.15 sine 1568 fade 0 0.15 0.1 vol 0.4
effect gem6         synth 0.15 sine 1760 fade 0 0.15 0.1 vol 0.4
m3_step=2
for f in 988 1109 1245 1397 1568 1760; do
  effect "m3_match$m3_step" synth 0.20 sine "$f" synth 0.20 sine mix "$((f * 3 / 2))" fade 0 0.2 0.08 vol 0.5
  m3_step=$((m3_step + 1))
done
effect m3_fall          synth 0.07 pinknoise lowpass 1500 fade 0 0.07 0.05 vol 0.3
effect m3_gold_matched  synth 0.35 sine 1319 synth 0.35 sine mix 1976 tremolo 20 50 fade 0 0.35 0.15 vol 0.5
effect m3_buried_appear synth 0.30 brownnoise lowpass 800 fade 0.02 0.3 0.15 vol 0.5
effect m3_buried_burst  synth 0.25 whitenoise lowpass 1200 fade 0 0.25 0.2 vol 0.5
effect m3_mouseover     synth 0.05 sine 2200 fade 0 0.05 0.04 vol 0.25
effect m3_ting          synth 0.30 sine 2637 fade 0 0.3 0.25 vol 0.4
effect m3_gold_fall     synth 0.40 sine 1200:400 fade 0 0.4 0.2 vol 0.4
# The skills dialog: a bought skill level.
effect purchase_skill  synth 0.5 sine 784 synth 0.5 sine mix 1175 synth 0.5 sine mix 1568 fade 0.01 0.5 0.25 vol 0.45
# The splash music: a soft rising figure over a low drone, eight seconds,
# to go with the splash animation.
splash=()
i=0
for f in 196 247 294 392 294 247 330 392; do
  sox -R -D -q -n -r 22050 -c 2 "$tmp/s$i.wav" synth 1.0 sine "$f" synth 1.0 sine mix 98 \
      fade 0.1 1.0 0.4 vol 0.3
  splash+=("$tmp/s$i.wav")
  i=$((i + 1))
done
sox -R -D -q "${splash[@]}" -C 3 "$out/music/splash.ogg"

# The intro cut-scene: the curtain's sweep, the projector starting and its
# running clatter (looped), a slide dropping into the gate, a page turning in
# the journal, and the seven voice-over phrases of the slides (3 to 6 s
# each). The phrases are spoken by espeak-ng when it is installed; without
# it each becomes a hummed phrase of its own melody, so the cut-scene keeps
# its timing either way.
effect curtain          synth 1.6 pinknoise band 900 700 tremolo 3 30 fade 0.3 1.6 0.7 vol 0.5
effect projector_start  synth 1.0 square 14:26 gain -8 synth 1.0 brownnoise mix lowpass 900 fade 0 1.0 0.3 vol 0.5
effect projector_loop   synth 1.0 square 24 gain -8 lowpass 1200 synth 1.0 brownnoise mix lowpass 500 tremolo 24 40 vol 0.35
effect slide_change     synth 0.2 sine 140:90 synth 0.2 whitenoise mix highpass 300 fade 0 0.2 0.15 vol 0.5
effect page_shuffle     synth 0.35 pinknoise highpass 1200 tremolo 30 70 fade 0.02 0.35 0.2 vol 0.4
vo_lines=(
  "A parcel came from the desert: a brass scarab, a torn map, and a note."
  "Across the great dunes I went, with good boots and too much tea."
  "At Base Camp, the tents stood waiting. But the Professor was gone."
  "In the market, the spice sellers laughed about a blue door."
  "Beyond it rose a temple, sealed by a gate of jewels."
  "And far to the east, an oasis kept its secret under the palms."
  "Somewhere beneath the sand, the Sunken Lantern is waiting."
)
vo_notes=("220 247 262 247 220" "196 220 247 294 262" "262 247 220 196 220" "247 294 330 294 247"
          "220 262 330 262 294" "196 247 294 330 392" "294 262 247 220 196")
for n in 1 2 3 4 5 6 7; do
  raw="$tmp/vo$n.wav"
  if command -v espeak-ng >/dev/null 2>&1; then
    espeak-ng -v en-gb -s 150 -p 45 -w "$tmp/vo${n}_speech.wav" "${vo_lines[$((n - 1))]}"
    sox -R -D -q "$tmp/vo${n}_speech.wav" -r 22050 -c 2 "$raw" reverb 15 pad 0.1 0.2
  else
    parts=()
    i=0
    for f in ${vo_notes[$((n - 1))]}; do
      sox -R -D -q -n -r 22050 -c 2 "$tmp/vo${n}_$i.wav" synth 0.8 sawtooth "$f" synth 0.8 sine amod 5 \
          lowpass 1100 tremolo 6 40 fade 0.08 0.8 0.25 vol 0.3
      parts+=("$tmp/vo${n}_$i.wav")
      i=$((i + 1))
    done
    sox -R -D -q "${parts[@]}" "$raw" pad 0.2 0.2
  fi
  # Keep every phrase between 3 and 6 seconds.
  length=$(soxi -D "$raw")
  if awk "BEGIN { exit !($length > 5.8) }"; then
    sox -R -D -q "$raw" "$tmp/vo${n}_fit.wav" tempo -s "$(awk "BEGIN { print $length / 5.6 }")"
  elif awk "BEGIN { exit !($length < 3.2) }"; then
    sox -R -D -q "$raw" "$tmp/vo${n}_fit.wav" pad 0 "$(awk "BEGIN { print 3.3 - $length }")"
  else
    cp "$raw" "$tmp/vo${n}_fit.wav"
  fi
  sox -R -D -q "$tmp/vo${n}_fit.wav" -C 3 "$out/sounds/intro_vo_$n.ogg"
done
# The map: the X that reveals an unlocked place, a rising shimmer over a
# soft whoosh of sand.
effect x_reveal     synth 0.9 sine 660:1320 synth 0.9 pinknoise mix lowpass 2500 tremolo 12 40 fade 0.02 0.9 0.45 vol 0.45
# The match-3 screen's play: the wand's blast and its humming loop, the
# Ready and Go calls; a hint coin spent and the loss sting (of every screen);
# and the music under the level-end dialogs.
effect m3_goldblast   synth 0.45 whitenoise lowpass 2500 synth 0.45 sine mix 1760:440 fade 0 0.45 0.3 vol 0.5
effect m3_wand_loop   synth 1.00 sine 1047 synth 1.00 sine mix 1568 tremolo 6 60 vol 0.2
effect m3_ready       synth 0.35 sine 523 synth 0.35 sine mix 659 fade 0.01 0.35 0.15 vol 0.5
effect m3_go          synth 0.45 sine 784 synth 0.45 sine mix 1047 fade 0.01 0.45 0.2 vol 0.55
effect m3_hint_use    synth 0.30 sine 660:1320 fade 0.01 0.3 0.1 vol 0.5
effect m3_lose_sting  synth 0.8 sawtooth 330:165 lowpass 1500 fade 0.01 0.8 0.4 vol 0.4
upgrade=()
i=0
for f in 220 277 330 440 330 277 247 294; do
  sox -R -D -q -n -r 22050 -c 2 "$tmp/u$i.wav" synth 0.6 sine "$f" synth 0.6 sine mix "$((f * 3 / 2))" \
      fade 0.05 0.6 0.2 vol 0.3
  upgrade+=("$tmp/u$i.wav")
  i=$((i + 1))
done
sox -R -D -q "${upgrade[@]}" -C 3 "$out/music/upgrademenu.ogg"
# The screens' music (cfg/music.cfg): one short piece per screen that loops
# cleanly, and the pieces of the search sequences (the base camp's two sets,
# which the market borrows, the temple and the oasis), each a figure of
# half-second notes over a soft fifth, in keys of their own.
# Arguments: file name (without .ogg), waveform, then the notes in Hz.
screen_tune() {
  local name="$1" wave="$2"
  shift 2
  local notes=("$@") pieces=() n=0
  for f in "${notes[@]}"; do
    sox -R -D -q -n -r 22050 -c 2 "$tmp/${name}_$n.wav" synth 0.5 "$wave" "$f" \
        synth 0.5 sine mix "$((f * 3 / 2))" fade 0.03 0.5 0.18 vol 0.3
    pieces+=("$tmp/${name}_$n.wav")
    n=$((n + 1))
  done
  sox -R -D -q "${pieces[@]}" -C 3 "$out/music/$name.ogg"
}
screen_tune map           triangle 294 370 440 587 440 370 330 294
screen_tune journal       sine     262 330 392 330 349 294 262 247
screen_tune zelmora       square   392 494 587 494 440 523 392 370
screen_tune ejb           triangle 220 262 330 294 247 294 262 220
screen_tune upgradedialog sine     523 659 784 659 698 587 523 494
screen_tune search1       sine     330 392 494 392 440 392 330 294
screen_tune search2       triangle 349 440 523 440 466 392 349 330
screen_tune search3       sine     247 311 370 311 330 294 247 220
screen_tune search4       sine     294 349 440 349 392 349 294 262
screen_tune search5       triangle 277 349 415 349 370 330 277 262
# The temple: a dark figure with a lowered second; the oasis: an open,
# five-note figure.
screen_tune temple1       sine     220 233 277 330 277 233 220 208
screen_tune temple2       triangle 196 208 247 294 262 247 208 196
screen_tune oasis1        sine     392 440 494 587 659 587 494 440
screen_tune oasis2        triangle 330 392 440 494 440 392 330 294
# The search screens: a find of a clue item, a jewel and a coin, and the two
# stings of a won search (a search done; the level's searches all done).
effect search_item_found  synth 0.25 sine 880:1320 fade 0 0.25 0.12 vol 0.45
effect search_zovor_found synth 0.35 sine 1319 synth 0.35 sine mix 1760 tremolo 18 40 fade 0 0.35 0.2 vol 0.45
effect search_coin_found  synth 0.20 sine 2093 synth 0.20 sine mix 2637 fade 0 0.2 0.15 vol 0.4
effect search_win_sting1  synth 0.60 sine 523:784 synth 0.60 sine mix 659:988 fade 0 0.6 0.3 vol 0.45
effect search_win_sting2  synth 0.90 sine 523:1047 synth 0.90 sine mix 659:1319 tremolo 8 30 fade 0 0.9 0.4 vol 0.45
# The search screens' hint: a rising shimmer as its sparkles set off.
effect search_hint_reveal synth 0.45 sine 1047:2093 synth 0.45 sine mix 1319:2637 tremolo 16 50 fade 0.01 0.45 0.25 vol 0.4
