#pragma once
#include <QString>

class QTextDocument;

// An answered or forwarded text prepared for quoting (CiterTexteRV): every paragraph of the
// document's top level is broken into lines of at most `largeur` characters, each line becoming
// a paragraph of its own (a list item keeps one bullet, its lines broken inside it), and the
// prefix is put at the start of every line, a line break already in a paragraph starting one too,
// in the style of the line's first text (the default style when the line starts with a picture).
// Tables are left as they are, their cells included.
void CiterTexteRV(const QString& prefixe, int largeur, QTextDocument& document);
