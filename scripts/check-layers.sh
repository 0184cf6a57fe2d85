#!/usr/bin/env bash
# Prints the include graph of src/ and sim/ by layer and fails when an include runs from a lower layer
# to a higher one, or when a core file (outside a ui/ folder) includes Qt.
#
#   scripts/check-layers.sh          the graph and any offending includes; exit 1 on an offence
#   scripts/check-layers.sh -q       offences only
#
# A folder may include its own headers and those of any folder on a lower level; folders on one
# level do not include one another.
set -euo pipefail
cd "$(dirname "$0")/.."

quiet=0
[ "${1:-}" = "-q" ] && quiet=1

# The layers, bottom first. The ui/ folders (and report/paper, the Qt drawing of the printed page
# that the terminal tool shares) sit above the whole core, the shared widgets (gauges,
# connect window) below the pages that use them, and the main window (shell/ui), which holds every
# page, at the top. The session's change notifier and the page interface (session/ui) include only
# the core below the session, so every widget folder can include them.
levels='
platform 0
text 1
link 2
sim 2
live 3
params 4
datalog 4
maps 5
service 5
adapt 6
report 6
library 6
analysis 6
locale 7
session 8
session/ui 8
link/ui 9
report/paper 9
live/ui 9
maps/ui 10
service/ui 10
locale/ui 11
library/ui 11
analysis/ui 11
params/ui 11
adapt/ui 11
datalog/ui 11
analysis/ui 11
report/ui 11
shell/ui 12
'

# The tracked sources; every source under src/ and sim/ outside a git checkout.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    files=$(git ls-files 'src/*.h' 'src/*.cpp' 'sim/*.h' 'sim/*.cpp')
else
    files=$(find src sim -name '*.h' -o -name '*.cpp' | sort)
fi

# shellcheck disable=SC2086
grep -Hn '^#include' $files | awk -v quiet="$quiet" -v levels="$levels" '
function folder(path,   n, p) {
    sub(/^src\//, "", path)
    n = split(path, p, "/")
    return (n > 2 && (p[2] == "ui" || p[2] == "paper")) ? p[1] "/" p[2] : p[1]
}
BEGIN {
    n = split(levels, l, "\n")
    for (i = 1; i <= n; ++i)
        if (split(l[i], kv, " ") == 2) {
            level[kv[1]] = kv[2]
            names[++count] = kv[1]
        }
}
{
    file = $0; sub(/:.*/, "", file)
    line = $0; sub(/^[^:]*:/, "", line); lineno = line; sub(/:.*/, "", lineno); sub(/^[0-9]+:/, "", line)
    from = folder(file)
    seen[from] = 1
    if (!(from in level)) {
        if (!(from in unknown))
            printf "unknown layer for folder %s (%s): add it to scripts/check-layers.sh\n", from, file > "/dev/stderr"
        unknown[from] = 1; ++offences; next
    }
    if (line ~ /^#include *<Q/) {
        if (from !~ /\/(ui|paper)$/) {
            printf "%s:%s: core file includes Qt: %s\n", file, lineno, line > "/dev/stderr"; ++offences
        }
        next
    }
    if (!match(line, /"[^"]+"/)) next
    target = substr(line, RSTART + 1, RLENGTH - 2)
    if (target !~ /\//) next # a header beside the file
    to = folder(target)
    if (to == from) next
    edge[from, to] = 1
    if (!(to in level) || level[to] >= level[from]) {
        printf "%s:%s: %s (level %s) includes %s from %s (level %s)\n", file, lineno, from, level[from], target, to,
               (to in level) ? level[to] : "?" > "/dev/stderr"
        ++offences
    }
}
END {
    if (!quiet) {
        print "Include graph by layer (folder [level] -> folders it includes):"
        for (i = 1; i <= count; ++i) {
            f = names[i]
            if (!(f in seen)) continue
            deps = ""
            for (j = 1; j <= count; ++j)
                if ((f, names[j]) in edge) deps = deps " " names[j]
            printf "  [%2d] %-12s ->%s\n", level[f], f, deps == "" ? " (nothing)" : deps
        }
    }
    if (offences) {
        printf "check-layers: %d include(s) against the layers\n", offences > "/dev/stderr"
        exit 1
    }
    if (!quiet) print "check-layers: every include runs downward"
}'
