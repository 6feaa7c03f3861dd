#!/usr/bin/env bash
# Fails when a function in src/ runs over MAX_LINES lines, from its first line to its closing
# brace as universal-ctags finds them: a longer one is split into the steps or groups it handles.
set -euo pipefail

MAX_LINES=150

if [ "${1:-}" = --help ] || [ "${1:-}" = -h ]; then
  cat <<EOF
usage: scripts/function-length.sh [SOURCE_DIR]
Lists every function in SOURCE_DIR/src (default: this repository) longer than $MAX_LINES lines
and exits 1 if there is one. Needs universal-ctags (scripts/deps.sh installs it).
EOF
  exit 0
fi
cd "${1:-$(dirname "$0")/..}"

if ! ctags --version 2>/dev/null | grep -q 'Universal Ctags'; then
  echo "function_length: universal-ctags is not installed (scripts/deps.sh installs it); nothing was checked" >&2
  exit 1
fi

tags=$(ctags -R --languages=C++ --kinds-C++=f --fields=+ne -x --_xformat='%N|%F|%n|%e' src)
if [ -z "$tags" ]; then
  echo "function_length: ctags found no function in $(pwd)/src" >&2
  exit 1
fi

awk -F'|' -v max="$MAX_LINES" '
  $4 != "" && $4 - $3 + 1 > max {
    printf "%s:%d: %s is %d lines long, over %d: split it\n", $2, $3, $1, $4 - $3 + 1, max
    ++over
  }
  END {
    if (over) { printf "function_length: %d function(s) over %d lines\n", over, max; exit 1 }
    printf "function_length: no function over %d lines (%d checked)\n", max, NR
  }' <<< "$tags"
