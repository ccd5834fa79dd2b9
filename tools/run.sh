#!/bin/sh
# Builds the optimised program, starts the local service with its demo account
# on 127.0.0.1:8480 and starts the program against it. Without a desktop session
# the program runs on a virtual X display; without a session bus it gets one of
# its own with a keyring for its settings key.
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
build="${VORN_RUN_BUILD:-$top/build-run}"
port="${VORN_PORT:-8480}"
# As many compile jobs as the machine has cores, or VORN_RUN_JOBS of them.
jobs="${VORN_RUN_JOBS:-$(nproc 2>/dev/null || echo 2)}"
case "$jobs" in
  '' | *[!0-9]* | 0*)
    echo "VORN_RUN_JOBS must be a whole number of jobs, 1 or more (it is \"$jobs\")" >&2
    exit 2 ;;
esac
# Debian's Python, which has the python3-cryptography the local service needs.
python=/usr/bin/python3

. "$top/tools/run-settings.sh"
# The settings hold no blanks: each word is one setting.
# shellcheck disable=SC2046
cmake -S "$top" -B "$build" $(run_settings "$port")
cmake --build "$build" --parallel "$jobs"

data="$top/.localservice-data"
"$python" "$top/localservice/vornservice.py" --keys "$build/localservice-keys" --data "$data" \
        --host 127.0.0.1 --port "$port" --demo > "$build/localservice.out" &
service=$!
trap 'kill $service 2>/dev/null || true' EXIT INT TERM
for _ in $(seq 1 50); do
  grep -q '^PORT ' "$build/localservice.out" 2>/dev/null && break
  sleep 0.2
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
  trap 'kill $service $xvfb 2>/dev/null || true' EXIT INT TERM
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
