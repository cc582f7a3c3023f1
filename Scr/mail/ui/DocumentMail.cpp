#include "mail/ui/DocumentMail.h"

#include <QImage>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFragment>
#include <QUrl>

DocumentMail::DocumentMail(QObject* parent) : QTextDocument(parent) {}

void DocumentMail::AjouterImage(const QString& nom, const QByteArray& donnees) {
    images_.insert(nom, donnees);
    addResource(QTextDocument::ImageResource, QUrl(nom), QImage::fromData(donnees));
}

QVariant DocumentMail::loadResource(int type, const QUrl& name) {
    if (type == QTextDocument::ImageResource) {
        const auto it = images_.constFind(name.toString());
        if (it != images_.constEnd())
            return QImage::fromData(*it);
    }
    return {}; // nothing from a file or the network
}

namespace {

// The pictures of a document with their place, in document order (tables included).
struct PlaceImage {
    int position;
    QString nom;
};
QList<PlaceImage> images(const QTextDocument& doc) {
    QList<PlaceImage> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.isValid() && f.charFormat().isImageFormat())
                for (int i = 0; i < f.length(); ++i)
                    out << PlaceImage{f.position() + i, f.charFormat().toImageFormat().name()};
        }
    return out;
}

} // namespace

QStringList ChargerMessageDansRV(const Mime::Message& message, DocumentMail& document) {
    document.clear();
    QStringList references;
    if (message.aHtml) {
        for (const Mime::Partie& p : message.parties)
            if (p.image() && !p.contentId.isEmpty()) {
                const QString ref = QStringLiteral("cid:") + p.contentId;
                document.AjouterImage(ref, p.donnees);
                references << ref;
            }
        document.setHtml(message.html);
        QSet<QString> montrees;
        QList<int> illisibles;
        for (const PlaceImage& im : images(document)) {
            montrees.insert(im.nom);
            if (QImage::fromData(document.Image(im.nom)).isNull())
                illisibles << im.position;
        }
        // From the end, so that the places before stay right.
        for (auto it = illisibles.rbegin(); it != illisibles.rend(); ++it) {
            QTextCursor c(&document);
            c.setPosition(*it);
            c.setPosition(*it + 1, QTextCursor::KeepAnchor);
            c.removeSelectedText();
        }
        QStringList nonMontrees;
        for (const QString& r : references)
            if (!montrees.contains(r))
                nonMontrees << r;
        nonMontrees.sort();
        return nonMontrees;
    }
    if (message.aTexte)
        document.setPlainText(message.texte);
    return {};
}
