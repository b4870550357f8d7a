#!/usr/bin/env python3
"""Runs scripts/check-layers on small trees, each holding one include."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                      "check-layers")

# (including file, include as written, header it names or None, fault expected)
CASES = [
    ("vision/images/Image.h", '"vision/geometry/Box.h"', "vision/geometry/Box.h", None),
    ("vision/images/Image.cpp", '"Image.h"', "vision/images/Image.h", None),
    ("vision/regions/Circle.h", '"vision/regions/Shape.h"', "vision/regions/Shape.h", None),
    ("vision/Run.cpp", '"vision/pattern/Finder.h"', "vision/pattern/Finder.h", None),
    ("vision/geometry/Box.h", '"vision/images/Image.h"', "vision/images/Image.h",
     "vision/images/ stands above vision/geometry/"),
    ("vision/pattern/Finder.h", '"vision/Run.h"', "vision/Run.h",
     "vision/ stands above vision/pattern/"),
    ("vision/geometry/Box.cpp", '"../images/Image.h"', "vision/images/Image.h",
     "vision/images/ stands above vision/geometry/"),
    ("vision/misc/Thing.h", "<cstdint>", None,
     "vision/misc/ is not in the layer order"),
    ("vision/base/Heap.h", '"inspection/Tool.h"', "inspection/Tool.h",
     "vision/ may include only vision/"),
    ("inspection/Tool.cpp", '"vision/base/Heap.h"', "vision/base/Heap.h", None),
    ("inspection/Tool.cpp", '"decode/matrix/Qr.h"', "decode/matrix/Qr.h", None),
    ("datastore/Store.cpp", '"shell/App.h"', "shell/App.h", "datastore/ may include only"),
    ("decode/linear/Code.cpp", '"vision/images/Image.h"', "vision/images/Image.h",
     "decode/linear/ may include only decode/, decode/linear/"),
    ("gui/setup/Page.cpp", '"gui/system/Page.h"', "gui/system/Page.h", "gui/setup/ may include"),
    ("gui/setup/Page.cpp", '"vision/images/Image.h"', "vision/images/Image.h", None),
    ("shell/App.cpp", '"tests/support/Heap.h"', "tests/support/Heap.h",
     "no library holds tests/support/Heap.h"),
    ("gui/home/Home.cpp", "<SDL2/SDL.h>", None, "only platform/ includes SDL2/SDL.h"),
    ("shell/Text.cpp", "FT_FREETYPE_H", None, "only platform/ includes FT_FREETYPE_H"),
    ("shell/Dialog.cpp", "<gtk/gtk.h>", None, "only platform/ includes gtk/gtk.h"),
    ("platform/host/Window.cpp", "<SDL2/SDL.h>", None, None),
    ("vision/images/Bmp.cpp", "<vector>", None, None),
    ("shell/widgets/Button.h", '"shell/menu/MenuCtrl.h"', "shell/menu/MenuCtrl.h",
     "shell/menu/ stands above shell/widgets/"),
    ("shell/menu/Node.cpp", '"shell/widgets/Button.h"', "shell/widgets/Button.h", None),
    ("shell/misc/Thing.h", "<cstdint>", None, "shell/misc/ is not in the layer order"),
    ("datastore/codec/Tar.cpp", '"datastore/files/Config.h"', "datastore/files/Config.h",
     "datastore/codec/ stands below the rest of datastore/"),
    ("datastore/files/Config.cpp", '"datastore/codec/Tar.h"', "datastore/codec/Tar.h", None),
]


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(text)


class CheckLayersTest(unittest.TestCase):
    def test_cases(self):
        for source, include, header, fault in CASES:
            with self.subTest(source=source, include=include), \
                    tempfile.TemporaryDirectory() as root:
                if header:
                    write(root, header, "#pragma once\n")
                write(root, source, "#pragma once\n\n#include %s\n" % include)
                run = subprocess.run([sys.executable, SCRIPT, root], capture_output=True,
                                     text=True)
                if fault is None:
                    self.assertEqual(run.returncode, 0, run.stdout)
                else:
                    self.assertEqual(run.returncode, 1, run.stdout)
                    self.assertIn(source, run.stdout)
                    self.assertIn(fault, run.stdout)

    def test_parts_of_the_data_store_that_include_each_other(self):
        # A header and its source make one part; so do the families of FAMILIES.
        trees = [
            ({"datastore/a/A.h": "", "datastore/a/A.cpp": '"datastore/b/B.h"',
              "datastore/b/B.h": "", "datastore/b/B.cpp": '"datastore/a/A.h"'}, "A, B"),
            ({"datastore/s/DevSettingsAccess.h": "",
              "datastore/s/DevSettingsStore.h": '"datastore/s/SystemData.h"',
              "datastore/s/SystemData.h": '"datastore/s/DevSettingsAccess.h"'},
             "DevSettingsAccess, SystemData"),
            ({"datastore/a/A.h": "", "datastore/b/B.cpp": '"datastore/a/A.h"'}, None),
        ]
        for files, circle in trees:
            with self.subTest(circle=circle), tempfile.TemporaryDirectory() as root:
                for path, include in files.items():
                    write(root, path, "#pragma once\n" + ("#include %s\n" % include if include
                                                          else ""))
                run = subprocess.run([sys.executable, SCRIPT, root], capture_output=True,
                                     text=True)
                if circle is None:
                    self.assertEqual(run.returncode, 0, run.stdout)
                else:
                    self.assertEqual(run.returncode, 1, run.stdout)
                    self.assertIn("include each other in a circle: " + circle, run.stdout)

    def test_line_names_place_and_include(self):
        with tempfile.TemporaryDirectory() as root:
            write(root, "vision/images/Image.h", "#pragma once\n")
            write(root, "vision/base/Heap.cpp",
                  "#include <cstdint>\n// keep\n  #  include \"vision/images/Image.h\" // why\n")
            run = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
            self.assertEqual(run.returncode, 1)
            self.assertEqual(run.stdout.splitlines()[0],
                             'vision/base/Heap.cpp:3: includes "vision/images/Image.h": '
                             "vision/images/ stands above vision/base/")


if __name__ == "__main__":
    unittest.main()
