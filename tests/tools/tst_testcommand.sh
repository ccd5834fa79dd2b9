#!/bin/sh
# The test command's share of the machine (tools/test.sh): VORN_TEST_JOBS
# sets the compile jobs of every build and the tests CTest runs at once; a
# value that is not a whole number of jobs is refused, before anything is
# built. The command runs with stand-ins for cmake and ctest that note each
# call.
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vorntestcmd.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

mkdir "$scratch/bin"
for tool in cmake ctest; do
  cat >"$scratch/bin/$tool" <<'STUB'
#!/bin/sh
echo "$(basename "$0") $*" >>"$VORN_TEST_NOTES"
# A configure makes its build folder, as the real one does.
while [ $# -gt 0 ]; do
  [ "$1" != -B ] || mkdir -p "$2"
  shift
done
STUB
  chmod +x "$scratch/bin/$tool"
done
export PATH="$scratch/bin:$PATH" VORN_TEST_NOTES="$scratch/notes"
export VORN_TEST_BUILD="$scratch/test" VORN_FUZZ_BUILD="$scratch/fuzz" VORN_RELEASE_BUILD="$scratch/release"

# run VALUE: the command with VORN_TEST_JOBS set to VALUE ("-" leaves it
# unset); its status in $status, its error output in $scratch/err.
run() {
  rm -f "$VORN_TEST_NOTES"
  if [ "$1" = - ]; then
    (unset VORN_TEST_JOBS; sh "$top/tools/test.sh") >/dev/null 2>"$scratch/err"
  else
    VORN_TEST_JOBS=$1 sh "$top/tools/test.sh" >/dev/null 2>"$scratch/err"
  fi
  status=$?
}

# The parallel level of every build and CTest run: each call's value, one per
# line.
levels() {
  grep -E '^cmake --build|^ctest' "$VORN_TEST_NOTES" | sed -n 's/.*--parallel \([^ ]*\).*/\1/p'
}

# What the machine has by default, what is given otherwise: three builds and
# two CTest runs, all at that level.
for case in "-:$(nproc)" "3:3" "1:1"; do
  value=${case%%:*}
  expected=${case#*:}
  run "$value"
  [ "$status" -eq 0 ] || fail "VORN_TEST_JOBS=$value: status $status: $(cat "$scratch/err")"
  [ "$(levels | wc -l)" -eq 5 ] || fail "VORN_TEST_JOBS=$value: not five builds and test runs: $(cat "$VORN_TEST_NOTES")"
  [ -z "$(levels | grep -vx "$expected")" ] ||
    fail "VORN_TEST_JOBS=$value: levels other than $expected: $(levels | paste -sd ' ' -)"
done

# The run command's optimised build compiles the tests too: the last
# setting of the tests that its configure names is ON, over the run
# command's own settings.
run 2
release_configure=$(grep -E "^cmake .*-B $scratch/release( |\$)" "$VORN_TEST_NOTES")
[ -n "$release_configure" ] || fail "no configure of the optimised build: $(cat "$VORN_TEST_NOTES")"
case $release_configure in
*-DCMAKE_BUILD_TYPE=Release*) ;;
*) fail "the optimised build is not configured as Release: $release_configure" ;;
esac
last_tests=$(printf '%s\n' "$release_configure" | tr ' ' '\n' | grep '^-DVORN_BUILD_TESTS=' | tail -1)
[ "$last_tests" = "-DVORN_BUILD_TESTS=ON" ] ||
  fail "the optimised build leaves its tests out ($last_tests): $release_configure"

for value in 0 -2 abc 2x 1.5 " 2" 08; do
  run "$value"
  [ "$status" -eq 2 ] || fail "VORN_TEST_JOBS=\"$value\": status $status, not 2"
  grep -q "VORN_TEST_JOBS must be a whole number of jobs, 1 or more (it is \"$value\")" "$scratch/err" ||
    fail "VORN_TEST_JOBS=\"$value\": no clear error: $(cat "$scratch/err")"
  [ ! -s "$VORN_TEST_NOTES" ] || fail "VORN_TEST_JOBS=\"$value\": something was built or run: $(head -1 "$VORN_TEST_NOTES")"
done

[ "$failures" -eq 0 ] && echo "PASS" && exit 0
exit 1
