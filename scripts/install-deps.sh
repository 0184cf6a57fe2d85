#!/usr/bin/env bash
# Installs the Debian packages ORVENTA Service needs to build, test and run; only what is missing.
# Safe to run again and again. Uses sudo when not run as root.
set -euo pipefail

packages=(build-essential cmake ninja-build pkg-config qt6-base-dev libgtest-dev libgmock-dev
          libbenchmark-dev libsqlite3-dev fonts-dejavu-core ccache lld xvfb xauth imagemagick poppler-utils clang-format
          # The install and package checks: validators of the desktop entry and the AppStream file,
          # dpkg-shlibdeps for the package's dependencies, and zsh to parse the zsh completion.
          desktop-file-utils appstream dpkg-dev zsh
          # Qt's own texts (standard buttons, file and print dialogs) in the program's languages.
          qt6-translations-l10n
          # The workshop library shared on PostgreSQL (its tests start their own server on the
          # loopback address with initdb and pg_ctl, set it up with psql, which postgresql brings,
          # and as root run it as the user nobody through runuser, which util-linux has), the
          # keyring for its password, and the serial-device watcher.
          libpq-dev postgresql libsecret-1-dev libudev-dev)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
