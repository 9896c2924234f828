#!/usr/bin/env python3
"""Turns the benchmark results of a g++ and a clang++ build into docs/performance.md and its
chart (SVG, drawn by gnuplot).

Benchmarks are named "<operation>/<variant>/<bytes>"; every variant is divided by the variant
"raw" of the same operation and size from the same run (the median of the repetitions where
there are repetitions). Run through bench/run.sh, which passes every input.
"""

import argparse
import json
import pathlib
import platform
import shutil
import subprocess
import tempfile

COMPILERS = ("g++", "clang++")
# The upper-casing targets: at most this many times a plain assignment of the same text.
UPPER_LIMITS = {65536: 3.0, 1 << 20: 2.0}
TOUPPER_SPEEDUP = 10.0
# The notifying-write targets: (label, operation, variant, at most this many times raw).
NOTIFY_LIMITS = (("no observer ≤ 1.5× a plain write", "int.write", "notifying_no_observer", 1.5),
                 ("one observer ≤ 2× a plain write and one `std::function` call",
                  "int.write_notify", "notifying", 2.0))
SHORT = (8, 16, 32, 64)
CHARTED = [("string.get", "property"), ("string.set", "property"), ("string.assign", "property"),
           ("vector_string.get", "property"), ("vector_string.set", "property"),
           ("upper.set", "property"), ("upper.set", "one_pass"), ("upper.set", "toupper")]


def load(path):
    """Maps (operation, variant, size) to nanoseconds per iteration."""
    data = json.loads(pathlib.Path(path).read_text())
    scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
    times = {}
    aggregated = any(b.get("run_type") == "aggregate" for b in data["benchmarks"])
    for b in data["benchmarks"]:
        if aggregated and b.get("aggregate_name") != "median":
            continue
        operation, variant, size = b["run_name"].split("/")
        times[(operation, variant, int(size))] = b["real_time"] * scale[b["time_unit"]]
    return data["context"], times


def ratio(times, operation, variant, size):
    raw = times.get((operation, "raw", size))
    value = times.get((operation, variant, size))
    return None if raw is None or value is None else value / raw


def size_label(size):
    if size >= 1 << 20:
        return f"{size >> 20} MiB"
    if size >= 1024:
        return f"{size >> 10} KiB"
    return f"{size} B"


def fmt(x, digits=2):
    return "n/a" if x is None else f"{x:.{digits}f}"


def time_label(ns):
    return f"{ns / 1000:.1f} µs" if ns >= 10000 else f"{ns:.1f} ns"


def machine():
    model, cores = platform.processor() or "unknown", "?"
    if shutil.which("lscpu"):
        for line in subprocess.run(["lscpu"], capture_output=True, text=True).stdout.splitlines():
            key, _, value = line.partition(":")
            if key.strip() == "Model name":
                model = value.strip()
            elif key.strip() == "CPU(s)":
                cores = value.strip()
    return model, cores


def targets_table(results, checks):
    """A table of targets, one row per (name, check); check(times) gives (met, shown value)."""
    lines = ["| target | " + " | ".join(results) + " |",
             "| --- | " + " | ".join("---" for _ in results) + " |"]
    for name, check in checks:
        cells = []
        for _, times in results.values():
            ok, shown = check(times)
            cells.append(f"{'met' if ok else '**missed**'} ({shown})")
        lines.append(f"| {name} | " + " | ".join(cells) + " |")
    return lines


def upper_section(results):
    lines = ["## Upper-casing at memory speed", "",
             "`UpperCaseGS<std::string>::set(const std::string&)` (\"property\") against a plain",
             "`std::string` assignment of the same text (\"raw\"), the straightforward per-character",
             "loop after the assignment (\"loop\"), upper-casing while copying in one pass",
             "(\"one pass\") and the per-character `std::toupper` over a copy, then assigned",
             "(\"toupper\"). Times are medians; ratios are to raw in the same run.", ""]
    for compiler, (_, times) in results.items():
        sizes = sorted({s for (op, _, s) in times if op == "upper.set"})
        lines += [f"### {compiler}", "",
                  "| size | raw | property | property / raw | one pass / raw | loop / raw "
                  "| toupper / raw | toupper / property |",
                  "| ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: |"]
        for s in sizes:
            raw = times.get(("upper.set", "raw", s))
            prop = times.get(("upper.set", "property", s))
            toupper = times.get(("upper.set", "toupper", s))
            lines.append(
                f"| {size_label(s)} | {time_label(raw)} | {time_label(prop)} "
                f"| {fmt(ratio(times, 'upper.set', 'property', s))} "
                f"| {fmt(ratio(times, 'upper.set', 'one_pass', s))} "
                f"| {fmt(ratio(times, 'upper.set', 'loop', s))} "
                f"| {fmt(ratio(times, 'upper.set', 'toupper', s), 1)} "
                f"| {fmt(toupper / prop, 1)} |")
        lines.append("")
    checks = []
    for size, limit in UPPER_LIMITS.items():
        checks.append((f"set of {size_label(size)} ≤ {limit:g}× assignment",
                       lambda t, s=size, l=limit: (ratio(t, "upper.set", "property", s) <= l,
                                                   f"{ratio(t, 'upper.set', 'property', s):.2f}×")))
    for size in UPPER_LIMITS:
        checks.append((f"set of {size_label(size)} ≥ {TOUPPER_SPEEDUP:g}× faster than toupper",
                       lambda t, s=size: (t[("upper.set", "toupper", s)] /
                                          t[("upper.set", "property", s)] >= TOUPPER_SPEEDUP,
                                          f"{t[('upper.set', 'toupper', s)] / t[('upper.set', 'property', s)]:.0f}×")))
    checks.append(("8 to 64 B: set no slower than the loop",
                   lambda t: (all(t[("upper.set", "property", s)] <= t[("upper.set", "loop", s)]
                                  for s in SHORT),
                              ", ".join(f"{t[('upper.set', 'property', s)] / t[('upper.set', 'loop', s)]:.2f}"
                                        for s in SHORT))))
    lines += ["### Targets", ""] + targets_table(results, checks)
    lines += ["", "How to read this: `set(const std::string&)` resizes the stored string to the new",
              "length (its capacity is reused where it suffices) and upper-cases the text while",
              "copying it in with SSE2, so it reads and writes the text once. \"one pass\" is that",
              "copy alone (the library's `detail::asciiUpperCopy`, into a buffer of the right size):"]
    for compiler, (_, times) in results.items():
        lines.append(f"with {compiler} it costs " + " and ".join(
            f"{fmt(ratio(times, 'upper.set', 'one_pass', s))}× at {size_label(s)}"
            for s in UPPER_LIMITS) + " of the assignment;")
    lines += ["the difference to `set` is the resize and the call.", ""]
    return lines


def notify_section(results):
    lines = ["## Notifying writes", "",
             "A write to `Property<int, NotifyingGS<int>>` beside a plain `int` write, and with one",
             "observer beside a plain write followed by one call through `std::function`",
             "(bench/notifying_gs_bench.cpp, built with `-falign-loops=64` so that no loop's",
             "place in the binary decides its time). Both sides store to memory that other code",
             "may see.",
             ""]
    lines += targets_table(results, [
        (label, lambda t, o=operation, v=variant, l=limit: (ratio(t, o, v, 4) <= l,
                                                           f"{ratio(t, o, v, 4):.2f}×"))
        for label, operation, variant, limit in NOTIFY_LIMITS])
    lines += ["", "How to read this: without observers a write costs one test of a pointer. With",
              "one observer the write, inlined where it is made, also tests that the list is idle,",
              "keeps a copy of the value for the observer and marks the announcement as running",
              "around the call, so that the observer may write to the property or disconnect while",
              "it runs; the call itself is made from the write, as in the baseline. With several",
              "observers, or while one is writing, the announcement is a call of its own. The",
              "baseline is a few nanoseconds and moves by a tenth or more between runs on a shared",
              "machine, so single runs near a bar can fall either side.",
              ""]
    return lines


def operations_section(results):
    lines = ["## Property operations beside the raw value", "",
             "Time through the property divided by the time of the same operation on the raw",
             "value, in the same run (1.00 = no cost). `assign` is value assignment, which also",
             "returns a copy of the stored value; `set_moved` moves a fresh copy in. Scalar",
             "and inherited operations are below a nanosecond, so their ratios are mostly noise.",
             ""]
    for compiler, (_, times) in results.items():
        operations = sorted({(op, v) for (op, v, _) in times
                             if v != "raw" and not op.startswith("upper.")})
        sizes = sorted({s for (op, v, s) in times if not op.startswith("upper.")})
        lines += [f"### {compiler}", "", "| operation | " +
                  " | ".join(size_label(s) for s in sizes) + " |",
                  "| --- | " + " | ".join("---:" for _ in sizes) + " |"]
        for op, variant in operations:
            label = op if variant == "property" else f"{op} ({variant})"
            cells = [fmt(ratio(times, op, variant, s)) if (op, variant, s) in times else ""
                     for s in sizes]
            lines.append(f"| {label} | " + " | ".join(cells) + " |")
        lines.append("")
    return lines


def chart(results, path):
    with tempfile.TemporaryDirectory() as tmp:
        plots = []
        for index, (compiler, (_, times)) in enumerate(results.items()):
            series = []
            for op, variant in CHARTED:
                data = pathlib.Path(tmp) / f"{index}_{op}_{variant}.dat"
                rows = [f"{s} {ratio(times, op, variant, s)}" for (o, v, s) in sorted(times)
                        if o == op and v == variant and ratio(times, op, variant, s)]
                data.write_text("\n".join(rows) + "\n")
                title = op if variant == "property" else f"{op} ({variant.replace('_', ' ')})"
                series.append(f"'{data}' using 1:2 with linespoints pt 7 ps 0.5 title '{title}'")
            plots.append(f"set title '{compiler} -O2'\nplot " + ", \\\n  ".join(series))
        script = "\n".join([
            "set terminal svg size 1100,520 dynamic noenhanced font 'sans,11'",
            f"set output '{path}'",
            "set multiplot layout 1,2",
            "set logscale xy",
            "set xlabel 'value size (bytes)'",
            "set ylabel 'time / raw time'",
            "set format x '%.0s%cB'",
            "set grid",
            "set key top left font ',9' opaque",
            "set yrange [0.3:1000]",
        ] + plots + ["unset multiplot"])
        subprocess.run(["gnuplot"], input=script, text=True, check=True)


def main():
    parser = argparse.ArgumentParser()
    for name in ("gcc", "clang", "compile-time", "codegen", "markdown", "chart", "flags",
                 "benchmark-args", "environment"):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("--runner", default="",
                        help="the command each benchmark binary ran under, if any")
    args = parser.parse_args()
    results = {"g++": load(args.gcc), "clang++": load(args.clang)}
    compile_time = json.loads(pathlib.Path(args.compile_time).read_text())
    codegen = pathlib.Path(args.codegen).read_text().strip()
    model, cores = machine()
    context = results["g++"][0]
    versions = {c: compile_time.get(c, {}).get("version", c) for c in COMPILERS}

    lines = ["# Performance", "",
             "What a property costs over the raw value it replaces, and how fast the upper-casing",
             "getter-setter is. Everything here is generated by `make bench-docs` (bench/run.sh",
             "and bench/report.py) from one run of the benchmarks per compiler; each property",
             "operation runs beside its raw twin in the same run.", "",
             "## Machine and build", "",
             f"- CPU: {model}, {cores} cores ({context.get('num_cpus', '?')} seen by the benchmark, "
             f"{context.get('mhz_per_cpu', '?')} MHz)",
             f"- Compilers: {versions['g++']}; {versions['clang++']}",
             f"- Flags: CMake Release with `CMAKE_CXX_FLAGS_RELEASE=\"{args.flags}\"`, C++17, "
             f"libstdc++; Google Benchmark {context.get('library_version', '')}".rstrip(),
             f"- Benchmark arguments: `{args.benchmark_args}`",
             f"- Environment: `{args.environment}`: glibc copies with `rep movsb` from 2 KiB up,",
             "  which on this processor runs about 20 times slower when source and destination are",
             "  16 bytes out of step; with it every copy runs at one speed, wherever malloc put the",
             "  buffers, so raw and property variants are compared on equal terms.",
             ] + ([f"- Each benchmark binary ran under `{args.runner}`, on one CPU throughout."]
                  if args.runner else []) + [
             "", "![Time through the property divided by the raw time](performance.svg)", ""]
    lines += upper_section(results)
    lines += notify_section(results)
    lines += ["## Same machine code", "",
              "bench/codegen/check.py compiles each pair of functions in bench/codegen/*.cpp (a raw",
              "access and the same access through a property) at -O2 and compares their",
              "disassembly. Its output for this report:", "", "```text", codegen, "```", ""]
    lines += operations_section(results)
    lines += ["## The cost of including the library", "",
              "Median wall time of compiling (`-std=c++17 -O2 -c`) a translation unit that only",
              "includes `property/property.hpp`, against one that only includes `<iosfwd>` and",
              "`<type_traits>` (bench/compile_time.py, 40 alternating runs each).", "",
              "| compiler | property.hpp | <iosfwd> + <type_traits> | difference "
              "| <iosfwd> + <type_traits> + <utility> |",
              "| --- | ---: | ---: | ---: | ---: |"]
    for compiler in COMPILERS:
        entry = compile_time.get(compiler)
        if entry:
            lines.append(f"| {compiler} | {entry['property_ms']:.0f} ms "
                         f"| {entry['baseline_ms']:.0f} ms "
                         f"| {entry['property_ms'] - entry['baseline_ms']:+.0f} ms "
                         f"| {entry['utility_ms']:.0f} ms |")
    headers = compile_time.get("g++", {}).get("headers", [])
    lines += ["", "The standard headers that property.hpp brings in (libstdc++, from `g++ -H`): " +
              ", ".join(f"`{h}`" for h in headers) + ". None of `<iostream>`, `<algorithm>`,",
              "`<functional>`, `<string>` or `<vector>` is among them. `<utility>` is there for",
              "`std::move` and `std::declval`; the last column shows its share of the difference.",
              ""]
    pathlib.Path(args.markdown).write_text("\n".join(lines))
    chart(results, args.chart)


if __name__ == "__main__":
    main()
