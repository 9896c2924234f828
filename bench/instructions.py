#!/usr/bin/env python3
"""Counts the instructions one write takes, for the writes of bench/instructions/writes.cpp.

For each compiler, builds writes.cpp (-std=c++17 -O2 -DNDEBUG) and runs each case under
valgrind's callgrind with N and then 2N writes: the difference in instructions executed, divided
by N, is what one write takes (the program's start and end cancel out). Unlike a time, the count
does not move with the machine's load, so it shows exactly what a change to the library does to
a write. Prints a JSON object: {compiler: {"version": ..., "<case>": instructions per write}}.

Usage: instructions.py [--writes N] [--include DIR] [COMPILER...]   (default: g++ clang++)
"""

import argparse
import json
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
CASES = ("raw_0", "property_0", "raw_1", "property_1", "raw_2", "property_2", "old_and_new",
         "computed_single")


def executed(program, case, writes):
    """The instructions callgrind counts for `program case writes`."""
    run = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null",
                          str(program), case, str(writes)],
                         check=True, capture_output=True, text=True)
    match = re.search(r"refs:\s*([\d,]+)", run.stderr)
    if match is None:
        raise RuntimeError(f"no instruction count from callgrind for {case}:\n{run.stderr}")
    return int(match.group(1).replace(",", ""))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--writes", type=int, default=100000)
    parser.add_argument("--include", default=str(HERE.parent / "property" / "include"))
    parser.add_argument("compilers", nargs="*", default=["g++", "clang++"])
    args = parser.parse_args()
    if shutil.which("valgrind") is None:
        sys.exit("valgrind not found (apt-get install valgrind)")

    result = {}
    with tempfile.TemporaryDirectory() as tmp:
        for compiler in args.compilers:
            if shutil.which(compiler) is None:
                print(f"{compiler} not found: skipped", file=sys.stderr)
                continue
            version = subprocess.run([compiler, "--version"], check=True, capture_output=True,
                                     text=True).stdout.splitlines()[0]
            program = pathlib.Path(tmp) / f"writes-{compiler}"
            subprocess.run([compiler, "-std=c++17", "-O2", "-DNDEBUG", "-I", args.include,
                            str(HERE / "instructions" / "writes.cpp"), "-o", str(program)],
                           check=True)
            entry = {"version": version}
            for case in CASES:
                once = executed(program, case, args.writes)
                twice = executed(program, case, 2 * args.writes)
                entry[case] = round((twice - once) / args.writes, 1)
            result[compiler] = entry
    json.dump(result, sys.stdout, indent=2)
    print()


if __name__ == "__main__":
    main()
