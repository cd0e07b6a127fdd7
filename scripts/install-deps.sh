#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need.
# Does nothing when all are present; asks for sudo when not root.
set -euo pipefail

PACKAGES=(
  build-essential g++ clang gettext clang-format clang-tidy libclang-rt-14-dev cmake ninja-build pkg-config git python3
  nlohmann-json3-dev libssl-dev nettle-dev libmcrypt-dev
  libsdl2-dev libx11-dev libsdl2-ttf-dev libsdl2-mixer-dev libtweeny-dev libstb-dev fonts-dejavu-core libnotify-dev
  fonts-noto-cjk fonttools
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libcurl4-openssl-dev libsecret-1-dev apache2 apache2-utils
)
# Callers add what only they need (the browser build: emscripten, chromium).
read -r -a extra <<<"${RF_EXTRA_PACKAGES:-}"
PACKAGES+=("${extra[@]}")

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
