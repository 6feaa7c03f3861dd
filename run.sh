#!/usr/bin/env bash
# Builds Ludra and starts it on the built-in demo content (build/ludra/).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
ludra_install_deps
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
exec build/ludra/ludra "$@"
