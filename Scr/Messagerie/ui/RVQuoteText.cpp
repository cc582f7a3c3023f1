#include "Messagerie/ui/RVQuoteText.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>

namespace {

// Where a text of that many characters breaks into lines of at most `largeur`: after the last
// blank that fits, or in the middle of a word longer than the line.
QList<int> coupures(const QString& t, int largeur) {
    QList<int> out;
    int debut = 0;
    while (t.size() - debut > largeur) {
        int coupe = int(t.lastIndexOf(u' ', debut + largeur - 1));
        if (coupe <= debut)
            coupe = debut + largeur;
        else
            ++coupe; // the blank stays at the end of its line
        out << coupe;
        debut = coupe;
    }
    return out;
}

QTextCharFormat formatDebut(const QTextBlock& b, int position) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (f.position() + f.length() <= position)
            continue;
        return f.charFormat().isImageFormat() ? QTextCharFormat() : f.charFormat();
    }
    return b.charFormat();
}

} // namespace

void CiterTexteRV(const QString& prefixe, int largeur, QTextDocument& document) {
    QList<int> debutsBlocs;
    for (auto it = document.rootFrame()->begin(); !it.atEnd(); ++it)
        if (!it.currentFrame()) // a table is a frame of its own: left alone
            debutsBlocs << it.currentBlock().position();
    QTextCursor c(&document);
    c.beginEditBlock();
    for (auto bloc = debutsBlocs.rbegin(); bloc != debutsBlocs.rend(); ++bloc) {
        const QTextBlock b = document.findBlock(*bloc);
        const QList<int> coupes = coupures(b.text(), largeur);
        const bool liste = b.textList() != nullptr;
        // From the last line to the first, so that the places before stay right.
        for (auto it = coupes.rbegin(); it != coupes.rend(); ++it) {
            const int position = b.position() + *it;
            c.setPosition(position);
            const QTextCharFormat format = formatDebut(document.findBlock(position), position);
            if (liste) {
                c.insertText(QString(QChar::LineSeparator), c.charFormat());
            } else {
                c.insertBlock(b.blockFormat(), c.charFormat());
            }
            c.insertText(prefixe, format);
        }
        c.setPosition(b.position());
        c.insertText(prefixe, formatDebut(b, b.position()));
    }
    c.endEditBlock();
}
