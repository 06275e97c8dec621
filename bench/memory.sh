#!/usr/bin/env bash
# Resident memory of Hexpop in a window under Xvfb, on both drawing paths, at a phone's size and at
# the default one, on four screens: level 1 idle, the map, level 150 after a few shots, the shop
# over the map. Beside them the same readings of an empty SDL window that only clears (the
# driver's and SDL's own part: under Xvfb the GPU path is Mesa's llvmpipe).
#
#   bench/memory.sh [path/to/hexpop]        (default: build/hexpop)
#   SIZES="1080x2340 500x1000"  RENDERERS="software gpu"
#
# Each screen is reached by a scenario on the virtual clock that then keeps drawing it (a long
# wait); the script reads /proc/PID/status a second after the screen's dump appears: VmRSS, and
# of it the anonymous (heap), file-backed (libraries) and shared (the X shared image) parts, in MB.
set -euo pipefail

HEXPOP=${1:-build/hexpop}
SIZES=${SIZES:-1080x2340 500x1000}
RENDERERS=${RENDERERS:-software gpu}
need=()
command -v Xvfb >/dev/null || need+=(xvfb)
command -v cc >/dev/null || need+=(gcc)
command -v sdl2-config >/dev/null || need+=(libsdl2-dev)
. "$(dirname "$0")/need_packages.sh"
need_packages memory.sh "${need[@]}"
[ -x "$HEXPOP" ] || { echo "memory.sh: $HEXPOP is not built" >&2; exit 2; }

XVFB_SCREEN=1280x2400x24
. "$(dirname "$0")/xvfb_session.sh"

# The empty window: SDL's renderer of the asked kind, cleared and shown for a second.
cat >"$work/empty.c" <<'C'
#include <SDL2/SDL.h>
#include <string.h>
int main(int argc, char** argv) {
  if (argc < 4 || SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* win = SDL_CreateWindow("empty", 0, 0, atoi(argv[1]), atoi(argv[2]), 0);
  Uint32 kind = strcmp(argv[3], "gpu") == 0 ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE;
  SDL_Renderer* r = win ? SDL_CreateRenderer(win, -1, kind) : NULL;
  if (!r) return 1;
  for (int i = 0; i < 60; ++i) {
    SDL_SetRenderDrawColor(r, 10, 20, 30, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    SDL_PumpEvents();
    SDL_Delay(16);
  }
  for (SDL_Event e;;) {  /* until the script ends it */
    if (SDL_WaitEvent(&e) && e.type == SDL_QUIT) break;
  }
  return 0;
}
C
cc -O1 "$work/empty.c" -o "$work/empty" $(sdl2-config --cflags --libs)

# The profile: past the guides, a few levels open, today's gift taken, gold for the shop.
common='profile dailyGiftDay 20240101
profile unlockLevel 5
profile leaderStep 5
profile level_1_bestScore 1
profile goldNum 100'
scenario() {  # scenario NAME: the script that reaches the screen, dumps "here", then keeps drawing
  echo "$common"
  case $1 in
    level1) printf 'level 1\nwait 2\n' ;;
    map) printf 'wait 2.5\npress ui/startGame.png\nwait 2\n' ;;
    level150) printf 'level 150\nwait 2\ntap 300 900\nwait 1.5\ntap 420 900\nwait 1.5\ntap 360 1000\nwait 1.5\n' ;;
    shop) printf 'wait 2.5\npress ui/startGame.png\nwait 1.5\npress ui/shop.png\nwait 1\n' ;;
  esac
  printf 'dump here\nwait 36000\n'
}
status() {  # status PID: VmRSS RssAnon RssFile RssShmem in MB
  awk '/^(VmRSS|RssAnon|RssFile|RssShmem):/ {printf "%8.1f", $2 / 1024}' "/proc/$1/status"
}
# Ended hard: a scenario run takes no quit request, and gives no verdict of its own here.
stop() { kill -KILL "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }

printf "%-10s %-9s %-10s %8s %8s %8s %8s\n" size renderer screen "RSS MB" anon file shared
for size in $SIZES; do
  w=${size%x*} h=${size#*x}
  for r in $RENDERERS; do
    "$work/empty" "$w" "$h" "$r" >/dev/null 2>&1 &
    p=$!
    sleep 2
    kill -0 $p 2>/dev/null || { echo "memory.sh: the empty $r window did not open" >&2; exit 1; }
    printf "%-10s %-9s %-10s %s\n" "$size" "$r" "(empty)" "$(status $p)"
    stop $p
    for s in level1 map level150 shop; do
      scenario $s >"$work/$s.txt"
      rm -rf "$work/data" "$work/out"
      "$HEXPOP" --size "$size" --renderer "$r" --data-dir "$work/data" --scenario "$work/$s.txt" --out "$work/out" \
        >"$work/hexpop.log" 2>&1 &
      p=$!
      for _ in $(seq 300); do [ -e "$work/out/here.json" ] && break; kill -0 $p 2>/dev/null || break; sleep 0.1; done
      [ -e "$work/out/here.json" ] || { echo "memory.sh: $s did not get there:"; tail -5 "$work/hexpop.log"; exit 1; }
      sleep 1
      printf "%-10s %-9s %-10s %s\n" "$size" "$r" "$s" "$(status $p)"
      stop $p
    done
  done
done
