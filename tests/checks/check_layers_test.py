#!/usr/bin/env python3
"""The layer check itself: on the planted tree of couches_plantees/ it fails and reports exactly
the planted faults: three includes that go up or from rules to windows, one from a program's
folder to the other's, a loop its notes do not
name, and a loop they name that is none."""
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TREE = os.path.join(HERE, 'couches_plantees')
EXPECTED = [
    r'^Scr/clients/core/Regle\.h:3: includes clients/ui/Fenetre\.h, a window unit',
    r'^Scr/common/core/Service\.cpp:3: includes settings/core/Reglage\.h, of a higher layer',
    r'^Scr/setup/ui/Assistant\.cpp:2: includes mainwindow/core/Principale\.h, of a higher layer',
    r'^Scr/companion/ui/Fenetre\.cpp:3: includes mainwindow/core/Principale\.h, of the other program',
    r'^these files include each other .*: books/core/Premier, books/core/Second$',
    r'names a loop that no longer is one: books/core/Ancien, books/core/Disparu$',
]

r = subprocess.run([sys.executable, os.path.join(HERE, 'check_layers.py'), '--scr', os.path.join(TREE, 'Scr'),
                    '--hacking', os.path.join(TREE, 'README.md')], capture_output=True, text=True)
lines = [l for l in r.stdout.split('\n') if l]
errors = []
if r.returncode == 0:
    errors.append('the check passed on the planted tree')
for pattern in EXPECTED:
    if not any(re.search(pattern, l) for l in lines):
        errors.append('not reported: ' + pattern)
if len(lines) != len(EXPECTED):
    errors.append('%d lines reported, %d planted' % (len(lines), len(EXPECTED)))
if errors:
    print('\n'.join(errors))
    print(r.stdout + r.stderr)
    sys.exit(1)
print('the check reports the %d planted faults and nothing else' % len(EXPECTED))
