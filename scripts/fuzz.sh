#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer) in
# build-fuzz/ and fuzzes each one for a while on a scratch copy of its seed corpus, then prints a
# table of what every target did and found.
set -euo pipefail

usage() {
  cat <<'USAGE'
Usage: scripts/fuzz.sh [-j N] [--rss MB] [--only NAME[,NAME...]] [SECONDS]

Builds every fuzz target of fuzz/ with clang (LUDRA_FUZZ, sanitizers on) in build-fuzz/, then runs
each one for SECONDS seconds (default 60), N at a time (default: one per core), with a timeout of
5 seconds an input and a memory limit of MB megabytes (default 2048). Each run starts from a
scratch copy of the target's seed corpus (fuzz/corpus/NAME/), so the seeds stay as they are; the
RTF and HTML targets splice in the words of fuzz/dict/rtf.dict and fuzz/dict/html.dict, the dvf,
metafile, richdoc_text and richdoc_styles targets those of the dictionary of their own name.
--only runs just the named targets (without the "fuzz_" prefix).

Prints a table: target, runs, executions a second, coverage (edges), findings (crashes, timeouts,
out-of-memory and leak reports). Logs and findings stay in build-fuzz/runs/<time>/. The exit status
is 1 when anything was found.
USAGE
}

repo=$(cd "$(dirname "$0")/.." && pwd)
seconds=60
jobs=$(nproc)
rss=2048
only=""
while [ $# -gt 0 ]; do
  case $1 in
    -h|--help) usage; exit 0 ;;
    -j) jobs=${2:?-j needs a number}; shift 2 ;;
    -j*) jobs=${1#-j}; shift ;;
    --rss) rss=${2:?--rss needs a number}; shift 2 ;;
    --only) only=${2:?--only needs target names}; shift 2 ;;
    -*) usage >&2; exit 2 ;;
    *) seconds=$1; shift ;;
  esac
done
for n in "$seconds" "$jobs" "$rss"; do
  if ! [[ $n =~ ^[1-9][0-9]*$ ]]; then
    echo "fuzz.sh: not a positive number: $n" >&2
    usage >&2
    exit 2
  fi
done

cd "$repo"
targets=()
for src in fuzz/*.cpp; do
  name=$(basename "$src" .cpp)
  [ "$name" = replay_main ] && continue
  grep -q "fuzz-library:" "$src" || continue
  if [ -n "$only" ] && [[ ",$only," != *",$name,"* ]]; then continue; fi
  targets+=("$name")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz.sh: no such target: $only" >&2
  exit 2
fi

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
echo "== build (build-fuzz/)"
CC=clang CXX=clang++ cmake -S . -B build-fuzz "${generator[@]}" "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLUDRA_FUZZ=ON -DLUDRA_SANITIZE=ON -DLUDRA_BENCH=OFF -DLUDRA_TESTS=ON >/dev/null
cmake --build build-fuzz -j "$jobs" --target "${targets[@]/#/fuzz_}"

runs="build-fuzz/runs/$(date +%Y%m%d-%H%M%S)"
mkdir -p "$runs"
runs=$(cd "$runs" && pwd)

# Options of single targets, after the common ones (the later of two settings holds). A page run
# touches tens of thousands of coverage features, and the entropic scheduler's bookkeeping over
# them would cost more than the page itself. The RTF reader's inputs are cheap and many: the
# scheduler's bookkeeping would cost a quarter of each. Some faults need more than 4096 bytes:
# nested destinations past the reader's depth bound (eight bytes a group), floods of text styles
# and of line breaks.
declare -A target_options=([html_builder]="-entropic=0 -max_len=32768" [html_lexer]="-entropic=0"
                           [richedit_rtf]="-entropic=0 -max_len=16384" [richedit_rtf_import]="-max_len=32768")
# The words of the formats the targets read (fuzz/dict/NAME.dict), for the mutations to splice in.
declare -A target_dict=([html_builder]=html [html_lexer]=html [richedit_rtf]=rtf [richedit_rtf_import]=rtf
                        [dvf]=dvf [metafile]=metafile [richdoc_text]=richdoc_text [richdoc_styles]=richdoc_styles)

# One target: fuzzes a scratch copy of its corpus; the log and any findings land in $runs. Nothing
# else writes to that corpus, so it is never read again (-reload=0).
fuzz_one() {
  local name=$1 dir="$runs/$1"
  local options=(${target_options[$name]:-})
  [ -n "${target_dict[$name]:-}" ] && options+=("-dict=$repo/fuzz/dict/${target_dict[$name]}.dict")
  mkdir -p "$dir/corpus" "$dir/findings"
  cp -r "fuzz/corpus/$name/." "$dir/corpus/" 2>/dev/null || true
  LUDRA_DISPLAY=headless ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=0} \
    "build-fuzz/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=5 -rss_limit_mb="$rss" \
    -max_len=4096 -reload=0 "${options[@]}" -print_final_stats=1 -artifact_prefix="$dir/findings/" "$dir/corpus" \
    >"$dir/log" 2>&1 || true
}

echo "== fuzzing ${#targets[@]} targets for $seconds s each, $jobs at a time (logs in $runs)"
running=0
for name in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  fuzz_one "$name" &
  running=$((running + 1))
done
wait

found=0
printf '%-16s %12s %10s %10s %9s\n' target runs exec/s coverage findings
for name in "${targets[@]}"; do
  dir="$runs/$name"
  final_stat() { sed -n "s/^stat::$1: *//p" "$dir/log" | tail -n 1; }
  executed=$(final_stat number_of_executed_units)
  rate=$(final_stat average_exec_per_sec)
  coverage=$(grep -o 'cov: [0-9]*' "$dir/log" | tail -n 1 | sed 's/cov: //')
  findings=$(find "$dir/findings" -type f | wc -l)
  # A run that ended without its final statistics stopped on something it could not write down.
  if [ -z "$executed" ] && [ "$findings" -eq 0 ]; then findings=1; fi
  [ "$findings" -gt 0 ] && found=1
  printf '%-16s %12s %10s %10s %9s\n' "$name" "${executed:--}" "${rate:--}" "${coverage:--}" "$findings"
done
[ "$found" -eq 0 ] || echo "Findings and logs: $runs"
exit "$found"
