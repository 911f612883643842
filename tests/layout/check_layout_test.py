#!/usr/bin/env python3
"""The layout check on its fixture tree: allowed includes pass, each kind of wrong one is caught."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURE = os.path.join(HERE, "fixture")
CHECK = os.path.join(HERE, "..", "..", "tools", "check_layout.py")


def run_check(*extra, areas=os.path.join(FIXTURE, "areas.json")):
    result = subprocess.run(
        [sys.executable, CHECK, "--areas", areas, "--root", FIXTURE,
         "--qt-headers", os.path.join(FIXTURE, "qt"), *extra],
        capture_output=True, text=True)
    return result.returncode, result.stdout.splitlines()


def screens_features_declared_as(features):
    """The check's findings on the fixture tree when the screens declare these feature folders."""
    with open(os.path.join(FIXTURE, "areas.json"), encoding="utf-8") as f:
        areas = json.load(f)
    next(area for area in areas if area["name"] == "screens")["features"] = features
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "areas.json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump(areas, f)
        return [line for line in run_check(areas=path)[1] if line.startswith("features:")]


class LayoutCheck(unittest.TestCase):
    def test_each_wrong_include_is_reported_where_it_is_and_nothing_else(self):
        code, lines = run_check()
        self.assertEqual(code, 1)
        found = sorted(line.split(": ", 1)[0] for line in lines)
        self.assertEqual(found, sorted([
            "pos_core/format.cpp:3",                  # a Qt header in the pure rules
            "pos_app/pos/catalog.h:3",                # a header including a private use
            "pos_app/state/cart_state.cpp:4",         # <QWidget> in the state layer
            "pos_app/state/cart_state.cpp:5",         # <QtWidgets/QWidget> in the state layer
            "pos_app/state/cart_state.cpp:6",         # an area it does not declare
            "pos_app/ui/button.cpp:2",                # an area the kit forbids
            "pos_app/ui/button.cpp:3",                # test code in product code
            "pos_app/ui/button.cpp:4",                # a folder that is no area
            "pos_app/screens/sell/sell_screen.cpp:5", # not written from the root
            "pos_app/screens/flat_screen.cpp",        # a screen outside a feature folder
            "pos_app/screens/sell/sell_screen.cpp:8", # a feature folder it does not use
            "pos_app/screens/back_office/customers/customers_screen.cpp:8",  # the reverse edge
            "pos_app/screens/setup/setup_screen.cpp", # a folder declared as no feature
            "pos_app/screens/back_office/customers/customers_screen.cpp:5",  # a generic call
            "pos_app/screens/back_office/loyalty/loyalty_screen.cpp:5",  # in any screen folder
            "pos_app/screens/back_office/customers/customer_reader.cpp:2",  # the JSON library
            "pos_app/screens/back_office/customers/customer_reader.cpp:3",  # its value's header
            "pos_app/screens/back_office/customers/customer_reader.cpp:4",  # a JSON value
            "pos_app/screens/back_office/customers/customer_reader.cpp:10",  # a JSON reader
            "pos_app/screens/till/receipt_view.cpp:2",  # the till's typed folders alike
            "pos_app/screens/till/receipt_view.cpp:3",
            "pos_app/loose.cpp",                      # a file in no area
        ]))

    def test_messages_name_the_areas_and_the_include(self):
        _, lines = run_check()
        self.assertIn('pos_app/state/cart_state.cpp:6: state includes "pos_app/data/store.h", '
                      "but does not declare that it uses data", lines)
        self.assertIn("pos_core/format.cpp:3: core uses no Qt, but includes <QString>", lines)
        self.assertIn('pos_app/ui/button.cpp:2: ui must not use data ("pos_app/data/store.h")',
                      lines)
        self.assertIn("pos_app/screens/back_office/customers/customer_reader.cpp:2: a "
                      "screen that shows typed records includes the JSON library "
                      "(nlohmann/json.hpp); take a typed record from the state layer instead",
                      lines)
        self.assertIn("pos_app/screens/back_office/customers/customer_reader.cpp:10: a "
                      "screen that shows typed records reads or builds JSON (fromJson); take a "
                      "typed record from the state layer instead", lines)
        self.assertIn('pos_app/screens/sell/sell_screen.cpp:8: screens/sell includes '
                      '"pos_app/screens/back_office/loyalty/loyalty_screen.h", but does not '
                      "declare that it uses back_office/loyalty (pos_feature ... USES)", lines)
        self.assertIn("pos_app/screens/till/receipt_view.cpp:3: a screen that shows typed "
                      "records includes the JSON library (nlohmann/json.hpp); take a typed "
                      "record from the state layer instead", lines)

    def test_feature_folders_that_could_form_a_cycle_are_refused_where_declared(self):
        common, customers = {"dir": "common", "uses": []}, {"dir": "back_office/customers"}
        cases = [
            ("a use of a folder declared after it",
             [common, {**customers, "uses": ["back_office/loyalty"]},
              {"dir": "back_office/loyalty", "uses": ["back_office/customers"]}],
             ["features: screens/back_office/customers uses back_office/loyalty, which is "
              "declared after it (a cycle could close)"]),
            ("a folder using itself",
             [common, {**customers, "uses": ["back_office/customers"]}],
             ["features: screens/back_office/customers uses back_office/customers, which is "
              "declared after it (a cycle could close)"]),
            ("a use of a folder never declared",
             [common, {**customers, "uses": ["back_office/gifts"]}],
             ["features: screens/back_office/customers uses back_office/gifts, which is not "
              "declared"]),
            ("a folder declared twice",
             [common, common],
             ["features: screens/common is declared twice"]),
        ]
        for what, features, expected in cases:
            with self.subTest(what):
                self.assertEqual(screens_features_declared_as(features), expected)

    def test_stale_table_of_areas_fails_and_is_rewritten_from_the_declarations(self):
        with tempfile.TemporaryDirectory() as folder:
            docs = os.path.join(folder, "docs.md")
            shutil.copy(os.path.join(FIXTURE, "docs.md"), docs)
            _, lines = run_check("--docs", docs)
            self.assertTrue(any(line.startswith(docs + ": the table of areas differs")
                                for line in lines))

            run_check("--docs", docs, "--write-docs")
            _, lines = run_check("--docs", docs)
            self.assertFalse(any(line.startswith(docs) for line in lines))
            with open(docs, encoding="utf-8") as f:
                text = f.read()
            self.assertIn("| `pos` | `pos_app/pos/` | `pos_app_pos` | `data`, `core` (in .cpp) | — |",
                          text)
            self.assertIn("| `screens` | `pos_app/screens/back_office/loyalty/` | `common`, "
                          "`back_office/customers` |", text)
            self.assertTrue(text.endswith("Text after the table.\n"))


if __name__ == "__main__":
    unittest.main()
