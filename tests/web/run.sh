#!/bin/sh
# The web test (ctest label "web"): builds the page with scripts/web, installs puppeteer-core
# (the version in package-lock.json, no browser download) beside the build, and drives Debian's
# chromium through web_test.cjs. BUILD_DIR is the native build folder (screenshots go under it).
set -e
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${1:-$ROOT/build}
OUT="$BUILD/web-test"
sh "$ROOT/scripts/web" --no-serve
mkdir -p "$OUT"
if ! cmp -s "$ROOT/tests/web/package-lock.json" "$OUT/package-lock.json" || [ ! -d "$OUT/node_modules/puppeteer-core" ]; then
  cp "$ROOT/tests/web/package.json" "$ROOT/tests/web/package-lock.json" "$OUT/"
  (cd "$OUT" && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
fi
NODE_PATH="$OUT/node_modules" exec node "$ROOT/tests/web/web_test.cjs" "$ROOT/build-web" "$OUT/shots"
