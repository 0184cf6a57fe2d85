#!/usr/bin/env bash
# Checks that the DEPS of each core subsystem library in CMakeLists.txt (orventa_subsystem(NAME DEPS
# ...)) follow the includes of its sources (src/NAME/*.h, *.cpp; the ui/ folders build into one Qt
# library of their own):
#   - every subsystem a source includes is reached through the DEPS (directly or through a DEP's own);
#   - every subsystem named in DEPS is included by one of its sources.
# Prints each disagreement and exits 1 when there is one; -q prints nothing when all agree.
set -euo pipefail
cd "$(dirname "$0")/.."

quiet=0
[ "${1:-}" = "-q" ] && quiet=1

declare -A deps
names=()
while IFS= read -r line; do
    name=$(sed -E 's/^orventa_subsystem\(([a-z_]+).*/\1/' <<<"$line")
    list=""
    if [[ $line == *DEPS* ]]; then
        list=$(sed -E 's/.*DEPS ([^)]*)\).*/\1/' <<<"$line" | tr ' ' '\n' | sed -n 's/^orventa_//p' | tr '\n' ' ')
    fi
    names+=("$name")
    deps[$name]="$list"
done < <(grep -E '^orventa_subsystem\(' CMakeLists.txt)

is_subsystem() {
    local n
    for n in "${names[@]}"; do [ "$n" = "$1" ] && return 0; done
    return 1
}

# The subsystems reached from $1's DEPS, $1 excluded.
reach() {
    local -A seen=()
    local todo=(${deps[$1]}) d
    while [ ${#todo[@]} -gt 0 ]; do
        d=${todo[0]}
        todo=("${todo[@]:1}")
        [ -n "${seen[$d]:-}" ] && continue
        seen[$d]=1
        todo+=(${deps[$d]:-})
    done
    echo "${!seen[@]}"
}

failed=0
for name in "${names[@]}"; do
    shopt -s nullglob
    files=(src/"$name"/*.h src/"$name"/*.cpp)
    shopt -u nullglob
    included=""
    if [ ${#files[@]} -gt 0 ]; then
        included=$( (grep -ho '^#include "[a-z_]*/' "${files[@]}" || true) | sed -E 's/#include "([a-z_]*)\//\1/' | sort -u)
    fi
    reached=" $(reach "$name") "
    direct=" ${deps[$name]} "
    for inc in $included; do
        [ "$inc" = "$name" ] && continue
        is_subsystem "$inc" || continue
        if [[ $reached != *" $inc "* ]]; then
            echo "$name: includes $inc/ but its DEPS do not reach orventa_$inc"
            failed=1
        fi
    done
    for dep in ${deps[$name]}; do
        if ! grep -qx "$dep" <<<"$included"; then
            echo "$name: DEPS name orventa_$dep but no source of src/$name includes $dep/"
            failed=1
        fi
    done
    [ $quiet -eq 0 ] && echo "$name: DEPS${direct% }"
done
[ $failed -eq 0 ] && [ $quiet -eq 0 ] && echo "check-deps: the DEPS follow the includes"
exit $failed
