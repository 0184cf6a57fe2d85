#!/usr/bin/env bash
# Every file orventa-cli saves (read-params --out, report --html and --pdf, live --csv) replaces a
# regular file only: a FIFO or a character device at the name is refused with a clear line and
# exit 1 and stays as it was (nothing blocks on the FIFO); a symbolic link to a regular file stays a
# link and the file it points to gets the new content.
source "$(dirname "$0")/lib/cli_common.bash"

start_sim ctl
"$CLI" --port "$SIM_PORT" read-params --out "$WORK/read.secp" >/dev/null 2>"$WORK/read.log" ||
    fail "read-params: $(cat "$WORK/read.log")"

mkdir "$WORK/targets"
mkfifo "$WORK/targets/fifo"
kinds="fifo:p"
# A device node like /dev/null, made here; not every machine lets this user make one.
if mknod "$WORK/targets/null" c 1 3 2>/dev/null; then
    kinds="$kinds null:c"
else
    echo "SKIP: character device (mknod not permitted)"
fi

# save NAME TARGET: runs the save NAME to TARGET (at most 60 s: a write into a FIFO would block).
save() {
    case $1 in
    read-params) timeout 60 "$CLI" --port "$SIM_PORT" read-params --out "$2" ;;
    html) timeout 60 "$CLI" report "$WORK/read.secp" --html "$2" ;;
    pdf) timeout 60 "$CLI" report "$WORK/read.secp" --pdf "$2" ;;
    csv) timeout 60 "$CLI" --port "$SIM_PORT" live --count 10 --csv "$2" ;;
    esac
}

# A terminal tool built without Qt writes no PDF: its saves are the other three.
commands="read-params html pdf csv"
if ! save pdf "$WORK/probe.pdf" >/dev/null 2>"$WORK/err.txt" && grep -q 'built without Qt' "$WORK/err.txt"; then
    commands="read-params html csv"
fi

for kind in $kinds; do
    name=${kind%%:*}
    type=${kind##*:}
    target="$WORK/targets/$name"
    before=$(stat -c '%i %F' "$target")
    [ "$type" = p ] && what="a FIFO" || what="a character device"
    for command in $commands; do
        save "$command" "$target" >"$WORK/out.txt" 2>"$WORK/err.txt"
        rc=$?
        [ $rc -eq 1 ] || fail "$command to $name: exit $rc, expected 1: $(cat "$WORK/err.txt")"
        expect_contains "$target is $what, not a regular file" "$WORK/err.txt"
        grep -q '^wrote' "$WORK/out.txt" && fail "$command to $name says it wrote: $(cat "$WORK/out.txt")"
        [ "$(stat -c '%i %F' "$target")" = "$before" ] || fail "$command replaced the $name: $(stat -c '%F' "$target")"
        [ -$type "$target" ] || fail "$command: $name is no longer what it was"
    done
done
# Read through a symbolic link to the FIFO too.
ln -s fifo "$WORK/targets/link-to-fifo"
save html "$WORK/targets/link-to-fifo" >/dev/null 2>"$WORK/err.txt" && fail "html through a link to a FIFO"
expect_contains "not a regular file" "$WORK/err.txt"
[ -p "$WORK/targets/fifo" ] || fail "the FIFO behind the link was replaced"

# Symbolic links to regular files: each save writes the file behind the link; the link stays.
mkdir "$WORK/real"
echo old >"$WORK/old.txt"
for command in $commands; do
    cp "$WORK/old.txt" "$WORK/real/$command.out"
    ln -s "../real/$command.out" "$WORK/targets/$command-link"
    save "$command" "$WORK/targets/$command-link" >"$WORK/out.txt" 2>"$WORK/err.txt" ||
        fail "$command through a link: $(cat "$WORK/err.txt")"
    [ -L "$WORK/targets/$command-link" ] || fail "$command replaced the link with a file"
    cmp -s "$WORK/real/$command.out" "$WORK/old.txt" && fail "$command did not write the file behind the link"
done
[ "$(stat -c %s "$WORK/real/read-params.out")" -eq 258 ] || fail "the parameter file behind the link is no parameter file"
case $commands in *pdf*) expect_contains '^%PDF' "$WORK/real/pdf.out" ;; esac
expect_contains '^# orventa datalog' "$WORK/real/csv.out"

# A file size limit (ulimit -f 0, as a full disk refuses): every save ends with exit 1 and a line
# naming the reason, an existing file keeps its content and a new one is not left behind. The
# output goes through a pipe, which the limit does not touch.
for command in $commands; do
    cp "$WORK/old.txt" "$WORK/real/$command.keep"
    for target in "$WORK/real/$command.keep" "$WORK/real/$command.new"; do
        (
            ulimit -f 0
            save "$command" "$target"
            echo "exit $?"
        ) 2>&1 | cat >"$WORK/limit.txt"
        expect_contains "^exit 1$" "$WORK/limit.txt"
        expect_contains "File too large" "$WORK/limit.txt"
    done
    cmp -s "$WORK/real/$command.keep" "$WORK/old.txt" || fail "$command under a size limit changed the old file"
    [ -e "$WORK/real/$command.new" ] && fail "$command under a size limit left $(stat -c %s "$WORK/real/$command.new") bytes"
    ls "$WORK/real" | grep -v '\.\(out\|keep\)$' && fail "$command left a temporary file"
done
echo PASS
