#!/bin/sh
# Makes the profile that the program's optimised build is guided by: builds
# the hosting benchmarks with counting objects (build/profile), runs them
# once on their generated full-size game (a whole hosted turn and the
# pre-turn, about a minute and a half) and keeps the counts in a folder
# named after the sources they were counted on. Prints that folder.
# A profile already made for the current sources is kept as it is.
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ROOT/tools/deps.sh"
engine_install_packages >&2
BUILD="$ROOT/build/profile"
JOBS=$(nproc 2>/dev/null || echo 2)

# The sources the counts belong to: every file the engine and the
# benchmarks are built from.
STAMP=$(cd "$ROOT" && find src bench -type f -print0 | LC_ALL=C sort -z | xargs -0 sha1sum | sha1sum | cut -c1-16)
DATA="$ROOT/build/profile-data/$STAMP"
if [ -f "$DATA/complete" ]; then
  echo "$DATA"
  exit 0
fi

echo "Making the build profile (counting build and one hosted turn)..." >&2
rm -rf "$ROOT/build/profile-data"
mkdir -p "$DATA"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DENGINE_BUILD_TESTS=OFF \
  -DENGINE_PGO=generate -DENGINE_PGO_DIR="$DATA" \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target bench_HostTurn bench_PreTurn >&2
"$BUILD/bench/bench_HostTurn" >&2
"$BUILD/bench/bench_PreTurn" --benchmark_filter=BM_PreTurn >&2
touch "$DATA/complete"
echo "$DATA"
