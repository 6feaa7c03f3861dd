#!/usr/bin/env bash
# Builds everything else into build/ (the same configuration as run.sh, so nothing is compiled
# twice) and runs every test there; then does the same in an AddressSanitizer +
# UndefinedBehaviorSanitizer build (build-asan/, no benchmarks). Warnings are errors. Exits
# non-zero on any failure.
#
# build/'s tests mostly wait (the desktop session drives the program under a virtual X server for
# over a minute), so they run while build-asan/ compiles; the compiler runs at a lower priority so
# that the tests keep the processor time they need. Their output follows the sanitizer build's.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
source scripts/build.sh
ludra_install_deps

jobs=$(nproc)
export LUDRA_DISPLAY=headless
status=0

ludra_phase "build: configure"
ludra_configure_main
ludra_phase "build: build"
cmake --build build -j "$jobs"

ludra_phase "build: test, alongside the sanitizer build"
test_log=build/Testing/test.sh.log
mkdir -p build/Testing
(
  # Stopped (below), the job stops ctest with it.
  ctest --test-dir build --output-on-failure -j "$jobs" &
  ctest_pid=$!
  trap 'kill "$ctest_pid" 2>/dev/null' TERM
  rc=0
  wait "$ctest_pid" || rc=$?
  ludra_job_cpu
  exit $rc
) > "$test_log" 2>&1 &
test_pid=$!
# Stop the tests if the sanitizer build fails.
trap 'kill "$test_pid" 2>/dev/null || true' EXIT

ludra_phase "build-asan: configure"
ludra_configure_asan
ludra_phase "build-asan: build"
nice -n 10 cmake --build build-asan -j "$jobs"

ludra_phase "build: test, the rest"
wait "$test_pid" || status=1
trap - EXIT
cat "$test_log"

ludra_phase "build-asan: test"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j "$jobs") || status=1
exit $status
