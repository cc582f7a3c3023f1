#include "mail/ui/clRVSendMail.h"

#include "mail/ui/DocumentMail.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <memory>

namespace {

// A picture's bytes as the message carries it: JPEG, PNG and GIF as they are, any other in JPEG.
struct ImageCodee {
    QByteArray donnees;
    QByteArray type;
    QString extension;
};

ImageCodee coder(const QByteArray& brutes, const QImage& image) {
    if (!brutes.isEmpty()) {
        QBuffer b;
        b.setData(brutes);
        b.open(QIODevice::ReadOnly);
        const QByteArray format = QImageReader(&b).format().toLower();
        if (format == "png")
            return {brutes, "image/png", QStringLiteral("png")};
        if (format == "gif")
            return {brutes, "image/gif", QStringLiteral("gif")};
        if (format == "jpeg" || format == "jpg")
            return {brutes, "image/jpeg", QStringLiteral("jpg")};
    }
    QImage source = image.isNull() ? QImage::fromData(brutes) : image;
    if (source.isNull())
        throw Mime::EMimeError(QStringLiteral("Une image du message ne peut pas être convertie"));
    // A picture with transparency is laid on white, as a JPEG cannot keep it.
    if (source.hasAlphaChannel()) {
        QImage fond(source.size(), QImage::Format_RGB32);
        fond.fill(Qt::white);
        QPainter(&fond).drawImage(0, 0, source);
        source = fond;
    }
    QByteArray jpeg;
    QBuffer b(&jpeg);
    b.open(QIODevice::WriteOnly);
    if (!source.save(&b, "JPG", 90))
        throw Mime::EMimeError(QStringLiteral("Une image du message ne peut pas être convertie"));
    return {jpeg, "image/jpeg", QStringLiteral("jpg")};
}

} // namespace

QString CouperLignes(const QString& texte, int largeur) {
    QStringList out;
    for (QString ligne : texte.split(u'\n')) {
        while (ligne.size() > largeur) {
            qsizetype coupe = ligne.lastIndexOf(u' ', largeur);
            if (coupe <= 0) {
                out << ligne.left(largeur);
                ligne = ligne.mid(largeur);
            } else {
                out << ligne.left(coupe);
                ligne = ligne.mid(coupe + 1);
            }
        }
        out << ligne;
    }
    return out.join(u'\n');
}

QByteArray ConstruireMessageMail(const QTextDocument& document, const Mime::Entete& entete, int saveur,
                                 const QStringList& fichiers, bool texteBrut) {
    const std::unique_ptr<QTextDocument> copie(document.clone());
    // The editor's margin is the window's, not the message's: with the default one Qt writes the
    // body without a frame around it.
    copie->setDocumentMargin(QTextDocument().documentMargin());
    QTextFrameFormat racine;
    racine.setMargin(copie->documentMargin());
    copie->rootFrame()->setFrameFormat(racine);
    const auto* mail = qobject_cast<const DocumentMail*>(&document);

    // Each picture once, under its new name, in the order the document shows them.
    QHash<QString, QString> noms;
    QList<Mime::Image> images;
    QList<std::pair<int, QTextImageFormat>> aRenommer;
    for (QTextBlock b = copie->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.isValid() || !f.charFormat().isImageFormat())
                continue;
            QTextImageFormat format = f.charFormat().toImageFormat();
            const QString ancien = format.name();
            if (!noms.contains(ancien)) {
                const QByteArray brutes = mail ? mail->Image(ancien) : QByteArray();
                const QImage image =
                    brutes.isEmpty()
                        ? document.resource(QTextDocument::ImageResource, QUrl(ancien)).value<QImage>()
                        : QImage();
                const ImageCodee c = coder(brutes, image);
                const QString nom = QStringLiteral("image%1.%2").arg(images.size() + 1).arg(c.extension);
                noms.insert(ancien, nom);
                images << Mime::Image{nom, c.type, c.donnees};
            }
            format.setName(noms.value(ancien));
            aRenommer << std::pair{f.position(), format};
            for (int i = 1; i < f.length(); ++i)
                aRenommer << std::pair{f.position() + i, format};
        }
    for (const auto& [position, format] : aRenommer) {
        QTextCursor c(copie.get());
        c.setPosition(position);
        c.setPosition(position + 1, QTextCursor::KeepAnchor);
        c.setCharFormat(format);
    }

    Mime::Construction m;
    m.entete = entete;
    QString plain = copie->toPlainText();
    plain.remove(QChar::ObjectReplacementCharacter);
    plain.replace(QChar::Nbsp, u' ');
    m.texte = CouperLignes(plain, 80);
    if (!texteBrut && (saveur == 0 || saveur == 1)) {
        m.html = copie->toHtml();
        m.images = images;
    }
    m.fichiers = fichiers;
    return Mime::Construire(m);
}
