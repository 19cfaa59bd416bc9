#!/usr/bin/env python3
"""scripts/check_coawait: planted shapes are caught, look-alikes are not, and
the tree passes."""

import importlib.machinery
import importlib.util
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check_coawait"


def load():
    loader = importlib.machinery.SourceFileLoader("check_coawait", str(SCRIPT))
    spec = importlib.util.spec_from_loader("check_coawait", loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


check = load()

# (name, code, kind expected or None)
CASES = [
    ("a lambda", "co_await f([x] { g(x); });", "lambda"),
    ("a lambda over lines", "const bool ok = co_await attempt(\n    this, [chat, id] {\n  return chat->drop(id);\n},\n    fail);", "lambda"),
    ("a lambda with parameters", "co_await run(items, [&](int i) -> bool { return i; });", "lambda"),
    ("a braced object", "co_await send(Options{.body = b});", "braced temporary"),
    ("a braced argument", "co_await send(path, {.anonymous = true});", "braced temporary"),
    ("a braced JSON literal", 'co_await api.call("POST", {{"a", 1}});', "braced temporary"),
    ("a nested lambda", "co_return co_await outer(inner([=] { return 1; }));", "lambda"),
    ("a named task", "co_await std::move(task);", None),
    ("a plain call", "const Json answer = co_await api.call(method, std::move(path));", None),
    ("a subscript", "co_await handlers[kind](value);", None),
    ("a call on an element", "co_await tasks[0];", None),
    ("braces around the await", 'Json j{{"k", co_await std::move(t)}};', None),
    ("a block after a condition", "if (co_await ready(x)) { go([x] { run(x); }); }", None),
    ("a lambda before the await", "auto f = [x] { return x; }; co_await std::move(t);", None),
    ("a brace in a string", 'co_await send(QStringLiteral("{[x] {"));', None),
    ("a brace in a comment", "co_await send(path); // co_await f([x] { })", None),
    ("a comment in the operand", "co_await send(path /* {x} */);", None),
    ("an awaiter's operator", "auto operator co_await() noexcept { return Awaiter{this}; }", None),
    ("a raw string", 'co_await send(R"({"a": [1]})");', None),
]


class CheckCoawait(unittest.TestCase):
    def test_shapes(self):
        for name, code, kind in CASES:
            with self.subTest(name):
                found = check.findings("void f() {\n" + code + "\n}\n")
                self.assertEqual([k for _, k, _ in found], [kind] if kind else [], found)

    def test_line_of_the_await(self):
        found = check.findings("a;\nb;\n  co_await f(\n [x] {});\n")
        self.assertEqual(found[0][0], 3)

    def test_fails_on_a_planted_file_and_passes_on_the_tree(self):
        with tempfile.TemporaryDirectory() as folder:
            planted = pathlib.Path(folder) / "planted.cpp"
            planted.write_text("QCoro::Task<> t(int x) {\n  co_await f([x] { use(x); });\n}\n")
            run = subprocess.run([sys.executable, str(SCRIPT), str(planted)], capture_output=True, text=True)
            self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
            self.assertIn("planted.cpp:2: lambda", run.stdout)
        run = subprocess.run([sys.executable, str(SCRIPT)], capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)


if __name__ == "__main__":
    unittest.main()
