#!/usr/bin/env python3
"""The build's string-number generator: it names every number of the real
tables as the table does, and refuses a table whose names cannot be trusted.

usage: StringNumbersTest.py GENERATOR DESIGNER_TABLE RUNTIME_TABLE
"""
import os
import re
import subprocess
import sys
import tempfile
import unittest

GENERATOR, DESIGNER, RUNTIME = sys.argv[1:4]


def run(output, *tables):
    return subprocess.run([sys.executable, GENERATOR, output, *tables], capture_output=True, text=True)


def table_names(path):
    names = {}
    with open(path, encoding="utf-8") as f:
        for line in f.read().split("\n"):
            if line and not line.startswith("#"):
                number, name, _ = line.split("\t", 2)
                names[name] = int(number)
    return names


class StringNumbersTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.output = os.path.join(self.dir.name, "StringNumbers.h")

    def tearDown(self):
        self.dir.cleanup()

    def table(self, text):
        path = os.path.join(self.dir.name, "bad.strings")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def test_the_header_names_every_number_of_both_tables(self):
        result = run(self.output, "designer=" + DESIGNER, "runtime=" + RUNTIME)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(self.output, encoding="utf-8") as f:
            header = f.read()
        for namespace, path in (("designer", DESIGNER), ("runtime", RUNTIME)):
            block = re.search(r"namespace strings::%s \{\n(.*?)\n\}" % namespace, header, re.S)
            self.assertIsNotNone(block, namespace)
            generated = {m[0]: int(m[1]) for m in re.findall(r"inline constexpr int k(\w+) = (\d+);", block[1])}
            self.assertEqual(generated, table_names(path), namespace)
        self.assertGreater(len(table_names(DESIGNER)), 200)

    def test_a_table_with_a_missing_or_repeated_name_is_refused(self):
        cases = [
            ("a missing name", "# c\n100\tFirst\tone\n200\ttwo\n", "bad.strings:3: string 200 has no name"),
            ("an empty name", "100\t\tone\n", "bad.strings:1: string 100 has no UpperCamelCase name (found '')"),
            ("a name that is no identifier", "100\tfirst one\tone\n", "string 100 has no UpperCamelCase name"),
            ("a lower-case name", "100\tfirst\tone\n", "string 100 has no UpperCamelCase name"),
            ("a repeated name", "100\tSame\tone\n200\tSame\ttwo\n", "bad.strings:2: name Same is already string 100"),
            ("a repeated number", "100\tOne\tone\n100\tTwo\ttwo\n", "number 100 appears twice"),
            ("no number", "x\tOne\tone\n", "not NUMBER<TAB>Name<TAB>text"),
        ]
        for what, text, message in cases:
            with self.subTest(what):
                result = run(self.output, "designer=" + self.table(text))
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)
                self.assertFalse(os.path.exists(self.output), "a refused table leaves no header")

    def test_a_refused_table_leaves_the_previous_header(self):
        self.assertEqual(run(self.output, "designer=" + self.table("100\tOne\tone\n")).returncode, 0)
        with open(self.output, encoding="utf-8") as f:
            before = f.read()
        self.assertNotEqual(run(self.output, "designer=" + self.table("100\tOne\tone\n200\tOne\ttwo\n")).returncode, 0)
        with open(self.output, encoding="utf-8") as f:
            self.assertEqual(f.read(), before)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
