#!/usr/bin/env python3
"""Checks that a property compiles to exactly the machine code of the raw access it replaces.

Convention: every bench/codegen/*.cpp defines pairs of functions at namespace scope named
raw_<name> and prop_<name> (extern "C" or ordinary C++ linkage). raw_<name> does something to a
plain value; prop_<name> does the same thing through a property. Each file is compiled with
each compiler at -O2 (one section per function) and disassembled with `objdump -d -r`. Each
function's code is normalised: instruction addresses, the symbolic form of addresses and local
constant labels are dropped, while jump offsets (relative to the function) and the symbols of
called functions are kept; the two registers of a cmp that only feeds je/jne are put in one
order, since equality does not depend on it. Every raw_<name> must have a prop_<name> and
their code must be identical.

Usage: check.py [--include DIR] [--std c++17] [COMPILER...]   (default compilers: g++ clang++)
Prints "N/N pairs identical (COMPILER)" per compiler and a diff of each pair that differs.
Exits 0 when every pair is identical with every compiler found, 1 otherwise, and 77 (skipped)
when none of the compilers is installed.
"""

import argparse
import difflib
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
HEADER = re.compile(r"^[0-9a-f]+ <(.*)>:$")
PAIR = re.compile(r"^(raw|prop)_(\w+?)(?:\..*)?$")


def source_name(symbol):
    """The function's name as written in the source: mangled C++ names are unwrapped."""
    mangled = re.match(r"_Z(\d+)", symbol)
    if mangled:
        start = mangled.end()
        return symbol[start:start + int(mangled.group(1))]
    return symbol


def functions(disassembly):
    """Maps (kind, name) to the normalised lines of that function and its clones (.cold)."""
    result = {}
    current = None
    for line in disassembly.splitlines():
        header = HEADER.match(line)
        if header or line.startswith("Disassembly of section"):
            current = None
            match = PAIR.match(source_name(header.group(1))) if header else None
            if match:
                kind, name = match.groups()
                symbol = header.group(1).split(".")[0]
                current = result.setdefault((kind, name), [])
                if current:
                    current.append("-- clone --")
            continue
        if current is None or not line.strip():
            continue
        text = re.sub(r"^\s*[0-9a-f]+:\s*", "", line)  # the instruction's address
        text = re.sub(r"<[^>]*>", "<>", text)  # symbolic form of an address
        text = re.sub(r"\.L(C|CPI)\d+(_\d+)?", ".L", text)  # local constant labels
        text = text.replace(symbol, "SELF")  # relocations into the function's own sections
        current.append(text.strip())
    for lines in result.values():
        order_equality_operands(lines)
    return result


def order_equality_operands(lines):
    """Puts the two registers of a cmp whose flags only feed the next je/jne in one order.

    Equality is symmetric, and the compilers pick the order after inlining: one more level of
    member-function inlining swaps `this` and the argument in std::string's self-move check.
    """
    for i, line in enumerate(lines[:-1]):
        compare = re.match(r"^cmp\s+(%\w+),(%\w+)$", line)
        if compare and re.match(r"^j(e|ne)\s", lines[i + 1]):
            lines[i] = "cmp " + ",".join(sorted(compare.groups()))


def check(compiler, sources, include, std):
    identical = 0
    total = 0
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        for source in sources:
            obj = pathlib.Path(tmp) / (source.stem + ".o")
            subprocess.run([compiler, f"-std={std}", "-O2", "-ffunction-sections", "-I",
                            str(include), "-c", str(source), "-o", str(obj)], check=True)
            disassembly = subprocess.run(
                ["objdump", "-d", "-r", "--no-show-raw-insn", str(obj)], check=True,
                capture_output=True, text=True).stdout
            found = functions(disassembly)
            names = sorted({name for _, name in found})
            for name in names:
                total += 1
                raw = found.get(("raw", name))
                prop = found.get(("prop", name))
                if raw is None or prop is None:
                    missing = "raw_" if raw is None else "prop_"
                    failures.append(f"{source.name}: {missing}{name} is missing")
                elif raw == prop:
                    identical += 1
                else:
                    diff = "\n".join(difflib.unified_diff(
                        raw, prop, f"raw_{name}", f"prop_{name}", lineterm=""))
                    failures.append(f"{source.name}: {name} differs\n{diff}")
    return identical, total, failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--include", default=str(HERE.parent.parent / "property" / "include"))
    parser.add_argument("--std", default="c++17")
    parser.add_argument("compilers", nargs="*", default=["g++", "clang++"])
    args = parser.parse_args()

    if shutil.which("objdump") is None:
        print("objdump not found (install binutils): codegen check skipped")
        return 77
    sources = sorted(HERE.glob("*.cpp"))
    ran = 0
    ok = True
    for compiler in args.compilers:
        if shutil.which(compiler) is None:
            print(f"{compiler} not found: codegen check skipped for it")
            continue
        ran += 1
        identical, total, failures = check(compiler, sources, args.include, args.std)
        for failure in failures:
            print(f"[{compiler}] {failure}")
        print(f"{identical}/{total} pairs identical ({compiler})")
        ok = ok and not failures and total > 0
    if ran == 0:
        return 77
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
