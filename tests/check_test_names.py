#!/usr/bin/env python3
"""Checks that every test of a build has a name of at most 100 characters in valid UTF-8, so that
it reads whole in ctest's output, CI logs and reports.

Usage: check_test_names.py CTEST BUILD_DIR
"""

import json
import subprocess
import sys

LIMIT = 100


def main():
    ctest, build = sys.argv[1], sys.argv[2]
    listing = subprocess.run([ctest, "--test-dir", build, "--show-only=json-v1"],
                             check=True, capture_output=True).stdout
    faults = []
    try:
        tests = json.loads(listing.decode("utf-8"))["tests"]
    except UnicodeDecodeError as error:
        start = max(error.start - 60, 0)
        print("a test name is not valid UTF-8, near: " +
              listing[start:error.end + 20].decode("utf-8", "replace"))
        return 1
    for test in tests:
        name = test["name"]
        if len(name) > LIMIT:
            faults.append(f"{len(name)} characters (at most {LIMIT}): {name}")
        # ctest lists the bytes of a name that are not UTF-8 as U+FFFD, the replacement character.
        if "\ufffd" in name:
            faults.append(f"not valid UTF-8: {name}")
    for fault in faults:
        print(fault)
    print(f"{len(tests)} test names checked, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
