#!/usr/bin/env python3
"""Fails when a field name written as a literal in FieldByName("...") or FindField("...") is
no column of a table or view of Scr/db/schema/manifest.json, no output of a procedure of
Scr/db/procedures/signatures.txt, and no field the code itself declares.

The code declares fields in these forms only, read where they stand:
  - a column alias of an SQL text:             "... SUM(X) AS TOTAL ..."
  - an in-memory dataset's definition string:  "DF_NUM:S15;DF_LIG:I;MNT:F*"
  - a name given with its field type:          CreateField(QStringLiteral("M%1%2"), TFieldType::ftFloat),
                                               champ(cds, "DF_NUM", TFieldType::ftString), {"RAISOC", TFieldType::ftString, 60}
  - a list of names whose loop declares each:  for (const char* n : {"A", "B"}) cds.CreateField(...n...)
                                               for (const char* n : kNoms) champ(cds, n, ...) with kNoms[] = {"A", ...}
A literal followed by "+" is a prefix (some known name starts with it); "%1"... in a literal
stands for any text (QString::arg).

  check_field_names.py [--root DIR] [FOLDER...]   the folders to read (default: Scr under the root;
                                                  the tests' own tables are theirs)
"""
import json
import os
import re
import sys

LITERAL = r'(?:QStringLiteral\(|QLatin1String\(|QString::fromLatin1\(|QStringView\(|u8?)?"((?:[^"\\]|\\.)*)"'
USE = re.compile(r'\b(?:FieldByName|FindField)\(\s*' + LITERAL + r'(\)?\s*\+)?')
STRING = re.compile(r'"((?:[^"\\]|\\.)*)"')
# unquoted, the engine gives the alias in capitals
ALIAS = re.compile(r'\bAS\s+([A-Z][A-Z0-9_]*)\b', re.I)
# a name may mix cases (the editor's lines keep ARt_QTE)
DEFINITION = re.compile(r'^(?:[A-Za-z][A-Za-z0-9_]*:[A-Z]+[0-9]*\*?;)*[A-Za-z][A-Za-z0-9_]*:[A-Z]+[0-9]*\*?;?$')
TYPED = re.compile(LITERAL + r'\s*\)?\s*,\s*TFieldType::')
ARRAY = re.compile(r'\b(\w+)\s*\[\s*\]\s*=\s*\{([^}]*)\}', re.S)
LOOP = re.compile(r'for\s*\(\s*(?:const\s+)?char\s*\*\s*(?:const\s+)?(\w+)\s*:\s*(\{[^}]*\}|\w+)\s*\)', re.S)
DECLARES = re.compile(r'\bCreateField\(|\bchamp\(')


def strip_comments(text):
    """Comments out, literals kept (a "//" inside a literal stays)."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if c == '"':
            j = i + 1
            while j < n and text[j] != '"':
                j += 2 if text[j] == '\\' else 1
            out.append(text[i:j + 1])
            i = j + 1
        elif text.startswith('//', i):
            j = text.find('\n', i)
            i = n if j < 0 else j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            out.append('\n' * text.count('\n', i, n if j < 0 else j))
            i = n if j < 0 else j + 2
        elif c == "'":
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == '\\' else 1
            out.append(text[i:j + 1])
            i = j + 1
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def schema_names(root):
    names = set()
    manifest = json.load(open(os.path.join(root, 'Scr/db/schema/manifest.json'), encoding='utf-8'))
    for t in manifest['tables'] + manifest.get('views', []):
        names |= {c['name'] for c in t['columns']}
    # the outputs run to the parenthesis that closes them, past those of their types
    line = re.compile(r'^(\w+)\((.*?)\) -> \((.*?)\)(?:\s*=>.*)?$')
    for raw in open(os.path.join(root, 'Scr/db/procedures/signatures.txt'), encoding='utf-8'):
        m = line.match(raw.strip())
        if m:
            names |= {p.split(':')[0].strip() for p in m.group(3).split(',') if ':' in p}
    return names


def sources(folders):
    for folder in folders:
        for d, _, files in os.walk(folder):
            for f in sorted(files):
                if f.endswith(('.cpp', '.h')):
                    path = os.path.join(d, f)
                    yield path, strip_comments(open(path, encoding='utf-8').read())


def declared_names(text):
    """(names, patterns) the code of one file declares."""
    names, patterns = set(), set()

    def add(name):
        (patterns if '%' in name else names).add(name)

    for s in STRING.findall(text):
        names.update(a.upper() for a in ALIAS.findall(s))
        if DEFINITION.match(s):
            names.update(tok.split(':')[0] for tok in s.split(';') if tok)
    for m in TYPED.finditer(text):
        add(m.group(1))
    arrays = {m.group(1): STRING.findall(m.group(2)) for m in ARRAY.finditer(text)}
    for m in LOOP.finditer(text):
        body = text[m.end():text.find(';', m.end()) + 1]
        if not DECLARES.search(body):
            continue
        rng = m.group(2)
        for name in (STRING.findall(rng) if rng.startswith('{') else arrays.get(rng, [])):
            add(name)
        for name in STRING.findall(body):
            if '%' in name:
                add(name)
    return names, patterns


def as_regex(name):
    return re.compile('^' + re.sub(r'%[0-9]+', '.+', re.escape(name).replace('\\%', '%')) + '$')


def main():
    args = sys.argv[1:]
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
    if args[:1] == ['--root']:
        root, args = args[1], args[2:]
    folders = args or [os.path.join(root, 'Scr')]
    files = list(sources(folders))
    known = schema_names(root)
    patterns = set()
    uses = []
    for path, text in files:
        n, p = declared_names(text)
        known |= n
        patterns |= p
        for m in USE.finditer(text):
            line = text.count('\n', 0, m.start()) + 1
            uses.append((path, line, m.group(1), bool(m.group(2))))
    regexes = [as_regex(p) for p in patterns]
    bad = []
    for path, line, name, prefix in uses:
        if prefix:
            ok = any(k.startswith(name) for k in known)
        elif '%' in name:
            r = as_regex(name)
            ok = any(r.match(k) for k in known) or name in patterns
        else:
            ok = name in known or any(r.match(name) for r in regexes)
        if not ok:
            bad.append('%s:%d: field "%s" is no column of the schema, no view, no procedure output '
                       'and no field the code declares' % (os.path.relpath(path, root), line, name))
    for b in bad:
        print(b)
    if bad:
        sys.exit(1)
    print('%d field names checked' % len(uses))


if __name__ == '__main__':
    main()
