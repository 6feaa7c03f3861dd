#!/usr/bin/env bash
# The whole RTF conversion as a user runs it, beside unrtf: `docedit --convert IN OUT` to the
# document format and to text, against `unrtf --text IN`, on three generated documents: the 1 MB
# and 10 MB Russian documents with lists and tables the import benchmarks read, and 1 MB of plain
# paragraphs. Each round runs ours and the peer one after the other on one core; the table gives
# the median wall time of the rounds and the peak resident memory, and ours against unrtf.
set -euo pipefail

usage() {
  cat <<'USAGE'
usage: bench/rtf_convert_peer.sh [--build DIR] [--runs N] [--core C]
  --build DIR  the build tree with tools/docedit and bench/bench_richedit_rtf_import (default: build)
  --runs N     rounds for each document and output (default: 7)
  --core C     the CPU core every run is held to (default: 2, or 0 on a machine of two cores or fewer)
unrtf is among the packages scripts/deps.sh installs.
USAGE
}

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
runs=7
core=$(( $(nproc) > 2 ? 2 : 0 ))
while [[ $# -gt 0 ]]; do
  case "$1" in
    --help | -h) usage; exit 0 ;;
    --build) build=$(cd "$2" && pwd); shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --core) core="$2"; shift 2 ;;
    *) usage >&2; exit 2 ;;
  esac
done

bench="$build/bench/bench_richedit_rtf_import"
docedit="$build/tools/docedit"
for tool in "$bench" "$docedit"; do
  [[ -x "$tool" ]] || { echo "build $(basename "$tool") first (cmake --build $build)" >&2; exit 1; }
done
command -v unrtf > /dev/null || { echo "unrtf is not installed (scripts/deps.sh installs it)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --write-rtf="$work/bench-1MB.rtf"
"$bench" --write-rtf="$work/bench-10MB.rtf" --size=10485760
"$bench" --write-rtf="$work/plain-1MB.rtf" --plain

python3 - "$work" "$docedit" "$runs" "$core" <<'PY'
import os, statistics, subprocess, sys, time
work, docedit, runs, core = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])

def run(cmd):
    """Wall seconds and peak resident KB of one run, held to the core."""
    start = time.perf_counter()
    with open(os.devnull, "wb") as null:
        proc = subprocess.Popen(cmd, stdout=null, stderr=null, preexec_fn=lambda: os.sched_setaffinity(0, {core}))
        _, status, usage = os.wait4(proc.pid, 0)
    elapsed = time.perf_counter() - start
    if status != 0:
        sys.exit(f"failed: {' '.join(cmd)}")
    return elapsed, usage.ru_maxrss

print("| document | output | docedit --convert ms | unrtf --text ms | time vs unrtf | memory MB (ours / unrtf) | memory vs unrtf |")
print("|---|---|---|---|---|---|---|")
for name in ("bench-1MB", "bench-10MB", "plain-1MB"):
    rtf = os.path.join(work, name + ".rtf")
    for ext in ("dvf", "txt"):
        ours, theirs = [], []
        for _ in range(runs):
            ours.append(run([docedit, "--convert", rtf, os.path.join(work, "out." + ext)]))
            theirs.append(run(["unrtf", "--text", rtf]))
        t_ours = statistics.median(t for t, _ in ours)
        t_theirs = statistics.median(t for t, _ in theirs)
        m_ours = max(m for _, m in ours)
        m_theirs = max(m for _, m in theirs)
        print(f"| {name} | {ext} | {t_ours * 1000:.1f} | {t_theirs * 1000:.1f} | {t_ours / t_theirs:.2f}x "
              f"| {m_ours / 1024:.1f} / {m_theirs / 1024:.1f} | {m_ours / m_theirs:.2f}x |")
PY
