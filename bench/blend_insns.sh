#!/bin/sh
# The blend kernels and the turned copy on arm64: instructions per pixel of the portable path and of the NEON path,
# counted under qemu-user-static (one instruction per translation block, each logged), since qemu's
# timings say little about a phone. Needs the cross compiler and qemu (scripts/arm64 installs them).
#
#   bench/blend_insns.sh
set -e
cd "$(dirname "$0")/.."
for tool in aarch64-linux-gnu-g++ qemu-aarch64-static; do
  command -v "$tool" >/dev/null || { echo "bench/blend_insns.sh: $tool is missing (scripts/arm64 installs it)" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
aarch64-linux-gnu-g++ -std=c++20 -O2 -DNDEBUG -static -Isrc bench/arm64/blend_insns.cpp \
  src/engine/backend/compositor/blend.cpp src/engine/backend/compositor/turned_copy.cpp \
  src/engine/backend/compositor/pixel_box.cpp -o "$work/blend_insns"
count() {
  rm -f "$work/log"
  qemu-aarch64-static -singlestep -d exec,nochain -D "$work/log" "$work/blend_insns" "$1" "$2" "$3" >/dev/null
  grep -c '^Trace' "$work/log"
}
reps=4
pixels=$((64 * 64 * reps))
printf '%-9s %10s %10s %8s\n' kernel portable neon ratio
for kernel in over scaled blit blitover compose turned; do
  base=$(count "$kernel" portable 0)
  portable=$(( $(count "$kernel" portable $reps) - base ))
  neon=$(( $(count "$kernel" best $reps) - base ))
  awk -v k="$kernel" -v p="$portable" -v n="$neon" -v px="$pixels" \
    'BEGIN { printf "%-9s %10.1f %10.1f %7.2fx   (instructions per pixel)\n", k, p / px, n / px, p / n }'
done
