#!/usr/bin/env python3
"""Holds the folders' order of src/: a folder includes only the folders below it.

check-layers.py [TOP]

Reads the order, and the arrows still allowed to run up, from the section
"The folders' order" of TOP/ARCHITECTURE.md (TOP is the source tree, the
folder above tools/ unless given):

  - the order is the line of backquoted folder names joined by ">", from the
    top down: `app` > `protection` > `core`;
  - each arrow still allowed up is a row of the table below it: the includer
    and the folder it reaches up to (`protection` -> `app`, written with an
    arrow), then the headers of that folder it may include, backquoted.

Every include of the files of src/<folder>/ (and every <header>...</header> of
their forms, which their generated code includes) is then read and found as
the compiler finds it, whatever its spelling: `#include "folder/..."`,
`#include <folder/...>`, a path from the including file's own folder
(`"../folder/..."`), blanks anywhere. The folders searched are the including
file's own (for the quoted form) and src/, the only one the build adds; an
include that names no file there yet is taken as src/ would read it, or, when
it starts with "./" or "../", from the including file's folder. One that
reaches a folder above the includer that the table does
not allow is refused, with its file and line; so is a row of the table that no
include uses any more (strike it: the list only shrinks), and a folder of src/
that the order leaves out. Exits with 0 when the tree keeps the order, 1
otherwise, 2 when ARCHITECTURE.md states no order, or a row that cannot stand
(a folder out of the order, an arrow that runs down, no header).
"""

import os
import re
import sys

SECTION = "## The folders' order"
NAME = r"`([A-Za-z0-9_]+)`"
ORDER_LINE = re.compile(r"^\s*" + NAME + r"(\s*>\s*" + NAME + r")+\s*$")
ARROW_ROW = re.compile(r"^\|\s*" + NAME + r"\s*(?:→|->)\s*" + NAME + r"\s*\|([^|]*)\|")
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
FORM_HEADER = re.compile(r"<header[^>]*>\s*([^<]+?)\s*</header>")
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc", ".ui")


class Unstated(Exception):
    """ARCHITECTURE.md states no usable order."""


def read_rules(architecture):
    """The order (top first) and the allowed arrows {(from, to): {header: row line}}."""
    try:
        with open(architecture, encoding="utf-8") as stream:
            lines = stream.read().splitlines()
    except OSError as error:
        raise Unstated(f"{architecture}: cannot be read ({error.strerror})")
    try:
        start = next(i for i, line in enumerate(lines) if line.strip() == SECTION)
    except StopIteration:
        raise Unstated(f'{architecture}: no section "{SECTION[3:]}"')
    section = []
    for line in lines[start + 1:]:
        if line.startswith("## "):
            break
        section.append(line)
    orders = [line for line in section if ORDER_LINE.match(line)]
    if len(orders) != 1:
        raise Unstated(f'{architecture}: the section "{SECTION[3:]}" must hold one line of the order '
                       f"(`top` > ... > `bottom`), it holds {len(orders)}")
    order = re.findall(NAME, orders[0])
    if len(set(order)) != len(order):
        raise Unstated(f"{architecture}: a folder stands twice in the order")
    allowed = {}
    for number, line in enumerate(section, start + 2):
        row = ARROW_ROW.match(line)
        if not row:
            continue
        includer, included, headers = row.group(1), row.group(2), re.findall(r"`([^`]+)`", row.group(3))
        for folder in (includer, included):
            if folder not in order:
                raise Unstated(f"{architecture}:{number}: `{folder}` is not in the order")
        if order.index(included) > order.index(includer):
            raise Unstated(f"{architecture}:{number}: `{includer}` → `{included}` runs down: "
                           "it needs no place in the list")
        if not headers:
            raise Unstated(f"{architecture}:{number}: `{includer}` → `{included}` names no header")
        for header in headers:
            allowed.setdefault((includer, included), {})[header] = number
    return order, allowed


def resolve(src, path, name, quoted):
    """The file an include of `name` in the file `path` reaches, as the compiler
    looks for it: the including file's folder first for the quoted form, then
    src/. Where no file answers yet, the spelling tells which it would be."""
    own = os.path.normpath(os.path.join(os.path.dirname(path), name))
    from_src = os.path.normpath(os.path.join(src, name))
    candidates = [own, from_src] if quoted else [from_src]
    for candidate in candidates:
        if os.path.isfile(candidate):
            return candidate
    if quoted and (name.startswith("./") or name.startswith("../")):
        return own
    return from_src


def includes_of(src, path):
    """(line, folder, header) of each include of a folder's file that reaches a
    file inside a folder of src/."""
    form = path.endswith(".ui")
    with open(path, encoding="utf-8", errors="replace") as stream:
        for number, line in enumerate(stream, 1):
            if form:
                # The generated code includes the form's headers from its own
                # folder of the build, which holds none of them.
                found = [(match.group(1), False) for match in FORM_HEADER.finditer(line)]
            else:
                match = INCLUDE.match(line)
                found = [(match.group(1), True) if match.group(1) is not None else (match.group(2), False)] \
                    if match else []
            for name, quoted in found:
                target = os.path.relpath(resolve(src, path, name.strip(), quoted), src)
                parts = target.split(os.sep)
                if len(parts) < 2 or parts[0] in (os.curdir, os.pardir):
                    continue
                yield number, parts[0], "/".join(parts[1:])


def source_folders(src):
    """The folders of src/ that hold code, each with its files."""
    folders = {}
    for folder in sorted(os.listdir(src)):
        top = os.path.join(src, folder)
        if not os.path.isdir(top):
            continue
        files = []
        for root, dirs, names in os.walk(top):
            dirs.sort()
            files += [os.path.join(root, name) for name in sorted(names) if name.endswith(SOURCE_ENDINGS)]
        if files:
            folders[folder] = files
    return folders


def check(top):
    """The faults found, one text each."""
    order, allowed = read_rules(os.path.join(top, "ARCHITECTURE.md"))
    src = os.path.join(top, "src")
    folders = source_folders(src)
    faults = [f"src/{folder}/ is not in the folders' order of ARCHITECTURE.md" for folder in folders
              if folder not in order]
    rank = {folder: index for index, folder in enumerate(order)}
    used = set()
    for folder, files in folders.items():
        if folder not in rank:
            continue
        for path in files:
            for number, included, header in includes_of(src, path):
                if included == folder or included not in folders or included not in rank:
                    continue
                if rank[included] > rank[folder]:
                    continue
                if header in allowed.get((folder, included), {}):
                    used.add((folder, included, header))
                    continue
                where = os.path.relpath(path, top)
                faults.append(f"{where}:{number}: includes {included}/{header}, and {included}/ is above "
                              f"{folder}/ in the folders' order of ARCHITECTURE.md")
    for (includer, included), headers in sorted(allowed.items()):
        for header, number in sorted(headers.items()):
            if (includer, included, header) not in used:
                faults.append(f"ARCHITECTURE.md:{number}: no file of src/{includer}/ includes "
                              f"{included}/{header} any more: strike it from the arrows still allowed up")
    return faults


def main(arguments):
    top = arguments[1] if len(arguments) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    try:
        faults = check(top)
    except Unstated as error:
        print(error, file=sys.stderr)
        return 2
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        return 1
    print("The folders of src/ keep their order.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
