#!/bin/sh
# Builds the program (optimised) and starts it on the bundled module.
# Extra arguments are passed to the program.
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ROOT/tools/deps.sh"
engine_install_packages
BUILD="$ROOT/build/release"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache \
  -DENGINE_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target zul
exec "$BUILD/bin/zul" "$@"
