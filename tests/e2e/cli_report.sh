#!/usr/bin/env bash
# orventa-cli report against orventa-sim: a controller programmed here (enrichment -5 %), its report
# as text, as HTML with the line colours, and as a one-page PDF whose text holds the printed rows in
# order; the report of a parameter file needs no controller; bad arguments and paths fail cleanly.
source "$(dirname "$0")/lib/cli_common.bash"

start_sim ctl

# Program the controller: the file read from it with word 1 (enrichment, percent + 100) set to 95.
"$CLI" --port "$SIM_PORT" read-params --out "$WORK/read.secp" >/dev/null 2>"$WORK/read.log" || fail "read-params"
cp "$WORK/read.secp" "$WORK/mine.secp"
printf '\x00\x5f' | dd of="$WORK/mine.secp" bs=1 seek=2 conv=notrunc status=none
"$CLI" --port "$SIM_PORT" write-params "$WORK/mine.secp" --yes >"$WORK/write.out" 2>"$WORK/write.log" ||
    fail "write-params: $(cat "$WORK/write.out")"

"$CLI" --port "$SIM_PORT" report --controller >"$WORK/report.txt" 2>"$WORK/report.log" || fail "report --controller"
[ "$(wc -l <"$WORK/report.txt")" -ge 46 ] || fail "report has $(wc -l <"$WORK/report.txt") lines"
expect_contains "$(printf '^Wzbogacanie mieszanki gaz\t\t-5 \\[%%\\]$')" "$WORK/report.txt"
expect_contains "$(printf '^Wersja programu PC:\t\t\tORVENTA ® - V 0.92 $')" "$WORK/report.txt"
expect_contains "$(printf '^Wersja Urzadzenia:\t\t\td\\.')" "$WORK/report.txt"
expect_contains "$(printf '^Parametry :\t\t\t$')" "$WORK/report.txt"

"$CLI" --port "$SIM_PORT" report --controller --html "$WORK/report.html" >"$WORK/html.out" 2>"$WORK/html.log" ||
    fail "report --html: $(cat "$WORK/html.out")"
expect_contains '<span style="color:#ff0000">Wzbogacanie mieszanki gaz' "$WORK/report.html"
expect_contains '<span style="color:#008000">Dane samochodu:</span>' "$WORK/report.html"

# A parameter file: no controller, the identity shows the fields' texts before any read.
"$CLI" report "$WORK/mine.secp" >"$WORK/file.txt" 2>"$WORK/file.log" || fail "report FILE"
expect_contains "$(printf '^Wersja Urzadzenia:\t\t\t0x03$')" "$WORK/file.txt"
expect_contains "$(printf '^Wzbogacanie mieszanki gaz\t\t-5 \\[%%\\]$')" "$WORK/file.txt"

# Failures: no source, a short file.
"$CLI" report >/dev/null 2>&1
[ $? -eq 2 ] || fail "report without a source was not a usage error"
head -c 100 "$WORK/mine.secp" >"$WORK/short.secp"
"$CLI" report "$WORK/short.secp" >/dev/null 2>"$WORK/short.err"
[ $? -eq 1 ] || fail "a short file did not fail"

# The printed page as a PDF.
if ! "$CLI" --port "$SIM_PORT" report --controller --pdf "$WORK/report.pdf" >"$WORK/pdf.out" 2>"$WORK/pdf.log"; then
    # A build without Qt has no PDF writer and says so; anything else is a failure, and so is that
    # answer from a build that has the printed page (ORVENTA_CLI_HAS_PDF=1).
    grep -q "built without Qt" "$WORK/pdf.log" || fail "report --pdf: $(cat "$WORK/pdf.out" "$WORK/pdf.log")"
    [ "${ORVENTA_CLI_HAS_PDF:-0}" != 1 ] || fail "report --pdf: the PDF writer is missing from a build with Qt"
    echo "PASS (no PDF in a build without Qt)"
    exit 0
fi
command -v pdftotext >/dev/null || fail "pdftotext (poppler-utils) is missing: run scripts/install-deps.sh"
[ "$(pdfinfo "$WORK/report.pdf" | awk '/^Pages:/ {print $2}')" = 1 ] || fail "the PDF has more than one page"
pdftotext "$WORK/report.pdf" "$WORK/report.pdf.txt" || fail "pdftotext"
# The printed rows in order: each expected row is found after the one before it.
python3 - "$WORK/report.pdf.txt" <<'PY' || fail "PDF rows: $(head -c 600 "$WORK/report.pdf.txt")"
import sys
text = open(sys.argv[1], encoding="utf-8").read().replace("\ufb01", "fi")
rows = ["Konfiguracja sprzętowa:", "Wersja programu PC:ORVENTA ® - V 0.92", "Wersja Urzadzenia:d.",
        "Dane samochodu:", "Data Montażu:", "Marka:", "Model:", "Montował:", "Parametry :",
        "Rodzaj wtryskiwacza", "Wzbogacanie mieszanki gaz -5 [%]", "Sonda Lambda 2",
        "Podcisnienie reduktora", "Rodzaj wtrysku benzyny Sekwencyjny", "Przesuniecie Dodatkowe:", "Delta obr./min"]
at = 0
for row in rows:
    found = text.find(row, at)
    if found < 0:
        sys.exit("missing or out of order: " + row)
    at = found + len(row)
PY
# An unwritable PDF path fails and leaves nothing behind.
"$CLI" report "$WORK/mine.secp" --pdf "$WORK/none/x.pdf" >/dev/null 2>"$WORK/nopdf.err"
[ $? -eq 1 ] || fail "an unwritable PDF path did not fail"
expect_contains "no PDF report was saved" "$WORK/nopdf.err"
[ ! -e "$WORK/none" ] || fail "a failed PDF left something behind"
echo PASS
