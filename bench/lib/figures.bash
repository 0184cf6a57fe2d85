# Sourced by the measuring scripts: every figure with a goal is printed as one line, its value
# against its goal and the ratio, and recorded in $FIGURES_FILE (when set) for bench/run_all.sh's
# summary and verdict.
#
# figure NAME VALUE GOAL UNIT: a figure that must stay at or under GOAL.
figure() {
    local name=$1 value=$2 goal=$3 unit=$4
    awk -v n="$name" -v v="$value" -v g="$goal" -v u="$unit" 'BEGIN {
        printf "%-44s %9.3f %-4s goal %8.3f %-4s ratio %.2f\n", n, v, u, g, u, (g > 0 ? v / g : 0)
    }'
    if [ -n "${FIGURES_FILE:-}" ]; then
        printf '%s\t%s\t%s\t%s\n' "$name" "$value" "$goal" "$unit" >>"$FIGURES_FILE"
    fi
}

# figure_at_least NAME VALUE GOAL UNIT: a figure that must reach GOAL (a rate); its ratio is
# GOAL / VALUE, so that over 1 means short of the goal here too.
figure_at_least() {
    local name=$1 value=$2 goal=$3 unit=$4
    awk -v n="$name" -v v="$value" -v g="$goal" -v u="$unit" 'BEGIN {
        printf "%-44s %9.3f %-4s goal >= %5.3f %-4s ratio %.2f\n", n, v, u, g, u, (v > 0 ? g / v : 99)
    }'
    if [ -n "${FIGURES_FILE:-}" ]; then
        printf '%s\t%s\t%s\t%s\n' "$name" "$(awk -v v="$value" -v g="$goal" 'BEGIN { print (v > 0 ? g / v : 99) }')" 1 "x" >>"$FIGURES_FILE"
    fi
}
