#!/usr/bin/env bash
# Builds everything, runs the whole test suite, the browser build's stage (scripts/test-web.sh:
# the page in headless Chromium), then checks the formatting and clang-tidy's findings
# (scripts/check_style.sh), then runs the sanitizer stage (scripts/sanitize.sh: the suite under
# ASan+UBSan, the fuzz targets briefly, the thread-touching tests under TSan).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
(cd build && ctest --output-on-failure -j"$(nproc)" --timeout 900)
# The browser build and its test in headless Chromium.
bash scripts/test-web.sh
bash scripts/check_style.sh build
bash scripts/sanitize.sh
