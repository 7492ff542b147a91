#!/usr/bin/env bash
# What a request costs the service itself: its processor time and context switches (perf stat
# attached to the bulwark-server process alone, not the load generator), and with --strace its
# futex calls, under bulwark-server-load's SQLite runs (sign-ins, profile uploads, chat posts).
#   bench/server/request-cost.sh [BUILD] [CLIENTS] [REQUESTS] [CORES] [--strace]
# BUILD is a build folder with bulwark-server and bulwark-server-load (default build/bench);
# the load and the service share CORES (default 12,13), as in the runs against redis-benchmark.
set -euo pipefail
bin=${1:-build/bench}
clients=${2:-50}
requests=${3:-600}
cores=${4:-12,13}
trace=${5:-}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
taskset -c "$cores" "$bin/bench/server/bulwark-server-load" "$bin/server/bulwark-server" sqlite \
  "$clients" "$requests" "${IO_THREADS:-4}" >"$out/load" 2>/dev/null &
load=$!
server=""
for _ in $(seq 200); do
  server=$(pgrep -P "$load" -x bulwark-server || true)
  [ -n "$server" ] && break
  sleep 0.05
done
[ -n "$server" ] || { echo "the service did not start"; exit 1; }
sleep 0.3  # its threads are up
if [ "$trace" = "--strace" ]; then
  attach=()
  for task in /proc/"$server"/task/*; do attach+=(-p "${task##*/}"); done
  strace -c -f -o "$out/strace" "${attach[@]}" 2>/dev/null &
else
  perf stat -e task-clock,context-switches -p "$server" -o "$out/perf" 2>/dev/null &
fi
watcher=$!
wait "$load"
wait "$watcher" || true
cat "$out/load"
# Each client signs in, uploads and posts REQUESTS times, after registering once.
total=$((3 * clients * requests + clients))
if [ "$trace" = "--strace" ]; then
  awk -v n="$total" '$NF == "futex" || $NF == "fdatasync" || $NF == "epoll_wait" || $NF == "sendto" ||
    $NF == "recvfrom" || $NF == "write" || $NF == "read" {
      printf "%-12s %8.2f calls a request\n", $NF, $4 / n }' "$out/strace"
else
  awk -v n="$total" '/task-clock/ { gsub(",", "", $1); printf "service CPU %.1f us a request\n", $1 * 1000 / n }
    /context-switches/ { gsub(",", "", $1); printf "service context switches %.2f a request\n", $1 / n }' \
    "$out/perf"
fi
