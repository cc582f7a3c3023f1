// The built-in mail client's windows: the mailbox on a small store, the compose window in its
// states (new, answer, read-only, plain text), the account settings page by page, the pickers and
// the wait window.
#include "Galerie.h"
#include "Messagerie/core/MMessagerie.h"
#include "Messagerie/core/MessageMime.h"
#include "Messagerie/core/ParamMessagerie.h"
#include "Messagerie/ui/DocumentMail.h"
#include "Messagerie/ui/FAttEnvoiMessage.h"
#include "Messagerie/ui/FChoixAdrMail.h"
#include "Messagerie/ui/FChoixContact.h"
#include "Messagerie/ui/FEnvoiMail_2.h"
#include "Messagerie/ui/FListMessage.h"
#include "Messagerie/ui/FParamMessagerie_2.h"
#include "Messagerie/ui/InstallationMessagerie.h"
#include "Messagerie/ui/RVQuoteText.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>

namespace {

Mime::Construction courrier(const QString& de, const QString& sujet, int priorite = Mime::PrioriteNormale) {
    Mime::Construction c;
    c.entete.expediteur = Mime::ParserAdresses(de).first();
    c.entete.a = Mime::ParserAdresses(QStringLiteral("Atelier Lune <contact@atelier-lune.fr>"));
    c.entete.sujet = sujet;
    c.entete.priorite = Mime::Priorite(priorite);
    c.texte = QStringLiteral(
        "Bonjour,\n\nPourriez-vous me faire parvenir un devis pour la pose de trois fenêtres "
        "en bois, ainsi que vos disponibilités pour le mois prochain ?\n\nCordialement,\nPaul Martin");
    c.html =
        QStringLiteral("<p>Bonjour,</p><p>Pourriez-vous me faire parvenir un devis pour la pose de trois "
                       "fenêtres en bois, ainsi que vos disponibilités pour le mois prochain ?</p>"
                       "<p>Cordialement,<br>Paul Martin</p>");
    return c;
}

std::unique_ptr<TMdMessagerie> module() {
    static TFenetresMessagerie fenetres;
    auto md = std::make_unique<TMdMessagerie>(&fenetres);
    md->Compte().Name = QStringLiteral("Atelier Lune");
    md->Compte().EMail = QStringLiteral("contact@atelier-lune.fr");
    const struct {
        const char* de;
        const char* sujet;
        int priorite;
        bool lu;
    } recus[] = {
        {"Paul Martin <paul.martin@exemple.fr>", "Demande de devis pour des fenêtres", 1, false},
        {"Mairie de Lyon <urbanisme@exemple.fr>", "Déclaration préalable de travaux – pièces à fournir", 2,
         true},
        {"Sophie Durand <s.durand@exemple.fr>", "Re: Facture FA-2024-00012", 1, true},
        {"Fournitures Bois & Cie <commandes@exemple.fr>", "Confirmation de votre commande n°4521", 0, false}};
    int i = 0;
    for (const auto& r : recus) {
        Mime::Construction c = courrier(QString::fromUtf8(r.de), QString::fromUtf8(r.sujet), r.priorite);
        c.entete.date = QDateTime(QDate(2024, 6, 3 + i), QTime(9 + i, 15));
        TclMailMessageItem* m = md->Messages().Add();
        m->SetMailMessage(Mime::Construire(c));
        m->SetStatus(msInbox);
        m->SetMarkedAsRead(r.lu);
        ++i;
    }
    md->Messages().Add()->SetStatus(msDraft);
    md->Messages().Add()->SetStatus(msSent);
    return md;
}

std::unique_ptr<TFrmEnvoiMail> composition(bool reponse) {
    auto w = std::make_unique<TFrmEnvoiMail>();
    Mime::Construction c = courrier(QStringLiteral("Paul Martin <paul.martin@exemple.fr>"),
                                    QStringLiteral("Demande de devis pour des fenêtres"));
    Mime::Message m = Mime::Lire(Mime::Construire(c));
    ChargerMessageDansRV(m, w->Document());
    if (reponse) {
        m.entete.a = {m.entete.expediteur};
        m.entete.sujet = QStringLiteral("Re: ") + m.entete.sujet;
        w->MessageVersFormulaire(m, {}, {});
        w->Citer(80);
        w->setWindowTitle(m.entete.sujet);
    } else {
        m.entete.a = Mime::ParserAdresses(QStringLiteral("Jean Dupont <jean.dupont@exemple.fr>"));
        m.entete.cc = Mime::ParserAdresses(QStringLiteral("compta@atelier-lune.fr"));
        m.entete.sujet = QStringLiteral("Votre devis DV-2024-00031");
        w->MessageVersFormulaire(m, {}, {});
        w->Document().setHtml(
            QStringLiteral("<p>Bonjour Monsieur Dupont,</p><p>Veuillez trouver ci-joint notre devis "
                           "pour la rénovation de votre terrasse.</p><p>Bien cordialement,<br>"
                           "<b>Atelier Lune</b></p>"));
        w->setWindowTitle(QStringLiteral("Nouveau message"));
    }
    return w;
}

TClientDataSet* contacts(const char* mail, const char* sel, bool interlocuteur) {
    static std::vector<std::unique_ptr<TClientDataSet>> listes;
    auto cds = std::make_unique<TClientDataSet>();
    cds->CreateField(QString::fromLatin1(mail), TFieldType::ftString, 100);
    if (interlocuteur)
        cds->CreateField(QStringLiteral("CLI_INTERLOCUTEUR"), TFieldType::ftString, 50);
    cds->CreateField(QString::fromLatin1(sel), TFieldType::ftString, 1);
    cds->CreateDataSet();
    const char* noms[] = {"Jean Dupont", "Marie Dupont", "Service comptable"};
    const char* adresses[] = {"jean.dupont@exemple.fr", "marie.dupont@exemple.fr", "compta@dupont-sarl.fr"};
    for (int i = 0; i < 3; ++i) {
        cds->Append();
        cds->FieldByName(QString::fromLatin1(mail)).SetValue(QString::fromLatin1(adresses[i]));
        if (interlocuteur)
            cds->FieldByName(QStringLiteral("CLI_INTERLOCUTEUR")).SetValue(QString::fromUtf8(noms[i]));
        cds->FieldByName(QString::fromLatin1(sel))
            .SetValue(i == 0 ? QStringLiteral("T") : QStringLiteral("F"));
        cds->Post();
    }
    cds->First();
    listes.push_back(std::move(cds));
    return listes.back().get();
}

} // namespace

BRV_GALERIE(TFrmListMessage, [] { return std::make_unique<TFrmListMessage>(module()); });
BRV_GALERIE(TFrmEnvoiMail, [] { return composition(false); });
BRV_GALERIE(TFrmEnvoiMailReponse, [] { return composition(true); });
BRV_GALERIE(TFrmEnvoiMailLecture, [] {
    auto w = composition(false);
    w->BtnEnregistrer->hide();
    w->ModeLecture(true);
    return w;
});
BRV_GALERIE(TFrmEnvoiMailTexteBrut, [] {
    auto w = composition(false);
    w->BtnTexteBrut->setText(QStringLiteral("Texte HTML"));
    return w;
});
BRV_GALERIE_PAGES(TFrmAccounts, "PcPages", [] {
    static TMdParamMessagerie md;
    return std::make_unique<TFrmAccounts>(md);
});
BRV_GALERIE(TFrmChoixContact, [] {
    return std::make_unique<TFrmChoixContact>(QStringLiteral("jean.dupont@exemple.fr"), QString(), QString(),
                                              0);
});
BRV_GALERIE(TFrmChoixAdrMail,
            [] { return std::make_unique<TFrmChoixAdrMail>(*contacts("CLI_MAIL", "CLI_SELECTION", true)); });
BRV_GALERIE(TFrmChoixAdrMailFou, [] {
    return std::make_unique<TFrmChoixAdrMailFou>(*contacts("FOU_MAIL", "FOU_SELECTION", false));
});
BRV_GALERIE(TFrmAttEnvoiMessage, [] {
    auto w = std::make_unique<TFrmAttEnvoiMessage>();
    w->setWindowModality(Qt::NonModal);
    w->lblMessage->setText(QStringLiteral("Envoi des messages"));
    w->ProgressBar->setValue(40);
    return w;
});
