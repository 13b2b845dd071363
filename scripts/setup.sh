#!/usr/bin/env bash
# Installs whichever Debian packages listed in scripts/packages.txt are missing, then places
# the font (scripts/font.sh). Prints nothing and touches no package tool but dpkg-query when
# everything is present.
set -euo pipefail

here="$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)"
list="$here/packages.txt"

fail() {
  echo "setup: $*" >&2
  exit 1
}

[[ -r "$list" ]] || fail "cannot read $list"
command -v dpkg-query >/dev/null 2>&1 ||
  fail "dpkg-query not found; the set-up needs Debian 12 (apt and dpkg)"

# The package names: comments and blank lines dropped, one name per line.
wanted=()
while IFS= read -r line || [[ -n "$line" ]]; do
  read -ra words <<<"${line%%#*}"
  wanted+=("${words[@]}")
done <"$list"

# Prints the names among "$@" that are not installed; one dpkg-query call for all.
missing_of() {
  local -A installed=()
  local pkg status
  # dpkg-query exits 1 and complains on stderr about names it does not know; those
  # simply count as missing.
  while IFS=$'\t' read -r pkg status; do
    [[ "$status" == installed ]] && installed["$pkg"]=1
  done < <(dpkg-query -W -f='${Package}\t${db:Status-Status}\n' -- "$@" 2>/dev/null || true)
  for pkg in "$@"; do
    [[ -n "${installed[$pkg]-}" ]] || echo "$pkg"
  done
}

# The font package comes through npm; Debian's npm is taken only where none is on the PATH,
# since a Node.js from elsewhere brings its own.
command -v npm >/dev/null 2>&1 || wanted+=(npm)

mapfile -t missing < <(missing_of "${wanted[@]}")
if ((${#missing[@]} == 0)); then
  exec bash "$here/font.sh"
fi

echo "setup: installing missing packages: ${missing[*]}"

if ((EUID == 0)); then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  # Without a terminal sudo must not wait for a password nobody can type.
  if [[ -t 0 ]]; then as_root=(sudo); else as_root=(sudo -n); fi
else
  fail "not root and sudo is not available; as root run: apt-get install ${missing[*]}"
fi

apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -qq
  -o DPkg::Lock::Timeout=300)

# apt's and dpkg's progress goes to a log that is shown only when a step fails;
# error messages (standard error) always show.
log="$(mktemp "${TMPDIR:-/tmp}/tinsel-setup.XXXXXX")"
trap 'rm -f -- "$log"' EXIT
run() {
  local what="$1"
  shift
  if ! "$@" >"$log"; then
    cat -- "$log" >&2
    fail "$what failed"
  fi
}

run "apt-get update" "${apt[@]}" update
run "apt-get install ${missing[*]}" "${apt[@]}" install -y --no-install-recommends -- "${missing[@]}"

mapfile -t still < <(missing_of "${missing[@]}")
((${#still[@]} == 0)) || fail "still missing after apt-get install: ${still[*]}"
echo "setup: done"
bash "$here/font.sh"
