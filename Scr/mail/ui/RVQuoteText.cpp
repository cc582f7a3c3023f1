#include "mail/ui/RVQuoteText.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>

namespace {

// Where a line of text breaks into lines of at most `largeur` characters: after the last blank
// that fits, or in the middle of a word longer than the line. Positions from the line's start.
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

// The style of the text a line starts with (the default style when it starts with a picture).
QTextCharFormat formatDebut(const QTextBlock& b, int position) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (f.position() + f.length() <= position)
            continue;
        return f.charFormat().isImageFormat() ? QTextCharFormat() : f.charFormat();
    }
    return b.charFormat();
}

// One place of a block where a quoted line starts: a break to make (a new paragraph, or a new
// line inside a list item), or a line break already there.
struct Debut {
    int position; // in the block
    bool coupure;
};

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
        const QString texte = b.text();
        const bool liste = b.textList() != nullptr;
        const QTextBlockFormat format = b.blockFormat();
        QList<Debut> debuts;
        int ligne = 0;
        for (;;) {
            const int fin = int(texte.indexOf(QChar::LineSeparator, ligne));
            const int longueur = (fin < 0 ? int(texte.size()) : fin) - ligne;
            for (int coupe : coupures(texte.mid(ligne, longueur), largeur))
                debuts << Debut{ligne + coupe, true};
            if (fin < 0)
                break;
            ligne = fin + 1;
            debuts << Debut{ligne, false};
        }
        bool dernierePartie = true;
        // From the last line to the first, so that the places before stay right.
        for (auto it = debuts.rbegin(); it != debuts.rend(); ++it) {
            const int position = b.position() + it->position;
            const QTextCharFormat style = formatDebut(document.findBlock(position), position);
            c.setPosition(position);
            if (it->coupure && liste) {
                c.insertText(QString(QChar::LineSeparator), c.charFormat());
            } else if (it->coupure) {
                // The lines of one paragraph stay together: no space between them.
                QTextBlockFormat suite = format;
                suite.setTopMargin(0);
                if (!dernierePartie)
                    suite.setBottomMargin(0);
                c.insertBlock(suite, c.charFormat());
                dernierePartie = false;
            }
            c.insertText(prefixe, style);
        }
        c.setPosition(b.position());
        if (!dernierePartie) {
            QTextBlockFormat premier;
            premier.setBottomMargin(0);
            c.mergeBlockFormat(premier);
        }
        c.insertText(prefixe, formatDebut(b, b.position()));
    }
    c.endEditBlock();
}
