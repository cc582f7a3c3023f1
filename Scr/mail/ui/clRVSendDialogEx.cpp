#include "mail/ui/clRVSendDialogEx.h"

#include "mail/core/MMessagerie.h"
#include "mail/ui/DocumentMail.h"
#include "mail/ui/FEnvoiMail_2.h"
#include "mail/ui/clRVSendMail.h"

#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextEdit>

namespace {

// Shows the window and, on send or keep, builds the message from it into the source.
int executer(TFrmEnvoiMail& fenetre, QByteArray& source, int saveur) {
    const int resultat = fenetre.exec();
    if (resultat != rcEnvoyer && resultat != rcBrouillon)
        return rcAnnule;
    QStringList pieces;
    const Mime::Entete entete = fenetre.FormulaireVersMessage(pieces);
    fenetre.rve->textCursor().clearSelection();
    source = ConstruireMessageMail(fenetre.Document(), entete, saveur, pieces, fenetre.TexteBrut());
    return resultat;
}

Mime::Message lire(const QByteArray& source) {
    // A draft of header lines only is a message without a body.
    return Mime::Lire(source.contains("\r\n\r\n") || source.contains("\n\n") ? source : source + "\r\n");
}

} // namespace

QString SujetReponse(const QString& sujet) {
    return sujet.left(4).toLower() == QLatin1String("re: ") ? sujet : QStringLiteral("Re: ") + sujet;
}

QString SujetTransfert(const QString& sujet) {
    return QStringLiteral("Fw: ") + sujet;
}

int NouveauMessageDocument(QByteArray& source, const QString& document, bool citer, int largeur, int saveur) {
    const Mime::Message message = lire(source);
    TFrmEnvoiMail fenetre(QApplication::activeWindow());
    const auto nettoyage = qScopeGuard([&fenetre] { fenetre.SupprimerPiecesJointes(); });
    fenetre.BtnEnregistrer->show();
    if (!document.isEmpty())
        fenetre.AjouterPieceJointe(document);
    const QStringList nonUtilisees = ChargerMessageDansRV(message, fenetre.Document());
    fenetre.MessageVersFormulaire(message, source, nonUtilisees);
    fenetre.setWindowTitle(QStringLiteral("Nouveau Message"));
    if (citer)
        fenetre.Citer(largeur);
    return executer(fenetre, source, saveur);
}

int ComposerMessage(QByteArray& source, int mode, const QString& adresse, int saveur, int largeur) {
    Mime::Message message = lire(source);
    TFrmEnvoiMail fenetre(QApplication::activeWindow());
    const auto nettoyage = qScopeGuard([&fenetre] { fenetre.SupprimerPiecesJointes(); });
    const QStringList nonUtilisees = ChargerMessageDansRV(message, fenetre.Document());
    Mime::Entete& e = message.entete;
    const Mime::Adresses moi = Mime::ParserAdresses(adresse);
    switch (mode) {
    case mcRepondre:
        e.a = {e.expediteur};
        e.cc.clear();
        e.cci.clear();
        e.sujet = SujetReponse(e.sujet);
        break;
    case mcRepondreATous:
        e.a.append(e.expediteur);
        e.cci.clear();
        e.sujet = SujetReponse(e.sujet);
        break;
    case mcTransferer:
        e.a.clear();
        e.cc.clear();
        e.cci.clear();
        e.sujet = SujetTransfert(e.sujet);
        break;
    default:
        break;
    }
    if (mode != mcNouveau && !moi.isEmpty())
        e.expediteur = moi.first();
    fenetre.MessageVersFormulaire(message, source, nonUtilisees);
    fenetre.setWindowTitle(mode == mcNouveau ? QStringLiteral("Nouveau message") : e.sujet);
    if (mode != mcNouveau)
        fenetre.Citer(largeur);
    return executer(fenetre, source, saveur);
}

void VisualiserMessage(const QByteArray& source) {
    const Mime::Message message = lire(source);
    TFrmEnvoiMail fenetre(QApplication::activeWindow());
    const auto nettoyage = qScopeGuard([&fenetre] { fenetre.SupprimerPiecesJointes(); });
    fenetre.BtnEnregistrer->hide();
    const QStringList nonUtilisees = ChargerMessageDansRV(message, fenetre.Document());
    fenetre.MessageVersFormulaire(message, source, nonUtilisees);
    fenetre.ModeLecture(true);
    fenetre.exec();
}

int TComposeurMail::NouveauMessageDocument(QByteArray& source, const QString& document, bool citer,
                                           int largeur, int saveur) {
    return ::NouveauMessageDocument(source, document, citer, largeur, saveur);
}

int TComposeurMail::ComposerMessage(QByteArray& source, int mode, const QString& adresse, int saveur,
                                    int largeur) {
    return ::ComposerMessage(source, mode, adresse, saveur, largeur);
}

void TComposeurMail::VisualiserMessage(const QByteArray& source) {
    ::VisualiserMessage(source);
}
