#!/usr/bin/env python3
"""Checks every #include of the source tree against the layering.

    check_includes.py ROOT

Prints one line per include that runs against it and exits 1 if there is any:
  - a folder including from a folder it may not see (ALLOWED below; ui/ under widgets/, say),
  - a Qt or X header in the Qt-free calculator,
  - an X or Wayland header, or Qt's clipboard, outside the desktop seam (DESKTOP_ONLY below),
  - a header of the desktop seam's own outside desktop/ (SEAM_PUBLIC below names the others),
  - the test fake of the desktop seam in the program,
  - an include that climbs out of the tree's layout ("../"),
  - a cycle between units (a header and its sources are one unit: foo.h, foo.cpp, foo_*.cpp).
The targets' include paths (cmake/DrevaloHeaders.cmake) enforce the folder rules at compile
time; this check says so in one run, for every file (those no target of the build at hand
compiles too), and catches what a path cannot: cycles inside a folder, relative includes, the
X and Wayland headers, which sit on the system's include path that every target has, Qt's
clipboard, which comes with every Qt GUI target's path, and the seam's own headers, which its
view hands on with its public ones.
"""

import os
import re
import sys

# Which folders each folder's files may include from, besides its own. A folder not named here
# takes the rules of its nearest named parent. Tests sit on top of what they test: a tests/
# folder may include from any folder of the program (PROGRAM) and the test helpers.
ALLOWED = {
    "core": [],
    "cli": ["core"],
    "desktop": [],
    "widgets/ibutton": ["desktop"],
    "assets": ["widgets/ibutton"],
    "translations": [],
    "ui": ["core", "desktop", "widgets/ibutton", "assets", "translations"],
    "app": ["ui", "core", "desktop", "widgets/ibutton", "translations"],
    "testing": [],
    "fuzz": ["core"],
    # Tools and benches sit on top of the program.
    "tools": ["core", "desktop", "widgets/ibutton", "assets", "translations", "ui"],
    "bench": ["core", "desktop", "widgets/ibutton", "assets", "translations", "ui"],
}
PROGRAM = ["core", "desktop", "widgets/ibutton", "assets", "translations", "ui", "app", "cli"]
TEST_HELPERS = ["testing"]
# Folders whose files may include the desktop seam's test fake.
FAKE_USERS = ("bench",)
FAKE = "desktop/testing"
# No Qt and no X in these.
QT_FREE = ("core", "cli", "fuzz")
QT_HEADER = re.compile(r"^(Q[A-Z]\w*|Qt\w*/.*|q\w+\.h)$")
X_HEADER = re.compile(r"^(xcb|X11)/")
# X and Wayland (libxcb, Xlib, libwayland, libxkbcommon and the protocol code wayland-scanner
# makes) and Qt's clipboard: the desktop seam speaks to them for the program, main() included.
DESKTOP_ONLY = re.compile(r"^(xcb/|X11/|xkbcommon/|wayland-|QClipboard$)|-client-protocol\.h$")
# Where else they may be included: the benches and the test helpers (real input, round trips
# through the server), besides every tests/ folder.
DESKTOP_ONLY_ALLOWED = ("desktop", "bench", "testing")
# The desktop seam's public headers (and its test fake, FAKE); its others are for desktop/ and its
# tests alone.
SEAM = "desktop"
SEAM_PUBLIC = ("desktop/desktop.h", "desktop/fonts.h", "desktop/graphical_session.h",
               "desktop/selection.h", "desktop/session_bus.h", "desktop/twips.h",
               "desktop/x11_ending.h")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
SKIP_DIRS = {".git", "corpus"}


def sources(root):
    for top, dirs, files in os.walk(root):
        # Build trees (wherever they are) hold generated code, not the tree's own.
        dirs[:] = sorted(
            d for d in dirs
            if d not in SKIP_DIRS and not (top == root and d.startswith("."))
            and not os.path.exists(os.path.join(top, d, "CMakeCache.txt")))
        rel_top = os.path.relpath(top, root)
        if rel_top.startswith(os.path.join("tools", "include_check", "tests")):
            continue  # the fixtures break the rules on purpose
        for f in sorted(files):
            if f.endswith((".h", ".cpp")):
                yield os.path.normpath(os.path.join(rel_top, f))


def folder_rules(folder):
    """The named folder that rules `folder`, whether it is a test folder, and its allowed list."""
    parts = folder.split("/") if folder not in ("", ".") else []
    in_tests = "tests" in parts or folder.startswith("testing")
    while parts:
        key = "/".join(parts)
        if key in ALLOWED:
            return key, in_tests, ALLOWED[key]
        parts.pop()
    return None, in_tests, None


def within(path, folder):
    return path == folder or path.startswith(folder + "/")


def unit_of(path):
    """foo.h, foo.cpp and foo_part.cpp (beside a foo.h) are one unit."""
    stem, _ = os.path.splitext(path)
    return stem


def check(root):
    files = list(sources(root))
    present = set(files)
    problems = []
    edges = {}

    def unit(path):
        stem = unit_of(path)
        if path.endswith(".cpp") and stem + ".h" not in present:
            # text_field_paste.cpp belongs to text_field.h
            head = stem
            while "_" in os.path.basename(head):
                head = head.rsplit("_", 1)[0]
                if head + ".h" in present:
                    return head
        return stem

    for path in files:
        folder = os.path.dirname(path)
        rule, in_tests, allowed = folder_rules(folder)
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for line_no, (kind, name) in (
                (text.count("\n", 0, m.start()) + 1, (m.group(1), m.group(2)))
                for m in INCLUDE.finditer(text)):
            where = f"{path}:{line_no}"
            shown = f"<{name}>" if kind == "<" else f'"{name}"'
            if kind == "<" and rule in QT_FREE and (QT_HEADER.match(name) or X_HEADER.match(name)):
                problems.append(f"{where}: {shown}: no Qt or X header in {rule}/")
                continue
            if DESKTOP_ONLY.search(name):
                if not in_tests and rule not in DESKTOP_ONLY_ALLOWED:
                    problems.append(
                        f"{where}: {shown}: X, Wayland and the clipboard are spoken to only in "
                        f"desktop/")
                continue
            if kind == "<":
                continue
            if ".." in name.split("/"):
                problems.append(f'{where}: "{name}": name it from the top of the tree, without ../')
                continue
            if "/" not in name:
                target = os.path.normpath(os.path.join(folder, name))
                if target in present:
                    edges.setdefault(unit(path), set()).add(unit(target))
                continue
            target = os.path.normpath(name)
            if target in present:
                edges.setdefault(unit(path), set()).add(unit(target))
            target_folder = os.path.dirname(target)
            if within(target_folder, FAKE) and not (in_tests or rule in FAKE_USERS):
                problems.append(f'{where}: "{name}": the test fake of the desktop seam is for tests only')
                continue
            if (within(target_folder, SEAM) and not within(target_folder, FAKE)
                    and target not in SEAM_PUBLIC and not within(folder, SEAM)):
                problems.append(f'{where}: "{name}": private to desktop/ and its tests')
                continue
            if rule is None:
                continue
            seen = [rule] + allowed + (PROGRAM + TEST_HELPERS if in_tests else [])
            if not any(within(target_folder, s) for s in seen):
                problems.append(f'{where}: "{name}": {rule}/ may not include from {target_folder}/')

    for cycle in cycles(edges):
        problems.append("include cycle between the units " + ", ".join(cycle))
    return problems


def cycles(edges):
    """The groups of units that include each other, round about (Tarjan's strong components)."""
    index, low, on_stack, stack, out = {}, {}, set(), [], []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                out.append(sorted(group))

    for v in sorted(edges):
        if v not in index:
            visit(v)
    return sorted(out)


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    problems = check(sys.argv[1])
    for p in problems:
        print(p)
    if problems:
        print(f"check_includes: {len(problems)} include(s) against the layering", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.setrecursionlimit(10000)
    sys.exit(main())
