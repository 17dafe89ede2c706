#!/bin/sh
# Runs both fuzz targets: run.sh runs N (a fixed count of inputs each, from the
# seeds alone, the same every time) or run.sh seconds S (S seconds each, growing
# the kept corpus in build/fuzz/corpus-*).
set -eu
cd "$(dirname "$0")/.."
kind=$1
amount=$2
for t in settings script; do
  if [ "$kind" = runs ]; then
    corpus=build/fuzz/smoke-$t
    rm -rf "$corpus"
    limit="-runs=$amount -seed=1"
  else
    corpus=build/fuzz/corpus-$t
    limit="-max_total_time=$amount"
  fi
  mkdir -p "$corpus"
  echo "fuzz_$t: $kind $amount"
  # A failing input is told in the log (the check's line gives its bytes) and kept as
  # build/fuzz/crash-* (or leak-*, timeout-*), which the target runs again when given it.
  # shellcheck disable=SC2086
  ./build/fuzz/fuzz_$t $limit -max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix=build/fuzz/ "$corpus" "fuzz/seeds/$t" 2>build/fuzz/fuzz_$t.log ||
    { grep -E "^(fuzz check failed|input \(|artifact_prefix)" build/fuzz/fuzz_$t.log || true; tail -40 build/fuzz/fuzz_$t.log; exit 1; }
  grep -E "^(Done|stat::number_of_executed_units)" build/fuzz/fuzz_$t.log || true
done
