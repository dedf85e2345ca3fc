#!/usr/bin/env bash
# Installs what is missing, builds Almarin and runs every test headless; then every test
# runs a second time in a build with AddressSanitizer and UndefinedBehaviorSanitizer
# (that build also treats warnings as errors). Leaks are looked for in the storage tests;
# the window tests leave them to the toolkit's own caches.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
export QT_QPA_PLATFORM=offscreen
"$here/tools/setup.sh" "$here/build"
jobs=$(nproc)
(cd "$here/build" && ctest --output-on-failure -j "$jobs")

cmake -S "$here" -B "$here/build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DALMARIN_SANITIZE=ON -DALMARIN_WERROR=ON -DALMARIN_BUILD_BENCH=OFF
cmake --build "$here/build-sanitize"
(cd "$here/build-sanitize" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j "$jobs" -L storage)
(cd "$here/build-sanitize" && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j "$jobs" -LE storage)
