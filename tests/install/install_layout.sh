#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks the layout and the desktop files with their
# validators, and runs the installed programs from an unrelated working folder with a fresh home.
# usage: install_layout.sh CMAKE BUILD_DIR WITH_DESKTOP_PROGRAM(0|1)
set -euo pipefail
cmake=$1 build=$2 desktop=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" || fail "cmake --install: $(cat "$work/install.log")"

expected=(bin/orventa-cli bin/orventa-sim share/orventa/help.txt
          share/man/man1/orventa-cli.1.gz share/man/man1/orventa-sim.1.gz
          share/bash-completion/completions/orventa-cli share/bash-completion/completions/orventa-sim
          share/zsh/vendor-completions/_orventa-cli share/zsh/vendor-completions/_orventa-sim
          share/doc/orventa/copyright share/doc/orventa/changelog.Debian.gz)
if [ "$desktop" = 1 ]; then
    expected+=(bin/orventa share/man/man1/orventa.1.gz
               share/applications/pl.orventa.Service.desktop share/metainfo/pl.orventa.Service.metainfo.xml
               share/icons/hicolor/scalable/apps/pl.orventa.Service.svg
               share/icons/hicolor/48x48/apps/pl.orventa.Service.png
               share/icons/hicolor/256x256/apps/pl.orventa.Service.png
               share/bash-completion/completions/orventa share/zsh/vendor-completions/_orventa
               share/mime/packages/pl.orventa.Service.xml)
fi
for f in "${expected[@]}"; do
    [ -s "$prefix/$f" ] || fail "not installed: $f"
done
[ ! -e "$prefix/bin/help.txt" ] || fail "help.txt is data, not a program: it belongs in share/orventa"
for f in "$prefix"/share/orventa/lang/*; do
    [ -e "$f" ] || continue
    [ "$(basename "$f")" != help.txt ] || fail "help.txt installed among the language files"
done
gzip -t "$prefix"/share/man/man1/*.gz || fail "a man page is no valid gzip file"

for completion in "$prefix"/share/bash-completion/completions/*; do
    bash -n "$completion" || fail "the bash completion $(basename "$completion") does not parse"
done
for completion in "$prefix"/share/zsh/vendor-completions/*; do
    name=$(basename "$completion")
    head -n 1 "$completion" | grep -qx "#compdef ${name#_}" || fail "the zsh completion $name names no command"
    zsh -n "$completion" || fail "the zsh completion $name does not parse"
done
gzip -t "$prefix/share/doc/orventa/changelog.Debian.gz" || fail "changelog.Debian.gz is no valid gzip file"
grep -q "All rights reserved" "$prefix/share/doc/orventa/copyright" || fail "copyright names no rights"
completion=$prefix/share/bash-completion/completions/orventa-cli
if [ -r /usr/share/bash-completion/bash_completion ]; then
    got=$(bash -c 'source /usr/share/bash-completion/bash_completion; source "$1"
        COMP_WORDS=(orventa-cli --port COM2 fu); COMP_CWORD=3; COMP_LINE="${COMP_WORDS[*]}"; COMP_POINT=${#COMP_LINE}
        _orventa_cli orventa-cli fu COM2; echo "${COMPREPLY[*]}"' _ "$completion")
    [ "$got" = fuel ] || fail "completing 'orventa-cli --port COM2 fu' gave '$got'"
fi

if [ "$desktop" = 1 ]; then
    desktop-file-validate "$prefix/share/applications/pl.orventa.Service.desktop" || fail "desktop-file-validate"
    grep -qx 'MimeType=application/x-orventa-parameters;' "$prefix/share/applications/pl.orventa.Service.desktop" ||
        fail "the desktop entry opens no parameter files"
    if command -v xmllint >/dev/null; then
        xmllint --noout "$prefix/share/mime/packages/pl.orventa.Service.xml" || fail "the MIME type file is no XML"
    fi
    appstreamcli validate --no-net "$prefix/share/metainfo/pl.orventa.Service.metainfo.xml" >"$work/as.log" 2>&1 ||
        fail "appstreamcli validate: $(cat "$work/as.log")"
fi

# Started from elsewhere (a desktop menu starts programs in the home folder), with nothing of the
# build tree around: the installed programs must work on their own.
elsewhere=$work/elsewhere
mkdir -p "$elsewhere"
cd "$elsewhere"
export HOME=$elsewhere XDG_DATA_HOME= XDG_CONFIG_HOME=

"$prefix/bin/orventa-cli" --simulate identify >"$work/identify.txt" 2>&1 ||
    fail "installed orventa-cli --simulate identify: $(cat "$work/identify.txt")"
grep -Eq '^hardware [0-9]+ software [0-9]+$' "$work/identify.txt" || fail "identify printed: $(cat "$work/identify.txt")"

"$prefix/bin/orventa-sim" --help >/dev/null || fail "installed orventa-sim --help"

if [ "$desktop" = 1 ]; then
    QT_QPA_PLATFORM=offscreen timeout 60 "$prefix/bin/orventa" --simulate --autodetect yes \
        --screenshot "$work/window.png" --quit-after 3000 >"$work/orventa.log" 2>&1 ||
        fail "installed orventa: $(cat "$work/orventa.log")"
    [ "$(head -c 4 "$work/window.png" | od -An -c | tr -d ' ')" = "211PNG" ] || fail "no screenshot from the installed orventa"
fi
echo PASS
