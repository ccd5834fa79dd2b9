#!/bin/sh
# The run command (tools/run.sh) and its local service: the program is only
# ever started against the service that the command started itself, and that
# service is gone, its port free, once the command has returned, however it
# ended.
#
# The command runs from a copy of the tools and the local service in a
# scratch folder (it keeps the service's data beside them), with stand-ins of
# its own for the build and the program: "cmake" makes the service's keys as
# the real configure does, and notes each call; the program notes that it
# started and asks the service on the port it was built for for its key.
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
python=/usr/bin/python3
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vornrun.XXXXXX")
holder=""
cleanup() {
  [ -z "$holder" ] || kill "$holder" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

copy="$scratch/top"
mkdir -p "$copy/tools" "$copy/localservice" "$scratch/bin"
cp "$top/tools/run.sh" "$top/tools/run-settings.sh" "$top/tools/spool-folder.sh" "$copy/tools/"
cp "$top/localservice/vornservice.py" "$copy/localservice/"
cp -R "$top/localservice/vornlocal" "$copy/localservice/"

cat >"$scratch/bin/cmake" <<'EOF'
#!/bin/sh
echo "cmake $*" >>"$VORN_TEST_NOTES"
case "$1" in
  -S)
    mkdir -p "$4"
    for setting in "$@"; do
      case "$setting" in -DVORN_SERVER_URL=*) echo "${setting#*=}" >"$4/server-url" ;; esac
    done
    /usr/bin/python3 "$2/localservice/vornservice.py" --make-keys "$4/localservice-keys" ;;
  --build)
    cp "$VORN_TEST_PROGRAM" "$2/VornFilesPrinter"
    # Another program takes the port while the build runs.
    [ -z "${VORN_TEST_TAKE_PORT:-}" ] || "$VORN_TEST_TAKE_PORT" ;;
esac
EOF
cat >"$scratch/program" <<'EOF'
#!/bin/sh
build=$(dirname "$0")
echo "program $*" >>"$VORN_TEST_NOTES"
/usr/bin/python3 - "$(cat "$build/server-url")" "$build/localservice-keys/service_private.pem" \
  >>"$VORN_TEST_NOTES" 2>&1 <<'PY'
import base64, json, sys, urllib.request
from cryptography.hazmat.primitives import serialization
with urllib.request.urlopen(sys.argv[1] + "/v1/publickey", timeout=30) as answer:
    key = json.loads(answer.read())["publickey"]
with open(sys.argv[2], "rb") as f:
    own = serialization.load_pem_private_key(f.read(), None).public_key()
der = own.public_bytes(serialization.Encoding.DER, serialization.PublicFormat.SubjectPublicKeyInfo)
print("answered by the run's service" if base64.b64decode(key) == der else "answered by another service")
PY
[ -z "${VORN_TEST_PROGRAM_WAITS:-}" ] || exec sleep 600
EOF
cat >"$scratch/take-port" <<'EOF'
#!/bin/sh
# Holds the port (on the address given, 127.0.0.1 by default) until killed;
# its process id is in $VORN_TEST_HOLDER once it listens.
/usr/bin/python3 -c '
import socket, sys, time
s = socket.socket()
s.bind((sys.argv[1], int(sys.argv[2])))
s.listen()
print("listening", flush=True)
time.sleep(3600)' "${VORN_TEST_HOLD_ADDRESS:-127.0.0.1}" "$VORN_PORT" >"$VORN_TEST_HOLDER.out" &
echo $! >"$VORN_TEST_HOLDER"
i=0
while ! grep -q listening "$VORN_TEST_HOLDER.out" 2>/dev/null && [ $i -lt 300 ]; do sleep 0.1; i=$((i + 1)); done
EOF
chmod +x "$scratch/bin/cmake" "$scratch/program" "$scratch/take-port"

free_port() {
  "$python" -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
port_free() {
  "$python" -c '
import socket, sys
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
try:
    s.bind(("127.0.0.1", int(sys.argv[1])))
except OSError:
    sys.exit(1)' "$1"
}
# The processes of the copy (its service) still running.
left_running() {
  "$python" -c '
import os, sys
for pid in filter(str.isdigit, os.listdir("/proc")):
    if int(pid) == os.getpid():
        continue
    try:
        with open("/proc/%s/cmdline" % pid, "rb") as f:
            if sys.argv[1].encode() in f.read():
                print(pid)
    except OSError:
        pass' "$copy/localservice"
}

export PATH="$scratch/bin:$PATH" VORN_RUN_BUILD="$scratch/build" VORN_TEST_PROGRAM="$scratch/program"
export VORN_TEST_NOTES="$scratch/notes" VORN_TEST_HOLDER="$scratch/holder" VORN_PORT=""
# A desktop and a session bus of their own: the stand-in needs neither.
export DISPLAY=:vornrun-test DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
unset VORN_TEST_TAKE_PORT VORN_TEST_PROGRAM_WAITS VORN_TEST_HOLD_ADDRESS

# run NAME ARGS...: one run of the command, its output kept as NAME.out and
# NAME.err, its status in $status.
run() {
  name=$1
  shift
  rm -f "$VORN_TEST_NOTES"
  sh "$copy/tools/run.sh" "$@" >"$scratch/$name.out" 2>"$scratch/$name.err" </dev/null
  status=$?
}
ended() {
  [ -z "$(left_running)" ] || fail "$1: the local service still runs (process $(left_running))"
  port_free "$VORN_PORT" || fail "$1: port $VORN_PORT is still taken"
}

# A port that another program holds, on the loopback address or on every
# address: named, and the command stops before the build.
for address in 127.0.0.1 0.0.0.0; do
  VORN_PORT=$(free_port)
  VORN_TEST_HOLD_ADDRESS=$address "$scratch/take-port"
  holder=$(cat "$VORN_TEST_HOLDER")
  case="a port held on $address"
  run held TRANSFER /nonexistent
  [ "$status" -ne 0 ] || fail "$case: the command ended with status 0"
  grep -q "127.0.0.1:$VORN_PORT is taken" "$scratch/held.err" ||
    fail "$case: the command does not name the port: $(cat "$scratch/held.err")"
  ! grep -q '^cmake' "$VORN_TEST_NOTES" 2>/dev/null || fail "$case: the command went on to the build"
  ! grep -q '^program' "$VORN_TEST_NOTES" 2>/dev/null || fail "$case: the program was started"
  kill -0 "$holder" 2>/dev/null || fail "$case: the program that held the port is gone"
  kill "$holder"
  holder=""
done

# Taken between that check and the service's start: the service cannot
# listen, and the program is not started against what holds the port.
VORN_PORT=$(free_port)
VORN_TEST_TAKE_PORT="$scratch/take-port" run taken TRANSFER /nonexistent
holder=$(cat "$VORN_TEST_HOLDER" 2>/dev/null)
case="a port taken during the build"
[ "$status" -ne 0 ] || fail "$case: the command ended with status 0"
grep -q "127.0.0.1:$VORN_PORT" "$scratch/taken.err" ||
  fail "$case: the command does not name the port: $(cat "$scratch/taken.err")"
! grep -q '^program' "$VORN_TEST_NOTES" 2>/dev/null || fail "$case: the program was started"
[ -z "$(left_running)" ] || fail "$case: the local service still runs"
[ -z "$holder" ] || kill "$holder"
holder=""

# A free port, twice in a row: the program is started with the command's
# arguments and answered by the run's own service, which is gone when the
# command returns, so that the next run finds the port free.
VORN_PORT=$(free_port)
for round in first second; do
  case="the $round run on a free port"
  run "$round" TRANSFER /nonexistent
  [ "$status" -eq 0 ] || fail "$case: status $status: $(cat "$scratch/$round.err")"
  grep -qx "program TRANSFER /nonexistent" "$VORN_TEST_NOTES" 2>/dev/null ||
    fail "$case: the program was not started with the command's arguments"
  grep -qx "answered by the run's service" "$VORN_TEST_NOTES" 2>/dev/null ||
    fail "$case: the program was not answered by the run's service: $(cat "$VORN_TEST_NOTES" 2>/dev/null)"
  ended "$case"
done

# Interrupted as a terminal's Ctrl-C interrupts it, while the program runs:
# SIGINT to the command's whole process group (the command, the program and
# the service alike). A command started in the background has SIGINT
# ignored, and a shell cannot take that back: it is started as a terminal
# starts it, in a group of its own with SIGINT as it comes.
rm -f "$VORN_TEST_NOTES"
VORN_TEST_PROGRAM_WAITS=1 "$python" -c '
import os, signal, sys
signal.signal(signal.SIGINT, signal.SIG_DFL)
os.setsid()
os.execvp("sh", ["sh"] + sys.argv[1:])' "$copy/tools/run.sh" TRANSFER /nonexistent \
  >"$scratch/interrupted.out" 2>"$scratch/interrupted.err" </dev/null &
group=$!
i=0
while ! grep -q "^answered" "$VORN_TEST_NOTES" 2>/dev/null && [ $i -lt 600 ]; do sleep 0.1; i=$((i + 1)); done
case="a run interrupted while the program runs"
if grep -q "^answered" "$VORN_TEST_NOTES" 2>/dev/null; then
  kill -INT "-$group"
  wait "$group"
  status=$?
  [ "$status" -ne 0 ] || fail "$case: the command ended with status 0"
  ended "$case"
else
  fail "$case: the program did not start: $(cat "$scratch/interrupted.err")"
  kill -KILL "-$group" 2>/dev/null
fi

[ "$failures" -eq 0 ] && echo "PASS" && exit 0
exit 1
