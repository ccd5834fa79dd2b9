#!/bin/sh
# run_fuzz.sh TARGET SEEDS SECONDS: fuzzes from a copy of the seeds (the
# committed corpus is never written to) and prints the run's statistics.
set -e
target=$1 seeds=$2 seconds=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/vornfuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
mkdir "$work/corpus" "$work/artifacts"
cp "$seeds"/* "$work/corpus/" 2>/dev/null || true
"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
          -artifact_prefix="$work/artifacts/" "$work/corpus" 2>"$work/log" || {
  status=$?
  tail -n 60 "$work/log"
  for crash in "$work"/artifacts/*; do
    [ -f "$crash" ] && echo "input: $(od -An -c "$crash" | head -c 400)"
  done
  exit $status
}
grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$work/log"
