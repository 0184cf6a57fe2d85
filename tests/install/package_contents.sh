#!/usr/bin/env bash
# Builds the Debian package with CPack and checks what it installs and what it depends on.
# usage: package_contents.sh CPACK BUILD_DIR WITH_DESKTOP_PROGRAM(0|1)
set -euo pipefail
cpack=$1 build=$2 desktop=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$work"/*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no package: $(cat "$work/cpack.log")"

dpkg-deb --contents "$deb" | awk '{print $NF}' >"$work/contents.txt"
expected=(./usr/bin/orventa-cli ./usr/bin/orventa-sim ./usr/share/orventa/help.txt
          ./usr/share/man/man1/orventa-cli.1.gz ./usr/share/man/man1/orventa-sim.1.gz
          ./usr/share/bash-completion/completions/orventa-cli ./usr/share/bash-completion/completions/orventa-sim
          ./usr/share/zsh/vendor-completions/_orventa-cli ./usr/share/zsh/vendor-completions/_orventa-sim
          ./usr/share/doc/orventa/README.Debian ./usr/share/doc/orventa/copyright
          ./usr/share/doc/orventa/changelog.Debian.gz ./usr/lib/udev/rules.d/60-orventa-serial.rules)
if [ "$desktop" = 1 ]; then
    expected+=(./usr/bin/orventa ./usr/share/man/man1/orventa.1.gz
               ./usr/share/applications/pl.orventa.Service.desktop
               ./usr/share/metainfo/pl.orventa.Service.metainfo.xml
               ./usr/share/icons/hicolor/scalable/apps/pl.orventa.Service.svg
               ./usr/share/icons/hicolor/48x48/apps/pl.orventa.Service.png
               ./usr/share/mime/packages/pl.orventa.Service.xml
               ./usr/share/bash-completion/completions/orventa ./usr/share/zsh/vendor-completions/_orventa)
fi
for f in "${expected[@]}"; do
    grep -qxF "$f" "$work/contents.txt" || fail "the package lacks $f"
done

depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libc6* ]] || fail "Depends has no libc6 (dpkg-shlibdeps not run?): $depends"
if [ "$desktop" = 1 ]; then
    [[ $depends == *libqt6widgets6* ]] || fail "Depends lacks the Qt widgets library: $depends"
fi
echo "PASS $(basename "$deb"): Depends: $depends"
