#!/bin/sh
# Builds the program (a plain optimised build) and starts it on the bundled
# module. Extra arguments are passed to the program. JOBS sets how many
# compilations run at once (default: the number of processors). What the
# installation and the build print goes to standard error, so that standard
# output holds the program's own lines only (its end line comes last).
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ROOT/tools/deps.sh"
engine_install_packages >&2
BUILD="$ROOT/build/release"
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache \
  -DENGINE_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target zul make_game >&2
exec "$BUILD/bin/zul" "$@"
