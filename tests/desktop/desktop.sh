#!/usr/bin/env bash
# The desktop session: a virtual X server (1280x1024 unless --screen says otherwise, 24 bits) with the openbox window manager,
# and the driver that runs the program in it. Exits 77 (skipped) when Xvfb or openbox is missing.
# Usage: desktop.sh DRIVER PROGRAM WORKDIR [--screen WIDTHxHEIGHT] [driver options...]
set -uo pipefail
driver=$1 program=$2 work=$3
shift 3
screen=1280x1024
if [ "${1:-}" = "--screen" ]; then
  screen=$2
  shift 2
fi
if ! command -v Xvfb >/dev/null || ! command -v openbox >/dev/null; then
  echo "skipped: Xvfb or openbox is not installed"
  exit 77
fi
mkdir -p "$work"
xvfb_pid="" wm_pid=""
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT
# The server picks a free display number and writes it to the pipe.
Xvfb -displayfd 4 -screen 0 "${screen}x24" -nolisten tcp 4>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
"$driver" --program "$program" --work "$work" --wait-wm "$@"
