#!/usr/bin/env python3
"""Turns the benchmark results of a g++ and a clang++ build into docs/performance.md and its
chart (an SVG drawn here, with nothing but Python).

property_bench's benchmarks are named "<operation>/<variant>/<bytes>"; every variant is divided
by the variant "raw" of the same operation and size. property-bench-peers' rows are named
"<name>/<variant>" (variants "property", "qt", "raw" and others) and divided by another variant
of the same name. Each figure is the median of every repetition in every result file given for
its compiler (bench/run.sh runs each binary in several rounds), so ratios compare figures from
the same runs. The targets it checks are read from bench/targets.txt, which says how to write
one; a target that names a row not measured shows n/a and makes the script say so and end with
status 1, after writing the report. Run through bench/run.sh, which passes every input.
"""

import argparse
import collections
import json
import math
import pathlib
import platform
import shutil
import statistics
import subprocess
from xml.sax.saxutils import escape

COMPILERS = ("g++", "clang++")
TARGETS = pathlib.Path(__file__).resolve().parent / "targets.txt"
# The checks a target can make (bench/targets.txt describes them): those with a limit, those
# without one (with their verdict) and those that read counters instead of a baseline.
LIMITED = ("at-most", "within", "faster", "bytes-left", "footprint", "heap")
VERDICTS = {"measured": "measured", "by-design": "by design"}
UNPAIRED = ("bytes-left", "footprint", "heap")
TABLES = ("observers", "upper-casing")
# The long texts the upper-casing section's closing paragraph speaks of.
LARGE = (1 << 16, 1 << 20)
# The user counters the report reads: bytes still allocated per property once its observer has
# gone (before and after the writes), and allocations and bytes asked for per iteration.
COUNTERS = ("bytes_unwritten", "bytes_left", "allocs", "bytes", "size")
CHARTED = [("string.get", "property"), ("string.set", "property"), ("string.assign", "property"),
           ("vector_string.get", "property"), ("vector_string.set", "property"),
           ("upper.set", "property"), ("upper.set", "one_pass"), ("upper.set", "toupper")]


def load(paths):
    """Maps each run name to its median time in nanoseconds and the medians of its user
    counters, over the repetitions in all of `paths`: {"ns": ..., "<counter>": ...}. Where a
    file holds aggregates only, its medians stand for its repetitions."""
    scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
    samples = {}
    context = {}
    for path in paths:
        data = json.loads(pathlib.Path(path).read_text())
        context = context or data["context"]
        iterations = {b["run_name"] for b in data["benchmarks"] if b.get("run_type") == "iteration"}
        for b in data["benchmarks"]:
            if b.get("run_type") == "aggregate" and (b["run_name"] in iterations or
                                                      b.get("aggregate_name") != "median"):
                continue
            entry = samples.setdefault(b["run_name"], {"ns": []})
            entry.setdefault("order", [b.get("family_index", 0)])
            entry["ns"].append(b["real_time"] * scale[b["time_unit"]])
            for counter in COUNTERS:
                if counter in b:
                    entry.setdefault(counter, []).append(b[counter])
    return context, {name: {key: statistics.median(values) for key, values in entry.items()}
                     for name, entry in samples.items()}


def sized(rows):
    """property_bench's rows as (operation, variant, size) -> nanoseconds."""
    times = {}
    for name, row in rows.items():
        parts = name.split("/")
        if len(parts) == 3:
            times[(parts[0], parts[1], int(parts[2]))] = row["ns"]
    return times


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


Target = collections.namedtuple("Target", "where row check limit baseline label")


def expand(name):
    """The rows a target's row or baseline names: "a/b/{1,2}" names "a/b/1" and "a/b/2"."""
    if name is None:
        return []
    head, brace, tail = name.partition("{")
    return [head + value for value in tail.rstrip("}").split(",")] if brace else [name]


def read_targets(path=TARGETS):
    """bench/targets.txt as {table: [Target, ...]}, in the file's order."""
    tables, table = {}, None
    shown = f"bench/{path.name}"
    for number, text in enumerate(path.read_text().splitlines(), 1):
        text = text.strip()
        where = f"{shown}:{number}"
        if not text or text.startswith("#"):
            continue
        if text.startswith("["):
            if text.strip("[]") not in TABLES:
                raise SystemExit(f"{where}: {text} is no table; the tables are "
                                 + ", ".join(f"[{t}]" for t in TABLES))
            table = tables.setdefault(text.strip("[]"), [])
            continue
        fields = text.split(None, 4)
        if table is None or len(fields) < 5:
            raise SystemExit(f"{where}: expected [table] or row, check, limit, baseline and label")
        row, check, limit, baseline, label = fields
        if check not in LIMITED + tuple(VERDICTS):
            raise SystemExit(f"{where}: unknown check {check}; the checks are "
                             + ", ".join(LIMITED + tuple(VERDICTS)))
        if (limit == "-") != (check in VERDICTS):
            raise SystemExit(f"{where}: {check} " + ("takes no limit: write -" if check in VERDICTS
                                                     else "needs a limit"))
        if (baseline == "-") != (check in UNPAIRED):
            raise SystemExit(f"{where}: {check} " + ("takes no baseline: write -"
                                                     if check in UNPAIRED else "needs a baseline"))
        baseline = None if baseline == "-" else baseline
        if baseline and len(expand(row)) != len(expand(baseline)):
            raise SystemExit(f"{where}: the row and the baseline list different numbers of rows")
        try:
            limit = None if limit == "-" else float(limit)
        except ValueError:
            raise SystemExit(f"{where}: the limit {limit} is not a number") from None
        table.append(Target(where, row, check, limit, baseline, label))
    return tables


def variant_of(name, variant):
    """The row `name` with its variant (the second part of its name) replaced."""
    parts = name.split("/")
    return "/".join(parts[:1] + [variant] + parts[2:])


def ratio_label(target, rows, r):
    """A ratio as a cell shows it: beside the row's own raw variant, followed by the ratios of
    its "set" and "qt" variants to that; beside another row's baseline, naming it."""
    if variant_of(target.row, "") != variant_of(target.baseline, ""):
        return f"{times_label(r)} `{target.baseline}`"
    shown = times_label(r)
    if target.baseline == variant_of(target.row, "raw"):
        for variant, word in (("set", "`set`"), ("qt", "Qt")):
            other = rows.get(variant_of(target.row, variant))
            if other is not None:
                shown += f"; {word} {times_label(other['ns'] / rows[target.baseline]['ns'])}"
    return shown


def judge(target, rows):
    """(verdict, shown value) of one target against one compiler's rows, all of which it names
    must be there."""
    if target.check == "bytes-left":
        row = rows[target.row]
        left = row.get("bytes_left")
        if left is None:
            return "n/a", "not measured"
        unwritten = row.get("bytes_unwritten")
        qt = rows.get(variant_of(target.row, "qt"), {}).get("bytes_left")
        return ("met" if left <= target.limit else "**missed**",
                f"{left:.0f} B" +
                ("" if unwritten is None or unwritten == left else
                 f", {unwritten:.0f} B until the first write") +
                ("" if qt is None else f"; Qt {qt:.0f} B"))
    if target.check == "footprint":
        row = rows[target.row]
        if "allocs" not in row or "size" not in row:
            return "n/a", "not measured"
        total = row["size"] + row["bytes"]
        qt = rows.get(variant_of(target.row, "qt"))
        shown = f"{row['allocs']:.0f} allocations, {total:.0f} B"
        if qt is not None and "allocs" in qt and "size" in qt:
            shown += f"; Qt {qt['allocs']:.0f}, {qt['size'] + qt['bytes']:.0f} B"
        return ("met" if row["allocs"] <= 1 and total <= target.limit else "**missed**", shown)
    if target.check == "heap":
        row = rows[target.row]
        if "allocs" not in row:
            return "n/a", "not measured"
        qt = rows.get(variant_of(target.row, "qt"))
        plural = "" if row["allocs"] == 1 else "s"
        shown = f"{count_label(row['allocs'])} allocation{plural}, {count_label(row['bytes'])} B"
        if qt is not None and "allocs" in qt:
            shown += f"; Qt {count_label(qt['allocs'])}, {count_label(qt['bytes'])} B"
        return ("met" if row["allocs"] <= 1 and row["bytes"] <= target.limit else "**missed**",
                shown)
    pairs = list(zip(expand(target.row), expand(target.baseline)))
    if target.check == "faster":
        ratios = [rows[baseline]["ns"] / rows[row]["ns"] for row, baseline in pairs]
    else:
        ratios = [rows[row]["ns"] / rows[baseline]["ns"] for row, baseline in pairs]
    if len(ratios) > 1:
        shown = ", ".join(f"{r:.2f}" for r in ratios)
    elif target.check == "faster":
        shown = f"{ratios[0]:.0f}×"
    else:
        shown = ratio_label(target, rows, ratios[0])
    if target.check in VERDICTS:
        return VERDICTS[target.check], shown
    met = {"at-most": lambda r: r <= target.limit,
           "within": lambda r: abs(r - 1) <= target.limit,
           "faster": lambda r: r >= target.limit}[target.check]
    return ("met" if all(met(r) for r in ratios) else "**missed**"), shown


def targets_table(columns, targets, missing):
    """A table of targets, one column per compiler's rows. A target naming a row that is not
    measured shows n/a, and adds (where, label, row) -> [compiler, ...] to `missing`."""
    lines = ["| target | " + " | ".join(columns) + " |",
             "| --- | " + " | ".join("---" for _ in columns) + " |"]
    for target in targets:
        cells = []
        for compiler, rows in columns.items():
            absent = [n for n in expand(target.row) + expand(target.baseline) if n not in rows]
            for name in absent:
                missing.setdefault((target.where, target.label, name), []).append(compiler)
            verdict, shown = ("n/a", f"no row `{absent[0]}`") if absent else judge(target, rows)
            cells.append(f"{verdict} ({shown})")
        lines.append(f"| {target.label} | " + " | ".join(cells) + " |")
    return lines


def upper_section(results, targets):
    """The upper-casing section, with `targets`, the lines of its table of targets."""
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
    lines += ["### Targets", ""] + targets
    lines += ["", "How to read this: `set(const std::string&)` resizes the stored string to the new",
              "length (its capacity is reused where it suffices) and upper-cases the text while",
              "copying it in with SSE2, so it reads and writes the text once. \"one pass\" is that",
              "copy alone (the library's `detail::asciiUpperCopy`, into a buffer of the right size):"]
    for compiler, (_, times) in results.items():
        lines.append(f"with {compiler} it costs " + " and ".join(
            f"{fmt(ratio(times, 'upper.set', 'one_pass', s))}× at {size_label(s)}"
            for s in LARGE) + " of the assignment;")
    lines += ["the difference to `set` is the resize and the call.", ""]
    return lines


def peer_ratio(rows, name, variant, against):
    top, bottom = rows.get(f"{name}/{variant}"), rows.get(f"{name}/{against}")
    return None if top is None or bottom is None else top["ns"] / bottom["ns"]


def count_label(x):
    """A count per iteration: whole where it is whole, as exact counts are."""
    return f"{x:.0f}" if x == round(x) else f"{x:.2f}"


def times_label(r):
    return "n/a" if r is None else f"{r:.2f}×"


def peers_section(peers, targets):
    """The observers section, with `targets`, the lines of its table of targets."""
    lines = ["## Observers and value assignment, beside Qt", ""]
    if not peers:
        return lines + ["Not measured: property-bench-peers is built only where CMake finds Qt 6",
                        "Core (`apt-get install qt6-base-dev`).", ""]
    lines += ["bench/peers/modify_peers.cpp measures in-place edits, `p.modify(fn)`, beside the",
              "same edit of the raw value (\"raw\"), with the value put back after each edit and",
              "room reserved so that no edit allocates; its \"_1obs\" rows have one observer of",
              "every write, against the raw edit followed by one call. bench/peers/old_new_peers.cpp",
              "measures an observer of old and new values (`onWrite` with a callable of (before,",
              "now)) against a plain write that keeps the old value and makes one call with both,",
              "and, in the same run, one observer of the new value alone (`write_1obs`), also",
              "written in a shared library, position-independent code, both ways",
              "(`write_1obs_shared`, bench/shared).", "",
              "bench/peers/observers_peers.cpp (the binary property-bench-peers) measures each",
              "row three ways in the same run: through this library (\"property\"), through Qt",
              "6's `QProperty` (\"qt\") and as the plain code both replace (\"raw\"): a plain",
              "write followed by as many calls through `std::function` as there are observers.",
              "Every write stores a value unequal to the one before (for strings: one of two",
              "64-byte texts that differ in their last byte), so change-only observers, and Qt,",
              "which always compares before it notifies, notify on every write. The library's",
              "observers are connected with `onWrite` (every write), except in the change-only",
              "rows and when connecting and disconnecting, which use `onChange`. A Qt handler is",
              "called without the value and reads it with `value()`, as Qt's users write it.",
              "The `observed_heap` rows count what connecting the first observer of an `int`",
              "asks of the heap (a callable capturing one reference, with `onWrite`; Qt's",
              "`addNotifier` with a `QPropertyNotifier`): each iteration connects it, counting",
              "around the connection alone, then ends it and writes once, which frees what the",
              "property held for its observers, so that every connection is a first one.",
              "bench/peers/computed_peers.cpp measures computed properties beside Qt's bindings",
              "(`setBinding`): a source write recomputing an `a + b` value with one observer, a",
              "write to the top of a diamond of four with one observer of its bottom, and making",
              "and destroying an `a + b` value over two existing sources.",
              "Built with `-falign-loops=64`, so that no loop's place in the binary decides its",
              "time, and with g++ also `-falign-jumps=64`, so that a loop g++ enters in its",
              "middle starts on that boundary too, and `-fno-ipa-icf`, so that rows whose code",
              "is identical are not merged into one function that each calls out of line. Each",
              "cell gives the property's time divided by the baseline's and, where Qt",
              "can do the same, Qt's time divided by the same baseline.", ""] + targets
    lines += ["", "Value assignment of a class-type property returns a copy of the stored value, by",
              "design (`p = text` is an expression whose value is the new text), and that copy",
              "allocates once the text is too long for the string's own buffer; its baseline here",
              "is a plain `std::string` assignment, which copies nothing out. `set` is the",
              "copy-free write: the rows' \"set\" variant.", ""]
    for compiler, rows in peers.items():
        lines += [f"### Every row, {compiler}", "",
                  "| row | variant | time | / raw | / qt | counters |",
                  "| --- | --- | ---: | ---: | ---: | --- |"]
        for run_name in sorted(rows, key=lambda n: (rows[n]["order"], n)):
            name, _, variant = run_name.partition("/")
            row = rows[run_name]
            counters = " ".join(f"{c}={row[c]:.2f}".rstrip("0").rstrip(".")
                                for c in COUNTERS if c in row)
            against = [peer_ratio(rows, name, variant, base) if variant != base else None
                       for base in ("raw", "qt")]
            cells = " | ".join("" if r is None else fmt(r) for r in against)
            lines.append(f"| {name} | {variant} | {time_label(row['ns'])} | {cells} "
                         f"| {counters} |")
        lines.append("")
    lines += ["Counters: `bytes_unwritten` and `bytes_left` are what the heap still holds for the",
              "property once its only observer was connected and disconnected, before any write and",
              "after the measured writes (the target reads `bytes_left`); `allocs` and `bytes` are",
              "the allocations and bytes asked for per iteration (counted by replacing",
              "`operator new` in this binary; in the `observed_heap` rows, by the connection of",
              "the first observer alone); `size` is the `sizeof` of what a creation row makes.",
              "Rows take the median of every repetition; a few-nanosecond baseline still moves by",
              "a tenth between runs on a shared machine, so figures near a bar can fall either",
              "side.", ""]
    return lines


INSTRUCTION_ROWS = (
    ("raw_0", "plain `int`"),
    ("property_0", "notifying `int`, no observer"),
    ("raw_1", "plain `int` + one `std::function` call"),
    ("property_1", "notifying `int`, one observer of every write"),
    ("raw_2", "plain `int` + two calls"),
    ("property_2", "notifying `int`, two observers"),
    ("raw_10", "plain `int` + ten calls"),
    ("property_10", "notifying `int`, ten observers"),
    ("change_1", "notifying `int`, one change-only observer (`onChange`)"),
    ("atomic_1", "notifying `int` over `AtomicGS` (thread-safe), one observer"),
    ("old_and_new", "notifying `int`, one observer of old and new values"),
    ("computed_single", "`int` source of an `a + b` computed value with one observer"),
    ("computed_diamond", "`int` top of a diamond (`b = a + 1`, `c = a * 2`, `d = b + c`), "
                         "one observer of `d`"),
)


def instructions_section(counts):
    """The instructions per write that bench/instructions.py counted."""
    compilers = [c for c in COMPILERS if c in counts]
    lines = ["## Instructions per write", "",
             "bench/instructions.py counts, with valgrind's callgrind, the instructions one write",
             "takes in a loop of writes (bench/instructions/writes.cpp, `-O2`, the observer a",
             "function that stores what it is given). Unlike the times above, a count does not",
             "move with the machine's load: it shows exactly what a change to the library does",
             "to a write, though not what the write costs in time. CI's bench configuration",
             "checks every count with `python3 bench/instructions.py --check g++ clang++`",
             "against bench/instructions.expected, which says what each case is and why its",
             "tolerance is what it is; a change meant to move the counts records the new ones",
             "with `--update` in place of `--check`.", "",
             "| write | " + " | ".join(compilers) + " |",
             "| --- | " + " | ".join("---:" for _ in compilers) + " |"]
    for case, label in INSTRUCTION_ROWS:
        lines.append(f"| {label} | " +
                     " | ".join(f"{counts[c][case]:.0f}" for c in compilers) + " |")
    return lines + [""]


def operations_section(results):
    lines = ["## Property operations beside the raw value", "",
             "Time through the property divided by the time of the same operation on the raw",
             "value, in the same run (1.00 = no cost). `assign` is value assignment, which returns",
             "a copy of the stored value by design, against a plain assignment (no copy); `set` is",
             "the copy-free write. `set_moved` moves a fresh copy in. Scalar",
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


COLOURS = ("#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd", "#8c564b", "#e377c2",
           "#7f7f7f")


def chart(results, path):
    """One log-log panel per compiler: time through the property / raw time against size."""
    width, height, left, top, plot_w, plot_h = 550, 520, 70, 40, 450, 410
    x_range, y_range = (8, 1 << 20), (0.3, 10000)  # room above for the legend

    def x_of(v):
        return left + plot_w * math.log(v / x_range[0]) / math.log(x_range[1] / x_range[0])

    def y_of(v):
        v = min(max(v, y_range[0]), y_range[1])
        return top + plot_h * (1 - math.log(v / y_range[0]) / math.log(y_range[1] / y_range[0]))

    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{2 * width}" height="{height}" '
           f'font-family="sans-serif" font-size="11">',
           f'<rect width="{2 * width}" height="{height}" fill="white"/>']
    for index, (compiler, (_, times)) in enumerate(results.items()):
        out.append(f'<g transform="translate({index * width},0)">')
        out.append(f'<text x="{left + plot_w / 2}" y="20" text-anchor="middle" '
                   f'font-size="13">{escape(compiler)} -O2</text>')
        for v in (8, 64, 512, 4096, 32768, 1 << 18, 1 << 20):
            x = x_of(v)
            out.append(f'<line x1="{x:.1f}" y1="{top}" x2="{x:.1f}" y2="{top + plot_h}" '
                       'stroke="#ddd"/>')
            out.append(f'<text x="{x:.1f}" y="{top + plot_h + 15}" text-anchor="middle">'
                       f'{escape(size_label(v))}</text>')
        for v in (0.5, 1, 2, 5, 10, 100, 1000):
            y = y_of(v)
            out.append(f'<line x1="{left}" y1="{y:.1f}" x2="{left + plot_w}" y2="{y:.1f}" '
                       f'stroke="{"#999" if v == 1 else "#ddd"}"/>')
            out.append(f'<text x="{left - 6}" y="{y + 4:.1f}" text-anchor="end">{v:g}</text>')
        out.append(f'<rect x="{left}" y="{top}" width="{plot_w}" height="{plot_h}" fill="none" '
                   'stroke="black"/>')
        out.append(f'<text x="{left + plot_w / 2}" y="{height - 8}" text-anchor="middle">'
                   'value size (bytes)</text>')
        out.append(f'<text transform="translate(16,{top + plot_h / 2}) rotate(-90)" '
                   'text-anchor="middle">time / raw time</text>')
        legend = [f'<rect x="{left + 5}" y="{top + 5}" width="190" '
                  f'height="{15 * len(CHARTED) + 8}" fill="white" stroke="#999"/>']
        for series, (op, variant) in enumerate(CHARTED):
            colour = COLOURS[series % len(COLOURS)]
            points = [(s, ratio(times, op, variant, s)) for (o, v, s) in sorted(times)
                      if o == op and v == variant and ratio(times, op, variant, s)]
            coords = " ".join(f"{x_of(s):.1f},{y_of(r):.1f}" for s, r in points)
            out.append(f'<polyline points="{coords}" fill="none" stroke="{colour}" '
                       'stroke-width="1.5"/>')
            out += [f'<circle cx="{x_of(s):.1f}" cy="{y_of(r):.1f}" r="2.5" fill="{colour}"/>'
                    for s, r in points]
            title = op if variant == "property" else f"{op} ({variant.replace('_', ' ')})"
            y = top + 16 + 15 * series
            legend += [f'<line x1="{left + 10}" y1="{y - 4}" x2="{left + 30}" y2="{y - 4}" '
                       f'stroke="{colour}" stroke-width="2"/>',
                       f'<text x="{left + 36}" y="{y}">{escape(title)}</text>']
        out += legend
        out.append("</g>")
    out.append("</svg>")
    pathlib.Path(path).write_text("\n".join(out) + "\n")


def main():
    parser = argparse.ArgumentParser()
    for name in ("gcc", "clang"):
        parser.add_argument("--" + name, required=True, nargs="+",
                            help="the JSON results of every binary and round of that compiler")
    for name in ("compile-time", "codegen", "markdown", "chart", "flags", "benchmark-args"):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("--instructions", default="",
                        help="bench/instructions.py's output, if it ran")
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--environment", default="",
                        help="settings the benchmarks ran with that a user's program lacks")
    parser.add_argument("--runner", default="",
                        help="the command each benchmark binary ran under, if any")
    args = parser.parse_args()
    targets = read_targets()
    loaded = {"g++": load(args.gcc), "clang++": load(args.clang)}
    results = {c: (context, sized(rows)) for c, (context, rows) in loaded.items()}
    peers = {c: {n: r for n, r in rows.items() if n.count("/") == 1}
             for c, (_, rows) in loaded.items()}
    peers = {c: rows for c, rows in peers.items() if rows}
    compile_time = json.loads(pathlib.Path(args.compile_time).read_text())
    codegen = pathlib.Path(args.codegen).read_text().strip()
    model, cores = machine()
    context = results["g++"][0]
    versions = {c: compile_time.get(c, {}).get("version", c) for c in COMPILERS}
    environment = (f"`{args.environment}`, which a user's program does not have" if
                   args.environment else "the one a user's program runs in: no `GLIBC_TUNABLES` "
                   "or other setting")

    lines = ["# Performance", "",
             "What a property costs over the raw value it replaces, what observers cost beside",
             "Qt 6's `QProperty`, and how fast the upper-casing getter-setter is. Everything here",
             "is generated by `make bench-docs` (bench/run.sh and bench/report.py): each compiler's",
             f"binaries run {args.rounds} time{'s' if args.rounds != 1 else ''}, in turn, each",
             "property operation beside its raw twin in the same run, and each figure is the",
             "median of every repetition. The targets the tables check (each a row, its",
             "baseline in the same run and a limit) are listed, with what each is for, in",
             "bench/targets.txt, which bench/report.py reads.", "",
             "## Machine and build", "",
             f"- CPU: {model}, {cores} cores ({context.get('num_cpus', '?')} seen by the benchmark, "
             f"{context.get('mhz_per_cpu', '?')} MHz)",
             f"- Compilers: {versions['g++']}; {versions['clang++']}",
             f"- Flags: CMake Release with `CMAKE_CXX_FLAGS_RELEASE=\"{args.flags}\"`, C++17, "
             f"libstdc++; Google Benchmark {context.get('library_version', '')}".rstrip(),
             f"- Benchmark arguments: `{args.benchmark_args}`",
             f"- Environment: {environment}.",
             ] + ([f"- Each benchmark binary ran under `{args.runner}`, on one CPU throughout."]
                  if args.runner else []) + [
             "", "![Time through the property divided by the raw time](performance.svg)", ""]
    missing = {}
    lines += peers_section(peers, targets_table(peers, targets.get("observers", []), missing))
    lines += upper_section(results, targets_table({c: rows for c, (_, rows) in loaded.items()},
                                                  targets.get("upper-casing", []), missing))
    lines += ["## Same machine code", "",
              "bench/codegen/check.py compiles each pair of functions in bench/codegen/*.cpp (a raw",
              "access and the same access through a property) at -O2 and compares their",
              "disassembly. Its output for this report:", "", "```text", codegen, "```", ""]
    if args.instructions:
        lines += instructions_section(json.loads(pathlib.Path(args.instructions).read_text()))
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
    lines += ["## Google Benchmark's \"Library was built as DEBUG\" warning", "",
              "Debian's `libbenchmark-dev` prints `***WARNING*** Library was built as DEBUG.",
              "Timings may be affected.` at the start of every run (and records",
              f"`\"library_build_type\": \"{context.get('library_build_type', 'debug')}\"` in the "
              "JSON results). Debian builds the",
              "library optimised but without `-DNDEBUG`, so the library's own internal checks stay",
              "on, and the warning reports only that macro. It does not touch what is measured:",
              "the measured loop (`for (auto _ : state)` and its body) is inline code from",
              "`benchmark/benchmark.h`, compiled into this project's binaries with the flags",
              "above; the library's code runs before and after each timed run, to start and stop",
              "the timers and to choose the number of iterations. Every figure here is also a",
              "ratio to a baseline timed the same way in the same run.", ""]
    pathlib.Path(args.markdown).write_text("\n".join(lines))
    chart(results, args.chart)
    if missing:
        raise SystemExit("\n".join(
            f"{where}: the target \"{label}\" names the row {row}, which the "
            f"{' and '.join(compilers)} measurements lack" for (where, label, row), compilers
            in missing.items()) + "\nThe report shows these targets as n/a: rename the rows in "
            "bench/targets.txt, or measure them.")


if __name__ == "__main__":
    main()
