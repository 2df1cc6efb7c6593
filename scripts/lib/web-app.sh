#!/usr/bin/env bash
# The web app's part of the browser build: the JavaScript tooling at the versions of
# web/package-lock.json (from the npm registry), then the app into build-web/app, with the
# library of build-web/lib beside it.
#
#   scripts/lib/web-app.sh build    builds the app
#   scripts/lib/web-app.sh serve    serves build-web/app on 127.0.0.1 and prints its address
#                                   (KESTRAMO_WEB_PORT chooses the port; a free one otherwise)
#
# BUILD_WEB=DIR builds elsewhere than build-web/.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/deps.sh
out=${BUILD_WEB:-$PWD/build-web}

# npm ci installs exactly the locked versions; skipped while they are in place already.
web_node_modules() {
  local stamp=web/node_modules/.package-lock.json
  if [ ! -f "$stamp" ] || [ web/package-lock.json -nt "$stamp" ] || [ web/package.json -nt "$stamp" ]; then
    (cd web && npm ci --no-audit --no-fund)
  fi
}

case "${1:-build}" in
  build)
    ensure_packages "${KESTRAMO_WEB_APP_PACKAGES[@]}"
    web_node_modules
    (cd web && KESTRAMO_WEB_BUILD="$out" npm run --silent build:app)
    ;;
  serve)
    exec node web/serve.mjs "$out/app"
    ;;
  *)
    echo "usage: scripts/lib/web-app.sh [build|serve]" >&2
    exit 2
    ;;
esac
