#!/usr/bin/env bash
# Places the game's font and its licence into assets/, from the pinned font package.
# Does nothing when both are there.
set -euo pipefail

cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.."

version=1.10.0
sha512=b1efff1d187c7aabc2bf98ed5a9a4d826b407a083db431c47cb24971deee2530c3d0f2cdc03dc770b4084865f392c98a18412a48e2b6980c54ddfa072c8d5f8d
font=assets/GeistMono-Regular.otf
licence=assets/GeistMono-LICENSE.txt

[[ -f "$font" && -f "$licence" ]] && exit 0

command -v npm >/dev/null 2>&1 || {
  echo "font: npm is needed to fetch the font package; install Debian's npm" >&2
  exit 1
}

work="$(mktemp -d "${TMPDIR:-/tmp}/tinsel-font.XXXXXX")"
trap 'rm -rf -- "$work"' EXIT

echo "font: fetching geist@$version"
npm pack --silent --ignore-scripts --pack-destination "$work" "geist@$version" >/dev/null
tarball="$work/geist-$version.tgz"
echo "$sha512  $tarball" | sha512sum --check --quiet -

# The package ships the mono face as a TrueType-flavoured OpenType file; the game loads it
# under the name it expects.
tar -xzf "$tarball" -C "$work" package/dist/fonts/geist-mono/GeistMono-Regular.ttf package/LICENSE.txt
mkdir -p assets
cp -- "$work/package/dist/fonts/geist-mono/GeistMono-Regular.ttf" "$font"
cp -- "$work/package/LICENSE.txt" "$licence"
echo "font: placed $font"
