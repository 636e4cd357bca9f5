#!/usr/bin/env bash
# Builds the browser version into build-web/: index.html, game.js, game.wasm and game.data (the
# content pack, generated scenes included). Installs what it needs on the first run (as root);
# the libraries are built once into .cache/web-deps and reused afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${WEB_JOBS:-$(nproc)}
export NODE_PATH=/usr/share/nodejs

bash scripts/setup.sh
bash scripts/web/setup-web.sh
WEB_JOBS=$jobs bash scripts/web/build-deps.sh .cache/web-deps

# The generated scenes come from the native level generator; a native build/ is reused.
native=${NATIVE_BUILD_DIR:-build}
if [ ! -f "$native/CMakeCache.txt" ]; then
  cmake -S . -B "$native" -DWARNINGS_AS_ERRORS=ON >/dev/null
fi
cmake --build "$native" --target game_content -j"$jobs" >/dev/null

out=build-web
mkdir -p "$out"
emcmake cmake -S . -B "$out/obj" -DCMAKE_BUILD_TYPE=Release -DWARNINGS_AS_ERRORS=ON \
  -DWEB_DEPS_PREFIX="$PWD/.cache/web-deps/prefix" -DWEB_CONTENT_DIR="$PWD/$native/content" \
  -DWEB_OUTPUT_DIR="$PWD/$out" -DBUILD_TESTS=${WEB_TESTS:-ON} \
  >"$out/configure.log" 2>&1 || { tail -40 "$out/configure.log"; exit 1; }
cmake --build "$out/obj" --target game web_page $( [ "${WEB_TESTS:-ON}" = ON ] && echo web_text_tests) -j"$jobs"
echo "build-web: the game is in $out/ (serve it: python3 -m http.server -d $out 8080)"
