#!/bin/sh
# Runs both fuzz targets from their seeds: run.sh runs N (a fixed count of inputs
# each) or run.sh seconds S (S seconds each). New inputs go to build/fuzz/corpus-*.
set -eu
cd "$(dirname "$0")/.."
kind=$1
amount=$2
for t in settings script; do
  corpus=build/fuzz/corpus-$t
  mkdir -p "$corpus"
  if [ "$kind" = runs ]; then limit="-runs=$amount"; else limit="-max_total_time=$amount"; fi
  echo "fuzz_$t: $kind $amount"
  ./build/fuzz/fuzz_$t "$limit" -max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    "$corpus" "fuzz/seeds/$t" 2>build/fuzz/fuzz_$t.log || { tail -40 build/fuzz/fuzz_$t.log; exit 1; }
  grep -E "^(Done|stat::number_of_executed_units)" build/fuzz/fuzz_$t.log || true
done
