#!/usr/bin/env python3
"""Checks that every #include "..." of the sources follows the module graph.

Usage: check_module_graph.py <source root> [<graph file>]

The graph file (cmake/module_graph.txt by default) names each module (a folder) and the modules
it may include (a module named on several lines uses what each names); a module may also include whatever those may, and test code also what the
"test code" line names. A file belongs to the longest module folder that holds it. Exits 1,
naming each file, line and include, when an include goes where the graph does not allow, when a
source file belongs to no module, when the graph has a cycle, or when a known exception is no
longer needed.
"""

import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp", ".rc")
SKIPPED_FOLDERS = {"build", "node_modules"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
TEST_FILE = re.compile(r"(_test|_fuzz)\.(cpp|cc|c|h)$|(^|/)(testing|test_support)/")
TEST_CODE = "test code"


class GraphError(Exception):
    pass


def read_graph(path):
    """Returns (uses, test_uses, known): module -> modules named; test helpers; exceptions."""
    uses = {}
    test_uses = set()
    known = {}
    with open(path, encoding="utf-8") as graph:
        for number, raw in enumerate(graph, 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            exception = line.startswith("known ")
            if exception:
                line = line[len("known "):].strip()
            name, colon, rest = line.partition(":")
            name = name.strip()
            if not colon or not name:
                raise GraphError(f"{path}:{number}: expected '<module>: <modules it uses>'")
            targets = rest.split()
            if exception:
                for target in targets:
                    known[(name, target)] = number
            elif name == TEST_CODE:
                test_uses.update(targets)
            else:
                uses.setdefault(name, set()).update(targets)
    for name, targets in list(uses.items()) + [(TEST_CODE, test_uses)]:
        for target in targets:
            if target not in uses:
                raise GraphError(f"{path}: {name} uses {target}, which is no declared module")
    for module, target in known:
        if module not in uses or target not in uses:
            raise GraphError(f"{path}: known exception {module} -> {target} names no module")
    return uses, test_uses, known


def closures(uses):
    """Every module a module may include, directly or through others; raises on a cycle."""
    done = {}

    def visit(module, path):
        if module in done:
            return done[module]
        if module in path:
            cycle = path[path.index(module):] + [module]
            raise GraphError("the module graph has a cycle: " + " -> ".join(cycle))
        reach = set()
        for target in uses[module]:
            reach.add(target)
            reach |= visit(target, path + [module])
        done[module] = reach
        return reach

    for module in uses:
        visit(module, [])
    return done


def module_of(path, modules):
    for module in modules:
        if path.startswith(module + "/"):
            return module
    return None


def source_files(root):
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(
            name for name in subfolders if not name.startswith(".") and name not in SKIPPED_FOLDERS)
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def check(root, graph_path):
    uses, test_uses, known = read_graph(graph_path)
    reach = closures(uses)
    test_reach = set(test_uses)
    for helper in test_uses:
        test_reach |= reach[helper]
    modules = sorted(uses, key=len, reverse=True)
    used_exceptions = set()
    errors = []
    for path in source_files(root):
        module = module_of(path, modules)
        if module is None:
            errors.append(f"{path}: belongs to no module of {graph_path}")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            text = source.read()
        is_test = bool(TEST_FILE.search(path))
        for match in INCLUDE.finditer(text):
            included = match.group(1)
            if not os.path.exists(os.path.join(root, included)):
                continue  # beside the file, or made by the build
            target = module_of(included, modules)
            if target is None or target == module or target in reach[module]:
                continue
            if is_test and target in test_reach:
                continue
            if (module, target) in known:
                used_exceptions.add((module, target))
                continue
            line = text.count("\n", 0, match.start()) + 1
            errors.append(f'{path}:{line}: includes "{included}": {module} may not use {target}'
                          f" (see {graph_path})")
    for exception, number in sorted(known.items()):
        if exception not in used_exceptions:
            errors.append(f"{graph_path}:{number}: known exception {exception[0]} -> "
                          f"{exception[1]} is no longer needed: delete it")
    return errors


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    root = argv[1]
    graph = argv[2] if len(argv) == 3 else os.path.join(root, "cmake", "module_graph.txt")
    try:
        errors = check(root, graph)
    except GraphError as error:
        errors = [str(error)]
    for error in errors:
        print(error)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
