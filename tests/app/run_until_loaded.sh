#!/bin/sh
# Runs the program (the arguments after the first) until its main log (the
# first argument) holds "Global Load Time:", then ends it by SIGTERM, as a
# person closing a started game would; exits with the program's status. A
# program still running after 120 s is killed (status 137).
log="$1"
shift
"$@" &
pid=$!
i=0
while kill -0 "$pid" 2>/dev/null; do
  if grep -q "Global Load Time:" "$log" 2>/dev/null; then
    kill -TERM "$pid"
    break
  fi
  i=$((i + 1))
  if [ "$i" -ge 1200 ]; then
    kill -KILL "$pid"
    break
  fi
  sleep 0.1
done
wait "$pid"
