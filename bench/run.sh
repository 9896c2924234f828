#!/bin/sh
# Regenerates docs/performance.md and docs/performance.svg: builds the benchmarks with g++ and
# clang++ (Release at -O2), runs each binary once (every variant beside its raw twin in the same
# run), measures the cost of including property.hpp, runs the codegen check and writes the
# report. Usage: sh bench/run.sh   (from anywhere; results go to build-bench-docs/)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build-bench-docs"
flags="-O2 -DNDEBUG"
args="--benchmark_repetitions=10 --benchmark_min_time=0.05 --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true"
generator=$(command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")
# glibc copies with rep movsb from 2 KiB up; on some AMD processors that runs 20x slower when
# source and destination are 16 bytes out of step, so each result would depend on where malloc
# happened to put a fresh copy. Vector-loop copies have no such case.
tunables="glibc.cpu.x86_rep_movsb_threshold=1099511627776"
python=/usr/bin/python3
[ -x "$python" ] || python=python3
# Each binary runs on one CPU, so that no run moves between cores halfway (which moved the
# few-nanosecond results by a quarter or more): the highest-numbered one this script may use.
pin=""
if command -v taskset >/dev/null 2>&1; then
    cpu=$("$python" -c 'import os; print(max(os.sched_getaffinity(0)))' 2>/dev/null || true)
    [ -n "$cpu" ] && pin="taskset -c $cpu"
fi

mkdir -p "$out"
for cxx in g++ clang++; do
    cmake -S "$root" -B "$out/$cxx" -G "$generator" -DCMAKE_CXX_COMPILER="$cxx" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="$flags" \
        -DPROPERTY_BUILD_BENCHMARKS=ON -DPROPERTY_BUILD_TESTS=OFF -DPROPERTY_BUILD_DEMO=OFF \
        -DPROPERTY_BUILD_EXAMPLES=OFF >/dev/null
    cmake --build "$out/$cxx" --target property_bench
    # shellcheck disable=SC2086
    GLIBC_TUNABLES="$tunables" $pin "$out/$cxx/bench/property_bench" $args \
        --benchmark_out="$out/$cxx.json" --benchmark_out_format=json
done
"$python" "$root/bench/compile_time.py" > "$out/compile_time.json"
"$python" "$root/bench/codegen/check.py" > "$out/codegen.txt"
"$python" "$root/bench/report.py" --flags "$flags" --benchmark-args "$args" \
    --environment "GLIBC_TUNABLES=$tunables" --runner "$pin" \
    --gcc "$out/g++.json" --clang "$out/clang++.json" \
    --compile-time "$out/compile_time.json" --codegen "$out/codegen.txt" \
    --markdown "$root/docs/performance.md" --chart "$root/docs/performance.svg"
