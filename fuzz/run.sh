#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ and runs them, all at once, each for
# SECONDS (default 20) on its corpus: the seeds made at build time, what earlier runs found
# (build-fuzz/corpus/NAME) and the inputs of faults found before (fuzz/regressions/NAME).
# Fails when any target finds a crash, a sanitizer report, a broken property or a hang.
#   fuzz/run.sh [SECONDS] [NAME...]      NAME: store_xml store_plain settings language theme sound jpeg
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-20}
[ $# -gt 0 ] && shift
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(store_xml store_plain settings language theme sound jpeg)
fi

cmake -S fuzz -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j"$(nproc)" >/dev/null

mkdir -p build-fuzz/logs build-fuzz/artifacts
pids=()
for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$t" "fuzz/regressions/$t"
  cp -n build-fuzz/seeds/"$t"/* "build-fuzz/corpus/$t/" 2>/dev/null || true
  (
    cd build-fuzz
    # New inputs go to the first folder; the regressions are only read.
    QT_QPA_PLATFORM=offscreen "./fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="artifacts/$t-" -print_final_stats=1 \
      "corpus/$t" "$root/fuzz/regressions/$t" >"logs/$t.log" 2>&1
  ) &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "build-fuzz/logs/$t.log" | grep -o '[0-9]*$' || echo "?")
    echo "fuzz $t: nothing found in $runs runs"
  else
    status=1
    echo "fuzz $t: FOUND A FAULT (build-fuzz/logs/$t.log, input in build-fuzz/artifacts/)"
    grep -E 'ERROR|SUMMARY|property failed|runtime error' "build-fuzz/logs/$t.log" | head -5 || true
  fi
done
exit $status
