#!/usr/bin/env python3
"""Holds every source file to the area declarations of the build (pos_area in CMake).

Reads the areas the build wrote (areas.json) and checks, for every .h and .cpp below an area:
  - an include of "pos_.../..." or "runner/..." names its own area or one the area uses; a
    header may include only what the area uses publicly (USES), a .cpp also USES_PRIVATE;
  - product code includes nothing from tests/, and writes its includes from the repository root;
  - the area's rules: no_qt, no_qt_gui, no_qt_widgets, feature_folders;
  - no area uses one it forbids, and every source file lies in a declared area;
  - in an area that declares its feature folders (pos_feature), every source lies in one, and
    includes from another feature folder only what that folder declares it uses;
  - no screen calls the back-office client's generic JSON calls;
  - no screen of a folder in JSON_FREE_FOLDERS (the back office and the till's screens that show
    typed records) includes the JSON library or names a JSON value or reader.
With --docs it also checks the tables of areas and of feature folders in that Markdown file (each
between its two marker comments); --write-docs rewrites the tables instead. Prints one line per problem and exits 1 when
there is any. Python standard library only.
"""

import argparse
import json
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
TABLE_BEGIN = "<!-- areas: begin (generated from the pos_area declarations by tools/check_layout.py) -->"
TABLE_END = "<!-- areas: end -->"
FEATURES_BEGIN = ("<!-- features: begin (generated from the pos_feature declarations by "
                  "tools/check_layout.py) -->")
FEATURES_END = "<!-- features: end -->"

WIDGET_MODULES = {"QtWidgets", "QtOpenGLWidgets", "QtPrintSupport", "QtSvgWidgets"}
GUI_MODULES = WIDGET_MODULES | {"QtGui", "QtOpenGL", "QtSvg"}
QT_BASED_PREFIXES = ("qcoro/", "QCoro", "qt6keychain/")
# Screens get records from the typed clients of pos_app/manager: none may call the client's
# generic JSON pass-through, which speaks the server's wire format.
SCREENS_FOLDER = "pos_app/screens/"
GENERIC_CALL = re.compile(
    r"\b(getJson|postJson|putJson|patchJson|deleteJson|findRow|uploadFile|readPage)\s*\(")
# Folders of screens that show typed records only: the server's answers and the till's stored
# documents are read once, below them, so no file here includes the JSON library or names a JSON
# value or reader (Json, fromJson, jsonValue ...). Names inside comments and string literals do
# not count.
JSON_FREE_FOLDERS = (
    "pos_app/screens/back_office/",
    "pos_app/screens/customer_display/",
    "pos_app/screens/quotations/",
    "pos_app/screens/settings/",
    "pos_app/screens/till/",
)
JSON_HEADER = re.compile(r"^(nlohmann/|pos_core/json\w*\.h$)")
JSON_NAME = re.compile(r"\b\w*json\w*\b", re.IGNORECASE)
STRING_OR_COMMENT = re.compile(r'"(?:\\.|[^"\\])*"|//.*$')

RULE_TEXT = {
    "no_qt": "no Qt",
    "no_qt_gui": "no Qt Gui",
    "no_qt_widgets": "no Qt Widgets",
    "feature_folders": "one folder per feature",
}


class QtHeaders:
    """Which Qt module a header name belongs to, from the installed Qt headers."""

    def __init__(self, root):
        self.modules = set()
        self.by_name = {}
        if root and os.path.isdir(root):
            for module in sorted(os.listdir(root)):
                folder = os.path.join(root, module)
                if not (module.startswith("Qt") and os.path.isdir(folder)):
                    continue
                self.modules.add(module)
                for name in os.listdir(folder):
                    self.by_name.setdefault(name, set()).add(module)

    def modules_of(self, include):
        """The Qt modules an angle-bracket include may come from; empty when it is not Qt's."""
        first = include.split("/", 1)[0]
        if "/" in include:
            return {first} if first in self.modules else set()
        if include in self.by_name:
            return self.by_name[include]
        if not self.modules and re.match(r"^(Q[A-Z]\w*|Qt[A-Z]\w*|q\w+\.h)$", include):
            return {"Qt"}  # no Qt headers to ask: any Qt-shaped name
        return set()


def load_areas(path):
    with open(path, encoding="utf-8") as f:
        areas = json.load(f)
    for area in areas:
        area.setdefault("features", [])
    return {area["name"]: area for area in areas}, [area["name"] for area in areas]


def feature_of(path, area):
    """The deepest declared feature folder of area that holds path, or None."""
    best = None
    for feature in area["features"]:
        folder = f"{area['dir'].rstrip('/')}/{feature['dir']}/"
        if path.startswith(folder) and (best is None or len(feature["dir"]) > len(best["dir"])):
            best = feature
    return best


def area_of(path, areas):
    """The area whose folder holds path (the deepest one), or None."""
    best = None
    for area in areas.values():
        folder = area["dir"].rstrip("/") + "/"
        if path.startswith(folder) and (best is None or len(folder) > len(best["dir"]) + 1):
            best = area
    return best


def source_files(root, areas):
    """Every source file below an area's folder or a top-level pos_* folder, relative to root."""
    tops = {area["dir"].split("/", 1)[0] for area in areas.values()}
    tops |= {name for name in os.listdir(root) if name.startswith("pos_")}
    for top in sorted(tops):
        for folder, subfolders, files in os.walk(os.path.join(root, top)):
            subfolders.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def check_declarations(areas, order):
    problems = []
    for name in order:
        area = areas[name]
        for used in area["uses"] + area["uses_private"]:
            if used not in areas:
                problems.append(f"areas: {name} uses {used}, which is not declared")
            elif order.index(used) > order.index(name):
                problems.append(f"areas: {name} uses {used}, which is declared after it")
            if used in area["forbids"]:
                problems.append(f"areas: {name} uses {used}, which it forbids")
        problems += check_feature_declarations(area)
    return problems


def check_feature_declarations(area):
    """A feature folder uses only folders declared before it, so the folders form no cycle."""
    problems = []
    folders = [feature["dir"] for feature in area["features"]]
    for index, feature in enumerate(area["features"]):
        where = f"features: {area['name']}/{feature['dir']}"
        if feature["dir"] in folders[:index]:
            problems.append(f"{where} is declared twice")
        for used in feature["uses"]:
            if used not in folders:
                problems.append(f"{where} uses {used}, which is not declared")
            elif folders.index(used) >= index:
                problems.append(f"{where} uses {used}, which is declared after it (a cycle "
                                f"could close)")
    return problems


def check_include(path, line_number, quote, include, area, areas, qt):
    where = f"{path}:{line_number}"
    rules = area["rules"]
    if quote == "<":
        modules = qt.modules_of(include)
        if "no_qt" in rules and (modules or include.startswith(QT_BASED_PREFIXES)):
            return [f"{where}: {area['name']} uses no Qt, but includes <{include}>"]
        if "no_qt_gui" in rules and modules & (GUI_MODULES | {"Qt"}):
            return [f"{where}: {area['name']} uses no Qt Gui, but includes <{include}>"]
        if "no_qt_widgets" in rules and modules & (WIDGET_MODULES | {"Qt"}):
            return [f"{where}: {area['name']} uses no Qt Widgets, but includes <{include}>"]
        return []
    if include.endswith(".moc") or re.match(r"^moc_\w+\.cpp$", include):
        return []
    if include.startswith("tests/"):
        return [f'{where}: product code includes test code "{include}"']
    if "/" not in include:
        return [f'{where}: "{include}" is not written from the repository root']
    target = area_of(include, areas)
    if target is None:
        if include.startswith("pos_") or include.startswith("runner/"):
            return [f'{where}: "{include}" lies in no declared area']
        return []
    if target["name"] == area["name"]:
        return check_feature_include(path, where, include, area)
    name, used = area["name"], target["name"]
    if used in area["forbids"]:
        return [f'{where}: {name} must not use {used} ("{include}")']
    if path.endswith((".h", ".hpp")) and used in area["uses_private"]:
        return [f'{where}: a header of {name} includes "{include}", but {name} uses {used} '
                f"only privately (USES_PRIVATE); make it USES or move the include to a .cpp"]
    if used not in area["uses"] and used not in area["uses_private"]:
        return [f'{where}: {name} includes "{include}", but does not declare that it uses {used}']
    return []


def check_feature_include(path, where, include, area):
    if not area["features"]:
        return []
    source, target = feature_of(path, area), feature_of(include, area)
    if source is None or target is None or source is target or target["dir"] in source["uses"]:
        return []  # a source or header in no feature folder is reported on its own
    return [f'{where}: {area["name"]}/{source["dir"]} includes "{include}", but does not declare '
            f'that it uses {target["dir"]} (pos_feature ... USES)']


def check_generic_calls(path, line_number, line):
    if not path.startswith(SCREENS_FOLDER):
        return []
    match = GENERIC_CALL.search(line)
    if not match:
        return []
    return [f"{path}:{line_number}: a screen calls the generic {match.group(1)}; call its "
            f"feature's typed client instead"]


def check_json_use(path, line_number, line, include):
    """A typed-record screen's include of the JSON library, or a JSON name in its code."""
    if not path.startswith(JSON_FREE_FOLDERS):
        return []
    where = f"{path}:{line_number}"
    if include is not None:
        if JSON_HEADER.match(include):
            return [f"{where}: a screen that shows typed records includes the JSON library ({include}); "
                    f"take a typed record from the state layer instead"]
        return []
    match = JSON_NAME.search(STRING_OR_COMMENT.sub("", line))
    if not match:
        return []
    return [f"{where}: a screen that shows typed records reads or builds JSON ({match.group(0)}); take a "
            f"typed record from the state layer instead"]


def check_line(path, line_number, line, area, areas, qt):
    """What is wrong with one line of a source: one finding at most."""
    match = INCLUDE.match(line)
    include = match.group(2) if match else None
    found = check_generic_calls(path, line_number, line) or check_json_use(
        path, line_number, line, include)
    if found or not match:
        return found
    return check_include(path, line_number, match.group(1), include, area, areas, qt)


def check_file(root, path, areas, qt):
    area = area_of(path, areas)
    if area is None:
        return [f"{path}: lies in no declared area (declare one with pos_area)"]
    problems = []
    if "feature_folders" in area["rules"] and os.path.dirname(path) == area["dir"].rstrip("/"):
        problems.append(f"{path}: {area['name']} keeps its sources in one folder per feature")
    elif area["features"] and feature_of(path, area) is None:
        problems.append(f"{path}: lies in no declared feature folder of {area['name']} (declare "
                        f"one with pos_feature)")
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        for line_number, line in enumerate(f, 1):
            problems += check_line(path, line_number, line, area, areas, qt)
    return problems


def names(values, suffix=""):
    return ", ".join(f"`{value}`{suffix}" for value in values)


def areas_table(areas, order):
    lines = [
        "| Area | Folder | Builds | May use | Rules |",
        "|---|---|---|---|---|",
    ]
    for name in order:
        area = areas[name]
        builds = f"`{area['library']}`" if area["library"] else f"program `{area['program']}`"
        uses = ", ".join(x for x in (names(area["uses"]), names(area["uses_private"], " (in .cpp)"))
                         if x)
        rules = [RULE_TEXT[rule] for rule in area["rules"]]
        if area["forbids"]:
            rules.append("never " + names(area["forbids"]))
        lines.append(f"| `{name}` | `{area['dir']}/` | {builds} | {uses or '—'} | "
                     f"{'; '.join(rules) or '—'} |")
    return "\n".join(lines) + "\n"


def features_table(areas, order):
    lines = [
        "| Area | Feature folder | May include |",
        "|---|---|---|",
    ]
    for name in order:
        for feature in areas[name]["features"]:
            lines.append(f"| `{name}` | `{areas[name]['dir']}/{feature['dir']}/` | "
                         f"{names(feature['uses']) or '—'} |")
    return "\n".join(lines) + "\n"


def check_table(docs, text, what, begin_marker, end_marker, table):
    """The text with the table between the markers as it should read, and the problems found."""
    begin, end = text.find(begin_marker), text.find(end_marker)
    if begin < 0 or end < begin:
        return text, [f"{docs}: has no table of {what} (the marker comments {begin_marker} ... "
                      f"{end_marker})"]
    start = begin + len(begin_marker) + 1
    if text[start:end] == table:
        return text, []
    return text[:start] + table + text[end:], [
        f"{docs}: the table of {what} differs from the build's declarations; rewrite it with "
        f"`cmake --build build --target areas-table`. It should read:\n{table}"]


def check_docs(docs, areas, order, write):
    with open(docs, encoding="utf-8") as f:
        original = f.read()
    text, problems = check_table(docs, original, "areas", TABLE_BEGIN, TABLE_END,
                                 areas_table(areas, order))
    if any(areas[name]["features"] for name in order):
        text, more = check_table(docs, text, "feature folders", FEATURES_BEGIN, FEATURES_END,
                                 features_table(areas, order))
        problems += more
    if not write:
        return problems
    if text != original:
        with open(docs, "w", encoding="utf-8") as f:
            f.write(text)
    return [problem for problem in problems if "has no table" in problem]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--areas", required=True, help="areas.json written by the build")
    parser.add_argument("--root", required=True, help="the repository root")
    parser.add_argument("--qt-headers", help="the folder holding QtCore/, QtGui/, QtWidgets/ ...")
    parser.add_argument("--docs", help="Markdown file that carries the table of areas")
    parser.add_argument("--write-docs", action="store_true", help="rewrite the table instead")
    args = parser.parse_args()

    areas, order = load_areas(args.areas)
    qt = QtHeaders(args.qt_headers)
    problems = check_declarations(areas, order)
    for path in source_files(args.root, areas):
        problems += check_file(args.root, path, areas, qt)
    if args.docs:
        problems += check_docs(args.docs, areas, order, args.write_docs)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
