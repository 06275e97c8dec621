#!/usr/bin/env bash
# Hexpop beside Frozen Bubble in one Xvfb: CPU of level 1 left alone and while the aim is dragged,
# resident memory, and Hexpop's first-frame time.
#
#   bench/idle_cpu.sh [path/to/hexpop]        (default: build/hexpop)
#
# Both games start together in 500 x 1000 / 640 x 480 windows; after WARMUP seconds (5) CPU is
# read from each process's own accounting (/proc/PID/stat: user + system time of all threads)
# over SPAN seconds (10). Aiming: Hexpop's aim is dragged with the mouse, Frozen Bubble's turned
# with the arrow keys, one game at a time while the other stays idle.
set -euo pipefail

HEXPOP=${1:-build/hexpop}
WARMUP=${WARMUP:-5}
SPAN=${SPAN:-10}
FB=/usr/games/frozen-bubble

need=()
command -v Xvfb >/dev/null || need+=(xvfb)
command -v xdotool >/dev/null || need+=(xdotool)
[ -x "$FB" ] || need+=(frozen-bubble)
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" = 0 ]; then
    apt-get install -y "${need[@]}" >/dev/null 2>&1 || { apt-get update >/dev/null && apt-get install -y "${need[@]}" >/dev/null; }
  else
    echo "idle_cpu.sh: needs ${need[*]} (apt-get install ${need[*]})" >&2
    exit 2
  fi
fi
[ -x "$HEXPOP" ] || { echo "idle_cpu.sh: $HEXPOP is not built" >&2; exit 2; }

XVFB_SCREEN=1600x1200x24
. "$(dirname "$0")/xvfb_session.sh"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }
rss() { awk '/VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }
pct() { awk -v d="$1" -v t="$ticks" -v s="$SPAN" 'BEGIN {printf "%.1f", 100 * d / t / s}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}'; }

# First frame: three starts of Hexpop alone, each on a fresh profile, from exec to the first
# frame shown (the game logs the wall clock of that moment).
firsts=()
for i in 1 2 3; do
  rm -rf "$work/first"
  t0=$(date +%s.%N)
  "$HEXPOP" --size 500x1000 --level 1 --data-dir "$work/first" >"$work/first.log" 2>&1 &
  p=$!
  for _ in $(seq 60); do grep -q "first frame shown" "$work/first.log" && break; sleep 0.05; done
  kill $p 2>/dev/null || true
  wait $p 2>/dev/null || true
  t1=$(sed -n 's/.*first frame shown at \([0-9.]*\).*/\1/p' "$work/first.log" | head -1)
  [ -n "$t1" ] && firsts+=("$(awk -v a="$t1" -v b="$t0" 'BEGIN {printf "%.0f", (a - b) * 1000}')")
done
firstMs=$(printf "%s\n" "${firsts[@]:-}" | sort -n | sed -n 2p)

"$HEXPOP" --size 500x1000 --level 1 --data-dir "$work/data" >"$work/hexpop.log" 2>&1 &
hp=$!
pids+=($hp)
"$FB" --no-fullscreen --no-sound --no-time-limit --level 1 >"$work/fb.log" 2>&1 &
fp=$!
pids+=($fp)
sleep "$WARMUP"
kill -0 $hp 2>/dev/null || { echo "hexpop ended early:"; cat "$work/hexpop.log"; exit 1; }
kill -0 $fp 2>/dev/null || { echo "frozen-bubble ended early:"; cat "$work/fb.log"; exit 1; }

# Idle: both at once.
h0=$(cpu $hp); f0=$(cpu $fp)
sleep "$SPAN"
h1=$(cpu $hp); f1=$(cpu $fp)
hIdle=$(pct $((h1 - h0))); fIdle=$(pct $((f1 - f0)))
hRss=$(rss $hp); fRss=$(rss $fp)

# Aiming Hexpop: press on the board and sweep the aim left and right, a step every 20 ms. A new
# player's level 1 opens with a guide that the first touch only closes: one tap first.
hw=$(xdotool search --pid $hp 2>/dev/null | head -1)
xdotool mousemove --window "$hw" 250 500 click 1
sleep 0.5
xdotool mousemove --window "$hw" 250 500 mousedown 1
h0=$(cpu $hp)
end=$(( $(date +%s%N) + SPAN * 1000000000 ))
x=100; dx=6
while [ "$(date +%s%N)" -lt $end ]; do
  xdotool mousemove --window "$hw" $x 520
  x=$((x + dx)); { [ $x -ge 400 ] || [ $x -le 100 ]; } && dx=$((-dx))
  sleep 0.02
done
h1=$(cpu $hp)
xdotool mouseup 1
hAim=$(pct $((h1 - h0)))

# Aiming Frozen Bubble: hold the arrow keys, turning one way then the other.
fw=$(xdotool search --pid $fp 2>/dev/null | tail -1)
xdotool windowfocus "$fw" 2>/dev/null || true
f0=$(cpu $fp)
end=$(( $(date +%s%N) + SPAN * 1000000000 ))
key=Left
while [ "$(date +%s%N)" -lt $end ]; do
  xdotool keydown --window "$fw" $key; sleep 0.7; xdotool keyup --window "$fw" $key
  [ $key = Left ] && key=Right || key=Left
done
f1=$(cpu $fp)
fAim=$(pct $((f1 - f0)))

renderer=$(sed -n 's/.*renderer \(.*\)/\1/p' "$work/hexpop.log" | head -1)

printf "%-22s %10s %14s %8s\n" "" "Hexpop" "Frozen Bubble" "ratio"
printf "%-22s %9s%% %13s%% %8s\n" "CPU, level 1 idle" "$hIdle" "$fIdle" "$(ratio "$hIdle" "$fIdle")"
printf "%-22s %9s%% %13s%% %8s\n" "CPU, aiming" "$hAim" "$fAim" "$(ratio "$hAim" "$fAim")"
printf "%-22s %7s MB %11s MB\n" "RSS, idle" "$hRss" "$fRss"
printf "%-22s %7s ms   (median of %s ms)\n" "first frame from exec" "${firstMs:--}" "${firsts[*]:-none}"
echo "(CPU: % of one core over ${SPAN} s; Hexpop renderer: $renderer)"
