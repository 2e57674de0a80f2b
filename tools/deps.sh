#!/bin/sh
# Installs the Debian packages the build and the tests need, when missing,
# and builds the plain optimised build. Sourced by tools/run.sh and
# tools/test.sh (and run by tools/gen_module.py for the scenario tool). python3 runs the module generator
# (tools/gen_module.py), which a test and the benchmarks use; xvfb, xauth and
# xdotool run the tests of a real X11 window.
ENGINE_PACKAGES="g++ cmake ninja-build ccache pkg-config python3 libgtest-dev libbenchmark-dev \
libzip-dev zlib1g-dev zip unzip libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libfontconfig-dev fonts-dejavu-core libssl-dev \
libopenal-dev libsndfile1-dev xvfb xauth xdotool"

# Runs apt-get with the arguments; while another installation holds the
# package manager's lock it waits (up to about ten minutes) instead of failing.
engine_apt_get() {
  tries=0
  while :; do
    err=$(mktemp)
    if $SUDO env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@" 2>"$err"; then
      rm -f "$err"
      return 0
    fi
    if [ "$tries" -lt 120 ] && grep -q -e "Could not get lock" -e "Unable to lock" -e "Unable to acquire" "$err"; then
      tries=$((tries + 1))
      rm -f "$err"
      echo "Waiting for another installation to release the package manager's lock..."
      sleep 5
      continue
    fi
    cat "$err" >&2
    rm -f "$err"
    return 1
  done
}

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
    engine_apt_get update
    engine_apt_get install -y --no-install-recommends $missing
  fi
}

# Configures the plain optimised build (build/release, no tests) and builds the
# targets given. What the build prints goes to standard error. ROOT is the
# clone; JOBS sets how many compilations run at once.
engine_release_build() {
  build="$ROOT/build/release"
  cmake -S "$ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache \
    -DENGINE_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" -j "${JOBS:-$(nproc 2>/dev/null || echo 2)}" --target "$@" >&2
}
