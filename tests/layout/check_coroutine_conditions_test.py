#!/usr/bin/env python3
"""The awaited-condition check: each statement shape that leaks is found, the sound ones are not."""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))

from check_coroutine_conditions import findings  # noqa: E402

CHECK = os.path.join(HERE, "..", "..", "tools", "check_coroutine_conditions.py")


class AwaitedConditions(unittest.TestCase):
    def test_each_shape(self):
        cases = [
            ("if (!co_await plugin.isOn())\n    co_return;", [(1, "if")]),
            ("if (co_await a() && ok)", [(1, "if")]),
            ("while (co_await more()) {}", [(1, "while")]),
            ("switch (int(co_await kind())) {}", [(1, "switch")]),
            ("for (auto row : co_await rows()) {}", [(1, "for")]),
            ("if constexpr (x) {}\nif (ok &&\n    co_await check(f(1)))", [(2, "if")]),
            # Sound: awaited into a value first, or in an initialiser only.
            ("const bool on = co_await plugin.isOn();\nif (!on)\n    co_return;", []),
            ("if (const auto v = co_await read(); !v)", []),
            ("if (std::optional<std::string> stored = co_await secrets.read(key)) {}", []),
            ("if (const int error = co_await found)", []),
            ("while (auto row = co_await next()) {}", []),
            ("if (a == co_await b())", [(1, "if")]),
            ("co_return co_await ready() ? 1 : 2;", []),
            # Words in comments and texts are not code.
            ('if (text == "co_await") {} // if (co_await x)', []),
            ("/* while (co_await y) */ if (done) {}", []),
        ]
        for source, expected in cases:
            with self.subTest(source=source):
                self.assertEqual(list(findings(source)), expected)

    def test_tree_run_reports_where_and_fails(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "area"))
            with open(os.path.join(root, "area", "bad.cpp"), "w") as file:
                file.write("void f()\n{\n    if (!co_await x())\n        co_return;\n}\n")
            with open(os.path.join(root, "area", "notes.txt"), "w") as file:
                file.write("if (co_await x())\n")
            result = subprocess.run([sys.executable, CHECK, "--root", root, "area"],
                                    capture_output=True, text=True)
        self.assertEqual(result.returncode, 1)
        self.assertEqual([line.split(": ")[0] for line in result.stdout.splitlines()],
                         ["area/bad.cpp:3"])


if __name__ == "__main__":
    unittest.main()
