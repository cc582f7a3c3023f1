#!/usr/bin/env python3
"""The field-name check itself: on the program's sources and a file of planted names, it fails,
reports every misspelling of champs_plantes/Plantes.cpp and none of the names known there."""
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
PLANTED = ['DF_NUMM', 'MNT_FACT_REGLE', 'BIENS_TX_COTT_', 'VAL_%1_TRIMM']

r = subprocess.run([sys.executable, os.path.join(HERE, 'check_field_names.py'), '--root', ROOT,
                    os.path.join(ROOT, 'Scr'), os.path.join(HERE, 'champs_plantes')],
                   capture_output=True, text=True)
reported = re.findall(r'Plantes\.cpp:\d+: field "([^"]+)"', r.stdout)
errors = []
if r.returncode == 0:
    errors.append('the check passed on planted misspellings')
if sorted(reported) != sorted(PLANTED):
    errors.append('reported %s, planted %s' % (reported, PLANTED))
if re.search(r'^Scr/', r.stdout, re.M):
    errors.append('the program\'s own sources were reported:\n' + r.stdout)
if errors:
    print('\n'.join(errors))
    print(r.stdout + r.stderr)
    sys.exit(1)
print('the check reports the %d planted names and nothing else' % len(PLANTED))
