#!/usr/bin/env python3
"""Windows get their data from their openers.

Fails when
  - a data module publishes itself as a program-wide pointer (an `inline TMd…*& Name = AppContext…`
    reference, an `extern` TMd… pointer or QPointer, or a TMd… member of the application context),
    the central module MdBaseFactDev apart, which holds the program's connection;
  - the constructor of a window (any class of a Scr/*/ui folder but the data modules) names a
    program-wide data module, the central one included, in its initializer list or its body, or
    in a function of the same file that it calls (directly or through others: the builders of the
    pages): the opener passes what the window works on (HACKING.md, "How a window reaches its
    data"). What its handlers do later (the bodies of the lambdas it connects) is not its
    constructor's work.

  check_window_globals.py [ROOT]      checks the tree (default: the repository of this script)
  check_window_globals.py --self-test checks that planted faults are reported
"""
import pathlib
import re
import sys

CENTRAL = 'MdBaseFactDev'
PUBLISHED = re.compile(r'inline\s+(TMd\w*)\s*\*\s*&\s*(\w+)\s*=\s*AppContext\b')
EXTERN = re.compile(r'\bextern\s+(?:QPointer\s*<\s*(TMd\w*)\s*>|(TMd\w*)\s*\*)\s*(\w+)\s*;')
CONTEXT_MEMBER = re.compile(r'^\s*(TMd\w*)\s*\*\s*(\w+)\s*=', re.M)
CTOR = re.compile(r'^(?:[\w:<>]+::)?(T\w+)::\1\s*\(', re.M)
# A function defined at the start of a line (a member Class::name or a free function name).
FUNCTION = re.compile(r'^(?!\s)(?!(?:if|for|while|switch|return)\b)[\w:<>,*&\s]*?\b(?:(\w+)::)?(~?\w+)\s*\([^;{}]*\)\s*(?:const\s*)?(?:override\s*)?(?::[^{;]*)?\{', re.M)
CALL = re.compile(r'\b(\w+)\s*\(')


def strip_comments(text):
    text = re.sub(r'/\*.*?\*/', lambda m: '\n' * m.group(0).count('\n'), text, flags=re.S)
    text = re.sub(r'//[^\n]*', '', text)
    return re.sub(r'"(?:[^"\\\n]|\\.)*"', '""', text)


def constructors(text):
    """(class, line, text of the initializer list and body) of each constructor defined here."""
    for m in CTOR.finditer(text):
        cls = m.group(1)
        if cls.startswith('TMd'):
            continue  # a data module, not a window
        i = text.find('{', m.end())
        # the initializer list may hold braces: the body is the brace that opens a line's end
        # after the closing parenthesis of the parameters; walk the braces from the first one.
        depth = 0
        j = i
        start_body = None
        while j < len(text):
            c = text[j]
            if c == '{':
                depth += 1
            elif c == '}':
                depth -= 1
                if depth == 0:
                    # the initializer list's braces close on the same line; the body closes on a
                    # line of its own
                    line_start = text.rfind('\n', 0, j) + 1
                    if text[line_start:j].strip() == '':
                        start_body = j
                        break
            j += 1
        end = start_body if start_body is not None else j
        yield cls, text.count('\n', 0, m.start()) + 1, text[m.start():end]


LAMBDA = re.compile(r'\]\s*(?:\([^()]*(?:\([^()]*\)[^()]*)*\))?\s*(?:mutable\s*)?(?:->\s*[\w:<>*&\s]+?)?\s*\{')


def without_lambdas(text):
    """The text without the bodies of its lambdas: what runs later, in a handler, is left out."""
    out = []
    pos = 0
    while True:
        m = LAMBDA.search(text, pos)
        if not m:
            out.append(text[pos:])
            return ''.join(out)
        out.append(text[pos:m.end()])
        depth = 1
        j = m.end()
        while j < len(text) and depth:
            if text[j] == '{':
                depth += 1
            elif text[j] == '}':
                depth -= 1
            j += 1
        # keep the line count, so that the lines reported stay right
        out.append('\n' * text.count('\n', m.end(), j - 1) + '}')
        pos = j


def functions(text):
    """name -> [(line, text)] of the functions defined in the file, constructors apart."""
    found = {}
    for m in FUNCTION.finditer(text):
        cls, name = m.group(1), m.group(2)
        if name.startswith('~') or (cls and cls == name):
            continue
        i = m.end() - 1
        depth = 0
        j = i
        while j < len(text):
            if text[j] == '{':
                depth += 1
            elif text[j] == '}':
                depth -= 1
                if depth == 0:
                    break
            j += 1
        found.setdefault(name, []).append((text.count('\n', 0, m.start()) + 1, text[m.start():j]))
    return found


def check(root):
    root = pathlib.Path(root)
    faults = []
    modules = {CENTRAL}
    for path in sorted((root / 'Scr').rglob('*.h')):
        text = strip_comments(path.read_text(encoding='utf-8'))
        published = [m.group(2) for m in PUBLISHED.finditer(text)] + [m.group(3) for m in EXTERN.finditer(text)]
        for name in published:
            modules.add(name)
            if name != CENTRAL:
                faults.append(f'{path.relative_to(root)}: the data module {name} is published as a '
                              f'program-wide pointer; its window gets it from its opener')
    context = root / 'Scr/platform/context/ApplicationContext.h'
    if context.exists():
        for m in CONTEXT_MEMBER.finditer(strip_comments(context.read_text(encoding='utf-8'))):
            if m.group(2) != CENTRAL:
                faults.append(f'{context.relative_to(root)}: the context holds the data module {m.group(2)}')
    names = re.compile(r'\b(' + '|'.join(sorted(modules)) + r')\b|\bAppContext\s*\.\s*\w+\s*\.\s*(Md\w+)')
    for folder in sorted((root / 'Scr').glob('*/ui')):
        for path in sorted(list(folder.glob('*.cpp')) + list(folder.glob('*.h'))):
            text = strip_comments(path.read_text(encoding='utf-8'))
            bodies = functions(text)
            for cls, line, body in constructors(text):
                seen = set()
                todo = [(cls, line, body)]
                while todo:
                    where, start, text_ = todo.pop()
                    text_ = without_lambdas(text_)
                    for m in names.finditer(text_):
                        how = '' if where == cls else f' (through {where})'
                        faults.append(f'{path.relative_to(root)}:{start + text_.count(chr(10), 0, m.start())}: '
                                      f'the constructor of {cls}{how} reads the program-wide data module '
                                      f'{m.group(1) or m.group(2)}; its opener should pass what it needs')
                    for c in CALL.finditer(text_):
                        name = c.group(1)
                        if name in bodies and name not in seen and name != cls:
                            seen.add(name)
                            todo.extend((name, l, b) for l, b in bodies[name])
    return faults


def self_test():
    import tempfile
    with tempfile.TemporaryDirectory() as d:
        root = pathlib.Path(d)
        (root / 'Scr/clients/core').mkdir(parents=True)
        (root / 'Scr/clients/ui').mkdir(parents=True)
        (root / 'Scr/common/core').mkdir(parents=True)
        (root / 'Scr/common/core/MBaseFactDev.h').write_text(
            'inline TMdBaseFactDev*& MdBaseFactDev = AppContext.commun.MdBaseFactDev;\n')
        (root / 'Scr/clients/core/MClient.h').write_text(
            'inline TMdClient*& MdClient = AppContext.clients.MdClient;\n')
        (root / 'Scr/clients/ui/FListe.h').write_text('extern QPointer<TMdListe> MdListe;\n')
        (root / 'Scr/clients/ui/FCarte.cpp').write_text(
            'TFrmCarte::TFrmCarte(QWidget* parent) : TForm(parent), md_(MdClient) {\n'
            '    setObjectName(QStringLiteral("MdClient"));\n'
            '    q_ = MdBaseFactDev->Requete(QStringLiteral("QrClients"));\n'
            '}\n'
            'void TFrmCarte::Plus() {\n    MdBaseFactDev->Executer();\n}\n'
            'QWidget* TFrmBonne::page() {\n    return lier(MdClient);\n}\n'
            'TFrmBonne::TFrmBonne(TMdClient& md, QWidget* parent) : TForm(parent), md_(&md) {\n'
            '    // MdClient is given\n    md_->Ouvrir();\n    page();\n'
            '    connect(b, &QPushButton::clicked, this, [this](bool on) { MdBaseFactDev->Plus(on); });\n}\n')
        faults = check(root)
    expected = ['MdClient is published', 'MdListe is published', 'TFrmCarte reads the program-wide data module MdClient',
                'TFrmCarte reads the program-wide data module MdBaseFactDev',
                'TFrmBonne (through page) reads the program-wide data module MdClient']
    ok = True
    for e in expected:
        if not any(e.replace(' is published', '') in f and (' is published' not in e or 'published' in f)
                   for f in faults):
            print(f'self-test: not reported: {e}')
            ok = False
    if any('Plus' in f for f in faults) or len(faults) != 5:
        print('self-test: unexpected reports:\n  ' + '\n  '.join(faults))
        ok = False
    print('self-test: ' + ('the planted faults are reported' if ok else 'FAILED'))
    return ok


if __name__ == '__main__':
    if sys.argv[1:] == ['--self-test']:
        sys.exit(0 if self_test() else 1)
    root = sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2]
    faults = check(root)
    for f in faults:
        print(f)
    print(f'{len(faults)} window constructor(s) or context member(s) reaching a program-wide data module'
          if faults else 'no window constructor reads a program-wide data module')
    sys.exit(1 if faults else 0)
