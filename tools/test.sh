#!/bin/sh
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test through CTest. JOBS=N sets how many compilers and tests run
# at once (default: the number of processors).
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ROOT/tools/deps.sh"
engine_install_packages
BUILD="$ROOT/build/test"
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}

# The compiler cache lives outside the clone (ccache's own folder), and paths
# inside the clone are hashed relative to it, so that a fresh clone anywhere on
# this machine finds what an earlier one compiled. The precompiled headers
# need the cache to accept them.
export CCACHE_BASEDIR="$ROOT"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime

# Benchmarks are built by their own optimised configuration, not here. Debug
# information is kept to line tables: enough for the sanitizers' reports. Each
# folder compiles in batches of sources (a unity build).
start=$(date +%s)
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DENGINE_SANITIZE=ON \
  -DENGINE_BUILD_BENCH=OFF -DENGINE_PCH=ON -DENGINE_UNITY=ON -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DENGINE_TEST_SHARDS=4 \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache >/dev/null
cmake --build "$BUILD" -j "$JOBS"
built=$(date +%s)
echo "Build: $((built - start)) s"

cd "$BUILD"
# Each test program runs as a few processes; their GoogleTest reports give
# the count of cases.
rm -rf tests/reports
status=0
ctest --output-on-failure -j "$JOBS" --timeout 900 || status=$?
done_at=$(date +%s)
cat tests/reports/*.xml 2>/dev/null | sed -n 's/^<testsuites tests="\([0-9]*\)" failures="\([0-9]*\)".*/\1 \2/p' |
  awk '{ n += $1; f += $2 } END { printf "GoogleTest cases: %d run, %d failed\n", n, f }'
echo "Tests: $((done_at - built)) s"
exit $status
