# Sourced by the measuring scripts: a temporary work folder and orventa-sim pacing its bytes at
# 57600 8N1 on a pseudo-terminal linked at $work/port; both go away when the script exits.
# start_paced_sim NAME SIM: NAME prefixes the messages and the folder.
start_paced_sim() {
    local name=$1 sim=$2
    work=$(mktemp -d "${TMPDIR:-/tmp}/orventa-$name.XXXXXX")
    sim_pid=
    trap 'paced_sim_cleanup' EXIT
    trap 'exit 130' INT TERM
    "$sim" --baud-timing --link "$work/port" >"$work/sim.log" 2>&1 &
    sim_pid=$!
    for _ in $(seq 1 300); do
        [ -e "$work/port" ] && return 0
        sleep 0.1
    done
    echo "$name.sh: the simulator did not start" >&2
    cat "$work/sim.log" >&2
    exit 1
}

paced_sim_cleanup() {
    [ -n "$sim_pid" ] && { kill "$sim_pid" 2>/dev/null; wait "$sim_pid" 2>/dev/null; }
    rm -rf "$work"
}
