#!/usr/bin/env bash
# Builds everything else into build/ (the same configuration as run.sh, so nothing is compiled
# twice) and runs every test there; then does the same in an AddressSanitizer +
# UndefinedBehaviorSanitizer build (build-asan/, no benchmarks). Warnings are errors. Exits
# non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
source scripts/build.sh
ludra_install_deps

jobs=$(nproc)
export LUDRA_DISPLAY=headless
status=0
build_and_test() {
  local dir=$1
  ludra_phase "$dir: build"
  cmake --build "$dir" -j "$jobs"
  ludra_phase "$dir: test"
  (cd "$dir" && ctest --output-on-failure -j "$jobs") || status=1
}

ludra_phase "build: configure"
ludra_configure_main
build_and_test build

ludra_phase "build-asan: configure"
ludra_configure_asan
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build_and_test build-asan
exit $status
