#!/usr/bin/env bash
# The browser build's stage of the test suite: builds build-web/ (scripts/build-web.sh), runs
# the number tables built for the browser under node, then the page in headless Chromium
# (tests/web/browser_test.mjs). Prints how long the stage took.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$(date +%s)
bash scripts/build-web.sh
node --no-experimental-fetch build-web/obj/tests/web/web_text_tests.js
node tests/web/browser_test.mjs build-web
echo "test-web: the browser stage took $(( $(date +%s) - start )) s"
