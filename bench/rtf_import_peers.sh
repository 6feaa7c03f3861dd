#!/usr/bin/env bash
# The RTF import beside two other RTF readers: unrtf (text output) and LibreOffice Writer
# (headless, converting to text). For each fixture it prints a normalised character diff of the
# text each reader gets out of it, with the differences sorted into expected classes, and then the
# time each takes on the generated 1 MB RTF of Russian text with lists and tables (ours: the
# import into a document, BM_RtfImport/1048576, and with formatting, BM_RtfImportAndFormat).
#
# The peers are installed here only (apt-get), never by the tests; the fixtures written by
# LibreOffice are made again from their HTML sources with --regenerate.
set -euo pipefail

usage() {
  cat <<'EOF'
usage: bench/rtf_import_peers.sh [--build DIR] [--runs N] [--no-install] [--regenerate]
  --build DIR     the build tree with bench/bench_richedit_rtf_import (default: build)
  --runs N        timed runs of each peer on the 1 MB document (default: 5)
  --no-install    do not install unrtf and libreoffice-writer-nogui when they are missing
  --regenerate    write tests/richedit/data/rtfimport_lo_*.rtf anew from their .html sources
  --text-only     compare the text only, without the timing
EOF
}

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
runs=5
install=1
regenerate=0
timing=1
while [[ $# -gt 0 ]]; do
  case "$1" in
    --help | -h) usage; exit 0 ;;
    --build) build=$(cd "$2" && pwd); shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --no-install) install=0; shift ;;
    --regenerate) regenerate=1; shift ;;
    --text-only) timing=0; shift ;;
    *) usage >&2; exit 2 ;;
  esac
done

bench="$build/bench/bench_richedit_rtf_import"
[[ -x "$bench" ]] || { echo "build bench_richedit_rtf_import first (cmake --build $build --target bench_richedit_rtf_import)" >&2; exit 1; }

if [[ $install == 1 ]] && ! { command -v unrtf && command -v soffice; } > /dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -o DPkg::Lock::Timeout=600 --no-install-recommends \
    unrtf libreoffice-writer-nogui
fi
have_unrtf=0; command -v unrtf > /dev/null && have_unrtf=1
have_lo=0; command -v soffice > /dev/null && have_lo=1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# LibreOffice keeps its profile here, so that runs do not touch the user's.
lo() { soffice --headless --norestore "-env:UserInstallation=file://$work/profile" "$@" > /dev/null 2>&1; }

data="$root/tests/richedit/data"
if [[ $regenerate == 1 && $have_lo == 1 ]]; then
  for html in "$data"/rtfimport_lo_*.html; do
    lo --infilter="HTML (StarWriter)" --convert-to rtf --outdir "$data" "$html"
  done
fi

echo "## Text of each fixture (normalised: blanks collapsed, list markers and bullets taken off line starts)"
for rtf in "$data"/rtfimport_*.rtf; do
  name=$(basename "$rtf" .rtf)
  "$bench" --text="$rtf" > "$work/$name.ours.txt" || true
  # unrtf's text output has no Cyrillic; its HTML output has, as character references.
  [[ $have_unrtf == 1 ]] && unrtf --html "$rtf" 2> /dev/null > "$work/$name.unrtf.html" || true
  if [[ $have_lo == 1 ]]; then
    lo --convert-to "txt:Text (encoded):UTF8" --outdir "$work/lo" "$rtf"
    cp "$work/lo/$name.txt" "$work/$name.lo.txt" 2> /dev/null || true
  fi
done
python3 - "$work" "$data" <<'PY'
import difflib, glob, html, os, re, sys, unicodedata
work, data = sys.argv[1], sys.argv[2]

def html_text(markup):
    markup = re.sub(r"<!--.*?-->", "", markup, flags=re.S).replace("\n", " ")
    markup = re.sub(r"(?i)<br\s*/?>|</?p\b[^>]*>|<hr\b[^>]*>|</?tr\b[^>]*>|</?td\b[^>]*>", "\n", markup)
    return html.unescape(re.sub(r"<[^>]+>", "", markup)).replace("\xa0", " ")

def normalise(text, peer):
    text = unicodedata.normalize("NFC", text.replace("\ufeff", ""))
    lines = []
    for line in text.splitlines():
        # List markers: numbers with "." or ")", letters with ")", bullets, "*" of look-alike bullets.
        line = re.sub(r"^\s*(?:\d+[.)]|[a-z][.)]|[ivx]+[.)]|[•·*◦\u25aa\u25cf\u2013-])\s+", "", line)
        line = re.sub(r"\s+", " ", line).strip()
        if line:
            lines.append(line)
    return "\n".join(lines)

def classify(ours, theirs):
    if re.fullmatch(r"[\s\n]*", ours + theirs): return "line breaks (table cells, \\line, page breaks)"
    if re.fullmatch(r"[?\s]+", theirs): return "peer: replacement characters for \\u text"
    if re.fullmatch(r"[•·◦*\s]+", ours + theirs): return "list bullets"
    if not ours and re.fullmatch(r"\w+", theirs): return "peer keeps hidden (\\v) text"
    return "other"

print("| fixture | peer | chars ours | chars peer | differing chars | classes |")
print("|---|---|---|---|---|---|")
for ours_path in sorted(glob.glob(os.path.join(work, "*.ours.txt"))):
    name = os.path.basename(ours_path)[:-len(".ours.txt")]
    ours = normalise(open(ours_path, encoding="utf-8", errors="replace").read(), "ours")
    for peer, ext in (("unrtf", "html"), ("lo", "txt")):
        path = os.path.join(work, f"{name}.{peer}.{ext}")
        if not os.path.exists(path):
            continue
        theirs = open(path, encoding="utf-8", errors="replace").read()
        theirs = normalise(html_text(theirs) if ext == "html" else theirs, peer)
        classes, differing = {}, 0
        matcher = difflib.SequenceMatcher(None, ours, theirs, autojunk=False)
        for op, a0, a1, b0, b1 in matcher.get_opcodes():
            if op == "equal":
                continue
            differing += max(a1 - a0, b1 - b0)
            c = classify(ours[a0:a1], theirs[b0:b1])
            classes.setdefault(c, []).append(f"{ours[a0:a1]!r}->{theirs[b0:b1]!r}")
        summary = "; ".join(f"{c}: {len(v)} ({', '.join(v[:3])})" for c, v in sorted(classes.items())) or "identical"
        print(f"| {name} | {peer} | {len(ours)} | {len(theirs)} | {differing} | {summary} |")
PY

[[ $timing == 1 ]] || exit 0
echo
echo "## Time on the generated 1 MB RTF (Russian text, lists, tables)"
"$bench" --write-rtf="$work/big.rtf"
ls -l "$work/big.rtf" | awk '{print "size:", $5, "bytes"}'
ours=$("$bench" --benchmark_filter='BM_RtfImport(AndFormat)?/1048576$' --benchmark_min_time=1 --benchmark_format=csv 2> /dev/null |
  awk -F, '/BM_RtfImport/ {gsub(/"/, "", $1); printf "%s: %.2f %s (real time)\n", $1, $3, $5}')
echo "$ours"
time_runs() {  # N COMMAND...: the median wall time in ms of N runs of COMMAND
  python3 - "$@" <<'PY'
import subprocess, sys, time
runs, cmd = int(sys.argv[1]), sys.argv[2:]
times = []
for _ in range(runs):
    t = time.perf_counter()
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    times.append((time.perf_counter() - t) * 1000)
times.sort()
print(f"{times[len(times) // 2]:.1f}")
PY
}
if [[ $have_unrtf == 1 ]]; then
  echo "unrtf --text: $(time_runs "$runs" unrtf --text "$work/big.rtf") ms"
fi
if [[ $have_lo == 1 ]]; then
  lo --convert-to txt --outdir "$work/warm" "$work/big.rtf"  # the first start sets up the profile
  echo "soffice --headless --convert-to txt: $(time_runs 3 soffice --headless --norestore \
    "-env:UserInstallation=file://$work/profile" --convert-to txt --outdir "$work/lo" "$work/big.rtf") ms"
fi
