#!/usr/bin/env bash
# Builds the game for the browser into build-web/ and, with --serve, serves
# it on http://127.0.0.1:8080/ (--port N for another port).
#
#   scripts/web.sh            # build
#   scripts/web.sh --serve    # build, then serve until Ctrl-C
#   scripts/web.sh --test     # build, then play it in headless Chromium (CI)
#   scripts/web.sh --bench    # build, then time prepared factories in
#                             # headless Chromium (scripts/web-bench.mjs)
#
# Everything comes from Debian: emscripten compiles, the libraries are built
# from Debian's source packages by scripts/web-deps.sh (cached outside the
# checkout), the fonts are fonts-dejavu-core's.
set -euo pipefail
cd "$(dirname "$0")/.."

serve=false
test=false
bench=false
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --serve) serve=true ;;
    --test) test=true ;;
    --bench) bench=true ;;
    --port)
      port="${2:?--port needs a number}"
      shift
      ;;
    -h | --help)
      sed -n '2,13p' "$0"
      exit 0
      ;;
    *)
      echo "web.sh: unknown option '$1' (try --help)" >&2
      exit 2
      ;;
  esac
  shift
done

extra="emscripten nodejs dpkg-dev gettext"
{ $test || $bench; } && extra="$extra chromium"
RF_EXTRA_PACKAGES="$extra" scripts/install-deps.sh
# Debian's emcc finds its JavaScript tools among Debian's node modules.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

deps="$(scripts/web-deps.sh)"
out=build-web
obj="$out/.build"
mkdir -p "$obj/headers" "$obj/fonts"
# Header-only libraries from the host, copied aside: its /usr/include would
# bring the host's C library into the wasm build.
rm -rf "$obj/headers"/*
cp -r /usr/include/nlohmann /usr/include/tweeny /usr/include/stb "$obj/headers/"
cp /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf "$obj/fonts/"

# Configured anew when the libraries were rebuilt under a new key.
if ! grep -qxF "RF_WEB_DEPS:PATH=$deps" "$obj/cmake/CMakeCache.txt" 2>/dev/null; then
  emcmake cmake -S . -B "$obj/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DRF_WEB_DEPS="$deps" -DRF_WEB_HEADERS="$PWD/$obj/headers" -DRF_WEB_FONTS="$PWD/$obj/fonts" >/dev/null
fi
cmake --build "$obj/cmake" --target rocket-factory -j "${RF_JOBS:-$(nproc)}"

for f in rocket-factory.js rocket-factory.wasm rocket-factory.data; do
  cp "$obj/cmake/$f" "$out/"
done
cp web/* "$out/"
# The page's own texts in each language, from the catalogues.
scripts/i18n.sh --page-texts "$out/page-texts.js"
# The service worker's cache is named after the build, so a new build
# replaces the old files on the players' phones.
stamp="$(cat "$out"/rocket-factory.* | sha256sum | cut -c1-16)"
sed -i "s/@BUILD@/$stamp/" "$out/sw.js"
echo "web.sh: built $out/ ($(du -ch "$out"/rocket-factory.* | tail -n1 | cut -f1))"

if $test; then
  # The sync leg's desktop game: the tool of the native build.
  if [ -z "${RF_TOOL:-}" ]; then
    [ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja >/dev/null
    cmake --build build --target rocket-factory-tool -j "${RF_JOBS:-$(nproc)}"
  fi
  node scripts/web-test.mjs "$out"
fi
if $bench; then
  # The factories come from the native frame benchmark (a Release build).
  cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build-release --target bench_frame -j "${RF_JOBS:-$(nproc)}"
  rm -rf build-release/bench-factories
  RF_BENCH_EXPORT="$PWD/build-release/bench-factories" RF_BENCH_FRAMES=1 \
    build-release/bench/bench_frame --benchmark_filter=BM_FactoryFrames >/dev/null
  node scripts/web-bench.mjs "$out" build-release/bench-factories
fi
if $serve; then
  echo "web.sh: serving on http://127.0.0.1:$port/ (Ctrl-C stops)"
  exec node scripts/web-serve.mjs "$out" "$port"
fi
