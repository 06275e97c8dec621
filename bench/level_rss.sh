#!/usr/bin/env bash
# Resident memory over 100 levels played in one process: the game in a 500 x 1000 window under
# Xvfb enters the generated levels one after another (1, 2, ... 10, 1, 2, ...), each run for two
# seconds of its virtual clock, while the script reads VmRSS. Prints RSS after every ten levels.
#
#   bench/level_rss.sh [path/to/hexpop]        (default: build/hexpop)
set -euo pipefail

HEXPOP=${1:-build/hexpop}
LEVELS=${LEVELS:-100}
command -v Xvfb >/dev/null || { echo "level_rss.sh: needs Xvfb (apt-get install xvfb)" >&2; exit 2; }
[ -x "$HEXPOP" ] || { echo "level_rss.sh: $HEXPOP is not built" >&2; exit 2; }
res=$(dirname "$HEXPOP")/res
count=$(ls "$res"/config/level*.json 2>/dev/null | wc -l)
[ "$count" -gt 0 ] || { echo "level_rss.sh: no levels under $res/config" >&2; exit 2; }

. "$(dirname "$0")/xvfb_session.sh"

# Each level marks its start in a file of its own, so the script knows how far the game got.
script="$work/levels.txt"
: >"$script"
for i in $(seq 1 "$LEVELS"); do
  echo "level $(( (i - 1) % count + 1 ))" >>"$script"
  echo "wait 2" >>"$script"
  [ $((i % 10)) -eq 0 ] && echo "dump after$i" >>"$script"
done
echo "wait 1" >>"$script"  # time for the last reading

"$HEXPOP" --size 500x1000 --scenario "$script" --out "$work/out" >"$work/hexpop.log" 2>&1 &
hp=$!
pids+=($hp)
printf "%-8s %s\n" "levels" "RSS MB"
shown=0
while kill -0 $hp 2>/dev/null; do
  for k in $(seq $((shown + 10)) 10 "$LEVELS"); do
    [ -e "$work/out/after$k.json" ] || break
    printf "%-8s %s\n" "$k" "$(awk '/VmRSS/ {printf "%.1f", $2 / 1024}' /proc/$hp/status 2>/dev/null)"
    shown=$k
  done
  sleep 0.05
done
wait $hp || { echo "the run failed:"; tail -5 "$work/hexpop.log"; exit 1; }
