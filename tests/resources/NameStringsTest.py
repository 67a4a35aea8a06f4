#!/usr/bin/env python3
"""tools/name-strings.py on a small tree built here: which numbers it names,
from which table, and which it leaves.

usage: NameStringsTest.py SCRIPT
"""
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

SCRIPT = os.path.abspath(sys.argv[1])

DESIGNER = "# c\n61215\tGrowWindowQuestion\tResize?\n61430\tCannotOpenNamedDisplay\tOMDev: %s\n57600\tNewPrompt\tNew\n1009\tTrackWindowTitleHint\tTrack\n"
RUNTIME = "61205\tArchiveFileName\tOmbrix.omr\n61430\tCannotOpenNamedDisplay\tOmbrix: %s\n"
COMMANDS = "namespace designer::cmd {\ninline constexpr int kNew = 57600;\n}\n"

SOURCES = {
    "designer/Shell.cpp": """\
        #include "designer/Shell.h"

        #include "StringTables.h"

        void F()
        {
            Ask(DesignerStrings().Text(61215));
            Say(DesignerStrings().Format(61430, {display}));
            Say(RuntimeStrings().Format(61430, {display}));
            Prompt(Text(57600));
            Other(Text(99));
            Own(table.Text(61215));
            Helper(Text( 61215 ));
        }
        """,
    "designer/Labels.h": """\
        #pragma once

        #include "Color.h"
        #include "designer/Page.h"

        struct CLabels {
            static constexpr int kQuestion = 61215;
            static constexpr int kTrack = 1009;
            static constexpr int kUnused = 61215;
        };
        """,
    "designer/Labels.cpp": """\
        #include "designer/Labels.h"

        void G()
        {
            Show(DesignerStrings().Text(CLabels::kQuestion));
            AddCheckBox(CLabels::kTrack, "Track");
            Tip(CLabels::kTrack);
        }
        """,
    "runtime/Player.cpp": """\
        #include "runtime/Player.h"

        constexpr int kArchive = 61205;

        void H()
        {
            Load(RuntimeStrings().Text(kArchive));
            Fail(Text(61430));
        }
        """,
    "designer/editor/Tool.cpp": "void T() { Ask(DesignerStrings().Text(61215)); }\n",
}

EXPECTED = {
    "designer/Shell.cpp": """\
        #include "designer/Shell.h"

        #include "StringTables.h"

        void F()
        {
            Ask(DesignerStrings().Text(strings::designer::kGrowWindowQuestion));
            Say(DesignerStrings().Format(strings::designer::kCannotOpenNamedDisplay, {display}));
            Say(RuntimeStrings().Format(strings::runtime::kCannotOpenNamedDisplay, {display}));
            Prompt(Text(57600));
            Other(Text(99));
            Own(table.Text(61215));
            Helper(Text( strings::designer::kGrowWindowQuestion ));
        }
        """,
    "designer/Labels.h": """\
        #pragma once

        #include "Color.h"
        #include "designer/Page.h"
        #include "resources/StringNumbers.h"

        struct CLabels {
            static constexpr int kQuestion = strings::designer::kGrowWindowQuestion;
            static constexpr int kTrack = 1009;
            static constexpr int kUnused = 61215;
        };
        """,
    "runtime/Player.cpp": """\
        #include "runtime/Player.h"

        #include "resources/StringNumbers.h"

        constexpr int kArchive = strings::runtime::kArchiveFileName;

        void H()
        {
            Load(RuntimeStrings().Text(kArchive));
            Fail(Text(strings::runtime::kCannotOpenNamedDisplay));
        }
        """,
}


class NameStringsTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = self.dir.name
        self.write("resources/strings/designer.strings", DESIGNER)
        self.write("resources/strings/runtime.strings", RUNTIME)
        self.write("designer/shell/CommandIds.h", COMMANDS)
        for path, text in SOURCES.items():
            self.write(path, textwrap.dedent(text))

    def tearDown(self):
        self.dir.cleanup()

    def write(self, path, text):
        path = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    def read(self, path):
        with open(os.path.join(self.root, path), encoding="utf-8") as f:
            return f.read()

    def run_script(self, *args):
        result = subprocess.run([sys.executable, SCRIPT, "--root", self.root, *args], cwd=self.root,
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        return result

    def test_names_the_string_numbers_of_the_table_each_call_reads(self):
        result = self.run_script("--exclude", "designer/editor", ".")
        for path, text in EXPECTED.items():
            with self.subTest(path):
                self.assertEqual(self.read(path), textwrap.dedent(text))
        self.assertEqual(self.read("designer/Labels.cpp"), textwrap.dedent(SOURCES["designer/Labels.cpp"]))
        self.assertEqual(self.read("designer/editor/Tool.cpp"), SOURCES["designer/editor/Tool.cpp"], "excluded")
        self.assertIn("kTrack = 1009 left as a number", result.stderr)
        self.assertIn("kUnused = 61215 left as a number", result.stderr)

    def test_a_second_run_changes_nothing(self):
        self.run_script(".")
        after = {path: self.read(path) for path in SOURCES}
        self.assertIn("0 string numbers named", self.run_script(".").stderr)
        self.assertEqual({path: self.read(path) for path in SOURCES}, after)

    def test_a_dry_run_writes_nothing(self):
        result = self.run_script("--dry-run", "designer/Shell.cpp")
        self.assertIn("61215 -> strings::designer::kGrowWindowQuestion", result.stdout)
        self.assertEqual(self.read("designer/Shell.cpp"), textwrap.dedent(SOURCES["designer/Shell.cpp"]))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
