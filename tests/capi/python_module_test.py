"""The Python module against the kit's own lists: every routine of the routine
lists and every element of blocks.h (read here on their own, not by the
generator) is in the module and in gatkit37_c.h, and reaches the library.

python_module_test.py INCLUDE_DIR GENERATED_HEADER OTHER_BUILD_DIR INCOMPLETE_DIR
(with PYTHONPATH naming the module and LIB the kit)."""
import os
import re
import subprocess
import sys
import unittest

import gatkit37
from gatkit37 import USR, VAR

INCLUDE_DIR, C_HEADER, OTHER_BUILD_DIR, INCOMPLETE_DIR = sys.argv[1:5]


def read(path):
    with open(path) as f:
        return f.read()


def bare_environment(**names):
    """Only the names given, with the module's path and the sanitizers' settings of the run."""
    kept = ("PYTHONPATH", "LD_PRELOAD", "ASAN_OPTIONS", "UBSAN_OPTIONS")
    return {**{name: os.environ[name] for name in kept if name in os.environ}, **names}


def listed_routines():
    names = []
    routines = os.path.join(INCLUDE_DIR, "gatkit37", "routines")
    for def_file in sorted(os.listdir(routines)):
        names += re.findall(r"^GK_ROUTINE\((\w+),", read(os.path.join(routines, def_file)), re.M)
    return names


def listed_elements():
    """Element paths from blocks.h, DropFields inside VAR as VAR.DROP_FIELDS."""
    text = read(os.path.join(INCLUDE_DIR, "gatkit37", "blocks.h"))
    structs = {name: re.findall(r"^\s+[\w:<>]+ ([A-Z][A-Z0-9_]*);", body, re.M)
               for name, body in re.findall(r"^struct (\w+) \{(.*?)^\};", text, re.M | re.S)}
    paths = []
    for block, struct in (("VAR", "GatekitVar"), ("USR", "GatekitUsr")):
        for name in structs[struct]:
            if name == "DROP_FIELDS":
                paths += [f"VAR.DROP_FIELDS.{field}" for field in structs["DropFields"]]
            else:
                paths.append(f"{block}.{name}")
    return paths


def block_and_name(path):
    *blocks, name = path.split(".")
    block = {"USR": USR, "VAR": VAR}[blocks[0]]
    for inner in blocks[1:]:
        block = getattr(block, inner)
    return block, name


class Lists(unittest.TestCase):
    def test_module_and_c_header_have_every_routine_and_element(self):
        header = read(C_HEADER)
        self.assertEqual(sorted(gatkit37.ROUTINES), sorted(listed_routines()))
        self.assertEqual(sorted(gatkit37._lists.ELEMENTS), sorted(listed_elements()))
        for name in listed_routines():
            self.assertIn(f"GKC_ENTRY(int, GKC_{name}, (", header)
            self.assertIn(f"#define {name} GKC_{name}\n", header)
        for path in listed_elements():
            self.assertRegex(header, rf"\n    GK_{path.replace('.', '_')} = \d+,\n")


class Reach(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        gatkit37.bind_kit()

    def test_every_routine_is_bound(self):
        for name in listed_routines():
            self.assertTrue(callable(getattr(gatkit37, name)), name)
            self.assertIsNotNone(getattr(gatkit37._c_kit(), "GKC_" + name), name)

    def test_every_element_keeps_its_own_value(self):
        kinds = gatkit37._lists.ELEMENTS
        values = {}
        for n, path in enumerate(listed_elements()):
            kind = kinds[path][1]
            values[path] = {"INTEGER": -n, "NUMBER": n + 0.25, "TEXT": f"\u2550{n}\u00e9",
                            "TEXT_LIST": [str(n), "\u2591"]}[kind]
            block, name = block_and_name(path)
            setattr(block, name, values[path])
        for path, value in values.items():
            block, name = block_and_name(path)
            self.assertEqual(getattr(block, name), value, path)

    def test_texts_go_both_ways_as_code_page_437(self):
        cases = [("\u2550\u2551 caf\u00e9", b"\xcd\xba caf\x82"),  # str in, the bytes underneath
                 (b"\x00\x01\xff", b"\x00\x01\xff"),
                 ("x" * 100000, b"x" * 100000)]  # far longer than any first buffer
        for given, stored in cases:
            USR.OUT_TEXT_S = given
            self.assertEqual(USR.bytes_of("OUT_TEXT_S"), stored)
            self.assertEqual(USR.OUT_TEXT_S, stored.decode("cp437"))

    def test_routines_give_their_parameters_back(self):
        cases = [
            ("QUPPER", ("abc\u00e9",), "ABC\u00e9"),
            ("QUPPER", (b"ab\x82",), b"AB\x82"),
            ("QLOWER", ("ABC",), "abc"),
            ("QUICKSTR", (["", "1 a", "5 b", "3 c"], 3), (["", "5 b", "3 c", "1 a"], 3)),
        ]
        for name, arguments, expected in cases:
            self.assertEqual(getattr(gatkit37, name)(*arguments), expected, name)
        hours, minutes, seconds, day_seconds = gatkit37.QTIMER(0, 0, 0, 0)
        self.assertEqual(day_seconds, hours * 3600 + minutes * 60 + seconds)

    def test_bad_values_are_refused_and_change_nothing(self):
        USR.ANSI = 1
        USR.OUT_TEXT_S = "kept"
        cases = [("ANSI", 32768, ValueError), ("ANSI", 1.5, ValueError), ("ANSI", "1", TypeError),
                 ("OUT_TEXT_S", "\u4e00", UnicodeEncodeError), ("OUT_TEXT_S", 5, TypeError),
                 ("NO_SUCH_S", "x", AttributeError)]
        for name, value, error in cases:
            with self.assertRaises(error, msg=name):
                setattr(USR, name, value)
        self.assertEqual((USR.ANSI, USR.OUT_TEXT_S), (1, "kept"))
        with self.assertRaises(ValueError):
            gatkit37.OUT_PUTS(70000)
        with self.assertRaises(TypeError):
            gatkit37.QUPPER()


class Binding(unittest.TestCase):
    def test_a_library_that_is_not_this_kit_stops_the_door(self):
        cases = [("", "cannot find libgatkit37.so in the directory named by LIB or on PATH or among the system's libraries"),
                 (OTHER_BUILD_DIR, "is another build of the kit"),
                 (INCOMPLETE_DIR, "it is not a complete GATKIT37 library")]
        for lib, message in cases:
            env = bare_environment(PATH="/nonexistent", LIB=lib)
            run = subprocess.run([sys.executable, "-c", "import gatkit37; gatkit37.bind_kit(); print('bound')"],
                                 env=env, capture_output=True, text=True)
            self.assertEqual(run.returncode, 3, lib)
            self.assertIn(message, run.stderr)
            self.assertEqual(run.stdout, "")

    def test_the_systems_loader_is_asked_last(self):
        env = bare_environment(PATH="/nonexistent", LIB="/nonexistent", LD_LIBRARY_PATH=os.environ["LIB"])
        run = subprocess.run([sys.executable, "-c", "import gatkit37; print(gatkit37.bind_kit())"],
                             env=env, capture_output=True, text=True)
        self.assertEqual((run.returncode, run.stdout, run.stderr), (0, "libgatkit37.so.1\n", ""))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
