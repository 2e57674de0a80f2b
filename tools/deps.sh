#!/bin/sh
# Installs the Debian packages the build and the tests need, when missing.
# Sourced by tools/run.sh and tools/test.sh.
ENGINE_PACKAGES="g++ cmake ninja-build ccache pkg-config libgtest-dev libbenchmark-dev \
libzip-dev zip unzip libsdl2-dev libsdl2-ttf-dev libfontconfig-dev fonts-dejavu-core"

engine_install_packages() {
  missing=""
  for p in $ENGINE_PACKAGES "$@"; do
    if ! dpkg -s "$p" >/dev/null 2>&1; then
      missing="$missing $p"
    fi
  done
  if [ -n "$missing" ]; then
    echo "Installing:$missing"
    SUDO=""
    if [ "$(id -u)" != "0" ]; then SUDO="sudo"; fi
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
  fi
}
