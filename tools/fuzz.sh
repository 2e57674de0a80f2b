#!/bin/sh
# Builds the fuzz targets of fuzz/ with clang (build/fuzz) and runs each from
# its corpus: for the given number of seconds each ("sh tools/fuzz.sh 600"),
# or, without one, for a share of FUZZ_TOTAL seconds (default 120) among the
# targets run, so that the short run of the test command keeps its time as
# targets are added. Exits non-zero when a target crashes, a sanitizer
# reports, memory leaks or one input takes more than 10 s; the input is then
# left in build/fuzz/crashes/.
# FUZZ_TARGETS="parser zip" runs only those; JOBS=N sets the compilers.
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ROOT/tools/deps.sh"
engine_install_packages clang-14 libclang-rt-14-dev
BUILD="$ROOT/build/fuzz"
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
TARGETS=${FUZZ_TARGETS:-"parser settings localtexts unitdefs map zip gamesim orders faction event script replay
  defs caches lists probes"}
count=$(echo $TARGETS | wc -w)
SECONDS_EACH=${1:-$(( ${FUZZ_TOTAL:-120} / count ))}
[ "$SECONDS_EACH" -ge 3 ] || SECONDS_EACH=3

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
# The bundled module's files are seeds too: those that a target reads as
# they are, read where they are; the others copied into build/fuzz/seeds,
# with the reader's name as their first line for the targets that feed
# several readers, or joined by a line "%%" for those that read two files.
MODULE="$ROOT/modules/MOX"
SEEDS="$BUILD/seeds"
rm -rf "$SEEDS"
# seed TARGET READER FILE...: the files joined by lines "%%" as one seed
# named after them, after a line naming the reader (none for "-").
seed() {
  folder="$SEEDS/$1"
  mkdir -p "$folder"
  reader=$2
  shift 2
  out="$folder/$reader"
  for f in "$@"; do out="$out-$(basename "$f")"; done
  {
    [ "$reader" = - ] || printf '%s\n' "$reader"
    first=1
    for f in "$@"; do
      [ $first = 1 ] || printf '\n%%%%\n'
      first=0
      cat "$f"
    done
  } >"$out"
}
for ext in abi str ter fac dod mdl mer eth rel res dpl rul rgd fmd att fao ale aia; do
  find "$MODULE/GameData" -name "*.$ext" | while read -r f; do
    seed defs $ext "$f"
    seed parser - "$f"
  done
done
model=$(find "$MODULE/GameData/Models" -name "*.mdl" | sort | head -1)
for f in "$MODULE/Aliases/"*.ini; do seed parser - "$f" "$model"; done
for f in "$MODULE/GameData/Regions/"*.rgn; do seed map - "$f" "$MODULE/GameData/Map.ini"; done
seed localtexts - "$MODULE/Settings/LocalStrings.csv"
seed defs Areas.ini "$MODULE/GameData/Areas.ini" "$MODULE/GameData/AreasExtInfos.ini"
for f in "$MODULE/GameData/Weathers/"*.ini; do
  case $f in */WeatherAreas.ini) ;; *) seed lists WeatherAreas.ini "$MODULE/GameData/Weathers/WeatherAreas.ini" "$f" ;; esac
done
seed lists TradeAreas.ini "$MODULE/GameData/TradeAreas.ini"
seed lists ColonialAreas.ini "$MODULE/GameData/ColonialAreas.ini"
seed lists Fonts.ini "$MODULE/Fonts/Fonts.ini"
seed lists scriptbatch.ini "$MODULE/Scripts/scriptbatch.ini"
seed lists Cursors.ini "$MODULE/Graphics/Cursors/Cursors.ini"
for f in "$MODULE/Graphics/"*.ini; do seed lists Picture.ini "$f"; done
for f in "$MODULE/Scens/"*.scn "$ROOT/fuzz/corpus/gamesim/small-1850.trn"; do seed probes probe "$f"; done
seed probes orders "$ROOT/fuzz/corpus/orders/orders-1850.ord"
status=0
for t in $TARGETS; do
  work="$BUILD/corpus/$t"
  mkdir -p "$work"
  extra=""
  case $t in
    gamesim) extra="$MODULE/Scens" ;;
    settings) extra="$MODULE/Settings" ;;
    unitdefs) extra="$MODULE/GameData/Units" ;;
    defs | lists | probes | parser | map | localtexts) extra="$SEEDS/$t" ;;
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
