#!/usr/bin/env python3
"""Finds JSON read by the library's own parser in product code.

Everything the program reads as JSON comes from outside or from the file: it goes through
pos::core::parseJson (pos_core/json_text), which bounds nesting and size and is linear in the
number of keys. The library's parser into an ordered object is quadratic in them, so a stored
held sale of 100,000 keys takes minutes to read. Prints one line per finding and exits 1 when
there is any. Python standard library only.
"""

import argparse
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
PARSER = re.compile(r"\b(?:json|Json|ordered_json)\s*::\s*(?:parse|accept)\s*\(")
# The one reader built on the library's event interface.
ALLOWED = {os.path.join("pos_core", "json_text.cpp")}
# Comments and string literals, which may name the parser.
NOISE = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"', re.S)


def findings(root, folders):
    for folder in folders:
        for directory, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(directory, name)
                relative = os.path.relpath(path, root)
                if relative in ALLOWED:
                    continue
                with open(path, encoding="utf-8") as source:
                    text = NOISE.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), source.read())
                for match in PARSER.finditer(text):
                    line = text.count("\n", 0, match.start()) + 1
                    yield f"{relative}:{line}: JSON read without parseJson"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=".")
    parser.add_argument("folders", nargs="+")
    arguments = parser.parse_args()
    found = list(findings(arguments.root, arguments.folders))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
