/*
 * Detects whether a text is Qt HTML, RTF or plain, and gives it back as HTML or as bare text
 * through a QTextDocument.
 */
#include "common/ui/TexteRicheFenetres.h"

#include "platform/report/RtfText.h"

#include <QTextBlock>
#include <QTextDocument>

QString TTexteRicheFenetres::EnHtml(const QString& texte) {
    if (EstTexteRicheQt(texte))
        return texte;
    QTextDocument doc;
    if (rpt::isRtf(texte))
        doc.setHtml(rpt::rtfToHtml(texte));
    else
        doc.setPlainText(texte);
    return doc.toHtml();
}

QString TTexteRicheFenetres::TexteBrut(const QString& texte) {
    QTextDocument doc;
    if (EstTexteRicheQt(texte))
        doc.setHtml(texte);
    else if (rpt::isRtf(texte))
        doc.setHtml(rpt::rtfToHtml(texte));
    else
        doc.setPlainText(texte);
    QString brut;
    // Blocks are joined with nothing between them: paragraphs ab and cd give abcd.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        brut += b.text();
    return brut;
}
