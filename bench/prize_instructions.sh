#!/usr/bin/env bash
# Instructions a frame while the lucky wheel's prize turns its rays, counted by callgrind on the
# software path (a window without GPU under Xvfb), so that a change shows as a ratio free of the
# machine's noise.
#
#   bench/prize_instructions.sh [path/to/hexpop] [WxH]     (default: build/hexpop 500x1000)
#
# The prize scene (bench/gpu_scenes/spin_prize.txt) runs twice on the scenario clock (60 frames a
# second): once to 0.1 s into the turning, once 1.8 s further; the difference of the two runs'
# totals over the 108 frames between is the cost of a frame of turning rays, start-up left out.
set -euo pipefail

HEXPOP=${1:-build/hexpop}
SIZE=${2:-500x1000}
here=$(cd "$(dirname "$0")" && pwd)

need=()
command -v valgrind >/dev/null || need+=(valgrind)
command -v xvfb-run >/dev/null || need+=(xvfb)
. "$here/need_packages.sh"
need_packages prize_instructions.sh "${need[@]}"
[ -x "$HEXPOP" ] || { echo "prize_instructions.sh: $HEXPOP is not built" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The scene ends 0.1 s into the prize; the rays start turning 0.3 s after it shows.
sed 's/^wait 4.6$/wait 4.9/' "$here/gpu_scenes/spin_prize.txt" >"$work/early.txt"
sed 's/^wait 4.6$/wait 6.7/' "$here/gpu_scenes/spin_prize.txt" >"$work/late.txt"
for run in early late; do
  xvfb-run -a -s "-screen 0 1280x2400x24" valgrind --tool=callgrind --callgrind-out-file="$work/$run.cg" \
    "$HEXPOP" --renderer software --size "$SIZE" --data-dir "$work/$run-data" --scenario "$work/$run.txt" \
    --out "$work/$run-out" >"$work/$run.log" 2>&1 &
done
wait
early=$(awk '/^summary:/ {print $2}' "$work/early.cg")
late=$(awk '/^summary:/ {print $2}' "$work/late.cg")
[ -n "$early" ] && [ -n "$late" ] || { echo "prize_instructions.sh: a run failed:" >&2; tail -5 "$work"/*.log >&2; exit 1; }
awk -v a="$early" -v b="$late" -v s="$SIZE" 'BEGIN {printf "the prize at %s: %.2f M instructions a frame\n", s, (b - a) / 108 / 1e6}'
