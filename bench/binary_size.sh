#!/usr/bin/env bash
# Builds the release program and prints the size of its stripped copy, then where the bytes
# go: its larger sections, and the code and data of its own symbols by top-level namespace
# (the standard library's and others' inlined into it included).
set -euo pipefail

cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.."
(($# == 0)) || { echo "usage: bench/binary_size.sh" >&2; exit 2; }

bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target tinsel >/dev/null

program=build/release/bin/tinsel
stripped="$(mktemp "${TMPDIR:-/tmp}/tinsel-stripped.XXXXXX")"
trap 'rm -f -- "$stripped"' EXIT
strip -o "$stripped" "$program"

echo "release program: $(stat -c %s "$program") bytes; stripped: $(stat -c %s "$stripped") bytes"
echo
echo "sections of the stripped program over 4 KiB:"
size -A "$stripped" | awk 'NR > 2 && $2 > 4096 { printf "  %-20s %9d\n", $1, $2 }'
echo
echo "symbols by namespace (bytes):"
nm -C --size-sort -S -t d "$program" | awk '
  NF >= 4 {
    size = $2 + 0
    name = $4
    for (i = 5; i <= NF; ++i) name = name " " $i
    sub(/^(void|bool|int|unsigned|char|float|double|long|auto|decltype\(auto\)) /, "", name)
    space = match(name, /^[A-Za-z_][A-Za-z_0-9]*::/) ? substr(name, 1, RLENGTH - 2) : "(global)"
    total[space] += size
  }
  END { for (space in total) printf "  %-20s %9d\n", space, total[space] }' | sort -k2 -n -r | head -15
