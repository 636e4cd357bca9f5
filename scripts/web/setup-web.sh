#!/usr/bin/env bash
# Installs what the browser build and its test need: Debian's emscripten, Chromium and the
# compressors, the source packages of the libraries the game links (fetched with apt-get
# source), and puppeteer-core from npm. Safe to run again: each step is skipped once done.
set -euo pipefail
cd "$(dirname "$0")/../.."

packages=(emscripten chromium tcl brotli gzip dpkg-dev nodejs npm python3 cmake make)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# A machine with Node.js from elsewhere has node and npm already.
if command -v node >/dev/null && command -v npm >/dev/null; then
  missing=("${missing[@]/nodejs/}"); missing=("${missing[@]/npm/}")
fi
read -r -a missing <<<"${missing[*]}"

src_list=/etc/apt/sources.list.d/web-build-sources.sources
need_sources=0
[ -f "$src_list" ] || need_sources=1

if [ ${#missing[@]} -gt 0 ] || [ "$need_sources" -eq 1 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup-web: run as root once: it installs ${missing[*]:-nothing} and adds source entries" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  if [ "$need_sources" -eq 1 ]; then
    # The same archive and suites as the machine's own package entries, for source packages.
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue  # no deb822 entries at all: the glob stays unexpanded
      [ "$f" = "$src_list" ] && continue
      sed -n 's/^Types: *deb$/Types: deb-src/p; /^Types:/!p' "$f"
      echo
    done >"$src_list.tmp"
    if [ -f /etc/apt/sources.list ]; then
      grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >/etc/apt/sources.list.d/web-build-sources.list || true
    fi
    mv "$src_list.tmp" "$src_list"
  fi
  # An extra archive of the machine's that offers no source packages fails its part of the
  # update; the libraries' sources come from the main archive, and a missing one is named by
  # apt-get source later.
  apt-get update -qq || echo "setup-web: apt-get update reported errors; going on" >&2
  [ ${#missing[@]} -gt 0 ] && apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# puppeteer-core drives the system's Chromium; it downloads no browser of its own.
if [ ! -d tests/web/node_modules/puppeteer-core ]; then
  (cd tests/web && npm install --no-audit --no-fund --silent)
fi
