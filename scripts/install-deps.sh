#!/usr/bin/env bash
# Installs the Debian packages Velk builds and runs with. Idempotent: quiet when all is there.
set -euo pipefail
PACKAGES=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-translations-l10n libxcb1-dev libsqlcipher-dev
          libssl-dev libxlsxwriter-dev unzip libgtest-dev libgmock-dev libbenchmark-dev fonts-noto-cjk
          xvfb xdotool imagemagick clang-format)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
