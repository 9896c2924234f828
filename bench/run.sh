#!/bin/sh
# Regenerates docs/performance.md and docs/performance.svg: builds the benchmarks with g++ and
# clang++ (Release at -O2; property-bench-peers where Qt 6 is found), runs every binary of both
# compilers in turn, $BENCH_ROUNDS times (6 by default: every variant beside its raw twin in the
# same run, each round sampling the machine's drift alike; with 3, the median of a row of a few
# nanoseconds moved by a tenth or more between two reports of the same binaries, across a target's
# limit for some), measures the cost of including property.hpp, counts the instructions of a few
# writes (where valgrind is installed), runs the codegen check and writes the report. Prints a
# line as each step starts.
# Usage: sh bench/run.sh   (from anywhere; results go to build-bench-docs/)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build-bench-docs"
flags="-O2 -DNDEBUG"
rounds=${BENCH_ROUNDS:-6}
args="--benchmark_repetitions=3 --benchmark_min_time=0.03 --benchmark_enable_random_interleaving=true"
generator=$(command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")
python=/usr/bin/python3
[ -x "$python" ] || python=python3
# Each binary runs on one CPU, so that no run moves between cores halfway (which moved the
# few-nanosecond results by a quarter or more): the highest-numbered one this script may use.
pin=""
if command -v taskset >/dev/null 2>&1; then
    cpu=$("$python" -c 'import os; print(max(os.sched_getaffinity(0)))' 2>/dev/null || true)
    [ -n "$cpu" ] && pin="taskset -c $cpu"
fi
started=$(date +%s)
step() { echo "[$(($(date +%s) - started)) s] $*"; }

mkdir -p "$out"
rm -f "$out"/*.json
for cxx in g++ clang++; do
    step "building the benchmarks with $cxx"
    cmake -S "$root" -B "$out/$cxx" -G "$generator" -DCMAKE_CXX_COMPILER="$cxx" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="$flags" \
        -DPROPERTY_BUILD_BENCHMARKS=ON -DPROPERTY_BUILD_TESTS=OFF -DPROPERTY_BUILD_DEMO=OFF \
        -DPROPERTY_BUILD_EXAMPLES=OFF >"$out/$cxx.configure.log"
    cmake --build "$out/$cxx" >"$out/$cxx.build.log" || { tail -30 "$out/$cxx.build.log"; exit 1; }
done
round=1
while [ "$round" -le "$rounds" ]; do
    for cxx in g++ clang++; do
        for binary in property_bench property-bench-peers; do
            [ -x "$out/$cxx/bench/$binary" ] || continue
            step "round $round of $rounds: $binary, $cxx"
            # shellcheck disable=SC2086
            $pin "$out/$cxx/bench/$binary" $args --benchmark_out_format=json \
                --benchmark_out="$out/$cxx.$binary.$round.json" >"$out/$cxx.$binary.log" 2>&1 ||
                { tail -30 "$out/$cxx.$binary.log"; exit 1; }
        done
    done
    round=$((round + 1))
done
[ -x "$out/g++/bench/property-bench-peers" ] ||
    step "Qt 6 not found (apt-get install qt6-base-dev): the report has no Qt rows"
step "measuring the cost of including property.hpp"
"$python" "$root/bench/compile_time.py" > "$out/compile_time.json"
instructions=""
if command -v valgrind >/dev/null 2>&1; then
    step "counting the instructions of a write (callgrind)"
    "$python" "$root/bench/instructions.py" > "$out/instructions.json"
    instructions="$out/instructions.json"
else
    step "valgrind not found (apt-get install valgrind): the report counts no instructions"
fi
step "comparing machine code (codegen check)"
"$python" "$root/bench/codegen/check.py" > "$out/codegen.txt"
step "writing docs/performance.md and docs/performance.svg"
# shellcheck disable=SC2046
"$python" "$root/bench/report.py" --flags "$flags" --benchmark-args "$args" --rounds "$rounds" \
    --environment "${GLIBC_TUNABLES:+GLIBC_TUNABLES=$GLIBC_TUNABLES}" --runner "$pin" \
    --gcc "$out"/g++.*.json --clang "$out"/clang++.*.json \
    --compile-time "$out/compile_time.json" --codegen "$out/codegen.txt" \
    ${instructions:+--instructions "$instructions"} \
    --markdown "$root/docs/performance.md" --chart "$root/docs/performance.svg"
step "done"
