#!/bin/sh
# Builds the program and its tests with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test with CTest; then builds the
# fuzz targets (clang too) and runs each of them for a bounded time; last it
# compiles the optimised configuration with GCC, as the run command builds it,
# with its tests and benchmarks, so that a build for users cannot break unseen.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
build="${VORN_TEST_BUILD:-$top/build-test}"
fuzz="${VORN_FUZZ_BUILD:-$top/build-fuzz}"
release="${VORN_RELEASE_BUILD:-$top/build-release}"
jobs=$(nproc 2>/dev/null || echo 2)

CC=clang-14 CXX=clang++-14 cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DVORN_SANITIZE=ON \
      -DVORN_BUILD_TESTS=ON
cmake --build "$build" --parallel "$jobs"
(cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$jobs")

CC=clang-14 CXX=clang++-14 cmake -S "$top" -B "$fuzz" -DCMAKE_BUILD_TYPE=Debug -DVORN_FUZZ=ON \
      -DVORN_BUILD_TESTS=OFF -DVORN_LOCALSERVICE_KEYS="$build/localservice-keys"
cmake --build "$fuzz" --parallel "$jobs"
(cd "$fuzz" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$jobs")

cmake -S "$top" -B "$release" -DCMAKE_BUILD_TYPE=Release -DVORN_BUILD_TESTS=ON -DVORN_BUILD_BENCH=ON \
      -DVORN_LOCALSERVICE_KEYS="$build/localservice-keys"
cmake --build "$release" --parallel "$jobs"
