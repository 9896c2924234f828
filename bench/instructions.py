#!/usr/bin/env python3
"""Counts the instructions one write takes, for the writes of bench/instructions/writes.cpp, and
checks them against the counts expected in bench/instructions.expected.

For each compiler, builds writes.cpp (-std=c++17 -O2 -DNDEBUG) and runs each case under
valgrind's callgrind with N and then 2N writes: the difference in instructions executed, divided
by N, is what one write takes (the program's start and end cancel out). Unlike a time, the count
does not move with the machine's load, so it shows exactly what a change to the library does to
a write.

Usage:
  instructions.py [COMPILER...]            prints a JSON object:
                                           {compiler: {"version": ..., "<case>": per write}}
  instructions.py --check [COMPILER...]    compares each case with its expected count, prints
                                           both, and ends with status 1 if one is out of the
                                           tolerance (the check of .ci/run's bench configuration)
  instructions.py --update [COMPILER...]   writes the counts measured into the expected file,
                                           for a change that is meant to move them
Options: --writes N (default 100000), --include DIR (the library's headers), --jobs J (callgrind
runs at once, default 4), --expected FILE (default bench/instructions.expected). COMPILER
defaults to g++ clang++.
"""

import argparse
import concurrent.futures
import json
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import textwrap

HERE = pathlib.Path(__file__).resolve().parent
EXPECTED = HERE / "instructions.expected"
CASES = ("raw_0", "property_0", "raw_1", "property_1", "raw_2", "property_2", "raw_10",
         "property_10", "change_1", "atomic_1", "old_and_new", "computed_single",
         "computed_diamond")


def executed(program, case, writes):
    """The instructions callgrind counts for `program case writes`."""
    run = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null",
                          str(program), case, str(writes)],
                         check=True, capture_output=True, text=True)
    match = re.search(r"refs:\s*([\d,]+)", run.stderr)
    if match is None:
        raise RuntimeError(f"no instruction count from callgrind for {case}:\n{run.stderr}")
    return int(match.group(1).replace(",", ""))


def measure(compilers, include, writes, jobs):
    """{compiler: {"version": ..., case: instructions per write}} for each compiler found."""
    found = []
    for compiler in compilers:
        if shutil.which(compiler) is None:
            print(f"{compiler} not found: skipped", file=sys.stderr)
        else:
            found.append(compiler)
    result = {}
    with tempfile.TemporaryDirectory() as tmp, \
            concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        def build(compiler):
            program = pathlib.Path(tmp) / f"writes-{compiler}"
            subprocess.run([compiler, "-std=c++17", "-O2", "-DNDEBUG", "-I", include,
                            str(HERE / "instructions" / "writes.cpp"), "-o", str(program)],
                           check=True)
            return program

        programs = dict(zip(found, pool.map(build, found)))
        runs = {(compiler, case, n): pool.submit(executed, program, case, n)
                for compiler, program in programs.items()
                for case in CASES for n in (writes, 2 * writes)}
        for compiler in found:
            version = subprocess.run([compiler, "--version"], check=True, capture_output=True,
                                     text=True).stdout.splitlines()[0]
            entry = {"version": version}
            for case in CASES:
                once = runs[compiler, case, writes].result()
                twice = runs[compiler, case, 2 * writes].result()
                entry[case] = round((twice - once) / writes, 1)
            result[compiler] = entry
    return result


# --- The expected counts -------------------------------------------------------------------------

class Expected:
    """bench/instructions.expected: its settings (tolerance, compilers' versions) and one row per
    case: a count per compiler (`-` where none is expected) and a comment. `--update` rewrites
    the versions and the rows' counts and keeps every comment."""

    def __init__(self, path):
        self.path = path
        self.absolute = 0.0     # tolerance: this many instructions ...
        self.relative = 0.0     # ... or this fraction of the expected count, whichever is larger
        self.versions = {}      # compiler: the first line of its --version
        self.compilers = []     # the count columns, in order
        self.rows = {}          # case: [{compiler: count}, comment, comment lines above it]
        self.prefix = []        # the lines before the "case" line, as written
        if not path.exists():
            return
        above = []
        in_rows = False
        for number, line in enumerate(path.read_text().splitlines(), start=1):
            text, _, comment = line.partition("#")
            fields = text.split()
            where = f"{path.name}:{number}"
            if not in_rows:
                if fields[:1] == ["case"]:
                    self.compilers = fields[1:]
                    in_rows = True
                    continue
                self.prefix.append(line)
                if fields[:1] == ["tolerance"]:
                    match = re.fullmatch(r"tolerance\s+([\d.]+)\s+([\d.]+)%", text.strip())
                    if match is None:
                        sys.exit(f"{where}: expected 'tolerance <instructions> <percent>%'")
                    self.absolute = float(match.group(1))
                    self.relative = float(match.group(2)) / 100
                elif fields[:1] == ["version"]:
                    if len(fields) < 3:
                        sys.exit(f"{where}: expected 'version <compiler> <its --version line>'")
                    self.versions[fields[1]] = " ".join(fields[2:])
                elif fields:
                    sys.exit(f"{where}: expected tolerance, version or case, not {fields[0]}")
            elif not fields:
                above.append(line)
            else:
                if len(fields) != len(self.compilers) + 1:
                    sys.exit(f"{where}: {fields[0]} has {len(fields) - 1} counts for "
                             f"{len(self.compilers)} compilers (the 'case' line names them)")
                counts = {c: float(v) for c, v in zip(self.compilers, fields[1:]) if v != "-"}
                self.rows[fields[0]] = [counts, comment.strip(), above]
                above = []

    def allowed(self, count):
        """How far a measured count may be from `count` and still pass."""
        return max(self.absolute, self.relative * count)

    def update(self, measured):
        """Puts in the counts and versions of the compilers measured."""
        for compiler, entry in measured.items():
            if compiler not in self.compilers:
                self.compilers.append(compiler)
            self.versions[compiler] = entry["version"]
            for case in CASES:
                self.rows.setdefault(case, [{}, "", []])[0][compiler] = entry[case]

    def write(self):
        def setting(line):
            return line.partition("#")[0].split()[:1]

        at = [i for i, line in enumerate(self.prefix) if setting(line) == ["version"]]
        if not at:
            at = [i + 1 for i, line in enumerate(self.prefix) if setting(line) == ["tolerance"]]
        at = at[0] if at else len(self.prefix)
        prefix = [line for line in self.prefix[:at] if setting(line) != ["version"]]
        prefix += [f"version {c} {self.versions[c]}" for c in self.compilers if c in self.versions]
        prefix += [line for line in self.prefix[at:] if setting(line) != ["version"]]
        rows = [(["case"] + self.compilers, "", [])]
        rows += [([case] + [count_text(counts.get(c)) for c in self.compilers], comment, above)
                 for case, (counts, comment, above) in self.ordered()]
        widths = [max(len(cells[i]) for cells, _, _ in rows) for i in range(len(rows[0][0]))]
        lines = list(prefix)
        for cells, comment, above in rows:
            text = "  ".join([cells[0].ljust(widths[0])] +
                             [f.rjust(w) for f, w in zip(cells[1:], widths[1:])])
            lines += above + [f"{text}  # {comment}" if comment else text]
        self.path.write_text("\n".join(lines) + "\n")

    def ordered(self):
        """The rows, in the order of CASES, then any others."""
        order = {case: i for i, case in enumerate(CASES)}
        return sorted(self.rows.items(), key=lambda row: order.get(row[0], len(order)))


def count_text(count):
    if count is None:
        return "-"
    return f"{count:.0f}" if count == int(count) else f"{count:.1f}"


def shown(path):
    """`path` as the repository names it, where it is inside it."""
    try:
        return str(path.resolve().relative_to(HERE.parent))
    except ValueError:
        return str(path)


def check(expected, measured, compilers):
    """Prints each case's expected and measured count; returns what failed ("compiler case")."""
    failed = []
    for compiler in compilers:
        entry = measured[compiler]
        print(f"{compiler} ({entry['version']}):")
        if compiler not in expected.compilers:
            print(f"  no expected counts for {compiler}")
            failed.append(compiler)
            continue
        print(f"  {'case':<18} {'expected':>8} {'measured':>8} {'allowed':>8}")
        for case in CASES:
            want = expected.rows.get(case, ({}, ""))[0].get(compiler)
            got = entry[case]
            if want is None:
                verdict, allowed = "no expected count", "-"
            else:
                allowed = f"±{expected.allowed(want):.1f}"
                if abs(got - want) <= expected.allowed(want):
                    verdict = "ok"
                else:
                    verdict = "MORE" if got > want else "FEWER"
            if verdict != "ok":
                failed.append(f"{compiler} {case}")
            print(f"  {case:<18} {count_text(want):>8} {count_text(got):>8} {allowed:>8}  "
                  f"{verdict}")
        version = expected.versions.get(compiler)
        if version is not None and version != entry["version"]:
            print(f"  (the expected counts are those of {version})")
    return failed


def failure_help(expected, failed, compilers):
    """What to do when the check fails."""
    absolute = f"{expected.absolute:g} instruction{'' if expected.absolute == 1 else 's'}"
    update = "python3 bench/instructions.py --update"
    if expected.path.resolve() != EXPECTED:
        update += f" --expected {shown(expected.path)}"
    summary = textwrap.fill(
        f"instructions per write: not as expected in {shown(expected.path)} (within the larger "
        f"of {absolute} and {expected.relative * 100:g}% of each count): {', '.join(failed)}.",
        width=95)
    return f"""
{summary}
MORE: a write now executes more instructions than it did; unless the change means it to,
find what made it longer (`python3 bench/instructions.py g++` before and after the change).
When the change is meant to move the counts (FEWER, or MORE for a reason), record the new ones
and commit that file with the change, saying in its message why they moved:
    {update} {" ".join(compilers)}
If the raw_ cases moved too, the compiler or its standard library changed, not this library."""


def main():
    parser = argparse.ArgumentParser(
        description="Instructions per write, counted with valgrind's callgrind.")
    mode = parser.add_mutually_exclusive_group()
    mode.add_argument("--check", action="store_true",
                      help="compare with the expected counts; status 1 if one is out of tolerance")
    mode.add_argument("--update", action="store_true",
                      help="write the measured counts into the expected counts' file")
    parser.add_argument("--writes", type=int, default=100000)
    parser.add_argument("--include", default=str(HERE.parent / "property" / "include"))
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--expected", type=pathlib.Path, default=EXPECTED)
    parser.add_argument("compilers", nargs="*", default=["g++", "clang++"])
    args = parser.parse_args()
    if shutil.which("valgrind") is None:
        sys.exit("valgrind not found (apt-get install valgrind)")
    missing = [c for c in args.compilers if shutil.which(c) is None]
    if missing and (args.check or args.update):
        sys.exit(f"not found: {' '.join(missing)} (install it, or name only the compilers to "
                 f"{'check' if args.check else 'update'})")

    measured = measure(args.compilers, args.include, args.writes, args.jobs)
    if args.check:
        expected = Expected(args.expected)
        failed = check(expected, measured, args.compilers)
        if failed:
            print(failure_help(expected, failed, args.compilers))
            sys.exit(1)
        print(f"instructions per write: every case as expected in {shown(args.expected)}")
    elif args.update:
        expected = Expected(args.expected)
        new = [case for case in CASES if case not in expected.rows]
        expected.update(measured)
        expected.write()
        print(f"wrote the counts of {' '.join(measured)} to {shown(args.expected)}")
        for case in new:
            print(f"  new case {case}: say what it is in a comment at the end of its row")
    else:
        json.dump(measured, sys.stdout, indent=2)
        print()


if __name__ == "__main__":
    main()
