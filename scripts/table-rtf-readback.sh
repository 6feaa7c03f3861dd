#!/usr/bin/env bash
# table-rtf-readback.sh [FILE.rtf [FILE.grid]]: reads the RTF of a table export back with unrtf and
# with LibreOffice and checks that both give the table's grid of cell texts. Default: the golden
# tests/richedit/data/table_export.rtf and its grid table_export.grid (one row a line, cells
# between "|", a cell's paragraphs joined by " / "; a position a merged cell covers is no cell,
# as in HTML). The grids each reader gives are printed; the exit status is 1 when one differs.
# Installs unrtf and libreoffice-writer-nogui when they are missing (not part of the test run:
# LibreOffice is large).
set -euo pipefail
if [ "${1:-}" = "--help" ] || [ "${1:-}" = "-h" ]; then
  sed -n '2,8s/^# \{0,1\}//p' "$0"
  exit 0
fi
here=$(cd "$(dirname "$0")/.." && pwd)
rtf=$(realpath "${1:-$here/tests/richedit/data/table_export.rtf}")
grid=$(realpath "${2:-${rtf%.rtf}.grid}")
missing=()
command -v unrtf >/dev/null || missing+=(unrtf)
command -v soffice >/dev/null || missing+=(libreoffice-writer-nogui)
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unrtf --html "$rtf" >"$work/unrtf.html" 2>/dev/null
HOME="$work" soffice --headless --convert-to "html:XHTML Writer File:UTF8" --outdir "$work/lo" "$rtf" >/dev/null 2>&1
python3 - "$grid" "$work/unrtf.html" "$work/lo/"*.html <<'PY'
import html.parser, re, sys

class Grid(html.parser.HTMLParser):
    """The rows of the outermost tables: the texts of the cells inside a row (unrtf writes a stray
    cell outside any row for a position covered from above, and the paragraph after the table as
    a row of its own; only the table's rows are compared)."""
    def __init__(self):
        super().__init__()
        self.rows, self.depth, self.cell, self.inRow = [], 0, None, False
    def handle_starttag(self, tag, attrs):
        if tag == "table": self.depth += 1
        elif self.depth == 1 and tag == "tr": self.rows.append([]); self.inRow = True
        elif self.depth == 1 and tag == "td" and self.inRow: self.cell = []
        elif self.cell is not None and tag in ("p", "br") and "".join(self.cell).strip(): self.cell.append(" / ")
    def handle_endtag(self, tag):
        if tag == "table": self.depth -= 1
        elif self.depth == 1 and tag == "tr": self.inRow = False
        elif self.depth == 1 and tag == "td" and self.cell is not None:
            text = re.sub(r"\s+", " ", "".join(self.cell)).strip(" /")
            self.rows[-1].append(text)
            self.cell = None
    def handle_data(self, data):
        if self.cell is not None: self.cell.append(data)

expected = [line.rstrip("\n").split("|") for line in open(sys.argv[1], encoding="utf-8") if line.strip()]
status = 0
for name, path in (("unrtf", sys.argv[2]), ("LibreOffice", sys.argv[3])):
    parser = Grid()
    parser.feed(open(path, encoding="utf-8", errors="replace").read())
    rows = parser.rows[: len(expected)]
    print(f"{name}:")
    for row in parser.rows: print("  " + "|".join(row))
    same = rows == expected
    print(f"  {'same grid' if same else 'DIFFERS from ' + sys.argv[1]}")
    status |= not same
sys.exit(status)
PY
