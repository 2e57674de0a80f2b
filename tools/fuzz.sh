#!/bin/sh
# Builds the fuzz targets of fuzz/ with clang (build/fuzz) and runs each for
# the given number of seconds (default 10) from its corpus. Exits non-zero
# when a target crashes, a sanitizer reports, memory leaks or one input takes
# more than 10 s; the input is then left in build/fuzz/crashes/.
# FUZZ_TARGETS="parser zip" runs only those; JOBS=N sets the compilers.
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SECONDS_EACH=${1:-10}
. "$ROOT/tools/deps.sh"
engine_install_packages clang-14 libclang-rt-14-dev
BUILD="$ROOT/build/fuzz"
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
TARGETS=${FUZZ_TARGETS:-"parser settings localtexts unitdefs map zip gamesim orders faction event script replay"}

export CCACHE_BASEDIR="$ROOT"
export CCACHE_NOHASHDIR=1
# Optimised a little and with line tables only: the reports name their lines,
# and the build (in batches of sources, as the tests) stays short enough to
# run at every change.
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only" \
  -DENGINE_BUILD_FUZZ=ON -DENGINE_UNITY=ON -DENGINE_BUILD_TESTS=OFF -DENGINE_BUILD_BENCH=OFF \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache >/dev/null
targets=""
for t in $TARGETS; do targets="$targets fuzz_$t"; done
cmake --build "$BUILD" -j "$JOBS" --target $targets

# The seeds stay in the repository; what a run adds goes to its own copy.
CRASHES="$BUILD/crashes"
mkdir -p "$CRASHES"
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1"
# The bundled module's files are seeds too, read where they are.
MODULE="$ROOT/modules/MOX"
status=0
for t in $TARGETS; do
  work="$BUILD/corpus/$t"
  mkdir -p "$work"
  extra=""
  case $t in
    gamesim) extra="$MODULE/Scens" ;;
    settings) extra="$MODULE/Settings" ;;
    unitdefs) extra="$MODULE/GameData/Units" ;;
  esac
  log="$BUILD/fuzz_$t.log"
  echo "fuzz_$t: $SECONDS_EACH s"
  if "$BUILD/fuzz/fuzz_$t" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -dict="$ROOT/fuzz/zul.dict" -artifact_prefix="$CRASHES/$t-" \
    "$work" "$ROOT/fuzz/corpus/$t" $extra >"$log" 2>&1; then
    grep -E "^(stat::number_of_executed_units|stat::average_exec_per_sec|stat::new_units_added)|cov:.*ft:" "$log" |
      tail -4 | sed 's/^/  /'
  else
    status=1
    echo "fuzz_$t FAILED: see $log; inputs in $CRASHES" >&2
    grep -E "ERROR|SUMMARY|runtime error|Test unit written" "$log" | head -8 >&2 || true
  fi
done
exit $status
