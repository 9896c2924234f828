#!/usr/bin/env python3
"""Extracts the complete programs from Markdown files, so that the test suite can build and run
every example the documentation shows.

A ```cpp block that defines `int main` is a program. When the next fenced block after it is a
```text block, that block is the program's exact standard output.

Usage: snippets.py OUT_DIR FILE.md...   Writes OUT_DIR/<file>_<line>.cpp (and .expected) and
prints the names of the programs, one per line.
"""

import pathlib
import re
import sys


def fenced_blocks(text):
    """Yields (language, first line number, body) for each fenced block."""
    lines = text.split("\n")
    i = 0
    while i < len(lines):
        opening = re.match(r"^```(\w*)\s*$", lines[i])
        if not opening:
            i += 1
            continue
        start = i + 1
        i = start
        while i < len(lines) and lines[i].rstrip() != "```":
            i += 1
        yield opening.group(1), start + 1, "\n".join(lines[start:i]) + "\n"
        i += 1


def write_if_changed(path, text):
    """Writes `text` to `path` unless it holds that already, so that configuring again rebuilds
    only the programs that changed."""
    if not path.exists() or path.read_text(encoding="utf-8") != text:
        path.write_text(text, encoding="utf-8")
    return path


def main():
    out_dir = pathlib.Path(sys.argv[1])
    out_dir.mkdir(parents=True, exist_ok=True)
    written = set()
    for name in sys.argv[2:]:
        path = pathlib.Path(name)
        blocks = list(fenced_blocks(path.read_text(encoding="utf-8")))
        for index, (language, line, body) in enumerate(blocks):
            if language != "cpp" or not re.search(r"\bint main\s*\(", body):
                continue
            stem = f"{path.stem.lower()}_{line}"
            written.add(write_if_changed(out_dir / f"{stem}.cpp", body))
            if index + 1 < len(blocks) and blocks[index + 1][0] == "text":
                written.add(write_if_changed(out_dir / f"{stem}.expected", blocks[index + 1][2]))
            print(stem)
    for stale in list(out_dir.glob("*.cpp")) + list(out_dir.glob("*.expected")):
        if stale not in written:
            stale.unlink()


if __name__ == "__main__":
    main()
