#!/usr/bin/env bash
# Hexpop beside Frozen Bubble and XBubble in one Xvfb: CPU of level 1 left alone and while the aim
# is dragged, of the screens that cost most (the map idle and dragged, the shop and the lucky wheel
# over the map, the wheel's prize), resident memory, and Hexpop's first-frame time.
#
#   bench/idle_cpu.sh [path/to/hexpop]        (default: build/hexpop)
#
# The three games start together in 500 x 1000 / 640 x 480 / XBubble's own windows (XBubble's
# first game started from its menu with Return and fire); after WARMUP seconds (5) CPU is read from each process's own
# accounting (/proc/PID/stat: user + system time of all threads) over SPAN seconds (10). Aiming:
# Hexpop's aim is dragged with the mouse, Frozen Bubble's turned with the arrow keys, one game at a
# time while the others stay idle. The screens: Hexpop again on a prepared profile, one screen at a
# time, reached with clicks at their buttons' places in a 500 x 1000 window, while the peers idle.
set -euo pipefail

HEXPOP=${1:-build/hexpop}
WARMUP=${WARMUP:-5}
SPAN=${SPAN:-10}
FB=/usr/games/frozen-bubble
XB=/usr/games/xbubble

need=()
command -v Xvfb >/dev/null || need+=(xvfb)
command -v xdotool >/dev/null || need+=(xdotool)
[ -x "$FB" ] || need+=(frozen-bubble)
[ -x "$XB" ] || need+=(xbubble)
. "$(dirname "$0")/need_packages.sh"
need_packages idle_cpu.sh "${need[@]}"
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
"$XB" >"$work/xb.log" 2>&1 &
xp=$!
pids+=($xp)
sleep 2
# XBubble's window carries no process id: found by its class.
xw=$(xdotool search --class xbubble 2>/dev/null | tail -1 || true)
# Its menu's first entry (one player), then fire to start.
if [ -n "$xw" ]; then
  xdotool windowfocus "$xw" 2>/dev/null || true
  xdotool key Return
  sleep 1
  xdotool key space
fi
sleep "$WARMUP"
kill -0 $hp 2>/dev/null || { echo "hexpop ended early:"; cat "$work/hexpop.log"; exit 1; }
kill -0 $fp 2>/dev/null || { echo "frozen-bubble ended early:"; cat "$work/fb.log"; exit 1; }
kill -0 $xp 2>/dev/null || { echo "xbubble ended early:"; cat "$work/xb.log"; exit 1; }

# Idle: all three at once.
h0=$(cpu $hp); f0=$(cpu $fp); x0=$(cpu $xp)
sleep "$SPAN"
h1=$(cpu $hp); f1=$(cpu $fp); x1=$(cpu $xp)
hIdle=$(pct $((h1 - h0))); fIdle=$(pct $((f1 - f0))); xIdle=$(pct $((x1 - x0)))
hRss=$(rss $hp); fRss=$(rss $fp); xRss=$(rss $xp)

# Aiming Hexpop: press on the board and sweep the aim left and right, a step every 20 ms. A new
# player's level 1 opens with a guide that the first touch only closes: one tap first.
# The three windows overlap and a click goes to the one on top: Hexpop's is raised first.
hw=$(xdotool search --pid $hp 2>/dev/null | head -1)
xdotool windowraise "$hw" 2>/dev/null || true
sleep 0.2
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
kill $hp 2>/dev/null || true
wait $hp 2>/dev/null || true

# The screens. A profile past the guides with a few levels open, made by a scenario; each screen
# starts Hexpop anew on a copy of it. Button places are design points (720 wide) at 500 x 1000.
# (Today's daily gift taken already, so that no gift popup opens over the map.)
cat >"$work/profile.txt" <<PROFILE
profile dailyGiftDay $(date +%Y%m%d)
profile unlockLevel 5
profile leaderStep 5
profile goldNum 100
wait 0.1
PROFILE
"$HEXPOP" --offscreen --data-dir "$work/profile" --scenario "$work/profile.txt" --out "$work/profile-out" >/dev/null 2>&1
at() { awk -v x="$1" -v y="$2" 'BEGIN {s = 500 / 720; printf "%d %d", x * s, 1000 - y * s}'; }
screen() {  # screen NAME SECONDS CLICK... : CPU over SECONDS after the clicks (design x,y pairs)
  local name=$1 span=$2 p w c0 c1
  shift 2
  rm -rf "$work/screen" && cp -r "$work/profile" "$work/screen"
  "$HEXPOP" --size 500x1000 --data-dir "$work/screen" >"$work/$name.log" 2>&1 &
  p=$!
  sleep 3
  w=$(xdotool search --pid $p 2>/dev/null | head -1)
  while [ $# -gt 0 ]; do
    case $1 in
      sleep:*) sleep "${1#sleep:}" ;;
      *) xdotool mousemove --window "$w" $(at ${1%,*} ${1#*,}) click 1 ;;
    esac
    shift
  done
  if [ "$name" = map_dragged ]; then
    xdotool mousemove --window "$w" 250 500 mousedown 1
    c0=$(cpu $p)
    end=$(( $(date +%s%N) + span * 1000000000 ))
    y=300; dy=8
    while [ "$(date +%s%N)" -lt $end ]; do
      xdotool mousemove --window "$w" 250 $y
      y=$((y + dy)); { [ $y -ge 700 ] || [ $y -le 300 ]; } && dy=$((-dy))
      sleep 0.02
    done
    c1=$(cpu $p)
    xdotool mouseup 1
  else
    c0=$(cpu $p)
    sleep "$span"
    c1=$(cpu $p)
  fi
  kill $p 2>/dev/null || true
  wait $p 2>/dev/null || true
  awk -v d=$((c1 - c0)) -v t="$ticks" -v s="$span" 'BEGIN {printf "%.1f", 100 * d / t / s}'
}
start=360,450
sMap=$(screen map "$SPAN" $start sleep:2)
sDrag=$(screen map_dragged "$SPAN" $start sleep:2)
sShop=$(screen shop "$SPAN" $start sleep:2 640,1230 sleep:1.5)
sWheel=$(screen wheel "$SPAN" $start sleep:2 80,1200 sleep:1)
# The prize shows for about two seconds once the reels stop (4.5 s after the free spin).
sPrize=$(screen prize 2 $start sleep:2 80,1200 sleep:1 360,332 sleep:4.6)

printf "%-24s %8s %14s %8s %9s %9s\n" "" "Hexpop" "Frozen Bubble" "XBubble" "x FB" "x XB"
row() { printf "%-24s %7s%% %13s%% %7s%% %9s %9s\n" "$1" "$2" "$3" "$4" "$(ratio "$2" "$3")" "$(ratio "$2" "$4")"; }
row "CPU, level 1 idle" "$hIdle" "$fIdle" "$xIdle"
row "CPU, aiming" "$hAim" "$fAim" "$xIdle"
row "CPU, map idle" "$sMap" "$fIdle" "$xIdle"
row "CPU, map dragged" "$sDrag" "$fIdle" "$xIdle"
row "CPU, shop over the map" "$sShop" "$fIdle" "$xIdle"
row "CPU, wheel over the map" "$sWheel" "$fIdle" "$xIdle"
row "CPU, the wheel's prize" "$sPrize" "$fIdle" "$xIdle"
printf "%-24s %s\n" "Hexpop's own ratios" "prize / level idle $(ratio "$sPrize" "$hIdle"), shop / map $(ratio "$sShop" "$sMap"), wheel / map $(ratio "$sWheel" "$sMap")"
printf "%-24s %5s MB %11s MB %5s MB\n" "RSS, idle" "$hRss" "$fRss" "$xRss"
printf "%-24s %5s ms   (median of %s ms)\n" "first frame from exec" "${firstMs:--}" "${firsts[*]:-none}"
echo "(CPU: % of one core over ${SPAN} s, the prize over 2 s; the peers idle in their first level meanwhile; Hexpop renderer: $renderer)"
