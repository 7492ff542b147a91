#!/usr/bin/env bash
# Builds the release benchmarks of the online service and runs them all (loopback only, bounded).
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset bench >/dev/null
cmake --build --preset bench --target bulwark-server bulwark-server-load bulwark-server-fanout \
  bulwark_server_ranking_bench -j "$(nproc)"
bin=build/bench
server=$bin/server/bulwark-server
for backend in sqlite postgres; do
  $bin/bench/server/bulwark-server-load "$server" $backend 16 1000
done
for backend in sqlite postgres; do
  for n in 1000 10000; do $bin/bench/server/bulwark-server-fanout "$server" $backend $n 5; done
done
$bin/bench/server/bulwark_server_ranking_bench
bench/server/redis-ceiling.sh
