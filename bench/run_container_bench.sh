#!/bin/sh
# Encryption and integrity value of a job's content part, set beside what
# OpenSSL does on the same machine at the same time.
#
#   bench/run_container_bench.sh [build folder]    (default: build-bench)
#
# The build folder is configured with -DCMAKE_BUILD_TYPE=Release
# -DVORN_BUILD_BENCH=ON. The work files go to VORN_BENCH_DIR (default
# /dev/shm), so the figures are the program's and not the disk's.
#
# Target: at least 70 % of OpenSSL's AES-256-GCM and HMAC-SHA256 run one after
# the other over the same bytes, 1 / (1/aes + 1/hmac), and a peak memory that
# does not grow with the size of the document.
set -e
build=${1:-build-bench}
bench="$build/bench/bench_container"
if [ ! -x "$bench" ]; then
  echo "No $bench: configure $build with -DCMAKE_BUILD_TYPE=Release -DVORN_BUILD_BENCH=ON and build bench_container." >&2
  exit 2
fi
work=$(mktemp -d "${VORN_BENCH_DIR:-/dev/shm}/vornbench.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

# Bytes per second at 16 KiB blocks, OpenSSL's largest usual block.
openssl_rate() {
  openssl speed -seconds 3 -bytes 16384 "$@" 2>/dev/null | tail -1 | awk '{ v = $NF; sub(/k$/, "", v); print v * 1000 }'
}
aes=$(openssl_rate -evp aes-256-gcm)
hmac=$(openssl_rate -hmac sha256)

HOME="$work" XDG_DATA_HOME="$work" "$bench" --benchmark_repetitions=3 --benchmark_format=json \
  --benchmark_out="$work/result.json" --benchmark_out_format=json >/dev/null

python3 - "$work/result.json" "$aes" "$hmac" <<'PY'
import json, statistics, sys
result, aes, hmac = json.load(open(sys.argv[1])), float(sys.argv[2]), float(sys.argv[3])
serial = 1 / (1 / aes + 1 / hmac)
runs = {}
for b in result["benchmarks"]:
    if b.get("run_type") == "iteration" and "bytes_per_second" in b:
        runs.setdefault(b["run_name"], []).append(b)
print("OpenSSL on this machine: AES-256-GCM %.0f MB/s, HMAC-SHA256 %.0f MB/s, one after the other %.0f MB/s"
      % (aes / 1e6, hmac / 1e6, serial / 1e6))
print("%-28s %12s %8s %14s" % ("content part", "MB/s", "ratio", "peak RSS (MB)"))
peaks, ratio_1g = [], None
for name, reps in runs.items():
    rate = statistics.median(r["bytes_per_second"] for r in reps)
    peak = max(r["peak_rss_MB"] for r in reps)
    peaks.append(peak)
    size = name.split("/")[1] + " MiB"
    print("%-28s %12.0f %7.0f%% %14.1f" % (size, rate / 1e6, 100 * rate / serial, peak))
    if name.split("/")[1] == "1024":
        ratio_1g = rate / serial
flat = max(peaks) - min(peaks) < 16
print("1 GiB at %.0f%% of OpenSSL (target 70%%): %s" % (100 * ratio_1g, "met" if ratio_1g >= 0.70 else "NOT met"))
print("peak memory from 64 MiB to 1 GiB: %s (%.1f to %.1f MB)" % ("flat" if flat else "GROWS", min(peaks), max(peaks)))
PY
