#!/usr/bin/env python3
"""The layout check on its fixture tree: allowed includes pass, each kind of wrong one is caught."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURE = os.path.join(HERE, "fixture")
CHECK = os.path.join(HERE, "..", "..", "tools", "check_layout.py")


def run_check(*extra):
    result = subprocess.run(
        [sys.executable, CHECK, "--areas", os.path.join(FIXTURE, "areas.json"), "--root", FIXTURE,
         "--qt-headers", os.path.join(FIXTURE, "qt"), *extra],
        capture_output=True, text=True)
    return result.returncode, result.stdout.splitlines()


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
            "pos_app/screens/back_office/customers/customers_screen.cpp:5",  # a generic call
            "pos_app/screens/back_office/loyalty/loyalty_screen.cpp:5",  # in any screen folder
            "pos_app/loose.cpp",                      # a file in no area
        ]))

    def test_messages_name_the_areas_and_the_include(self):
        _, lines = run_check()
        self.assertIn('pos_app/state/cart_state.cpp:6: state includes "pos_app/data/store.h", '
                      "but does not declare that it uses data", lines)
        self.assertIn("pos_core/format.cpp:3: core uses no Qt, but includes <QString>", lines)
        self.assertIn('pos_app/ui/button.cpp:2: ui must not use data ("pos_app/data/store.h")',
                      lines)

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
            self.assertTrue(text.endswith("Text after the table.\n"))


if __name__ == "__main__":
    unittest.main()
