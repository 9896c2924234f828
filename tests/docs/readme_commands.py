#!/usr/bin/env python3
"""Runs the shell commands of README.md as a reader pastes them: every line of every ```sh block,
in order, each with bash, in a copy of the source tree and with HOME in a scratch directory. The
README's first example is saved as app/app.cpp first, and its CMake project (the ```cmake block
that calls `project`) as app/CMakeLists.txt beside it (the README says so); each command that runs
the program built from them (`./app/app`, `./build-app/app`) must print the output the README shows
for it. Two kinds of line are not run, and each is reported: `make test` (it is what runs this
test) and lines starting with `sudo` (they need root).

Usage: readme_commands.py SOURCE_DIR WORK_DIR
"""

import os
import pathlib
import re
import shutil
import subprocess
import sys

from snippets import fenced_blocks

# A command that runs the program built from the README's example.
RUNS_APP = re.compile(r"\./(\S+/)?app")

NOT_RUN = [
    (re.compile(r"^make test\b"), "it is what runs this test"),
    (re.compile(r"^sudo\b"), "it needs root"),
]


def main():
    source, work = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    shutil.rmtree(work, ignore_errors=True)
    tree = work / "source"
    shutil.copytree(source, tree, ignore=shutil.ignore_patterns(
        ".git", "build", "build-*", "out", "__pycache__"))
    home = work / "home"
    home.mkdir()
    env = dict(os.environ, HOME=str(home))
    # A reader's shell has none of make's own variables, nor those the Makefile reads (BUILD_DIR,
    # CMAKE_FLAGS, ...), which make exports to the test when they were given on its command line.
    makefile = (tree / "Makefile").read_text(encoding="utf-8")
    settings = re.findall(r"^(\w+) \?=", makefile, re.MULTILINE)
    for variable in ("MAKEFLAGS", "MFLAGS", "MAKELEVEL", *settings):
        env.pop(variable, None)

    blocks = list(fenced_blocks((tree / "README.md").read_text(encoding="utf-8")))
    example = next(i for i, (language, _, body) in enumerate(blocks)
                   if language == "cpp" and "int main" in body)
    app = tree / "app"
    app.mkdir()
    (app / "app.cpp").write_text(blocks[example][2], encoding="utf-8")
    project = next((body for language, _, body in blocks
                    if language == "cmake" and re.search(r"^project\(", body, re.MULTILINE)), None)
    if project is not None:
        (app / "CMakeLists.txt").write_text(project, encoding="utf-8")
    expected = blocks[example + 1][2] if blocks[example + 1][0] == "text" else None

    ran = 0
    for language, line_number, body in blocks:
        if language != "sh":
            continue
        for offset, command in enumerate(body.splitlines()):
            command = command.strip()
            if not command or command.startswith("#"):
                continue
            where = f"README.md:{line_number + offset}"
            reason = next((why for pattern, why in NOT_RUN if pattern.search(command)), None)
            if reason:
                print(f"not run ({reason}): {command}")
                continue
            print(f"{where}: $ {command}", flush=True)
            result = subprocess.run(["bash", "-c", command], cwd=tree, env=env,
                                    capture_output=True, text=True, check=False)
            ran += 1
            if result.returncode != 0:
                print(result.stdout + result.stderr)
                print(f"{where}: the command failed with exit status {result.returncode}")
                return 1
            if RUNS_APP.fullmatch(command) and expected is not None and result.stdout != expected:
                print(f"{where}: {command} printed\n{result.stdout}but the README shows\n{expected}")
                return 1
    print(f"{ran} commands of README.md ran as written")
    return 0 if ran else 1


if __name__ == "__main__":
    sys.exit(main())
