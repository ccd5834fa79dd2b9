#!/bin/sh
# The world each test program runs in (tests/testenv.sh): every run has a
# scratch folder of its own as its home, with a private D-Bus session and an
# unlocked keyring; the program's status is the run's; and the folder goes
# when the run ends, whether the program succeeds or fails, and when the run
# is killed as CTest's timeout kills it (SIGKILL to the shell and the program).
set -u
env=$(cd "$(dirname "$0")/.." && pwd)/testenv.sh
temporary=${TMPDIR:-/tmp}
work=$(mktemp -d "$temporary/vorntestenv.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# gone PATH: true once PATH is no more, within a minute.
gone() {
  waited=0
  while [ -e "$1" ] && [ "$waited" -lt 60 ]; do
    sleep 1
    waited=$((waited + 1))
  done
  [ ! -e "$1" ]
}

# left_by FILE: fails when the scratch folder of the run that wrote its home
# into FILE is still there after a minute, or was not one of its own.
left_by() {
  home=$(cat "$1" 2>/dev/null)
  case "$home" in
    "$temporary"/vorntest.*/home) gone "$(dirname "$home")" || fail "$2 left $(dirname "$home")" ;;
    *) fail "$2 had the home '$home'" ;;
  esac
}

# A run that succeeds and one that fails: each has its own folder, the
# program's status is the run's, and the folder goes.
for status in 0 3; do
  VORN_TEST_NO_KEYRING=1 sh "$env" sh -c 'echo "$HOME" >"$1"; [ -d "$HOME/.config" ] || exit 9; exit "$2"' \
    run "$work/home.$status" "$status"
  got=$?
  [ "$got" = "$status" ] || fail "a program ending with $status made the run end with $got"
  left_by "$work/home.$status" "a run ending with $status"
done
[ "$(cat "$work/home.0")" != "$(cat "$work/home.3")" ] || fail "two runs shared one home"

# With the keyring: the private session bus is there and its keyring keeps
# a secret; the folder goes all the same.
sh "$env" sh -c 'echo "$HOME" >"$1"
  printf "kept" | secret-tool store --label=vorntest service vorntestenv account check || exit 5
  [ "$(secret-tool lookup service vorntestenv account check)" = kept ] || exit 6' run "$work/home.keyring"
got=$?
[ "$got" = 0 ] || fail "the keyring of the run did not keep a secret ($got)"
left_by "$work/home.keyring" "a run with the keyring"

# A program that ends without its destructors leaves the temporary folders
# it made (QTemporaryDir's, in TMPDIR): they are made in the run's scratch
# folder, and go with it. Other accounts can pass through to them, as the
# trials run as another user need.
other=65534
reachable=""
if [ "$(id -u)" = 0 ] && setpriv --reuid="$other" --regid="$other" --clear-groups sh -c "cd '$temporary'" 2>/dev/null; then
  reachable=1
fi
VORN_TEST_NO_KEYRING=1 sh "$env" sh -c 'echo "$HOME" >"$1"
  if [ -n "$2" ]; then
    setpriv --reuid="$3" --regid="$3" --clear-groups sh -c "cd \"\$TMPDIR\"" 2>/dev/null && echo reached >"$1.reached"
  else
    for level in "$TMPDIR" "$(dirname "$HOME")"; do
      [ $((0$(stat -c %a "$level") & 1)) = 1 ] || exit 0
    done
    echo reached >"$1.reached"
  fi
  mktemp -d >"$1.made" && kill -KILL $$' run "$work/home.temporary" "$reachable" "$other"
left_by "$work/home.temporary" "a run whose program was killed"
made=$(cat "$work/home.temporary.made" 2>/dev/null)
case "$made" in
  "$(dirname "$(cat "$work/home.temporary")")"/?*) ;;
  *) fail "a run made its temporary folder '$made', outside its scratch folder" ;;
esac
[ -z "$made" ] || [ ! -e "$made" ] || fail "a run whose program was killed left $made"
[ -f "$work/home.temporary.reached" ] || fail "other users cannot pass through to the temporary folder of a run"

# Killed as CTest's timeout kills a test: the shell stopped, then the shell
# and the program given SIGKILL, so no trap of theirs runs.
VORN_TEST_NO_KEYRING=1 sh "$env" sh -c 'echo $$ >"$1.pid"; echo "$HOME" >"$1.tmp"; mv "$1.tmp" "$1"; exec sleep 300' \
  run "$work/home.killed" &
shell=$!
waited=0
while [ ! -s "$work/home.killed" ] && [ "$waited" -lt 60 ]; do
  sleep 1
  waited=$((waited + 1))
done
program=$(cat "$work/home.killed.pid" 2>/dev/null)
if [ -z "$program" ]; then
  fail "the killed run did not start"
  kill -KILL "$shell" 2>/dev/null
else
  kill -STOP "$shell"
  kill -KILL "$program"
  kill -KILL "$shell"
  wait "$shell" 2>/dev/null
  left_by "$work/home.killed" "a run killed by SIGKILL"
fi

[ "$failures" = 0 ] || exit 1
echo "all passed"
