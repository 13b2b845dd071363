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
# The window tests draw with Mesa's software OpenGL on a virtual X server of their own,
# which must not reset whenever its last client leaves: a test connecting during the reset
# would find no display. The sound tests play on OpenAL's null device. A test without a
# TIMEOUT property that hangs fails after ten minutes instead of holding up the run.
export ALSOFT_DRIVERS=null
xvfb-run --auto-servernum --server-args="-screen 0 1920x1080x24 -nolisten tcp -noreset" \
  ctest --preset "$preset" -j "$(nproc)" --timeout 600
