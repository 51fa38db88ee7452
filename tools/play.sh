#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/tools/install-deps.sh"
bash "$here/tools/build.sh" "$here/build"
exec "$here/build/zelmora"
