#!/usr/bin/env bash
# --version and --help of the three programs print and exit 0 without any display (as over ssh:
# no DISPLAY, no WAYLAND_DISPLAY, no QT_QPA_PLATFORM); the version is the project's, the same in all.
source "$(dirname "$0")/lib/cli_common.bash"

DESKTOP="$(cd "$(dirname "$CLI")/.." && pwd)/orventa/orventa"
version=$(sed -n 's/^project(orventa VERSION \([0-9.]*\) .*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
[ -n "$version" ] || fail "no project version in CMakeLists.txt"

programs="orventa-cli:$CLI orventa-sim:$SIM"
if [ -x "$DESKTOP" ]; then
    programs="$programs orventa:$DESKTOP"
else
    echo "SKIP: the desktop program is not built"
fi
for entry in $programs; do
    name=${entry%%:*}
    program=${entry#*:}
    for option in --version --help; do
        env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
            timeout 60 "$program" "$option" >"$WORK/out.txt" 2>"$WORK/err.txt"
        rc=$?
        [ $rc -eq 0 ] || fail "$name $option: exit $rc: $(head -c 400 "$WORK/err.txt")"
        [ -s "$WORK/out.txt" ] || fail "$name $option printed nothing"
    done
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --version >"$WORK/out.txt" 2>&1
    [ "$(cat "$WORK/out.txt")" = "$name $version" ] || fail "$name --version: $(cat "$WORK/out.txt")"
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --help >"$WORK/out.txt" 2>&1
    expect_contains '--version' "$WORK/out.txt"
done
echo PASS
