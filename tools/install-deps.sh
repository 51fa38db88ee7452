#!/usr/bin/env bash
# Installs whatever the build, the tests and the resource pipeline need and this
# machine lacks. Safe to run again: it does nothing when all is present.
set -euo pipefail

packages=(
  cmake g++ make pkg-config ninja-build git
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libsdl-ttf2.0-dev libsdl-gfx1.2-dev libvorbis-dev
  libopenjp2-7-dev libopenjp2-tools
  libcurl4-openssl-dev lld
  clang libclang-rt-dev
  fonts-liberation2 fonts-dejavu-core fonts-noto-color-emoji
  sox libsox-fmt-all vorbis-tools espeak-ng python3 python3-pil
  xvfb xdotool imagemagick
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd="sudo"; fi
  $sudo_cmd apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
fi
