#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
#   scripts/test.sh            optimised build with debug information (build/dev)
#   scripts/test.sh sanitize   AddressSanitizer and UBSan build (build/sanitize)
set -euo pipefail

cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.."

case "${1-dev}" in
  dev) preset=dev ;;
  sanitize) preset=sanitize ;;
  *)
    echo "usage: scripts/test.sh [sanitize]" >&2
    exit 2
    ;;
esac
(($# <= 1)) || { echo "usage: scripts/test.sh [sanitize]" >&2; exit 2; }

bash scripts/setup.sh

# Configuring every time is cheap and keeps the cache in step with the presets and
# the CMake files.
cmake --preset "$preset"
cmake --build --preset "$preset"
# A test without a TIMEOUT property that hangs fails after ten minutes instead of
# holding up the run.
ctest --preset "$preset" -j "$(nproc)" --timeout 600
