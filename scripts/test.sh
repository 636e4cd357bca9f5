#!/usr/bin/env bash
# Builds everything, runs the whole test suite, then checks the formatting and clang-tidy's
# findings (scripts/check_style.sh), then runs the sanitizer stage (scripts/sanitize.sh: the
# suite under ASan+UBSan, the fuzz targets briefly, the suite under TSan).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
(cd build && ctest --output-on-failure -j"$(nproc)" --timeout 900)
bash scripts/check_style.sh build
bash scripts/sanitize.sh
