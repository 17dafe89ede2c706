#!/bin/sh
# Plays seeded autoplayed matches on every board at 2, 4 and 5 or 6 players and keeps
# each run's --json in OUT_DIR, one file a match, and beside it what the run said on
# stderr when it said anything (NAME.err: errors caught, settings trouble). Two folders
# made by two builds can then be compared with `diff -r`: a change that moves no rule
# leaves them identical.
#   scripts/match-json.sh LUDO_BINARY OUT_DIR [SEEDS]
set -eu
ludo=$1
out=$2
seeds=${3:-"1 2"}
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for scene in ludo ludon ludos ludosh ludogol2 ludogol snk; do
  case $scene in
    ludogol|snk) counts="2 4 6" ;;
    *) counts="2 4 5" ;;
  esac
  for n in $counts; do
    for mode in pass vs; do
      for seed in $seeds; do
        f="$out/$scene-$n-$mode-$seed.json"
        e="$out/$scene-$n-$mode-$seed.err"
        rm -rf "$data"/*
        "$ludo" --headless --data-dir "$data" --scene "$scene" --players "$n" --mode "$mode" \
          --autoplay --seed "$seed" --until-scene ludowin --max-seconds 7200 --json >"$f" 2>"$e" \
          || echo "exit $? $scene $n $mode $seed" >>"$f"
        [ -s "$e" ] || rm -f "$e"
      done
    done
  done
done
