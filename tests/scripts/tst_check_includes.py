#!/usr/bin/env python3
"""scripts/check_includes: uses against the declared graph are caught (an
include upward from a layer, into an undeclared feature, a QML type, path or
import of another module, a module loaded on first use named at start), the
declared ones pass, the graph itself is checked, and the tree passes."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
SCRIPT = ROOT / "scripts" / "check_includes"

GRAPH = """\
tavro_layer(util)
tavro_layer(models DEPENDS util)
tavro_layer(widgets DEPENDS models)
"""
FEATURES = {
    "chat": "tavro_feature(chat URI Tavro.Chat)",
    "sidebar": "tavro_feature(sidebar URI Tavro.Sidebar DEPENDS chat)",
    "memory": "tavro_feature(memory URI Tavro.Memory ON_FIRST_USE DEPENDS chat)",
    "screen": "tavro_feature(screen URI Tavro.Screen DEPENDS sidebar memory)",
    "main": "tavro_startup(main)",
}
# A small tree that passes: every folder uses only what it declares.
FILES = {
    "util/format.h": "#pragma once\n",
    "models/user.h": '#pragma once\n#include "util/format.h"\n',
    "widgets/Button.qml": "import QtQuick\nItem {}\n",
    "chat/chat_state.h": '#pragma once\n#include "models/user.h"\nclass ChatState { Q_OBJECT QML_ELEMENT };\n',
    "chat/ChatView.qml": "import Tavro.Core\nButton {}\n",
    "sidebar/sidebar.cpp": '#include "chat/chat_state.h"\n#include "util/format.h"\n',
    "sidebar/Sidebar.qml": "import Tavro.Chat\nItem { property ChatState chat }\n",
    "memory/MemoryScreen.qml": "import Tavro.Chat\nItem { property ChatState chat }\n",
    # Loaded by address only: it may name the module loaded on first use.
    "screen/MemoryPage.qml": "import Tavro.Memory\nMemoryScreen {}\n",
    "screen/Screen.qml": 'Item { Sidebar {} Loader { source: "MemoryPage.qml" } }\n',
    "main/Main.qml": "Item { Screen {} ChatView {} }\n",
    "main/app.cpp": '#include "sidebar/sidebar.h"\n',
    "sidebar/sidebar.h": "#pragma once\n",
    "memory/memory.h": "#pragma once\n",
}

# (name, file, its text, the edge reported or None)
CASES = [
    ("a layer includes a feature", "models/bad.h", '#include "chat/chat_state.h"\n', "layer models -> feature chat"),
    ("a layer includes a higher layer", "util/bad.h", '#include "models/user.h"\n', "layer util -> layer models"),
    ("a feature includes an undeclared one", "chat/bad.cpp", '#include "sidebar/sidebar.h"\n', "feature chat -> feature sidebar"),
    ("a header by bare name", "chat/bare.cpp", '#include "sidebar.h"\n', "feature chat -> feature sidebar"),
    ("a header named for moc", "chat/moc.h", '  Q_MOC_INCLUDE("sidebar/sidebar.h")\n', "feature chat -> feature sidebar"),
    ("a QML type of an undeclared feature", "chat/Bad.qml", "Item { Sidebar {} }\n", "feature chat -> feature sidebar"),
    ("a C++ QML type in QML", "widgets/Bad.qml", "Item { property ChatState s }\n", "layer widgets -> feature chat"),
    ("an import of an undeclared module", "chat/Imp.qml", "import Tavro.Sidebar\nItem {}\n", "feature chat -> feature sidebar"),
    ("a path into another folder", "chat/Path.qml", 'Loader { source: "../sidebar/Sidebar.qml" }\n', "feature chat -> feature sidebar"),
    ("a resource address", "chat/res.cpp", 'auto u = "qrc:/qt/qml/Tavro/Sidebar/Sidebar.qml";\n', "feature chat -> feature sidebar"),
    ("a module loaded on first use named by a named file", "screen/Screen.qml", "Item { Sidebar {} MemoryScreen {} }\n",
     "feature screen -> feature memory (1): loaded on first use"),
    ("an include into a module loaded on first use", "main/app2.cpp", '#include "memory/memory.h"\n',
     "startup main -> feature memory (1): loaded on first use"),
    ("a transitive use", "screen/Ok.qml", "Item { property ChatState s }\n", None),
    ("the start-up uses anything", "main/Ok.qml", "Item { Sidebar {} MemoryScreen {} }\n", None),
    ("an include in a comment", "util/ok.h", '// #include "chat/chat_state.h"\n/* #include "models/user.h" */\n', None),
    ("a type name in a string", "chat/Str.qml", 'Text { text: "Sidebar" }\n', None),
]


def write_tree(root, extra=None, graph=GRAPH, features=None):
    app = root / "src" / "app"
    files = dict(FILES)
    files.update(extra or {})
    for path, text in files.items():
        (app / path).parent.mkdir(parents=True, exist_ok=True)
        (app / path).write_text(text)
    (app / "CMakeLists.txt").write_text(graph)
    for folder, call in (features or FEATURES).items():
        (app / folder).mkdir(parents=True, exist_ok=True)
        (app / folder / "CMakeLists.txt").write_text(call + "\n")
    return app


def run(*args):
    return subprocess.run([sys.executable, str(SCRIPT), *map(str, args)], capture_output=True, text=True)


class CheckIncludes(unittest.TestCase):
    def test_uses(self):
        with tempfile.TemporaryDirectory() as tmp:
            app = write_tree(pathlib.Path(tmp))
            clean = run("--root", app)
            self.assertEqual(clean.returncode, 0, clean.stderr)
        for name, path, text, edge in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as tmp:
                app = write_tree(pathlib.Path(tmp), {path: text})
                result = run("--root", app)
                if edge:
                    self.assertEqual(result.returncode, 1, result.stdout)
                    self.assertIn(edge, result.stderr)
                    self.assertIn(path, result.stderr)
                else:
                    self.assertEqual(result.returncode, 0, result.stderr)

    def test_graph_errors(self):
        cases = [
            ("a cycle", {"chat": "tavro_feature(chat URI Tavro.Chat DEPENDS sidebar)"}, "cycle: "),
            ("a layer on a feature", None, "layer models depends on feature chat"),
            ("an undeclared folder", {"sidebar": "# nothing"}, "sidebar/ holds code but is not declared"),
            ("an unknown dependency", {"chat": "tavro_feature(chat URI Tavro.Chat DEPENDS nowhere)"}, "not declared"),
        ]
        for name, changed, message in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as tmp:
                features = dict(FEATURES)
                features.update(changed or {})
                graph = GRAPH if changed else GRAPH.replace("DEPENDS util", "DEPENDS util chat")
                app = write_tree(pathlib.Path(tmp), graph=graph, features=features)
                result = run("--root", app)
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr)

    def test_tree_passes(self):
        result = run()
        self.assertEqual(result.returncode, 0, result.stderr[-4000:])


if __name__ == "__main__":
    unittest.main()
