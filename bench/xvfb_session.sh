# Sourced by the window benchmarks: a scratch folder ($work) and an Xvfb of its own on a display
# number nobody uses ($DISPLAY), both gone when the script ends, with every process added to pids.
#   XVFB_SCREEN   the screen, e.g. 1600x1200x24 (default 1280x1100x24)
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

n=91
while [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
Xvfb :$n -screen 0 "${XVFB_SCREEN:-1280x1100x24}" -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=:$n
# Ready once its socket is there.
for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
sleep 0.2
