"""Checks a Python door example of the reference: it compiles, every element
it names on USR or VAR is one of the kit's, and every routine it calls is one
of the kit's with its number of parameters. Prints what is wrong; status 1."""
import ast
import sys

from gatkit37._lists import ELEMENTS, ROUTINES

source = open(sys.argv[1]).read()
tree = ast.parse(source, sys.argv[1])
wrong = []


def dotted(node):
    """"USR.OUT_TEXT_S" for the attribute, or None when it is not on a block."""
    if isinstance(node, ast.Name):
        return node.id if node.id in ("USR", "VAR") else None
    if isinstance(node, ast.Attribute):
        base = dotted(node.value)
        return f"{base}.{node.attr}" if base else None
    return None


for node in ast.walk(tree):
    if isinstance(node, ast.Attribute) and isinstance(node.value, (ast.Name, ast.Attribute)):
        path = dotted(node)
        if path and path not in ELEMENTS and not any(e.startswith(path + ".") for e in ELEMENTS):
            wrong.append(f"line {node.lineno}: no element {path}")
    if isinstance(node, ast.Call) and isinstance(node.func, ast.Name) and node.func.id.isupper():
        name = node.func.id
        if name not in ROUTINES:
            wrong.append(f"line {node.lineno}: no routine {name}")
        elif len(node.args) != len(ROUTINES[name]):
            wrong.append(f"line {node.lineno}: {name} takes {len(ROUTINES[name])} parameter(s)")
for line in wrong:
    print(line)
sys.exit(1 if wrong else 0)
