#!/usr/bin/env python3
"""Finds co_await in the condition of an if, while, switch or for statement.

GCC 12 never destroys the awaited temporary of such a condition when the statement is the last of
its block or its body leaves the block (co_return, throw, and more): the awaited coroutine's
frame, and whatever it holds, leaks on every pass. Awaiting into a named value first and testing
the value is sound:

    const bool connected = co_await printer.connect();
    if (!connected)

A condition that declares the value (`if (const auto v = co_await f())`) and an if or switch with
an initialiser (`if (auto v = co_await f(); v)`) are sound too: the awaited value initialises a
variable, as in the form above. Prints one line per finding and exits 1 when there is any. Python
standard library only.
"""

import argparse
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
# A condition that declares a variable: a type, a name, then its initialiser.
DECLARATION = re.compile(r"^\s*(?:const\s+)?[A-Za-z_][\w:<>,\s]*?[\s*&]+[A-Za-z_]\w*\s*[={](?!=)")
STATEMENT = re.compile(r"\b(if|while|switch|for)\s*(?:constexpr\s*)?\(")
# Comments, string and character literals, replaced by blanks of the same lines.
NOISE = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def blank_out(source):
    return NOISE.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), source)


def closing_paren(text, start):
    """Index of the parenthesis closing the one just before start, or len(text)."""
    depth = 1
    for i in range(start, len(text)):
        if text[i] == "(":
            depth += 1
        elif text[i] == ")":
            depth -= 1
            if depth == 0:
                return i
    return len(text)


def tested_part(keyword, header):
    """What the statement tests: an initialiser is an ordinary statement, a declared value a
    variable."""
    if keyword == "for":
        return header
    depth = 0
    last = -1
    for i, c in enumerate(header):
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif c == ";" and depth == 0:
            last = i
    tested = header[last + 1:]
    return "" if DECLARATION.match(tested) else tested


def findings(source):
    text = blank_out(source)
    for match in STATEMENT.finditer(text):
        end = closing_paren(text, match.end())
        if re.search(r"\bco_await\b", tested_part(match.group(1), text[match.end():end])):
            yield text.count("\n", 0, match.start()) + 1, match.group(1)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True)
    parser.add_argument("folders", nargs="+")
    args = parser.parse_args()
    found = 0
    for folder in args.folders:
        for directory, _, files in sorted(os.walk(os.path.join(args.root, folder))):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(directory, name)
                with open(path, encoding="utf-8", errors="replace") as file:
                    source = file.read()
                for line, keyword in findings(source):
                    found += 1
                    print(f"{os.path.relpath(path, args.root)}:{line}: co_await in the condition "
                          f"of {keyword}: await into a named value first")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
