#!/usr/bin/env python3
"""Checks the ways a reader moves through the documentation, as GitHub renders it. In each
Markdown file given:

- a table of contents, between the lines `<!-- contents -->` and `<!-- /contents -->`, lists
  every `##` and `###` heading after it, in order, each linked to its anchor (the `###` ones
  nested under their `##`); `--update` rewrites it so, for a section added, moved or renamed;
- an index, between the lines `<!-- index -->` and `<!-- /index -->`, is a table whose first
  column names members as code (`onChange`, `trySet(v)`) and whose other columns link to
  sections: each section a row links to mentions each name of the row;
- every relative link names a file or folder that exists and, with a `#anchor`, the anchor of a
  heading of that file.

Anchors are GitHub's: the heading's text in lower case, with everything but letters, digits,
spaces, `-` and `_` removed and each space made a `-`; a repeated anchor gets `-1`, `-2`, ...

Usage: contents.py [--update] FILE.md...
"""

import pathlib
import re
import sys

HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*$")
LINK = re.compile(r"\[(?:[^\[\]]|`[^`]*`)*\]\(([^()\s]*)\)")
CODE = re.compile(r"`([^`]+)`")
OPEN, CLOSE = "<!-- contents -->", "<!-- /contents -->"
INDEX_OPEN, INDEX_CLOSE = "<!-- index -->", "<!-- /index -->"


def prose_lines(lines):
    """Yields (index, line) for each line outside fenced code blocks."""
    fenced = False
    for index, line in enumerate(lines):
        if line.lstrip().startswith("```"):
            fenced = not fenced
            continue
        if not fenced:
            yield index, line


def headings(lines):
    """Returns (line index, level, text, anchor) for each heading, with GitHub's anchors."""
    seen = {}
    found = []
    for index, line in prose_lines(lines):
        match = HEADING.match(line)
        if not match:
            continue
        text = match.group(2)
        slug = re.sub(r"[^\w\- ]", "", text.lower()).replace(" ", "-")
        count = seen.get(slug, 0)
        seen[slug] = count + 1
        found.append((index, len(match.group(1)), text, slug if count == 0 else f"{slug}-{count}"))
    return found


def marked(lines, opening, closing):
    """Returns the indices of the lines `opening` and `closing`, or None if there are none."""
    if opening not in lines:
        return None
    start = lines.index(opening)
    if closing not in lines[start:]:
        raise SystemExit(f"{opening} without {closing}")
    return start, lines.index(closing, start)


def contents(found, after):
    """The table of contents of the `##` and `###` headings after line `after`, a list between
    blank lines."""
    return [""] + [("  " if level == 3 else "") + f"- [{text}](#{anchor})"
                   for index, level, text, anchor in found
                   if index > after and level in (2, 3)] + [""]


def section(lines, found, anchor):
    """The text of the section `anchor`: its heading and what follows up to the next heading
    of its level or above."""
    for position, (index, level, _, name) in enumerate(found):
        if name == anchor:
            end = next((later for later, deeper, _, _ in found[position + 1:] if deeper <= level),
                       len(lines))
            return "\n".join(lines[index:end])
    return None


def check_index(path, lines, found, problems):
    """Each section that a row of the index links to mentions each name of the row."""
    bounds = marked(lines, INDEX_OPEN, INDEX_CLOSE)
    if bounds is None:
        return
    for number in range(bounds[0] + 1, bounds[1]):
        cells = lines[number].strip().strip("|").split("|")
        if len(cells) < 2 or set(cells[0].strip()) <= set("-: "):
            continue
        names = [code.split("(", 1)[0].strip() for code in CODE.findall(cells[0])]
        for target in LINK.findall("|".join(cells[1:])):
            text = section(lines, found, target.lstrip("#")) if target.startswith("#") else None
            for name in names if text is not None else []:
                before = r"(?<![\w:])" if re.match(r"\w", name) else ""
                after = r"(?!\w)" if re.search(r"\w$", name) else ""
                if not re.search(before + re.escape(name) + after, text):
                    problems.append(f"{path}:{number + 1}: the section {target} does not "
                                    f"mention {name}")


def check_links(path, lines, found, anchors_of, problems):
    """Every relative link names something that exists, and its anchor a heading."""
    for index, line in prose_lines(lines):
        for target in LINK.findall(line):
            if re.match(r"^[a-z]+:", target):
                continue
            where, _, anchor = target.partition("#")
            document = (path.parent / where).resolve() if where else path.resolve()
            if not document.exists():
                problems.append(f"{path}:{index + 1}: {target}: no such file")
            elif anchor:
                if document not in anchors_of:
                    text = document.read_text(encoding="utf-8").split("\n")
                    anchors_of[document] = {name for _, _, _, name in headings(text)}
                if anchor not in anchors_of[document]:
                    problems.append(f"{path}:{index + 1}: {target}: no heading has that anchor")


def main():
    update = "--update" in sys.argv[1:]
    paths = [pathlib.Path(name) for name in sys.argv[1:] if name != "--update"]
    problems = []
    anchors_of = {}
    for path in paths:
        lines = path.read_text(encoding="utf-8").split("\n")
        found = headings(lines)
        bounds = marked(lines, OPEN, CLOSE)
        if bounds is not None:
            wanted = contents(found, bounds[1])
            if lines[bounds[0] + 1:bounds[1]] != wanted:
                if update:
                    lines[bounds[0] + 1:bounds[1]] = wanted
                    path.write_text("\n".join(lines), encoding="utf-8")
                    print(f"{path}: table of contents updated")
                    found = headings(lines)
                else:
                    problems.append(f"{path}:{bounds[0] + 1}: the table of contents does not "
                                    "list the sections after it as they are: run "
                                    f"`python3 tests/docs/contents.py --update {path}`")
        check_index(path, lines, found, problems)
        check_links(path, lines, found, anchors_of, problems)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
