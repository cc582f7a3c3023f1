#pragma once
#include "mail/core/MessageMime.h"

#include <QHash>
#include <QStringList>
#include <QTextDocument>

// The document of the compose window. Its pictures are resources held in memory by name: those
// of a received HTML body by their "cid:" reference, those the user inserts by a name of their
// own. Nothing else is ever loaded: no file, no remote address, whatever the HTML names.
class DocumentMail : public QTextDocument {
    Q_OBJECT
public:
    explicit DocumentMail(QObject* parent = nullptr);

    // A picture's encoded bytes (PNG, JPEG, GIF, BMP…) under a name the HTML refers to.
    void AjouterImage(const QString& nom, const QByteArray& donnees);
    QByteArray Image(const QString& nom) const { return images_.value(nom); }
    bool AImage(const QString& nom) const { return images_.contains(nom); }

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QHash<QString, QByteArray> images_;
};

// The body of a message put into the document (ChargerMessageDansRV): its HTML body with the
// pictures of its parts, else its text body; the result is the sorted list of the "cid:"
// references of picture parts that the body does not show (those are attachments to list). A
// picture that cannot be read is left out of the body, and counts as shown.
QStringList ChargerMessageDansRV(const Mime::Message& message, DocumentMail& document);
