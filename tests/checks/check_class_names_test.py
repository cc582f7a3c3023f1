#!/usr/bin/env python3
"""check_class_names.py reports a class defined twice outside a namespace, and only that: a
namespaced or nested class, a member defined out of its class, a forward declaration and a class
named in a comment or a string are not definitions."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'check_class_names.py')

FILES = {
    'a/Edition.h': 'class TEdition {\npublic:\n    ~TEdition();\n};\nnamespace n {\nclass TNom {};\n}\n',
    'b/Edition.h': 'class TEdition : public QObject {\n};\n',
    'b/Nom.cpp': 'namespace {\nclass TNom {\n};\n} // namespace\nstruct TAutre::Impl {\n};\n'
                 'class TAvance;\nvoid f() {\n    struct TNom {};\n}\n// class TNom {\nconst char* s = "class TNom {";\n',
    'c/Nom.h': 'namespace m {\nclass TNom {\n};\n}\nclass TAutre {\n    struct Impl;\n};\n',
}


def run(files):
    with tempfile.TemporaryDirectory() as scr:
        for name, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(scr, name)), exist_ok=True)
            with open(os.path.join(scr, name), 'w') as f:
                f.write(text)
        r = subprocess.run([sys.executable, CHECK, '--scr', scr], capture_output=True, text=True)
        return r.returncode, r.stdout


def main():
    code, out = run(FILES)
    lines = out.strip().splitlines()
    ok = code == 1 and len(lines) == 1 and lines[0].startswith('TEdition ') and \
        'a/Edition.h:1' in lines[0] and 'b/Edition.h:1' in lines[0]
    files = dict(FILES)
    del files['b/Edition.h']
    code2, out2 = run(files)
    ok = ok and code2 == 0 and out2 == ''
    if not ok:
        print('unexpected:', code, out, code2, out2)
    return 0 if ok else 1


if __name__ == '__main__':
    sys.exit(main())
