#!/bin/sh
# Builds the program, its tests and its benchmarks with clang, AddressSanitizer
# and UndefinedBehaviorSanitizer and runs every test with CTest (the
# benchmarks are only compiled: their figures mean something only in an
# optimised build); then builds the fuzz targets (clang too) and runs each of
# them for a bounded time; last it compiles the program exactly as the run
# command does (the settings of tools/run-settings.sh: optimised, the system's
# compiler, each file by itself), so that what users build and run cannot break
# unseen, and the Qt Test programs beside it with the same settings: the
# sanitizer build's precompiled headers hide a header a file forgot, which a
# contributor's or a packager's optimised build with its tests would meet.
#
# Every stage runs even when an earlier one failed, so that one run shows all
# that is broken: only a stage whose build failed is left out (its tests or fuzz
# runs are reported as not run). The end lists each stage's outcome; the exit
# status is 0 only when every stage passed.
top=$(cd "$(dirname "$0")/.." && pwd)
build="${VORN_TEST_BUILD:-$top/build-test}"
fuzz="${VORN_FUZZ_BUILD:-$top/build-fuzz}"
release="${VORN_RELEASE_BUILD:-$top/build-release}"
# As many jobs as the machine has cores, or VORN_TEST_JOBS of them: the compile
# jobs of each build and the tests CTest runs at once.
jobs="${VORN_TEST_JOBS:-$(nproc 2>/dev/null || echo 2)}"
case "$jobs" in
'' | *[!0-9]* | 0*)
    echo "VORN_TEST_JOBS must be a whole number of jobs, 1 or more (it is \"$jobs\")" >&2
    exit 2
    ;;
esac

summary=""
failures=0

# note NAME OUTCOME [DETAIL]: one line of the summary.
note() {
    summary="$summary$(printf '  %-16s %-8s %s' "$1" "$2" "$3")
"
}

# stage NAME COMMAND...: runs one stage, notes its outcome and time; true when
# it passed.
stage() {
    name=$1
    shift
    echo "=== $name"
    started=$(date +%s)
    if "$@"; then
        outcome=passed
    else
        outcome=FAILED
        failures=$((failures + 1))
    fi
    seconds=$(($(date +%s) - started))
    note "$name" "$outcome" "$((seconds / 60))m$((seconds % 60))s$(failed_tests "$name")"
    [ "$outcome" = passed ]
}

# not_run NAME CAUSE: a stage left out because a stage it needs failed.
not_run() {
    note "$1" "not run" "($2 failed)"
    failures=$((failures + 1))
}

# The failed tests of a CTest stage, as CTest listed them.
failed_tests() {
    case $1 in
    "sanitizer tests") dir=$build ;;
    "fuzz runs") dir=$fuzz ;;
    *) return ;;
    esac
    list="$dir/Testing/Temporary/LastTestsFailed.log"
    [ -s "$list" ] && printf '  %s' "$(sed 's/^[0-9]*://' "$list" | paste -sd ' ' -)"
}

# ctest_in DIR: runs the tests of a build folder, forgetting an earlier run's
# list of failures.
ctest_in() {
    rm -f "$1/Testing/Temporary/LastTestsFailed.log"
    (cd "$1" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$jobs")
}

# configure DIR ARGS...: configures a build folder with Ninja (a folder
# that an older run configured with another generator starts again).
configure() {
    folder=$1
    shift
    if [ -f "$folder/CMakeCache.txt" ] && ! grep -q "^CMAKE_GENERATOR:INTERNAL=Ninja$" "$folder/CMakeCache.txt"; then
        rm -rf "$folder/CMakeCache.txt" "$folder/CMakeFiles"
    fi
    cmake -G Ninja -S "$top" -B "$folder" "$@"
}

# The test build links its many programs against the program's library made
# shared, so that each links in a moment.
sanitizer_build() {
    CC=clang-14 CXX=clang++-14 configure "$build" -DCMAKE_BUILD_TYPE=Debug -DVORN_SANITIZE=ON \
        -DVORN_SHARED_LIBRARY=ON -DVORN_BUILD_TESTS=ON -DVORN_BUILD_BENCH=ON &&
        cmake --build "$build" --parallel "$jobs"
}

# The fuzz build uses the local service keys of the test build (configuring
# makes them when they are missing, so it does not need that build to have
# succeeded).
fuzz_build() {
    CC=clang-14 CXX=clang++-14 configure "$fuzz" -DCMAKE_BUILD_TYPE=Debug -DVORN_FUZZ=ON \
        -DVORN_BUILD_TESTS=OFF -DVORN_LOCALSERVICE_KEYS="$build/localservice-keys" &&
        cmake --build "$fuzz" --parallel "$jobs"
}

# The run command's build, in a folder of its own: CI leaves the run
# command's folder alone. The tests are compiled beside the program (the
# last setting given wins): the program's own files are compiled with the
# same flags either way.
. "$top/tools/run-settings.sh"
release_build() {
    # The settings hold no blanks: each word is one setting (the service
    # port is the run command's default).
    # shellcheck disable=SC2046,SC2119
    configure "$release" $(run_settings) -DVORN_BUILD_TESTS=ON &&
        cmake --build "$release" --parallel "$jobs"
}

if stage "sanitizer build" sanitizer_build; then
    stage "sanitizer tests" ctest_in "$build"
else
    not_run "sanitizer tests" "sanitizer build"
fi

if stage "fuzz build" fuzz_build; then
    stage "fuzz runs" ctest_in "$fuzz"
else
    not_run "fuzz runs" "fuzz build"
fi

stage "run build" release_build

echo
echo "=== summary"
printf '%s' "$summary"
if [ "$failures" -gt 0 ]; then
    echo "$failures stage(s) did not pass."
    exit 1
fi
echo "Every stage passed."
