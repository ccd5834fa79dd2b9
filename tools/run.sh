#!/bin/sh
# Builds the optimised program, starts the local service with its demo account
# on 127.0.0.1:8480 (VORN_PORT) and starts the program against it. Without a
# desktop session the program runs on a virtual X display; without a session
# bus it gets one of its own with a keyring for its settings key.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
build="${VORN_RUN_BUILD:-$top/build-run}"
port="${VORN_PORT:-8480}"
case "$port" in
  '' | *[!0-9]* | 0* | ??????*) port_ok=false ;;
  *) [ "$port" -le 65535 ] && port_ok=true || port_ok=false ;;
esac
if [ "$port_ok" = false ]; then
  echo "VORN_PORT must be a port number, 1 to 65535 (it is \"$port\")" >&2
  exit 2
fi
# As many compile jobs as the machine has cores, or VORN_RUN_JOBS of them.
jobs="${VORN_RUN_JOBS:-$(nproc 2>/dev/null || echo 2)}"
case "$jobs" in
  '' | *[!0-9]* | 0*)
    echo "VORN_RUN_JOBS must be a whole number of jobs, 1 or more (it is \"$jobs\")" >&2
    exit 2 ;;
esac
# Debian's Python, which has the python3-cryptography the local service needs.
python=/usr/bin/python3

# The program is built to call the service on that port, so whatever else
# listens there (a service that an earlier run left, another program) would
# take its requests: such a port is named before the build, and the command
# stops. The port is tried as the service binds it, so a connection of an
# earlier run that is still closing does not count.
"$python" - "$port" <<'PORTCHECK' || exit 1
import errno, socket, sys
port = int(sys.argv[1])
probe = socket.socket()
probe.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
try:
    probe.bind(("127.0.0.1", port))
except OSError as e:
    if e.errno == errno.EADDRINUSE:
        sys.exit("127.0.0.1:%d is taken by another program (a local service that an "
                 "earlier run left, or another one; \"ss -ltnp 'sport = :%d'\" shows "
                 "which): stop it, or give the run command another port, e.g. "
                 "VORN_PORT=%d sh tools/run.sh" % (port, port, port + 1 if port < 65535 else 8480))
    sys.exit("127.0.0.1:%d cannot be used for the local service: %s" % (port, e.strerror))
PORTCHECK

. "$top/tools/run-settings.sh"
# The settings hold no blanks: each word is one setting.
# shellcheck disable=SC2046
cmake -S "$top" -B "$build" $(run_settings "$port")
cmake --build "$build" --parallel "$jobs"

# What this command started goes when it ends, however it ends; the service
# is waited for, so that its port is free for the next run once the command
# has returned.
service=""
xvfb=""
stop_helpers() {
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  [ -n "$service" ] || return 0
  kill "$service" 2>/dev/null || return 0
  waited=0
  while kill -0 "$service" 2>/dev/null; do
    if [ "$waited" -ge 100 ]; then
      echo "The local service (process $service) did not stop within 10 seconds of SIGTERM: it is killed" >&2
      kill -KILL "$service" 2>/dev/null || true
      break
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
}
trap stop_helpers EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

data="$top/.localservice-data"
out="$build/localservice.out"
# Emptied first: the line of an earlier run must not pass for this one's.
: > "$out"
# The service is named this shell as its starter: it ends with it, even when
# the shell is killed before the service has begun to watch it.
"$python" "$top/localservice/vornservice.py" --keys "$build/localservice-keys" --data "$data" \
        --host 127.0.0.1 --port "$port" --demo --starter $$ > "$out" &
service=$!
# The program starts only against this service, once it listens on the port;
# a service that ended instead (the port taken since the check above) stops
# the command.
waited=0
until grep -qx "PORT $port" "$out"; do
  if ! kill -0 "$service" 2>/dev/null; then
    echo "The local service could not listen on 127.0.0.1:$port (see above); the program is not started" >&2
    exit 1
  fi
  if [ "$waited" -ge 600 ]; then
    echo "The local service did not listen on 127.0.0.1:$port within a minute; the program is not started" >&2
    exit 1
  fi
  sleep 0.1
  waited=$((waited + 1))
done
echo "Local service on http://127.0.0.1:$port (demo account demo@vornfiles.test / Demo-Password-1)"

# The program's mode, read from the arguments as the program reads them:
# "TRANSFER ..." first, or "... MANAGE FILE" last; anything else is a print run.
mode=print
if [ $# -ge 2 ]; then
  eval "penultimate=\${$(($# - 1))}"
  if [ "$1" = TRANSFER ]; then mode=transfer; elif [ "$penultimate" = MANAGE ]; then mode=manage; fi
fi

# A print run gets a sample print job in the user's spool folder, as the print
# back end leaves one: the PostScript (made by Ghostscript) and its ".info"
# description (one ignored byte, the title's length as a 32-bit little-endian
# integer, the UTF-8 title). The program claims the first unclaimed job when it
# starts. Transfer and manage runs queue nothing: a job left there would be
# claimed by a later print run.
if [ "$mode" = print ]; then
  . "$top/tools/spool-folder.sh"
  make_spool_folder "${VORN_SPOOL_ROOT:-/var/spool/vorn}"
  spool=$spool_folder
  job="sample-$(date +%Y%m%d-%H%M%S)"
  title="Rapport trimestriel été 2026"
  gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=ps2write -sOutputFile="$spool/$job.ps" -c "
    [ /Title (Rapport trimestriel) /DOCINFO pdfmark
    /Helvetica-Bold findfont 28 scalefont setfont 72 700 moveto (Rapport trimestriel) show
    /Helvetica findfont 14 scalefont setfont 72 660 moveto (Document d'essai pour VornFiles Printer.) show
    showpage"
  "$python" -c 'import struct, sys
title = sys.argv[2].encode("utf-8")
with open(sys.argv[1], "wb") as f:
    f.write(b"\0" + struct.pack("<i", len(title)) + title)' "$spool/$job.info" "$title"
  echo "Queued the print job $spool/$job (\"$title\"); the window opens about 20 seconds from now"
fi

program="$build/VornFilesPrinter"
if [ -z "$DISPLAY" ] && [ -z "$WAYLAND_DISPLAY" ]; then
  Xvfb :77 -screen 0 1280x800x24 -dpi 96 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=:77
  sleep 1
fi
if [ -z "$DBUS_SESSION_BUS_ADDRESS" ]; then
  dbus-run-session -- sh -c '
    printf "%s" "vorn-run-keyring" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
    exec "$@"' vornrun "$program" "$@"
else
  "$program" "$@"
fi
