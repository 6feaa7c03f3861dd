#!/usr/bin/env bash
# What run.sh and test.sh share: the one configuration of build/ (so running one after the other
# compiles nothing twice) and the sanitizer configuration of build-asan/. Sourced.

# Precompiled headers are rebuilt with every configuration; let the cache look past them.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime

# ludra_phase NAME: announces a phase (scripts/ci-time.sh times the phases by these lines). With
# LUDRA_PHASE_CPU set it also prints the CPU time (user, system) of all this shell has run so far.
ludra_phase() {
  echo "== $*"
  if [ -n "${LUDRA_PHASE_CPU:-}" ]; then
    local file
    file=$(mktemp)
    times > "$file"  # not in a pipe: a subshell would count only its own children
    sed -n '2s/^/-- cpu /p' "$file"
    rm -f "$file"
  fi
}

# ludra_job_cpu: with LUDRA_PHASE_CPU set, prints when a background job ends and the CPU time
# (user, system) of all it ran; called last in the job's own shell. The main shell counts a
# background job's time when the job ends, whichever phase is running then, so scripts/ci-time.sh
# takes it from that phase and gives it to the job.
ludra_job_cpu() {
  if [ -n "${LUDRA_PHASE_CPU:-}" ]; then
    local file
    file=$(mktemp)
    times > "$file"
    sed -n "2s/^/-- job cpu $(date +%s) /p" "$file"
    rm -f "$file"
  fi
}

# ludra_configure DIR [cmake options...]
# Ninja and ccache are looked for when configuring, after deps.sh has installed them, not when this
# file is sourced. The compiler goes through ccache whenever it is installed, also with
# CCACHE_DISABLE set: ccache then runs the compiler straight and the compile commands stay the
# same, so a build configured with the cache disabled (scripts/ci-time.sh) is not compiled again
# by one with it.
ludra_configure() {
  local dir=$1; shift
  local generator=() launcher=()
  command -v ninja >/dev/null && generator=(-G Ninja)
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  cmake -S . -B "$dir" "${generator[@]}" "${launcher[@]}" -DLUDRA_WERROR=ON "$@" >/dev/null
}

# The normal build: optimised, with debug information, warnings as errors.
ludra_configure_main() { ludra_configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo; }

# The sanitizer build: AddressSanitizer and UndefinedBehaviorSanitizer, no benchmarks. Unoptimised
# (optimising costs more compile time than it saves in the tests) with line tables only: the
# sanitizers' reports name files and lines, and full debug information would add a sixth. It is
# compiled with clang, which instruments code for the sanitizers in well under half the time g++
# takes (and warns where g++ does not); with no clang, with g++.
ludra_configure_asan() {
  local compilers=()
  command -v clang++ >/dev/null && compilers=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
  ludra_configure build-asan "${compilers[@]}" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
    -DCMAKE_C_FLAGS_DEBUG=-g1 -DLUDRA_SANITIZE=ON -DLUDRA_BENCH=OFF
}
