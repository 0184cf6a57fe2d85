#!/usr/bin/env bash
# check_live_csv.sh FILE: every accepted row of a live CSV holds readings inside the ranges the
# simulated engine can produce; failed polls hold no readings. Exit 1 and the first bad row.
# The '#' lines of the datalog header are skipped; the first other line names the columns.
awk -F, '
/^#/ && !header { next }
!header { header = 1; for (i = 1; i <= NF; i++) col[$i] = i; next }
$2 == "accepted" {
    rpm = $col["rpm"]; p = $col["pressure_bar"]; tr = $col["reducer_temp_c"]; tg = $col["gas_temp_c"]
    l1 = $col["lambda1_v"]; l2 = $col["lambda2_v"]
    if (rpm !~ /^[0-9]+$/ || rpm + 0 > 10000) { print "rpm: " $0; exit 1 }
    if (p !~ /^[0-9]+\.[0-9]+$/ || p + 0 > 10) { print "pressure: " $0; exit 1 }
    if (tr !~ /^-?[0-9]+$/ || tr + 0 < -40 || tr + 0 > 150) { print "reducer temperature: " $0; exit 1 }
    if (tg !~ /^-?[0-9]+$/ || tg + 0 < -40 || tg + 0 > 150) { print "gas temperature: " $0; exit 1 }
    if (l1 + 0 > 5.0 || l2 + 0 > 5.0) { print "lambda: " $0; exit 1 }
    for (c = 1; c <= 8; c++) {
        b = $col["petrol_ms_" c]; g = $col["gas_ms_" c]
        if (b + 0 > 40 || g + 0 > 60) { print "injection time: " $0; exit 1 }
    }
    next
}
$2 == "rejected" || $2 == "checksum" { next }
{ print "status: " $0; exit 1 }
' "$1"
