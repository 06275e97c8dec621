#!/usr/bin/env bash
# Draw calls and texture binds per frame on the GPU path, traced with apitrace under Xvfb (Mesa's
# OpenGL), for the screens a phone draws most: an idle level 1, level 150 mid-play, the map
# dragged, the shop over the map and the lucky wheel's prize.
#
#   bench/gpu_calls.sh [path/to/hexpop]        (default: build/hexpop)
#   SIZE=1080x2340 bench/gpu_calls.sh          (default 500x1000)
#   SDL_RENDER_DRIVER=opengles2 bench/gpu_calls.sh
#
# Each screen is a scenario of bench/gpu_scenes/ played in a window (--renderer gpu); the figures
# are the median over the last FRAMES frames (30) that drew anything: an unchanged frame draws nothing.
set -euo pipefail

HEXPOP=${1:-build/hexpop}
SIZE=${SIZE:-500x1000}
FRAMES=${FRAMES:-30}
here=$(cd "$(dirname "$0")" && pwd)

need=()
command -v apitrace >/dev/null || need+=(apitrace)
command -v xvfb-run >/dev/null || need+=(xvfb)
. "$(dirname "$0")/need_packages.sh"
need_packages gpu_calls.sh "${need[@]}"
[ -x "$HEXPOP" ] || { echo "gpu_calls.sh: $HEXPOP is not built" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf "%-16s %10s %10s %8s\n" screen draws/frame binds/frame frames
for scene in idle_level1 level150 map_scroll shop_over_map spin_prize; do
  trace=$work/$scene.trace
  if ! xvfb-run -a -s "-screen 0 1280x2400x24" apitrace trace --api gl -o "$trace" \
      "$HEXPOP" --renderer gpu --size "$SIZE" --scenario "$here/gpu_scenes/$scene.txt" --out "$work/$scene" \
      >"$work/$scene.log" 2>&1; then
    echo "$scene: the traced run failed:" >&2
    tail -5 "$work/$scene.log" >&2
    exit 1
  fi
  apitrace dump --color=never "$trace" 2>/dev/null | awk -v keep="$FRAMES" -v name="$scene" '
    /gl[A-Za-z]*Draw(Arrays|Elements)[A-Za-z]*\(/ { d++ }
    /glBindTexture\(/ { b++ }
    /SwapBuffers\(/ { if (d > 0) { n++; D[n] = d; B[n] = b } d = 0; b = 0 }
    function median(a, from, to,   m, i, j, t, c) {
      c = 0
      for (i = from; i <= to; i++) s[++c] = a[i]
      for (i = 1; i <= c; i++) for (j = i + 1; j <= c; j++) if (s[j] < s[i]) { t = s[i]; s[i] = s[j]; s[j] = t }
      return c ? s[int((c + 1) / 2)] : 0
    }
    END {
      from = n - keep + 1; if (from < 1) from = 1
      printf "%-16s %10d %10d %8d\n", name, median(D, from, n), median(B, from, n), n - from + 1
    }'
done
