#!/usr/bin/env python3
"""Measures what including property/property.hpp costs a translation unit.

For each compiler, compiles (-std=c++17 -O2 -c) a TU that includes only property/property.hpp
a TU that includes only <iosfwd> and <type_traits>, and one that adds <utility>, RUNS times each (alternating), and prints a JSON
object with the median wall times in milliseconds and the standard headers the property TU
pulls in (from -H).

Usage: compile_time.py [--runs N] [--include DIR] [COMPILER...]   (default: g++ clang++)
"""

import argparse
import json
import pathlib
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent
SOURCES = {
    "property": "#include <property/property.hpp>\n",
    "baseline": "#include <iosfwd>\n#include <type_traits>\n",
    "utility": "#include <iosfwd>\n#include <type_traits>\n#include <utility>\n",
}


def median_ms(commands, runs):
    """Runs the commands in turn, RUNS rounds, so drifting machine load hits each alike."""
    times = {name: [] for name in commands}
    for _ in range(runs):
        for name, command in commands.items():
            start = time.perf_counter()
            subprocess.run(command, check=True)
            times[name].append((time.perf_counter() - start) * 1000)
    return {name: statistics.median(t) for name, t in times.items()}


def standard_headers(compiler, source, include):
    """The standard headers reached from the source, one level deep per -H dot count."""
    trace = subprocess.run([compiler, "-std=c++17", "-H", "-fsyntax-only", "-I", include, source],
                           check=True, capture_output=True, text=True).stderr
    names = set()
    for line in trace.splitlines():
        match = re.match(r"^\.+ (\S+)$", line)
        if match and "/include/c++/" in match.group(1):
            tail = match.group(1).split("/include/c++/")[1]
            names.add(tail.split("/", 1)[1] if "/" in tail else tail)
    return sorted(names)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=40)
    parser.add_argument("--include", default=str(HERE.parent / "property" / "include"))
    parser.add_argument("compilers", nargs="*", default=["g++", "clang++"])
    args = parser.parse_args()

    result = {}
    with tempfile.TemporaryDirectory() as tmp:
        files = {}
        for name, text in SOURCES.items():
            files[name] = pathlib.Path(tmp) / f"{name}.cpp"
            files[name].write_text(text)
        for compiler in args.compilers:
            if shutil.which(compiler) is None:
                print(f"{compiler} not found: skipped", file=sys.stderr)
                continue
            version = subprocess.run([compiler, "--version"], check=True, capture_output=True,
                                     text=True).stdout.splitlines()[0]
            entry = {"version": version}
            commands = {name: [compiler, "-std=c++17", "-O2", "-I", args.include, "-c",
                               str(source), "-o", str(pathlib.Path(tmp) / f"{name}.o")]
                        for name, source in files.items()}
            for name, ms in median_ms(commands, args.runs).items():
                entry[name + "_ms"] = ms
            entry["headers"] = standard_headers(compiler, str(files["property"]), args.include)
            result[compiler] = entry
    json.dump(result, sys.stdout, indent=2)
    print()


if __name__ == "__main__":
    main()
