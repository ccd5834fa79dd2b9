#!/bin/sh
# Runs one test program in a world of its own: a new HOME (so settings never
# touch the user's), the offscreen platform, and a private D-Bus session holding
# an unlocked gnome-keyring with a throw-away password. The program's exit
# status is this script's.
#
# Each run has a scratch folder of its own, which goes when the run ends,
# whichever way: this shell removes it as it exits (it waits for the program
# rather than becoming it), and a watcher outside the test's processes
# removes it once this shell is gone, even killed with SIGKILL (as CTest's
# timeout kills the whole tree, leaving no trap to run).
set -e
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vorntest.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# The watcher waits for this shell's lock on a file of the scratch folder,
# which the kernel drops with the shell's last descriptor of it. It is made a
# child of no process of the test's (the subshell ends at once), and leaves
# CTest's output alone.
if command -v flock >/dev/null 2>&1 && command -v setsid >/dev/null 2>&1; then
  : >"$scratch/.alive"
  exec 9<"$scratch/.alive"
  if flock -n 9; then
    exec 8<"$scratch/.alive"
    (setsid sh -c 'flock 8 && rm -rf "$1"' vorntest-scratch "$scratch" 9<&- </dev/null >/dev/null 2>&1 &)
    exec 8<&-
  fi
fi

# The run's temporary files (QTemporaryDir's, mktemp's) are made in the
# scratch folder too, so that a program that ends without its destructors
# leaves none in the shared temporary folder. Other accounts may pass through
# the scratch folder, not list it, to reach what a trial run as one of them
# is given there; its temporary folder is open to all and sticky, as /tmp.
chmod 711 "$scratch"
(umask 022 && mkdir -m 1777 "$scratch/tmp")
export TMPDIR="$scratch/tmp"

export HOME="$scratch/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
export XDG_CACHE_HOME="$HOME/.cache" XDG_RUNTIME_DIR="$scratch/run"
# The user's alone whatever the umask, as a home's folders are: the program
# refuses a folder above its own that others may write into.
(umask 077 && mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR")
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=0"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$here/ubsan.supp"

# The program does not get the lock's descriptor: nothing it leaves running
# holds the scratch folder.
set +e
if [ -n "$VORN_TEST_NO_KEYRING" ]; then
  "$@" 9<&-
else
  dbus-run-session -- sh -c '
    printf "%s" "throw-away-password" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
    exec "$@"' vorntest "$@" 9<&-
fi
exit $?
