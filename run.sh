#!/usr/bin/env bash
# Builds what the program needs (the program, its libraries, the tools that make the demo content,
# the content) into build/ and starts it on the built-in demo content (build/ludra/).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
source scripts/build.sh
ludra_install_deps
ludra_phase "build: configure"
ludra_configure_main
ludra_phase "build: program"
cmake --build build -j "$(nproc)" --target program
ludra_phase "run"
exec build/ludra/ludra "$@"
