# shellcheck shell=sh
# The configure settings of the program as the run command builds it, read by
# the run command (tools/run.sh) and by the test command's last stage
# (tools/test.sh), so that CI compiles exactly what the run command compiles.
# Sourced, not run.
#
# run_settings [PORT]: prints the settings, for a program that talks to the
# local service on 127.0.0.1:PORT (8480 unless given): an optimised build of
# the program alone, each file compiled by itself, with the system's default
# compiler. Every switch of the build's shape is named, so that a folder
# configured otherwise before (tests, benchmarks, a unity build, sanitizers)
# is brought back to it.
run_settings() {
    echo "-DCMAKE_BUILD_TYPE=Release -DVORN_BUILD_TESTS=OFF -DVORN_BUILD_BENCH=OFF -DVORN_FUZZ=OFF" \
         "-DVORN_SANITIZE=OFF -DVORN_SHARED_LIBRARY=OFF -DCMAKE_UNITY_BUILD=OFF" \
         "-DVORN_SERVER_URL=http://127.0.0.1:${1:-8480}"
}
