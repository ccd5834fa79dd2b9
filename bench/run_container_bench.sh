#!/bin/sh
# Encryption and integrity value of a job's content part, set beside OpenSSL
# doing the same work on the same machine at the same time.
#
#   bench/run_container_bench.sh [-r ROUNDS] [-b BUSY] [build folder]
#
# The build folder (default: build-bench) is configured with
# -DCMAKE_BUILD_TYPE=Release -DVORN_BUILD_BENCH=ON. The work files go to
# VORN_BENCH_DIR (default /dev/shm), so the figures are the program's and not
# the disk's; VORN_BENCH_SIZES lists the sizes in MiB (default "64 256 1024").
#
# Each round runs, at every size, the program and OpenSSL one after the other,
# in an order that turns from round to round: the reference is AES-256-GCM of
# the file into a new file, then HMAC-SHA256 of that file (OpenSSL through
# Python's cryptography, 1 MiB at a time), and HMAC-SHA256 alone, the limit of
# a pipeline that encrypts and hashes side by side. Ratios are taken within a
# round and given as median (min-max) over ROUNDS rounds (at least 5, the
# default). -b BUSY starts that many busy loops beside the runs.
#
# Targets: on a quiet machine, at least 0.80 of HMAC-SHA256 alone at every
# size; with three busy threads, at 1 GiB a median of at least 1.5 x the serial
# OpenSSL and no round below 1.0 x; peak memory under 64 MB whatever the size.
set -e
rounds=5
busy=0
while getopts r:b: option; do
  case $option in
    r) rounds=$OPTARG ;;
    b) busy=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ "$rounds" -ge 5 ] 2>/dev/null || rounds=5
build=${1:-build-bench}
bench="$build/bench/bench_container"
if [ ! -x "$bench" ]; then
  echo "No $bench: configure $build with -DCMAKE_BUILD_TYPE=Release -DVORN_BUILD_BENCH=ON and build bench_container." >&2
  exit 2
fi
sizes=${VORN_BENCH_SIZES:-64 256 1024}
work=$(mktemp -d "${VORN_BENCH_DIR:-/dev/shm}/vornbench.XXXXXX")
busy_pids=""
cleanup() {
  for pid in $busy_pids; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

i=0
while [ "$i" -lt "$busy" ]; do
  sh -c 'while :; do :; done' &
  busy_pids="$busy_pids $!"
  i=$((i + 1))
done

# The reference: prints "<serial seconds> <HMAC seconds>" for one file.
cat > "$work/serial.py" <<'PY'
import os, sys, time
from cryptography.hazmat.primitives import hashes
from cryptography.hazmat.primitives import hmac as chmac
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
src, dst = sys.argv[1], sys.argv[2]
BLOCK = 1 << 20
# Buffers made once: the reference pays for the work, not for Python's
# allocations.
plain, cipher = bytearray(BLOCK), bytearray(BLOCK + 15)
start = time.perf_counter()
enc = Cipher(algorithms.AES(os.urandom(32)), modes.GCM(os.urandom(12))).encryptor()
enc.authenticate_additional_data(os.urandom(16))
with open(src, "rb", buffering=0) as i, open(dst, "wb", buffering=0) as o:
    while True:
        n = i.readinto(plain)
        if not n:
            break
        o.write(memoryview(cipher)[:enc.update_into(memoryview(plain)[:n], cipher)])
    o.write(enc.finalize() + enc.tag)
middle = time.perf_counter()
h = chmac.HMAC(os.urandom(32), hashes.SHA256())
with open(dst, "rb", buffering=0) as f:
    while True:
        n = f.readinto(plain)
        if not n:
            break
        h.update(memoryview(plain)[:n])
h.finalize()
end = time.perf_counter()
os.remove(dst)
print(end - start, end - middle)
PY

for size in $sizes; do
  head -c "$((size * 1048576))" /dev/urandom > "$work/plain.$size"
done

: > "$work/rows"
round=1
while [ "$round" -le "$rounds" ]; do
  for size in $sizes; do
    ours() {
      HOME="$work" XDG_DATA_HOME="$work" "$bench" --benchmark_filter="^encryptAndHmac/$size/" \
        --benchmark_format=json --benchmark_out="$work/result.json" --benchmark_out_format=json >/dev/null
      python3 -c 'import json,sys; b=[b for b in json.load(open(sys.argv[1]))["benchmarks"] if "bytes_per_second" in b][0]; print(b["bytes_per_second"], b["peak_rss_MB"])' \
        "$work/result.json"
    }
    reference() { python3 "$work/serial.py" "$work/plain.$size" "$work/cipher.$size"; }
    if [ $((round % 2)) -eq 1 ]; then
      a=$(ours); b=$(reference)
    else
      b=$(reference); a=$(ours)
    fi
    echo "$size $round $a $b" >> "$work/rows"
    echo "round $round, $size MiB: program $(echo "$a" | awk '{ printf "%.0f MB/s", $1 / 1e6 }'), OpenSSL serial $(echo "$b" | awk -v s="$size" '{ printf "%.0f MB/s", s * 1048576 / $1 / 1e6 }')" >&2
  done
  round=$((round + 1))
done

python3 - "$work/rows" "$busy" "$(cat /proc/loadavg)" <<'PY'
import statistics, sys
rows = [l.split() for l in open(sys.argv[1]) if l.strip()]
busy, load = int(sys.argv[2]), sys.argv[3]
def spread(values, fmt="%.2f"):
    return (fmt + " (" + fmt + "-" + fmt + ")") % (statistics.median(values), min(values), max(values))
print("busy threads beside the runs: %d; load average at the end: %s" % (busy, load))
print("%-9s %-22s %-22s %-22s %-22s %s" % ("size", "program MB/s", "serial OpenSSL MB/s", "x serial", "x HMAC alone", "peak RSS MB"))
by_size, peaks, verdicts = {}, [], []
for size, rnd, rate, peak, serial_s, hmac_s in rows:
    by_size.setdefault(int(size), []).append((float(rate), float(peak), float(serial_s), float(hmac_s)))
for size in sorted(by_size):
    runs = by_size[size]
    nbytes = size * 1048576
    ours = [r[0] / 1e6 for r in runs]
    serial = [nbytes / r[2] / 1e6 for r in runs]
    x_serial = [r[0] / (nbytes / r[2]) for r in runs]
    x_hmac = [r[0] / (nbytes / r[3]) for r in runs]
    peak = max(r[1] for r in runs)
    peaks.append(peak)
    print("%-9s %-22s %-22s %-22s %-22s %.1f" % ("%d MiB" % size, spread(ours, "%.0f"), spread(serial, "%.0f"),
                                                 spread(x_serial), spread(x_hmac), peak))
    verdicts.append((size, statistics.median(x_serial), min(x_serial), statistics.median(x_hmac)))
quiet = all(v[3] >= 0.80 for v in verdicts)
print("quiet-machine target, >= 0.80 of HMAC-SHA256 alone at every size: %s" % ("met" if quiet else "NOT met"))
big = [v for v in verdicts if v[0] == 1024]
if big:
    _, med, low, _ = big[0]
    print("load target at 1 GiB, median >= 1.5 x serial and no round below 1.0 x: %s (median %.2f, lowest %.2f%s)"
          % ("met" if med >= 1.5 and low >= 1.0 else "NOT met", med, low,
             "" if busy >= 3 else "; run with -b 3 for the load rule"))
print("peak memory: %.1f to %.1f MB (target under 64): %s" % (min(peaks), max(peaks), "met" if max(peaks) < 64 else "NOT met"))
PY
