#!/usr/bin/env python3
"""Rewrites string numbers in C++ sources into the strings' named constants.

usage: tools/name-strings.py [--dry-run] [--exclude DIR]... [--root REPO] PATH...

PATH is a source file or a folder (searched for .h and .cpp). The call sites

    DesignerStrings().Text(61215)     RuntimeStrings().Format(61430, {...})
    designer.Text(61215)              Text(61215)  (a file's own helper)
    constexpr int kQuestion = 61215;

become strings::designer::kGrowWindowQuestion (or strings::runtime::k...)
where the number is a string of the table the call reads. The table is the
runtime's when the call goes through RuntimeStrings() or a receiver named
runtime..., or the file lies in runtime/; otherwise the designer's. A
constant is the runtime's when the file passes it to RuntimeStrings(). The
designer's command ids (designer/shell/CommandIds.h) double as the numbers
of their status-bar prompts: they stay numbers; so does a constant that the
tree uses other than to read a string (a control's id, say): the script
names those it leaves, to be named by hand where they are strings. A rewritten file that does
not include StringTables.h gets #include "resources/StringNumbers.h".

--dry-run prints what would change and writes nothing.
"""
import argparse
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# receiver, ".Text(" or ".Format(", number, then ")" or ","
CALL = re.compile(
    r"(?P<receiver>\b(?:DesignerStrings|RuntimeStrings)\(\)\s*|\b[A-Za-z_]\w*\s*)"
    r"(?P<op>\.|->)\s*(?P<method>Text|Format)\(\s*(?P<number>\d+)(?=\s*[),])"
)
# a free helper: Text(61215) or Format(61215, ...), not a member call or a definition
HELPER = re.compile(r"(?<![\w.>:])(?P<method>Text|Format)\(\s*(?P<number>\d+)(?=\s*[),])")
# A use of a constant that reads a string: Text(kX), Format(CY::kX, ...), Tip(kX + 1)
STRING_READ = r"\b(?:Text|Format|Tip)\(\s*(?:\w+::)*%s\b"
CONSTANT = re.compile(
    r"(?P<head>\b(?:(?:static|inline)\s+)*constexpr\s+int\s+(?P<name>k\w+)\s*=\s*)(?P<number>\d+)(?=\s*;)"
)


def read_table(root, name):
    numbers = {}
    with open(os.path.join(root, "resources", "strings", name + ".strings"), encoding="utf-8") as f:
        for line in f.read().split("\n"):
            if line and not line.startswith("#"):
                number, string_name, _ = line.split("\t", 2)
                numbers[int(number)] = "k" + string_name
    return numbers


def read_command_ids(root):
    with open(os.path.join(root, "designer", "shell", "CommandIds.h"), encoding="utf-8") as f:
        return {int(n) for n in re.findall(r"constexpr\s+int\s+\w+\s*=\s*(\d+)\s*;", f.read())}


class Namer:
    def __init__(self, root):
        self.root = root
        self.tables = {"designer": read_table(root, "designer"), "runtime": read_table(root, "runtime")}
        self.command_ids = read_command_ids(root)
        self.texts = {}

    def survey(self, texts):
        """Takes in the sources where the constants' uses are to be looked for."""
        self.texts = texts

    def reads_only_strings(self, name):
        """True when every use of constant name in the surveyed files is a string read.

        A number that is also a control's id (AddCheckBox(kTrack, ...)) is an
        id first, like the command ids: it stays a number."""
        uses = reads = 0
        for text in self.texts.values():
            uses += len(re.findall(r"\b%s\b" % name, text)) - len(re.findall(r"constexpr\s+int\s+%s\b" % name, text))
            reads += len(re.findall(STRING_READ % name, text))
        return uses > 0 and uses == reads

    def name(self, table, number):
        """The qualified constant for number in table, or None to leave it."""
        number = int(number)
        if number in self.command_ids or number not in self.tables[table]:
            return None
        return f"strings::{table}::{self.tables[table][number]}"

    def rewrite(self, path, text):
        in_runtime = os.path.relpath(os.path.abspath(path), self.root).split(os.sep)[0] == "runtime"
        default = "runtime" if in_runtime else "designer"
        changes = []

        def call(m):
            receiver = m["receiver"].strip()
            if receiver == "RuntimeStrings()" or receiver.lower().startswith("runtime"):
                table = "runtime"
            elif receiver == "DesignerStrings()" or receiver.lower().startswith("designer"):
                table = "designer"
            else:
                return m[0]  # some other table (a test's own, say): its numbers are its own
            named = self.name(table, m["number"])
            if not named:
                return m[0]
            changes.append((m["number"], named))
            return m[0][: m.start("number") - m.start()] + named

        def helper(m):
            named = self.name(default, m["number"])
            if not named:
                return m[0]
            changes.append((m["number"], named))
            return m[0][: m.start("number") - m.start()] + named

        def constant(m):
            if not self.reads_only_strings(m["name"]):
                if self.name(default, m["number"]):
                    print(f"{path}: {m['name']} = {m['number']} left as a number: used other than in "
                          "Text(), Format() or Tip(); name it by hand if it is a string", file=sys.stderr)
                return m[0]
            used_by_runtime = re.search(r"RuntimeStrings\(\)\s*\.\s*(?:Text|Format)\(\s*%s\b" % m["name"], text)
            named = self.name("runtime" if used_by_runtime or in_runtime else "designer", m["number"])
            if not named:
                return m[0]
            changes.append((m["number"], named))
            return m["head"] + named

        out = CALL.sub(call, text)
        out = HELPER.sub(helper, out)
        out = CONSTANT.sub(constant, out)
        if changes and not re.search(r'#include "(?:[\w/]*/)?(?:StringTables|StringNumbers)\.h"', out):
            out = add_include(out, path.endswith(".cpp"))
        return out, changes


def add_include(text, is_source):
    """Puts #include "resources/StringNumbers.h" in order into the file's first block of quoted includes.

    A source's first include is its own header, in a block of its own."""
    lines = text.split("\n")
    line = '#include "resources/StringNumbers.h"'
    quoted = [i for i, l in enumerate(lines) if l.startswith('#include "')]
    own = quoted[0] if is_source and quoted else None
    others = [i for i in quoted if i != own]
    if not others:
        after = own if own is not None else next((i for i, l in enumerate(lines) if l.startswith("#pragma once")), None)
        if after is None:
            lines[0:0] = [line, ""]
        else:
            lines[after + 1 : after + 1] = ["", line]
        return "\n".join(lines)
    block = [others[0]]
    while block[-1] + 1 in others:
        block.append(block[-1] + 1)
    at = next((i for i in block if lines[i] > line), block[-1] + 1)
    lines.insert(at, line)
    return "\n".join(lines)


def sources(paths, excluded):
    excluded = [os.path.abspath(e) for e in excluded]
    for path in paths:
        if os.path.isfile(path):
            yield path
            continue
        for folder, dirs, files in os.walk(path):
            dirs[:] = sorted(d for d in dirs if os.path.abspath(os.path.join(folder, d)) not in excluded
                             and not d.startswith(".") and d != "build")
            for f in sorted(files):
                if f.endswith((".h", ".cpp")):
                    yield os.path.join(folder, f)


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--dry-run", action="store_true")
    parser.add_argument("--exclude", action="append", default=[])
    parser.add_argument("--root", default=ROOT, help="the repository (default: the one holding this script)")
    parser.add_argument("paths", nargs="+")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    namer = Namer(root)
    texts = {}
    for path in sources(args.paths, args.exclude):
        texts[path] = read(path)
    # A constant's uses are looked for in the whole tree, not only in the files rewritten.
    namer.survey({p: read(p) for p in sources([root], [os.path.join(root, "build")])})
    total = 0
    for path, text in texts.items():
        out, changes = namer.rewrite(path, text)
        if not changes:
            continue
        total += len(changes)
        for number, named in changes:
            print(f"{path}: {number} -> {named}")
        if not args.dry_run:
            with open(path, "w", encoding="utf-8") as f:
                f.write(out)
    print(f"{total} string numbers named", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
