#pragma once
#include "mail/core/FenetresMessagerie.h"

#include <QByteArray>
#include <QString>
#include <functional>

class TFrmEnvoiMail;

// The routines that drive the compose window TFrmEnvoiMail on a message source, which they
// rewrite when the user sends (2) or keeps (1) the message; 0 when cancelled.

// A new message with the document attached (a copy in the attachments folder).
int NouveauMessageDocument(QByteArray& source, const QString& document, bool citer, int largeur, int saveur);
// A new message or a draft (mode 0), an answer to the sender (1), to all (2), a forward (3); the
// answers and the forward are written from `adresse` and quote the text at `largeur` characters.
int ComposerMessage(QByteArray& source, int mode, const QString& adresse, int saveur, int largeur);
// A received or sent message shown, read-only.
void VisualiserMessage(const QByteArray& source);

// The subject of an answer ("Re: " unless it begins so) and of a forward ("Fw: " always).
QString SujetReponse(const QString& sujet);
QString SujetTransfert(const QString& sujet);

// The compose routines as the mail data module asks for them.
class TComposeurMail : public IComposeurMail {
public:
    int NouveauMessageDocument(QByteArray& source, const QString& document, bool citer, int largeur,
                               int saveur) override;
    int ComposerMessage(QByteArray& source, int mode, const QString& adresse, int saveur,
                        int largeur) override;
    void VisualiserMessage(const QByteArray& source) override;
};
