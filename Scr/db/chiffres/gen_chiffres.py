#!/usr/bin/env python3
"""Writes, from chiffres_annuels.json, the scripts that carry the yearly figures into a new
database:

- ../seed/50_chiffres_annuels.sql: the rows a new database starts with, none forced: PERIODES
  (ceilings, rates 0, VALEUR_CA 2), CONT_FORM_PRO (rate 0), SEUILS_TVA (mainland thresholds)
  and RETRAITE (the four main activities);
- ../procedures/45_chiffres.sql: the procedures that give the figures to the others:
  TAUX_DEFAUT_PROFIL (the default contribution and income-tax rates of a profile, year by year),
  TAUX_DEFAUT_2009_2012 (those of 2012 for an activity code, as the yearly rate forms once read them),
  SEUILS_TVA_DEFAUT_ANNEES (the default VAT thresholds, year by year), PLAFONDS_DEFAUT_ANNEES (the
  turnover ceilings, year by year) and the ACRE functions ACCRE_DEBUT_2020 (the first start of
  activity of the 2020 scheme), ACCRE_FACTEUR (the factor of a period of the former scheme by the
  day it opens) and ACCRE_FACTEUR_2020 (the factor of the 2020 scheme by the start of activity).

Run it again after changing the figures or this script:  python3 gen_chiffres.py
Both outputs carry the digest of the figures and of this script; tests/db fails when a
committed output is stale. The program's rules read the figures file itself (a resource).
"""
import hashlib
import json
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, 'chiffres_annuels.json')
SEED = os.path.join(HERE, '..', 'seed', '50_chiffres_annuels.sql')
PROCS = os.path.join(HERE, '..', 'procedures', '45_chiffres.sql')
RANGE = re.compile(r'^(\d{4})?(?:(-)(\d{4})?)?$')


def digest():
    h = hashlib.sha256()
    for path in (DATA, os.path.abspath(__file__)):
        with open(path, 'rb') as f:
            h.update(f.read())
    return h.hexdigest()


def years_of(key, first, last):
    """The years a key covers: "2015", "2011-2013", "-2012" (from the first year)."""
    m = RANGE.match(key)
    if not m or not (m.group(1) or m.group(3)):
        raise SystemExit('bad year key: ' + key)
    start = int(m.group(1)) if m.group(1) else first
    end = int(m.group(3)) if m.group(3) else (start if not m.group(2) else last)
    return range(start, end + 1)


def by_year(table, first, last):
    out = {}
    for key, value in table.items():
        for y in years_of(key, first, last):
            if y in out:
                raise SystemExit('year %d twice in %s' % (y, key))
            out[y] = value
    return out


def num(v):
    """A figure as an exact SQL literal."""
    if v is None:
        return 'NULL'
    text = repr(float(v))
    return text[:-2] if text.endswith('.0') else text


def header(what):
    return ('-- Written by chiffres/gen_chiffres.py from chiffres/chiffres_annuels.json; do not edit.\n'
            '-- Figures digest: %s\n--\n%s\n' % (digest(), what))


def seed(d, first, last):
    out = [header('-- The yearly rows a new database starts with, none of them forced: the rate\n'
                  '-- rows get their rates from the company\'s profile when the settings are saved.\n'
                  '-- Sources: ' + d['sources'])]
    plafonds = by_year(d['plafonds'], first, last)
    zeros = ['BIENS_COTIS', 'BIENS_IMPOTS', 'SERV_COTIS', 'SERV_IMPOTS', 'TFC_BIENS_COTIS', 'TFC_SERV_COTIS',
             'TX_CONT_FP', 'TX_COT_BIENS_PER1', 'TX_IMP_BIENS_PER1', 'TX_COT_BIENS_PER2', 'TX_IMP_BIENS_PER2',
             'TX_COT_SERV_PER1', 'TX_IMP_SERV_PER1', 'TX_COT_SERV_PER2', 'TX_IMP_SERV_PER2',
             'TAUX_BIENS_1_DOM', 'TAUX_BIENS_2_DOM', 'TAUX_BIENS_3_DOM', 'TAUX_SERV_1_DOM', 'TAUX_SERV_2_DOM',
             'TAUX_SERV_3_DOM', 'NB_EXO', 'NB_TRIM_PREM_PER']
    out.append('\n-- PERIODES: the turnover ceilings of goods and services\n')
    for y in range(first, last + 1):
        biens, services = plafonds[y]
        out.append('INSERT INTO PERIODES (ANNEE, BIENS_SEUIL, SERV_SEUIL, %s, VALEUR_CA, FORCER_TAUX) '
                   'VALUES (%d, %s, %s, %s, 2, \'F\');\n'
                   % (', '.join(zeros), y, num(biens), num(services), ', '.join(['0'] * len(zeros))))
    out.append('\n-- CONT_FORM_PRO\n')
    for y in range(first, last + 1):
        out.append('INSERT INTO CONT_FORM_PRO (ANNEE, TX_CONT_FORM, FORCER_TAUX) VALUES (%d, 0, \'F\');\n' % y)
    out.append('\n-- SEUILS_TVA: the mainland thresholds\n')
    for y, (b, s, tb, ts) in sorted(by_year(d['seuils_tva'], first, last).items()):
        out.append('INSERT INTO SEUILS_TVA (ANNEE, SEUILS_TVA_BIENS, SEUILS_TVA_SERVICES, '
                   'SEUILS_TVA_TOLERANCE_BIENS, SEUILS_TVA_TOLERANCE_SERVICES, FORCER_TAUX) '
                   'VALUES (%d, %s, %s, %s, %s, \'F\');\n' % (y, num(b), num(s), num(tb), num(ts)))
    out.append('\n-- RETRAITE: the four main activities\n')
    abattements = d['retraite_abattements']
    for y, row in sorted((int(k), v) for k, v in d['retraite'].items()):
        bases = row['bases']
        for lettre in ('C', 'A', 'L', 'R'):
            v = row[lettre]
            out.append('INSERT INTO RETRAITE (ANNEE, ACTIVITE, ABATTEMENT, VAL_1_TRIM, VAL_2_TRIM, VAL_3_TRIM, '
                       'VAL_4_TRIM, VAL_1_TRIM_BASE, VAL_2_TRIM_BASE, VAL_3_TRIM_BASE, VAL_4_TRIM_BASE, '
                       'SMIC_BRUTH, COEF_MULTI, FORCER_MONTANTS) VALUES (%d, \'%s\', %s, %s, %s, %s, %s, %s, '
                       '%s, %s, %s, %s, %d, \'F\');\n'
                       % (y, lettre, num(abattements[lettre]), *[num(x) for x in v], *[num(x) for x in bases],
                          num(row['smic']), row['coefficient']))
    return ''.join(out)


def value_sql(v, series_vars, impots):
    if isinstance(v, str):
        if v in series_vars:
            return v
        if v in impots:
            return num(impots[v])
        raise SystemExit('unknown figure ' + v)
    return num(v)


def procedures(d, first, last):
    series = {name: by_year(t, first, last) for name, t in d['series'].items()}
    impots = d['impots']
    out = [header('-- The figures of the yearly tables as the procedures read them.'), '\nSET TERM ^ ;\n\n']

    # TAUX_DEFAUT_PROFIL
    decl = ''.join('  DECLARE %s DOUBLE PRECISION;\n' % n for n in series)
    out.append('-- The default contribution and income-tax rates of an activity profile, one row per\n'
               '-- year of the figures: GROUPE 0 (and no rate) for a code without profile; a rate is\n'
               '-- NULL for a year its series has no figure of.\n'
               'CREATE OR ALTER PROCEDURE TAUX_DEFAUT_PROFIL (\n'
               '  ACTIVITE INTEGER,\n  ENT_CIPAV_PRINC VARCHAR(1))\n'
               'RETURNS (\n  ANNEE INTEGER,\n  GROUPE INTEGER,\n  BIENS_COTIS DOUBLE PRECISION,\n'
               '  BIENS_IMPOTS DOUBLE PRECISION,\n  SERV_COTIS DOUBLE PRECISION,\n'
               '  SERV_IMPOTS DOUBLE PRECISION)\nAS\n' + decl + 'BEGIN\n')
    out.append('  ANNEE = %d;\n  WHILE (ANNEE <= %d) DO\n  BEGIN\n' % (first, last))
    for name, values in series.items():
        cases = ' '.join('WHEN %d THEN %s' % (y, num(v)) for y, v in sorted(values.items()))
        out.append('    %s = CASE ANNEE %s ELSE NULL END;\n' % (name, cases))
    out.append('    GROUPE = 0;\n    BIENS_COTIS = NULL;\n    BIENS_IMPOTS = NULL;\n'
               '    SERV_COTIS = NULL;\n    SERV_IMPOTS = NULL;\n')
    first_branch = True
    for p in d['profils']:
        cond = 'ACTIVITE IN (%s)' % ', '.join(str(c) for c in p['codes'])
        out.append('    %sIF (%s) THEN\n    BEGIN\n' % ('' if first_branch else 'ELSE ', cond))
        first_branch = False
        biens = value_sql(p['BIENS_COTIS'], series, impots)
        if 'BIENS_COTIS_CIPAV' in p:
            biens = "IIF(ENT_CIPAV_PRINC = 'T', %s, %s)" % (value_sql(p['BIENS_COTIS_CIPAV'], series, impots),
                                                         biens)
        out.append('      GROUPE = %d;\n      BIENS_COTIS = %s;\n      BIENS_IMPOTS = %s;\n'
                   '      SERV_COTIS = %s;\n      SERV_IMPOTS = %s;\n    END\n'
                   % (p['groupe'], biens, value_sql(p['BIENS_IMPOTS'], series, impots),
                      value_sql(p['SERV_COTIS'], series, impots), value_sql(p['SERV_IMPOTS'], series, impots)))
    out.append('    SUSPEND;\n    ANNEE = ANNEE + 1;\n  END\nEND^\n\n')

    # TAUX_DEFAUT_2009_2012: the defaults of 2012, one set of rates for the years 2009 to 2012,
    # through the interface of the per-year procedures (ACTIVITE in; the rates, the exemption
    # counts, the training rate, the overseas dates and period rates out, zero when none): what
    # the profile refresh writes into a row of 2012.
    an = 2012
    def figure(v):
        if isinstance(v, str) and v in series:
            x = series[v].get(an)
            return num(x) if x is not None else '0'
        return value_sql(v, series, impots)
    sorties = ['BIENS_COTIS', 'BIENS_IMPOTS', 'DATE_1_DOM', 'DATE_2_DOM', 'DATE_3_DOM', 'NB_EXO',
               'NB_TRIM_PREM_PER', 'SERV_COTIS', 'SERV_IMPOTS', 'TAUX_BIENS_1_DOM', 'TAUX_BIENS_2_DOM',
               'TAUX_BIENS_3_DOM', 'TAUX_SERV_1_DOM', 'TAUX_SERV_2_DOM', 'TAUX_SERV_3_DOM', 'TFC_BIENS_COTIS',
               'TFC_SERV_COTIS', 'TX_CONT_FP', 'TX_COT_BIENS_PER1', 'TX_COT_BIENS_PER2', 'TX_COT_SERV_PER1',
               'TX_COT_SERV_PER2', 'TX_IMP_BIENS_PER1', 'TX_IMP_BIENS_PER2', 'TX_IMP_SERV_PER1',
               'TX_IMP_SERV_PER2']
    types = {n: ('TIMESTAMP' if n.startswith('DATE_') else 'INTEGER' if n.startswith('NB_') else 'DOUBLE PRECISION')
             for n in sorties}
    out.append('-- The default rates of the years 2009 to 2012 (those of 2012) for an activity code, with\n'
               '-- the company\'s overseas dates for an overseas code; every output zero (the dates NULL)\n'
               '-- for a code without profile or a rate without figure.\n'
               'CREATE OR ALTER PROCEDURE TAUX_DEFAUT_2009_2012 (\n  ACTIVITE INTEGER)\nRETURNS (\n'
               + ',\n'.join('  %s %s' % (n, types[n]) for n in sorties) + ')\nAS\nBEGIN\n')
    out.append(''.join('  %s = %s;\n' % (n, 'NULL' if types[n] == 'TIMESTAMP' else '0') for n in sorties))
    first_branch = True
    for p in d['profils']:
        cond = 'ACTIVITE IN (%s)' % ', '.join(str(c) for c in p['codes'])
        out.append('  %sIF (%s) THEN\n  BEGIN\n' % ('' if first_branch else 'ELSE ', cond))
        first_branch = False
        for n in ('BIENS_COTIS', 'BIENS_IMPOTS', 'SERV_COTIS', 'SERV_IMPOTS'):
            out.append('    %s = %s;\n' % (n, figure(p[n])))
        for n in ('NB_EXO', 'NB_TRIM_PREM_PER'):
            out.append('    %s = %d;\n' % (n, p.get(n, 0)))
        # The two periods of an overseas liberal profession, the company's overseas dates and the
        # three-period rates where the figures have them for the year.
        for n, v in sorted(p.get('periodes', {}).items()):
            out.append('    %s = %s;\n' % (n, figure(v)))
        if p['outre_mer']:
            out.append('    EXECUTE PROCEDURE CALCUL_DATE_DOM RETURNING_VALUES :DATE_1_DOM, :DATE_2_DOM, '
                       ':DATE_3_DOM;\n')
            taux = by_year(p.get('taux_dom', {}), first, last).get(an)
            if taux:
                for n, v in zip(('TAUX_BIENS_1_DOM', 'TAUX_BIENS_2_DOM', 'TAUX_BIENS_3_DOM', 'TAUX_SERV_1_DOM',
                                 'TAUX_SERV_2_DOM', 'TAUX_SERV_3_DOM'), taux):
                    out.append('    %s = %s;\n' % (n, num(v)))
        out.append('  END\n')
    f = d['formation']
    if an >= f['premiere_annee']:
        out.append('  IF (ACTIVITE BETWEEN 0 AND 4 OR ACTIVITE BETWEEN 10 AND 14) THEN\n    TX_CONT_FP = %s;\n'
                   '  ELSE IF (ACTIVITE BETWEEN 20 AND 24 OR ACTIVITE BETWEEN 30 AND 34) THEN\n    TX_CONT_FP = %s;\n'
                   '  ELSE IF (ACTIVITE BETWEEN 5 AND 7 OR ACTIVITE BETWEEN 15 AND 17 OR ACTIVITE BETWEEN 65 AND 67) '
                   'THEN\n    TX_CONT_FP = %s;\n'
                   % (num(f['artisan']), num(f['commercant']), num(f['liberal'])))
    out.append('END^\n\n')

    # SEUILS_TVA_DEFAUT_ANNEES
    base = by_year(d['seuils_tva'], first, last)
    mgr = by_year(d['seuils_tva_mgr'], first, last)
    cols = ['SEUILS_TVA_BIENS', 'SEUILS_TVA_SERVICES', 'SEUILS_TVA_TOLERANCE_BIENS',
            'SEUILS_TVA_TOLERANCE_SERVICES']
    out.append('-- The default VAT franchise and tolerance thresholds, one row per year; ENT_MGR "T": a\n'
               '-- company of Guadeloupe, Martinique or Réunion, which has its own in some years.\n'
               'CREATE OR ALTER PROCEDURE SEUILS_TVA_DEFAUT_ANNEES (\n  ENT_MGR VARCHAR(1))\n'
               'RETURNS (\n  ANNEE INTEGER,\n' + ',\n'.join('  %s DOUBLE PRECISION' % c for c in cols) +
               ')\nAS\nBEGIN\n')
    for y in sorted(base):
        def assign(values, indent):
            return ''.join('%s%s = %s;\n' % (indent, c, num(v)) for c, v in zip(cols, values))
        out.append('  ANNEE = %d;\n' % y)
        if y in mgr:
            out.append("  IF (ENT_MGR = 'T') THEN\n  BEGIN\n" + assign(mgr[y], '    ') +
                       '  END\n  ELSE\n  BEGIN\n' + assign(base[y], '    ') + '  END\n')
        else:
            out.append(assign(base[y], '  '))
        out.append('  SUSPEND;\n')
    out.append('END^\n\n')

    # PLAFONDS_DEFAUT_ANNEES
    plafonds = by_year(d['plafonds'], first, last)
    out.append('-- The default turnover ceilings of goods and services, one row per year.\n'
               'CREATE OR ALTER PROCEDURE PLAFONDS_DEFAUT_ANNEES\n'
               'RETURNS (\n  ANNEE INTEGER,\n  BIENS_SEUIL DOUBLE PRECISION,\n  SERV_SEUIL DOUBLE PRECISION)\n'
               'AS\nBEGIN\n')
    for y in range(first, last + 1):
        biens, services = plafonds[y]
        out.append('  ANNEE = %d;\n  BIENS_SEUIL = %s;\n  SERV_SEUIL = %s;\n  SUSPEND;\n'
                   % (y, num(biens), num(services)))
    out.append('END^\n\n')

    # The ACRE factors
    acre = d['acre']
    periodes = acre['periodes']
    depuis = acre['depuis_2020']
    def date_sql(text):
        if not re.match(r'^\d{4}-\d{2}-\d{2}$', text):
            raise SystemExit('bad date: ' + text)
        return "DATE '%s'" % text
    def facteurs(f):
        if len(f) != 3:
            raise SystemExit('three ACRE factors expected')
        return 'CASE PERIODE WHEN 1 THEN %s WHEN 2 THEN %s ELSE %s END' % tuple(num(x) for x in f)
    out.append('-- The first start of activity that falls under the ACRE scheme of 2020.\n'
               'CREATE OR ALTER FUNCTION ACCRE_DEBUT_2020\nRETURNS DATE\nAS\nBEGIN\n'
               '  RETURN %s;\nEND^\n\n' % date_sql(depuis['debut']))
    out.append('-- The factor of the contribution rates in a period (1 to 3) of the former ACRE scheme on a\n'
               '-- day of activity: the days from the change on take the new factors, whatever day their\n'
               '-- period opened; a day unknown takes the earlier factors.\n'
               'CREATE OR ALTER FUNCTION ACCRE_FACTEUR (\n  PERIODE INTEGER,\n  JOUR DATE)\n'
               'RETURNS DOUBLE PRECISION\nAS\nBEGIN\n'
               '  IF (JOUR >= %s) THEN\n    RETURN %s;\n  RETURN %s;\nEND^\n\n'
               % (date_sql(periodes['depuis']), facteurs(periodes['apres']), facteurs(periodes['avant'])))
    f2 = depuis['facteur_depuis']
    out.append('-- The factor of the contribution rates of the ACRE scheme of 2020, by the start of activity.\n'
               'CREATE OR ALTER FUNCTION ACCRE_FACTEUR_2020 (\n  DEBUT DATE)\n'
               'RETURNS DOUBLE PRECISION\nAS\nBEGIN\n'
               '  IF (DEBUT >= %s) THEN\n    RETURN %s;\n  RETURN %s;\nEND^\n\nSET TERM ; ^\n'
               % (date_sql(f2['date']), num(f2['facteur']), num(depuis['facteur'])))
    return ''.join(out)


def write(path, text):
    with open(path, 'w', encoding='utf-8', newline='\n') as f:
        f.write(text)


def main():
    with open(DATA, encoding='utf-8') as f:
        d = json.load(f)
    first, last = d['annees']
    write(SEED, seed(d, first, last))
    write(PROCS, procedures(d, first, last))
    print('figures %d to %d written' % (first, last))


if __name__ == '__main__':
    main()
