#!/usr/bin/env python3
"""Fails when a file of Scr/ includes one of a higher layer, or when the files that include each
other in a loop are not those HACKING.md names.

The layers, lowest first (a file may include its own layer and the ones below):
  platform/  <  db/, vendorlib/  <  settings/objects/  <  common/  <  settings/  <  the subsystems
  (books/, catalogue/, clients/, contributions/, setup/…)  <  mainwindow/, companion/
where the two programs' own folders never include each other (each program stands on the layers
below, never on the other's windows or start-up), and, across them, rules without windows below windows: a file of a core/ folder, of db/,
settings/objects/, vendorlib/ or platform/ apart from platform/ui/ and platform/report/ never
includes a file of a ui/ folder or of platform/report/.

A loop is a set of units (a header and its source, named by their path without extension) that
reach each other through their includes: one class, or classes that need each other, over
several files. HACKING.md lists each under "Files that include each other", one item of its
list per loop, the units' paths in backquotes.

  check_layers.py [--scr DIR] [--hacking FILE]
"""
import os
import re
import sys

LAYERS = [('platform/', 0), ('db/', 1), ('vendorlib/', 1), ('settings/objects/', 2), ('common/', 3),
          ('settings/', 4), ('mainwindow/', 6), ('companion/', 6)]
PROGRAMS = ('mainwindow/', 'companion/')
SUBSYSTEMS = 5
NAMES = {0: 'platform', 1: 'db, vendorlib', 2: 'settings/objects', 3: 'common', 4: 'settings',
         5: 'the subsystems', 6: 'mainwindow, companion'}
WINDOWS = re.compile(r'(^|/)ui/|^platform/report/')
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SECTION = 'Files that include each other'


def layer(path):
    for prefix, rank in LAYERS:
        if path.startswith(prefix):
            return rank
    return SUBSYSTEMS


def program(path):
    return next((p for p in PROGRAMS if path.startswith(p)), None)


def without_windows(path):
    if WINDOWS.search(path):
        return False
    return ('/core/' in '/' + path or path.startswith(('db/', 'settings/objects/', 'vendorlib/'))
            or path.startswith('platform/'))


def unit(path):
    return os.path.splitext(path)[0]


def graph(scr):
    edges = {}
    for d, _, files in os.walk(scr):
        for f in sorted(files):
            if not f.endswith(('.cpp', '.h')):
                continue
            path = os.path.relpath(os.path.join(d, f), scr).replace(os.sep, '/')
            text = open(os.path.join(scr, path), encoding='utf-8').read()
            edges[path] = [(text.count('\n', 0, m.start()) + 1, m.group(1)) for m in INCLUDE.finditer(text)
                           if os.path.isfile(os.path.join(scr, m.group(1)))]
    return edges


def loops(edges):
    succ = {}
    for path, incs in edges.items():
        succ.setdefault(unit(path), set()).update(unit(t) for _, t in incs if unit(t) != unit(path))
    index, low, stack, on, found = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(succ.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = set()
            while True:
                w = stack.pop()
                on.discard(w)
                comp.add(w)
                if w == v:
                    break
            if len(comp) > 1:
                found.append(frozenset(comp))

    sys.setrecursionlimit(100000)
    for v in sorted(succ):
        if v not in index:
            visit(v)
    return set(found)


def named_loops(hacking):
    """The loops of HACKING.md's section: one per item of its list, the units in backquotes."""
    text = open(hacking, encoding='utf-8').read()
    start = text.find(SECTION)
    if start < 0:
        return None
    end = text.find('\n#', start)
    named = set()
    for item in re.split(r'\n- ', text[start:end if end > 0 else len(text)])[1:]:
        units = re.findall(r'`([\w/]+)`', item)
        if len(units) > 1:
            named.add(frozenset(units))
    return named


def main():
    args = sys.argv[1:]
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
    scr, hacking = os.path.join(root, 'Scr'), os.path.join(root, 'HACKING.md')
    while args:
        opt, value, args = args[0], args[1], args[2:]
        if opt == '--scr':
            scr = value
        elif opt == '--hacking':
            hacking = value
        else:
            sys.exit(__doc__)
    edges = graph(scr)
    errors = []
    for path, incs in sorted(edges.items()):
        for line, target in incs:
            if layer(target) > layer(path):
                errors.append('Scr/%s:%d: includes %s, of a higher layer (%s above %s)' % (
                    path, line, target, NAMES[layer(target)], NAMES[layer(path)]))
            elif program(path) and program(target) and program(path) != program(target):
                errors.append('Scr/%s:%d: includes %s, of the other program' % (path, line, target))
            elif without_windows(path) and WINDOWS.search(target):
                errors.append('Scr/%s:%d: includes %s, a window unit, from rules without windows' % (
                    path, line, target))
    found = loops(edges)
    named = named_loops(hacking)
    if named is None:
        errors.append('%s has no section "%s"' % (hacking, SECTION))
    else:
        for l in sorted(found - named, key=sorted):
            errors.append('these files include each other and %s does not name them under "%s": %s' % (
                os.path.basename(hacking), SECTION, ', '.join(sorted(l))))
        for l in sorted(named - found, key=sorted):
            errors.append('%s names a loop that no longer is one: %s' % (os.path.basename(hacking),
                                                                          ', '.join(sorted(l))))
    for e in errors:
        print(e)
    if errors:
        sys.exit(1)
    print('%d files, %d includes, no include from a lower layer to a higher one; %d loops, as named' % (
        len(edges), sum(len(i) for i in edges.values()), len(found)))


if __name__ == '__main__':
    main()
