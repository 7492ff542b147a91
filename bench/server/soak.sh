#!/usr/bin/env bash
# A soak of the online service (release build): SECONDS of mixed requests with STREAMS chat streams
# open, reconnects and forged resumes, the service and the load each pinned to their own cores.
# Fails when the service's memory grows by more than 10 % after the warm-up or when an answer is
# an error other than a rate limit. Loopback only; the run ends by itself.
#   bench/server/soak.sh [SECONDS=1800] [sqlite|postgres] [STREAMS=10000]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-1800}
backend=${2:-sqlite}
streams=${3:-10000}
cmake --preset bench >/dev/null
cmake --build --preset bench --target bulwark-server bulwark-server-soak -j 3
# The service on cores 0-1 (its process inherits the mask), the load generator on 2-3.
exec taskset -c 0-1 build/bench/bench/server/bulwark-server-soak build/bench/server/bulwark-server \
  "$backend" "$seconds" "$streams" 4
