#!/bin/sh
# Builds the program (optimised) and starts it on the bundled module.
# Extra arguments are passed to the program.
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ROOT/tools/deps.sh"
engine_install_packages
BUILD="$ROOT/build/release"
# Optimised with the profile of a hosted turn (tools/profile.sh, made once
# for each state of the sources); ENGINE_PGO=off builds without it.
PGO_MODE="" PGO_DIR=""
if [ "${ENGINE_PGO:-on}" != "off" ]; then
  PGO_DIR=$(sh "$ROOT/tools/profile.sh")
  PGO_MODE=use
fi
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DENGINE_PGO="$PGO_MODE" -DENGINE_PGO_DIR="$PGO_DIR" \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache \
  -DENGINE_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target zul
exec "$BUILD/bin/zul" "$@"
