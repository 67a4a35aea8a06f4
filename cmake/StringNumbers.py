#!/usr/bin/env python3
"""Writes a C++ header naming the numbers of string tables.

usage: StringNumbers.py OUTPUT NAMESPACE=TABLE [NAMESPACE=TABLE ...]

Each entry of a table is NUMBER<TAB>Name<TAB>text; the header gets
`inline constexpr int kName = NUMBER;` in `namespace strings::NAMESPACE`.
A table whose entry lacks a name, or repeats a name or a number, is refused:
the code would otherwise name a string that is not there, or the wrong one.
"""
import os
import re
import sys

NAME = re.compile(r"[A-Z][A-Za-z0-9]*\Z")


class TableError(Exception):
    pass


def read_table(path):
    entries = []
    names = {}
    numbers = set()
    with open(path, encoding="utf-8") as f:
        for line_number, line in enumerate(f.read().split("\n"), 1):
            line = line.rstrip("\r")
            if not line or line.startswith("#"):
                continue
            where = f"{path}:{line_number}"
            fields = line.split("\t", 2)
            if len(fields) < 2 or not fields[0].isdigit():
                raise TableError(f"{where}: not NUMBER<TAB>Name<TAB>text")
            if len(fields) == 2:
                raise TableError(f"{where}: string {fields[0]} has no name")
            number, name = int(fields[0]), fields[1]
            if not NAME.match(name):
                raise TableError(f"{where}: string {number} has no UpperCamelCase name (found '{name}')")
            if name in names:
                raise TableError(f"{where}: name {name} is already string {names[name]}")
            if number in numbers:
                raise TableError(f"{where}: number {number} appears twice")
            names[name] = number
            numbers.add(number)
            entries.append((name, number))
    return entries


def header(tables):
    text = "// Generated from the string tables; do not edit.\n#pragma once\n"
    for namespace, path in tables:
        text += f"\n// {os.path.basename(path)}\nnamespace strings::{namespace} {{\n"
        for name, number in read_table(path):
            text += f"inline constexpr int k{name} = {number};\n"
        text += f"}}  // namespace strings::{namespace}\n"
    return text


def main(argv):
    if len(argv) < 3 or not all("=" in a for a in argv[2:]):
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    try:
        text = header([tuple(a.split("=", 1)) for a in argv[2:]])
    except (TableError, OSError, UnicodeDecodeError) as e:
        print(f"StringNumbers: {e}", file=sys.stderr)
        return 1
    output = argv[1]
    try:
        with open(output, encoding="utf-8") as f:
            if f.read() == text:
                return 0  # leave the header's time alone: nothing that includes it needs rebuilding
    except OSError:
        pass
    with open(output + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(output + ".tmp", output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
