#!/usr/bin/env bash
# What run.sh and test.sh share: the one configuration of build/ (so running one after the other
# compiles nothing twice) and the sanitizer configuration of build-asan/. Sourced.

LUDRA_GENERATOR=()
command -v ninja >/dev/null && LUDRA_GENERATOR=(-G Ninja)
LUDRA_LAUNCHER=()
if command -v ccache >/dev/null && [ -z "${CCACHE_DISABLE:-}" ]; then
  LUDRA_LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  # Precompiled headers are rebuilt with every configuration; let the cache look past them.
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
fi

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

# ludra_configure DIR [cmake options...]
ludra_configure() {
  local dir=$1; shift
  cmake -S . -B "$dir" "${LUDRA_GENERATOR[@]}" "${LUDRA_LAUNCHER[@]}" -DLUDRA_WERROR=ON "$@" >/dev/null
}

# The normal build: optimised, with debug information, warnings as errors.
ludra_configure_main() { ludra_configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo; }

# The sanitizer build: AddressSanitizer and UndefinedBehaviorSanitizer, no benchmarks. Unoptimised
# (optimising costs more compile time than it saves in the tests) with line tables only: the
# sanitizers' reports name files and lines, and full debug information would add a sixth.
ludra_configure_asan() {
  ludra_configure build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 \
    -DLUDRA_SANITIZE=ON -DLUDRA_BENCH=OFF
}
