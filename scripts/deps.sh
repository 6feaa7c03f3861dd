#!/usr/bin/env bash
# Installs the Debian packages Ludra builds, tests and runs with. Idempotent and quiet when
# everything is present already. Sourced by run.sh and test.sh.
set -euo pipefail

LUDRA_PACKAGES=(
  g++ clang libclang-rt-dev cmake ninja-build pkg-config ccache lld
  libgtest-dev libgmock-dev libbenchmark-dev
  libjpeg62-turbo-dev libpng-dev libfreetype-dev libfontconfig-dev
  libsdl2-dev libx11-dev libxext-dev libespeak-ng-dev espeak-ng-data libgif-dev libgumbo-dev libxml2-dev liblitehtml-dev libpixman-1-dev
  qtbase5-dev
  libavformat-dev libavcodec-dev libswresample-dev libswscale-dev libavutil-dev
  libuemf-dev
  fonts-liberation2 fonts-dejavu-core
  xvfb xauth libx11-6 libxtst6 libxtst-dev openbox trayer unrtf xclip x11-xkb-utils
  fp-utils xdg-utils universal-ctags
)

ludra_install_deps() {
  local missing=()
  local p
  for p in "${LUDRA_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq >/dev/null
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}
