#!/usr/bin/env python3
"""Writes 00_declarations.sql and 90_imports.sql from signatures.txt.

Run it again after changing signatures.txt:  python3 gen_procedures.py
"""
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
LINE = re.compile(r'^(\w+)\((.*?)\) -> \((.*?)\)(?: => (.*))?$')
MISSING = 'procédure non disponible : '
# The older editions write an empty date as the zero of their date type.
ZERO_DATE = "TIMESTAMP '1899-12-30 00:00:00'"
# Settings tables hold one row, ID 1: the imported row replaces it, whatever its identifier.
ONE_ROW = {'PARAM_EDT', 'PARAM_FIDELITE', 'PARAM_GENE_APPLI', 'IMPRESSION', 'SERV_PERS'}
# The mail settings hold one row too, whose ID is the route of the mails: 0 the desktop mail
# program, 1 to 5 the built-in client with a provider's settings; another value is the first.
ROUTE_ROW = {'PARAM_MAIL'}
ROUTES = (0, 5)
# The company is one row, whatever its name.
ONE_ROW_BY_KEY = {'ENTREPRISE'}
# Secrets arrive in the sealed form of the program's secret store ("sb1:" and base64) and are
# stored as they come; the refusals name the field for the user and never quote the value.
SEALED_PREFIX = 'sb1:'
SECRET_EXCEPTION = 'SECRET_NON_ENREGISTRABLE'
SECRET_LABELS = {
    ('PARAM_MAIL', 'PASSWORD'): 'Le mot de passe du compte de messagerie',
    ('PARAM_MAIL', 'PASSWORD_POP3'): 'Le mot de passe POP3 du compte de messagerie',
    ('PARAM_MAIL', 'PASSWORD_SMTP'): 'Le mot de passe SMTP du compte de messagerie',
    ('SERV_PERS', 'CLIENT_SECRET'): "Le secret client de l'API URSSAF",
}


def parse_params(text):
    params = []
    for item in [p.strip() for p in text.split(',') if p.strip()]:
        name, _, sqltype = item.partition(':')
        if not sqltype:
            sys.exit('no type for %s' % name)
        params.append((name, sqltype))
    return params


def read_signatures(path):
    procs = []
    for raw in open(path, encoding='utf-8'):
        line = raw.strip()
        if not line or line.startswith('#'):
            continue
        m = LINE.match(line)
        if not m:
            sys.exit('bad line: ' + line)
        name, ins, outs, directive = m.groups()
        procs.append({'name': name, 'in': parse_params(ins), 'out': parse_params(outs),
                      'directive': directive})
    names = [p['name'] for p in procs]
    if len(names) != len(set(names)):
        sys.exit('duplicate procedure names')
    return procs


def header(proc):
    text = 'CREATE OR ALTER PROCEDURE %s' % proc['name']
    if proc['in']:
        text += ' (\n' + ',\n'.join('  %s %s' % p for p in proc['in']) + ')'
    if proc['out']:
        text += '\nRETURNS (\n' + ',\n'.join('  %s %s' % p for p in proc['out']) + ')'
    return text + '\nAS\n'


def stub(proc):
    return header(proc) + "BEGIN\n  EXCEPTION PROCEDURE_NON_DISPONIBLE '%s%s';\nEND^\n" % (
        MISSING, proc['name'])


def column_widths():
    """(table, column) -> width of every text column of the schema manifest."""
    path = os.path.join(HERE, '..', 'schema', 'manifest.json')
    widths = {}
    for t in json.load(open(path, encoding='utf-8'))['tables']:
        for c in t['columns']:
            if c['type'] == 'VARCHAR':
                widths[(t['name'], c['name'])] = c['length']
    return widths


def sql_text(text):
    return "'" + text.replace("'", "''") + "'"


def secret_checks(proc, table, secrets, widths):
    """A secret parameter is wider than its column (a text blob), so that the procedure itself
    refuses what the column cannot hold instead of the engine failing on a truncation."""
    checks = ''
    types = dict(proc['in'])
    for name in secrets:
        label = SECRET_LABELS.get((table, name))
        width = widths.get((table, name))
        if not label or not width or not types.get(name, '').startswith('BLOB'):
            sys.exit('%s: %s needs a label, a text column and a text blob input' % (proc['name'], name))
        checks += ("  IF (CHAR_LENGTH(%s) > 0 AND %s NOT STARTING WITH '%s') THEN\n"
                   "    EXCEPTION %s %s;\n"
                   "  IF (CHAR_LENGTH(%s) > %d) THEN\n"
                   "    EXCEPTION %s %s;\n") % (
            name, name, SEALED_PREFIX, SECRET_EXCEPTION,
            sql_text(label + ' doit être chiffré pour être enregistré'),
            name, width, SECRET_EXCEPTION, sql_text(label + ' est trop long pour être enregistré'))
    return checks


def import_body(proc, widths):
    m = re.match(r'INSERT (\w+)(?: KEY\(([\w,]*)\))?(?: SKIP\(([\w,]*)\))?(?: SECRET\(([\w,]*)\))?$',
                 proc['directive'])
    if not m:
        sys.exit('bad directive for ' + proc['name'])
    table, key, skip, secret = m.group(1), m.group(2), m.group(3), m.group(4)
    skipped = set(skip.split(',')) if skip else set()
    cols = [(n, t) for n, t in proc['in'] if n not in skipped]
    values = []
    for name, sqltype in cols:
        if sqltype == 'TIMESTAMP':
            values.append('NULLIF(:%s, %s)' % (name, ZERO_DATE))
        else:
            values.append(':' + name)
    col_list = ', '.join(n for n, _ in cols)
    val_list = ', '.join(values)
    body = header(proc) + 'BEGIN\n'
    if secret:
        body += secret_checks(proc, table, secret.split(','), widths)
    if table in ROUTE_ROW:
        body += '  IF (ID IS NULL OR ID < %d OR ID > %d) THEN\n    ID = %d;\n' % (ROUTES[0], ROUTES[1], ROUTES[0])
    elif key == 'ID' and any(n == 'ID' for n, _ in cols):
        # a row sent without its identifier (or with 0) takes the next one, the settings row 1
        nxt = '1' if table in ONE_ROW else 'COALESCE((SELECT MAX(T.ID) FROM %s T), 0) + 1' % table
        body += '  IF (ID IS NULL OR ID = 0) THEN\n    ID = %s;\n' % nxt
    if key and (table in ONE_ROW | ROUTE_ROW | ONE_ROW_BY_KEY):
        # the table's one row: the one imported takes its place
        body += '  DELETE FROM %s WHERE %s;\n' % (
            table, ' OR '.join('%s IS DISTINCT FROM :%s' % (k, k) for k in key.split(',')))
    if key:
        body += '  UPDATE OR INSERT INTO %s (%s)\n  VALUES (%s)\n  MATCHING (%s);\n' % (
            table, col_list, val_list, key.replace(',', ', '))
    elif table.startswith('PARAM_'):
        # one-row settings table: the imported row replaces the current one
        body += '  DELETE FROM %s;\n  INSERT INTO %s (%s)\n  VALUES (%s);\n' % (
            table, table, col_list, val_list)
    else:
        body += '  INSERT INTO %s (%s)\n  VALUES (%s);\n' % (table, col_list, val_list)
    return body + 'END^\n'


def written_bodies():
    """Procedures that a family script (any other NN_*.sql) creates with their body."""
    names = set()
    for f in os.listdir(HERE):
        if f.endswith('.sql') and f not in ('00_declarations.sql', '90_imports.sql'):
            for m in re.finditer(r'^CREATE OR ALTER PROCEDURE (\w+)', open(os.path.join(HERE, f),
                                 encoding='utf-8').read(), re.M):
                names.add(m.group(1).upper())
    return names


def write(path, text):
    with open(path, 'w', encoding='utf-8', newline='\n') as f:
        f.write(text)


def main():
    procs = read_signatures(os.path.join(HERE, 'signatures.txt'))
    gen_note = '-- Written by gen_procedures.py from signatures.txt; do not edit.\n'
    decl = [gen_note,
            '-- The procedures whose body belongs to a later part of the program, with\n'
            '-- their exact parameters. Each refuses every call with\n'
            '-- PROCEDURE_NON_DISPONIBLE, so that a caller fails loudly instead of\n'
            '-- reading zeros. The family scripts that follow hold the other bodies.\n\n',
            "CREATE OR ALTER EXCEPTION PROCEDURE_NON_DISPONIBLE '%s';\n\n" % MISSING.rstrip(' :'),
            'SET TERM ^ ;\n\n']
    # Procedures with a body in a family script are left out here: each script creates a
    # procedure after those it calls, so the declarations only hold the bodies not written.
    written = written_bodies()
    decl += [stub(p) + '\n' for p in procs if not p['directive'] and p['name'].upper() not in written]
    decl.append('SET TERM ; ^\n')
    write(os.path.join(HERE, '00_declarations.sql'), ''.join(decl))

    imports = [gen_note,
               '-- Import of one row of an older edition: each procedure writes its row\n'
               '-- into the table of the same name, replacing a row with the same key.\n\n',
               "CREATE OR ALTER EXCEPTION %s 'secret non enregistrable';\n\n" % SECRET_EXCEPTION,
               'SET TERM ^ ;\n\n']
    widths = column_widths()
    imports += [import_body(p, widths) + '\n' for p in procs if p['directive']]
    imports.append('SET TERM ; ^\n')
    write(os.path.join(HERE, '90_imports.sql'), ''.join(imports))
    print('%d procedures, %d imports, %d not yet written' % (
        len(procs), sum(1 for p in procs if p['directive']),
        sum(1 for p in procs if not p['directive'] and p['name'].upper() not in written)))


if __name__ == '__main__':
    main()
