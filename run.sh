#!/usr/bin/env bash
# Builds what the program needs (the program, its libraries, the tools that make the demo content,
# the content) into build/ and starts it on the built-in demo content (build/ludra/).
set -euo pipefail
cd "$(dirname "$0")"
# Without a display the program would run on the invisible virtual screen, showing nothing and never
# ending: say so and stop before building. LUDRA_DISPLAY=headless asks for that screen on purpose.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ "${LUDRA_DISPLAY:-}" != headless ]; then
  echo "run.sh: there is no display (DISPLAY is not set): start it in a desktop session, or over ssh -X" >&2
  exit 1
fi
source scripts/deps.sh
source scripts/build.sh
ludra_install_deps
ludra_phase "build: configure"
ludra_configure_main
ludra_phase "build: program"
cmake --build build -j "$(nproc)" --target program
ludra_phase "run"
exec build/ludra/ludra "$@"
