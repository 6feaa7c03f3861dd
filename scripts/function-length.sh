#!/usr/bin/env bash
# Fails when a function in src/ runs over MAX_LINES lines, from its first line to its closing
# brace as universal-ctags finds them: a longer one is split into the steps or groups it handles.
set -euo pipefail

MAX_LINES=150
# Functions still over the bound until their split lands, as name|file. This list only shrinks:
# empty it once they are split, and add nothing to it.
LONG_FUNCTIONS_TO_SPLIT=(
  "EraseSelection|src/richedit/editor/SelectionEraser.cpp"
)

if [ "${1:-}" = --help ] || [ "${1:-}" = -h ]; then
  cat <<EOF
usage: scripts/function-length.sh [SOURCE_DIR]
Lists every function in SOURCE_DIR/src (default: this repository) longer than $MAX_LINES lines
and exits 1 if there is one not in the script's LONG_FUNCTIONS_TO_SPLIT list. Needs
universal-ctags (scripts/deps.sh installs it).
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

allowed=$(printf '%s\n' "${LONG_FUNCTIONS_TO_SPLIT[@]}")
awk -F'|' -v max="$MAX_LINES" -v allowed="$allowed" '
  BEGIN { n = split(allowed, list, "\n"); for (i = 1; i <= n; ++i) if (list[i] != "") waiting[list[i]] = 1 }
  $4 != "" && $4 - $3 + 1 > max {
    key = $1 "|" $2
    if (key in waiting) { seen[key] = 1; printf "waiting for its split: %s:%d %s (%d lines)\n", $2, $3, $1, $4 - $3 + 1; next }
    printf "%s:%d: %s is %d lines long, over %d: split it\n", $2, $3, $1, $4 - $3 + 1, max
    ++over
  }
  END {
    for (key in waiting) if (!(key in seen)) printf "no longer over %d lines: %s (take it off LONG_FUNCTIONS_TO_SPLIT)\n", max, key
    if (over) { printf "function_length: %d function(s) over %d lines\n", over, max; exit 1 }
    printf "function_length: no function over %d lines (%d checked)\n", max, NR
  }' <<< "$tags"
