#!/usr/bin/env python3
"""The check of the folders' order (tools/check-layers.py) on small trees.

Each case is a tree of three folders, `top` > `mid` > `low`, whose map allows
one arrow up (mid includes top/window.h), changed by the case; the check's
status and what it names are compared with what the case expects.
"""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check-layers.py")

MAP = """# Map

## Folders

`low` is mentioned here, out of the order's section.

## The folders' order

A folder includes only those below it:

`top` > `mid` > `low`

| arrow | headers | why |
|---|---|---|
| `mid` → `top` | `window.h` | the screens put themselves in the window |

## Threads
"""

# A tree that keeps the order: includes down, within a folder, of what is no
# folder of src/, a commented one, and the allowed arrow up.
TREE = {
    "ARCHITECTURE.md": MAP,
    "src/top/window.h": '#pragma once\n#include "mid/screen.h"\n',
    "src/top/main.cpp": '#include "window.h"\n#include "top/window.h"\n#include "low/record.h"\n',
    "src/mid/screen.h": '#pragma once\n#include "low/record.h"\n#include <QWidget>\n',
    "src/mid/screen.cpp": '#include "screen.h"\n#include "top/window.h"\n#include "rapidjson/document.h"\n'
                          '// #include "top/controller.h" was here\n',
    "src/mid/screen.ui": "<ui><customwidgets><customwidget><header>low/label.h</header>"
                         "</customwidget></customwidgets></ui>\n",
    "src/low/record.h": "#pragma once\n",
    "src/low/label.h": "#pragma once\n",
    "src/Resources/draw.py": "print('no code of the program')\n",
}

UPWARD = "is above"
GONE = "strike it"


def order_map(order, table_row):
    return MAP.replace("`top` > `mid` > `low`", order).replace(
        "| `mid` → `top` | `window.h` | the screens put themselves in the window |", table_row)


CASES = [
    # name, files changed (None removes), status, texts the output names
    ("downhill and the allowed arrow", {}, 0, ["keep their order"]),
    ("a new arrow up", {"src/low/record.h": '#pragma once\n#include "mid/screen.h"\n'}, 1,
     ["src/low/record.h:2: includes mid/screen.h", UPWARD]),
    ("an arrow up two floors", {"src/low/label.h": '#include "top/window.h"\n'}, 1,
     ["src/low/label.h:1: includes top/window.h", UPWARD]),
    ("another header over an allowed arrow", {"src/mid/other.cpp": '#include "top/controller.h"\n'}, 1,
     ["src/mid/other.cpp:1: includes top/controller.h", UPWARD]),
    ("an include written with blanks", {"src/low/spaced.h": '  #  include   "mid/screen.h"\n'}, 1,
     ["src/low/spaced.h:1: includes mid/screen.h", UPWARD]),
    # Every spelling that the compiler resolves to a folder above.
    ("an include in angle brackets", {"src/low/angle.h": '#include <mid/screen.h>\n'}, 1,
     ["src/low/angle.h:1: includes mid/screen.h", UPWARD]),
    ("an include without blanks", {"src/low/tight.h": '#include<top/window.h>\n'}, 1,
     ["src/low/tight.h:1: includes top/window.h", UPWARD]),
    ("an include from the file's own folder", {"src/low/relative.cpp": '#include "../mid/screen.h"\n'}, 1,
     ["src/low/relative.cpp:1: includes mid/screen.h", UPWARD]),
    ("an include from a subfolder", {"src/low/deep/relative.cpp": '#include "../../top/window.h"\n'}, 1,
     ["src/low/deep/relative.cpp:1: includes top/window.h", UPWARD]),
    ("an include that climbs and comes back", {"src/low/around.cpp": '#include "low/../mid/screen.h"\n'}, 1,
     ["src/low/around.cpp:1: includes mid/screen.h", UPWARD]),
    ("an include of a header not yet written", {"src/low/future.cpp": '#include "../mid/later.h"\n'}, 1,
     ["src/low/future.cpp:1: includes mid/later.h", UPWARD]),
    # A quoted name is looked for beside the file first: the folder's own
    # header of that name is no arrow up.
    ("a header of the file's own folder that shadows another",
     {"src/low/top/window.h": "#pragma once\n", "src/low/shadow.cpp": '#include "top/window.h"\n',
      "src/low/top.cpp": '#include "../low/record.h"\n#include <rapidjson/document.h>\n'}, 0, ["keep their order"]),
    ("a form's custom widget", {"src/low/form.ui": "<ui>\n<header location=\"local\">mid/screen.h</header>\n</ui>\n"},
     1, ["src/low/form.ui:2: includes mid/screen.h", UPWARD]),
    ("a file in a subfolder", {"src/low/deep/part.cpp": '#include "top/window.h"\n'}, 1,
     ["src/low/deep/part.cpp:1: includes top/window.h"]),
    ("an allowed arrow that is gone", {"src/mid/screen.cpp": '#include "screen.h"\n'}, 1,
     ["no file of src/mid/ includes top/window.h any more", GONE]),
    ("a folder the order leaves out", {"src/extra/tool.cpp": '#include "low/record.h"\n'}, 1,
     ["src/extra/ is not in the folders' order"]),
    ("a map without the order", {"ARCHITECTURE.md": "# Map\n\n## Folders\n"}, 2, ["no section"]),
    ("an order written twice",
     {"ARCHITECTURE.md": order_map("`top` > `mid` > `low`\n\n`top` > `low`",
                                   "| `mid` → `top` | `window.h` | why |")}, 2, ["one line of the order"]),
    ("an allowed arrow that runs down",
     {"ARCHITECTURE.md": order_map("`top` > `mid` > `low`", "| `top` → `low` | `record.h` | why |")}, 2,
     ["runs down"]),
    ("an allowed arrow of a folder out of the order",
     {"ARCHITECTURE.md": order_map("`top` > `mid` > `low`", "| `mid` → `side` | `x.h` | why |")}, 2,
     ["`side` is not in the order"]),
]


def make_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        if text is None:
            if os.path.exists(full):
                os.remove(full)
            continue
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as stream:
            stream.write(text)


class CheckLayers(unittest.TestCase):
    def run_check(self, root):
        return subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True, timeout=60)

    def test_cases(self):
        for name, changes, status, texts in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                make_tree(root, TREE)
                make_tree(root, changes)
                done = self.run_check(root)
                output = done.stdout + done.stderr
                self.assertEqual(done.returncode, status, output)
                for text in texts:
                    self.assertIn(text, output)

    # Every fault is named in one run, not only the first.
    def test_every_fault_is_named(self):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, TREE)
            make_tree(root, {"src/low/a.h": '#include "mid/screen.h"\n', "src/low/b.h": '#include "top/window.h"\n',
                             "src/mid/screen.cpp": '#include "screen.h"\n'})
            done = self.run_check(root)
            self.assertEqual(done.returncode, 1, done.stderr)
            self.assertIn("src/low/a.h:1", done.stderr)
            self.assertIn("src/low/b.h:1", done.stderr)
            self.assertIn(GONE, done.stderr)


if __name__ == "__main__":
    unittest.main()
