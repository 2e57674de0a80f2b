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
engine_release_build zul make_game
exec "$ROOT/build/release/bin/zul" "$@"
