#!/usr/bin/env bash
# Builds the fuzz targets of the two save files' readers (clang, libFuzzer, ASan + UBSan)
# and runs each from its seed corpus.
#   scripts/fuzz.sh                 30 seconds per target
#   scripts/fuzz.sh -runs=1000000   any libFuzzer options in place of the time limit
# A failing input is kept in build/fuzz/artifacts/ and fails the run.
set -euo pipefail

cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.."
root="$(pwd)"

bash scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

options=("$@")
((${#options[@]} > 0)) || options=(-max_total_time=30)

artifacts="$root/build/fuzz/artifacts"
mkdir -p "$artifacts"
# New inputs go to a scratch corpus, never into the committed seeds; the targets' own
# working folders go there too. The targets change their working folder, so every path
# they are given is absolute.
scratch="$(mktemp -d "${TMPDIR:-/tmp}/tinsel-fuzz-run.XXXXXX")"
trap 'rm -rf -- "$scratch"' EXIT

run() {
  local target="$1" seeds="$2"
  shift 2
  mkdir -p "$scratch/$target"
  echo "fuzz: $target ${options[*]}"
  TMPDIR="$scratch" "$root/build/fuzz/bin/$target" -artifact_prefix="$artifacts/$target-" \
    -print_final_stats=1 "$@" "${options[@]}" "$scratch/$target" "$root/fuzz/corpus/$seeds"
}

run binds_fuzz binds -max_len=256
# The progress target keeps one game running across inputs; what it holds between them is
# not a leak, and checking for one after every input would cost most of the run.
run progress_fuzz progress -max_len=64 -detect_leaks=0
