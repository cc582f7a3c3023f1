#!/usr/bin/env python3
"""A procedure call misspelled fails the build: builds the throwaway sources of appels_types/
(targets check_typed_*, left out of the normal build) in the build tree. The correct one
builds; each misspelled one fails with the compiler naming the generated declaration it missed
(db/procedures/<Family>.h, namespace Bdd).

  check_typed_calls.py BUILD_DIR [CMAKE]
"""
import re
import subprocess
import sys

CASES = [
    ('check_typed_correct', None),
    ('check_typed_procedure', r"'CALCUL_MONTANT_FAKT' is not a member of 'Bdd'; did you mean 'CALCUL_MONTANT_FACT'"),
    ('check_typed_output', r"'struct Bdd::CALCUL_MONTANT_FACT_Sorties' has no member named 'MONTANTT'; "
                           r"did you mean 'MONTANT'"),
    ('check_typed_input', r"Bdd::CALCUL_MONTANT_FACT_Entrees"),
]


def main():
    build = sys.argv[1]
    cmake = sys.argv[2] if len(sys.argv) > 2 else 'cmake'
    errors = []
    for target, expected in CASES:
        r = subprocess.run([cmake, '--build', build, '--target', target], capture_output=True, text=True)
        out = (r.stdout + r.stderr).replace('\u2018', "'").replace('\u2019', "'")
        if expected is None:
            if r.returncode != 0:
                errors.append('%s does not build:\n%s' % (target, out))
            else:
                print('%s: builds' % target)
        elif r.returncode == 0:
            errors.append('%s builds: a misspelled call went through' % target)
        elif not re.search(expected, out):
            errors.append('%s fails, but not on its misspelling (%s):\n%s' % (target, expected, out))
        else:
            print('%s: refused as expected' % target)
    if errors:
        print('\n'.join(errors))
        sys.exit(1)


if __name__ == '__main__':
    main()
