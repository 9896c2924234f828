"""Prints the clang-tidy runs that CI makes, one a line: "<kind> <database folder> <source>".

    python3 .ci/tidy_jobs.py ROOT BUILD

BUILD is a build tree configured with compile commands (the analysis preset). The sources are
the demonstration, the examples, the one-header programs (every public header on its own), and
the tests. Kinds:

  all      every check of .clang-tidy (the demonstration, the examples, and the one-header
           programs of the headers that neither includes);
  tests    all but the static analyzer: a test on its own, and the one-header program of a
           header that the demonstration or an example includes. The analyzer follows the
           library's code only from the program analysed, and those few-line programs call
           what the examples and the demonstration call, analysed there; on each, the analyzer
           spent its whole budget (a few seconds) on the paths of one write or one batch.
  batch    all but the static analyzer, on a file that includes the tests of one binary
           (tests/batch_sources.py): each test parsed on its own re-read GoogleTest and the
           library, which took most of the time;
  alone    the checks that look at the main file only (misc-unused-using-decls,
           misc-unused-alias-decls), on the tests of a batch that write a using-declaration
           or a namespace alias (those checks find nothing in another), with GoogleTest's
           header precompiled (parsing it took most of each run). Precompiling more (the
           library and the standard headers every test includes) made each run slower:
           clang-tidy walks all that a precompiled header holds, and loading and walking
           GoogleTest's alone is most of a run. The tests whose every using-declared name is
           used, unqualified, in their own code (grouped()) go in a few files that hold their
           text, so that each is in the main file and the headers are parsed once per file
           rather than once per test (a finding there names a line of that file, whose
           comment above the test names the test); any other test is checked on its own.
           (misc-unused-using-decls counts a using-declaration as used when anything after it
           in the file names the same entity, so in a shared file another test's use would
           hide an unused one.)

Batches go to BUILD/tidy, with a compile_commands.json that gives each the flags of its tests
(and each test checked alone, those flags and the precompiled GoogleTest header, which this
script compiles there).
"""
import json
import os
import re
import shlex
import subprocess
import sys

root, build = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(root, "tests"))
from batch_sources import includes_of, write_batches, write_if_changed  # noqa: E402

# One batch per binary: its syntax tree, GoogleTest's and the standard library's included, is
# built and searched once (one batch of property_tests took 48 s where two took 28 s each).
BATCHES = 1
# The files that hold the tests for the one-file checks, per binary: one per core CI gives
# clang-tidy.
NAMED_FILES = 2
programs = tuple(os.path.join(root, d) + "/" for d in ("demo", "examples", "tests/standalone"))
programs += (os.path.join(build, "tests/standalone") + "/",)
tests_dir = os.path.join(root, "tests") + "/"
one_header = tuple(os.path.join(top, "tests/standalone") + "/" for top in (root, build))


def analysed_headers():
    """The public headers that the demonstration or an example includes."""
    found = set()
    for folder in ("demo", "examples"):
        for name in sorted(os.listdir(os.path.join(root, folder))):
            if name.endswith((".cpp", ".hpp")):
                with open(os.path.join(root, folder, name), encoding="utf-8") as text:
                    found.update(re.findall(r'^\s*#\s*include\s*[<"]property/(\w+\.hpp)[>"]',
                                            text.read(), re.MULTILINE))
    return found


analysed = analysed_headers()


def flags(entry):
    """The compile command of entry without its source and object file."""
    words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    kept, skip = [], False
    for word in words:
        if skip:
            skip = False
        elif word in ("-o", "-c"):
            skip = True
        elif word != entry["file"]:
            kept.append(word)
    return kept


jobs, groups = [], {}
for entry in json.load(open(os.path.join(build, "compile_commands.json"), encoding="utf-8")):
    source = entry["file"]
    if "/tests/consumer/" in source or "/tests/compile_fail/" in source:
        continue
    if source.startswith(one_header) and os.path.basename(source)[:-4] + ".hpp" in analysed:
        jobs.append(("tests", build, source))
    elif source.startswith(programs):
        jobs.append(("all", build, source))
    elif source.startswith(tests_dir):
        # Tests compiled with the same command may share a batch.
        groups.setdefault((entry["directory"], tuple(flags(entry))), []).append(source)



def declares_names(source):
    """Whether source may hold a using-declaration or a namespace alias: a `using` that starts
    neither a using-directive nor an alias of a type, or a `namespace name =`."""
    with open(source, encoding="utf-8") as file:
        text = file.read()
    declaration = r"\busing\b(?!\s+namespace\b)(?!\s+\w+\s*=)"
    return re.search(declaration + r"|\bnamespace\s+\w+\s*=", text)


def code_of(text):
    """text without its comments and the contents of its string and character literals."""
    pattern = (r'//[^\n]*|/\*.*?\*/|R"([^(\s]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"'
               r"|(?<!\w)'(?:\\.|[^'\\\n])*'")
    return re.sub(pattern, lambda m: " " if m.group(0)[0] == "/" else '""', text, flags=re.DOTALL)


def grouped(source):
    """Whether source may share a file with other tests for the one-file checks: each name its
    using-declarations bring in is used unqualified in its own code, so that its
    using-declarations are used whatever the others name. (A using-declaration of an operator or
    of several names at once keeps the test on its own.)"""
    with open(source, encoding="utf-8") as file:
        code = code_of(file.read())
    declarations = re.findall(r"\busing\b(?!\s+namespace\b)(?!\s+\w+\s*=)[^;{}]*;", code)
    for declaration in declarations:
        name = re.fullmatch(r"using\s+(?:typename\s+)?(?:::)?(?:\w+\s*::\s*)+(\w+)\s*;",
                            declaration)
        if name is None or name.group(1) == "operator":
            return False
        rest = code.replace(declaration, " ")
        if not re.search(r"(?<![\w.:>])" + name.group(1) + r"\b", rest):
            return False
    return True


def checked_by_names(folder, sources):
    """The files to give the one-file checks for sources: each that grouped() refuses, and files
    that each hold the text of several others (their headers first, as in a batch). Returns
    their names."""
    alone = [source for source in sources if not grouped(source)]
    shared = [source for source in sources if source not in alone]
    if len(shared) < 2:
        return sorted(sources)
    files = []
    for number in range(NAMED_FILES):
        members = [(source, includes_of(source)) for source in shared[number::NAMED_FILES]]
        if not members:
            continue
        lines = ["// Generated by .ci/tidy_jobs.py: these tests, for the checks of one file."]
        for _, includes in members:
            lines += [line for line in includes if line not in lines]
        for index, (source, _) in enumerate(members):
            with open(source, encoding="utf-8") as file:
                text = file.read().rstrip("\n")
            relative = os.path.relpath(source, root)
            lines += ["namespace named_%d {  // %s" % (index, relative), text,
                      "}  // namespace named_%d" % index]
        name = os.path.join(folder, "named_%d.cpp" % number)
        write_if_changed(name, "\n".join(lines) + "\n")
        files.append(name)
    return files + alone


def precompiled_gtest(folder, directory, command):
    """Compiles GoogleTest's header with the compile command given; returns the flags that use it."""
    header = os.path.join(folder, "gtest_header.hpp")
    with open(header, "w", encoding="utf-8") as out:
        out.write("#include <gtest/gtest.h>\n")
    subprocess.run(list(command) + ["-x", "c++-header", header, "-o", header + ".pch"],
                   cwd=directory, check=True)
    return ["-include-pch", header + ".pch"]


tidy_dir = os.path.join(build, "tidy")
database = []
for number, ((directory, command), sources) in enumerate(groups.items()):
    folder = os.path.join(tidy_dir, str(number))
    written = write_batches(folder, BATCHES, sources)
    for kind, name in written:
        if kind == "alone":
            jobs.append(("tests", build, name))
            continue
        database.append({"directory": directory, "file": name,
                         "arguments": list(command) + ["-c", name]})
        jobs.append(("batch", tidy_dir, name))
    batched = sorted(set(sources) - {name for kind, name in written if kind == "alone"})
    if batched:
        pch = precompiled_gtest(folder, directory, command)
        for source in checked_by_names(folder, list(filter(declares_names, batched))):
            database.append({"directory": directory, "file": source,
                             "arguments": list(command) + pch + ["-c", source]})
            jobs.append(("alone", tidy_dir, source))
os.makedirs(tidy_dir, exist_ok=True)
with open(os.path.join(tidy_dir, "compile_commands.json"), "w", encoding="utf-8") as out:
    json.dump(database, out, indent=2)

# The long runs first, so that the short ones fill the end.
order = {"batch": 0, "all": 1, "tests": 2, "alone": 3}
for kind, folder, source in sorted(jobs, key=lambda job: order[job[0]]):
    print(kind, folder, source)
