#!/usr/bin/env bash
# The ceiling for a small key-value write on this machine: redis-benchmark SET with 50 clients
# against a redis-server on a loopback port of its own (no persistence), bounded request count.
set -euo pipefail
port=${1:-16379}
requests=${2:-200000}
command -v redis-server >/dev/null || { echo "redis-server is not installed (scripts/setup)"; exit 1; }
folder=$(mktemp -d)
redis-server --port "$port" --bind 127.0.0.1 --save "" --appendonly no --dir "$folder" --daemonize no \
  >"$folder/log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null; rm -rf "$folder"' EXIT
for _ in $(seq 50); do redis-cli -p "$port" ping >/dev/null 2>&1 && break; sleep 0.1; done
redis-benchmark -h 127.0.0.1 -p "$port" -t set -c 50 -n "$requests" 2>/dev/null | tr '\r' '\n' |
  grep -A3 -E 'throughput summary|latency summary' 
