#!/usr/bin/env python3
"""Fails when two files of Scr/ define a class or struct of the same name outside any namespace.

Two such classes break the one-definition rule: the program links one constructor, destructor or
type identity for both, and an object of one is then destroyed or caught as the other (a crash,
or an exception that passes its handler). Classes inside a namespace, the anonymous one included,
are not counted. A definition is a line at the start of a line, `class Name` or `struct Name`
followed by `{` or `:`, outside every brace of the file (comments and literals left out).

  check_class_names.py [--scr DIR]
"""
import os
import re
import sys

DEFINITION = re.compile(r'^(?:class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?([A-Za-z_]\w*)\s*(?:final\s*)?(?:\{|:(?!:))')
NOISE = re.compile(r'//[^\n]*|/\*.*?\*/|R"(\w*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def definitions(path):
    """The names defined outside any block (namespace, class or function) of the file."""
    with open(path, encoding='utf-8', errors='replace') as f:
        text = f.read()
    # comments and literals blanked, the line breaks kept
    text = NOISE.sub(lambda m: re.sub(r'[^\n]', ' ', m.group(0)), text)
    found = []
    depth = 0
    for number, line in enumerate(text.split('\n'), 1):
        if depth == 0:
            m = DEFINITION.match(line)
            if m:
                found.append((m.group(1), number))
        depth += line.count('{') - line.count('}')
    return found


def main(argv):
    scr = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'Scr')
    if len(argv) > 2 and argv[1] == '--scr':
        scr = argv[2]
    places = {}
    for root, _, files in os.walk(scr):
        for name in sorted(files):
            if name.endswith(('.h', '.cpp')):
                path = os.path.join(root, name)
                for cls, number in definitions(path):
                    places.setdefault(cls, []).append('%s:%d' % (os.path.relpath(path, scr), number))
    twice = {cls: where for cls, where in places.items() if len(where) > 1}
    for cls in sorted(twice):
        print('%s is defined in several places outside a namespace: %s' % (cls, ', '.join(twice[cls])))
    return 1 if twice else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
