#!/bin/sh
# Builds the tests of what still runs on more than one thread under
# ThreadSanitizer (build/tsan) and runs them: the timers, the zip packing
# and the split of a zipped file while it is unpacked, the order files read
# ahead on helper threads, and the game files saved by the writer thread.
# Exit status 0 when every one passed with no race reported. JOBS sets how
# many compilations run at once (default: the number of processors).
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ROOT/tools/deps.sh"
engine_install_packages
BUILD="$ROOT/build/tsan"
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DENGINE_SANITIZE=OFF -DENGINE_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target test_core test_platform test_turn

# A race is a failure (exit status 66), as is a failed test.
export TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
status=0
run() {
  echo "== $1 --gtest_filter=$2"
  "$BUILD/tests/$1" --gtest_brief=1 --gtest_filter="$2" || status=1
}
run test_core 'ThreadTimer*:Chrono*:Zip*:ZipMembers*'
run test_platform 'PlatZip*:PlatFiles*'
run test_turn 'HostFiles*:OrderIntake*:PreTurn*:PostTurn*:TurnFiles*:NextTurnFiles*'
if [ "$status" -eq 0 ]; then echo "ThreadSanitizer: no race, every test passed"; else echo "ThreadSanitizer: failures above"; fi
exit "$status"
