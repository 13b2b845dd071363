#!/usr/bin/env bash
# Installs what is missing, builds the release program and plays the game. The game keeps
# its two save files, "binds.sav" and "progress.sav", in save/ in this clone.
set -euo pipefail

cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.."
(($# == 0)) || { echo "usage: scripts/play.sh" >&2; exit 2; }

bash scripts/setup.sh

cmake --preset release >/dev/null
cmake --build --preset release --target tinsel

# The save files go to the working directory; the pictures and sounds are found next to
# the program, wherever it is started from.
mkdir -p save
cd save
exec ../build/release/bin/tinsel
