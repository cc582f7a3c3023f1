#include "MessagerieFixture.h"

namespace {

// The mailbox's list as the module fills it.
struct BoiteTest : IBoiteMail {
    QStringList lignes;
    QList<TclMailMessageStatus> dossiers;
    bool occupee = false;
    void ViderListe() override { lignes.clear(); }
    void AjouterLigne(TclMailMessageItem*, const QString& de, const QString& objet, const QString& date,
                      int icone) override {
        lignes << QStringLiteral("%1|%2|%3|%4").arg(de, objet).arg(date.isEmpty() ? "-" : "d").arg(icone);
    }
    void SuspendreListe(bool) override {}
    void SelectionnerDossier(TclMailMessageStatus d) override { dossiers << d; }
    bool Occupee() const override { return occupee; }
    void SetOccupee(bool o) override { occupee = o; }
};

TclMailMessageItem* recu(Messagerie& m, const QByteArray& entete) {
    TclMailMessageItem* r = m.md->Messages().Add();
    r->SetMailMessage(entete + "\r\n\r\ncorps\r\n");
    r->SetStatus(msInbox);
    r->SetUID(QStringLiteral("uid-1"));
    return r;
}

TEST(Boite, AFolderListsItsMessagesWithSenderSubjectDateAndPriorityIcon) {
    Messagerie m;
    BoiteTest boite;
    m.md->SetBoite(&boite);
    recu(m, "From: Paul Martin <paul@martin.fr>\r\nSubject: Urgent\r\nX-Priority: 1\r\nDate: Mon, 3 Jun 2024 "
            "10:00:00 +0200");
    recu(m, "From: paul@martin.fr\r\nSubject: Plus tard\r\nX-Priority: 5");
    recu(m, "From: \"Martin, Paul\" <paul@martin.fr>\r\nSubject: =?utf-8?q?R=C3=A9ponse?=");
    m.message(QStringLiteral("a@b.fr"), QStringLiteral("brouillon"), msDraft);
    m.md->AfficherDossier(msInbox);
    EXPECT_EQ(boite.lignes,
              (QStringList{"Paul Martin <paul@martin.fr>|Urgent|d|1", "paul@martin.fr|Plus tard|-|2",
                           "\"Martin, Paul\" <paul@martin.fr>|Réponse|-|-1"}));
}

TEST(Boite, AnswersAndForwardsAreNewDraftsAndCancellingLeavesTheStoreAsItWas) {
    struct Cas {
        int mode;
        int resultat;
        int nombre;          // messages stored afterwards
        const char* attendu; // the compose call
    };
    for (const Cas& c : {Cas{mcRepondre, rcAnnule, 1, "composer 1 Atelier Lune <contact@lune.fr>"},
                         Cas{mcRepondreATous, rcBrouillon, 2, "composer 2 Atelier Lune <contact@lune.fr>"},
                         Cas{mcTransferer, rcBrouillon, 2, "composer 3 Atelier Lune <contact@lune.fr>"}}) {
        SCOPED_TRACE(c.mode);
        Messagerie m;
        BoiteTest boite;
        m.md->SetBoite(&boite);
        TclMailMessageItem* origine = recu(m, "From: paul@martin.fr\r\nSubject: Devis");
        m.fenetres.composeur.resultat = c.resultat;
        m.md->OuvrirMessage(origine, c.mode);
        EXPECT_EQ(m.fenetres.composeur.appels, QStringList{QString::fromUtf8(c.attendu)});
        ASSERT_EQ(m.md->Messages().Count(), c.nombre);
        EXPECT_EQ(origine->Status(), msInbox);
        if (c.nombre == 2) {
            TclMailMessageItem* ecrit = m.md->Messages().Items(1);
            EXPECT_EQ(ecrit->Status(), msDraft);
            EXPECT_FALSE(ecrit->MarkedAsRead());
            EXPECT_TRUE(ecrit->UID().isEmpty());
        }
        EXPECT_FALSE(boite.occupee);
    }
}

TEST(Boite, OpeningShowsReceivedAndSentMessagesAndWritesDraftsAndOwnDeletedOnes) {
    Messagerie m;
    BoiteTest boite;
    m.md->SetBoite(&boite);
    TclMailMessageItem* envoye = m.message(QStringLiteral("a@b.fr"), QStringLiteral("envoyé"), msSent);
    TclMailMessageItem* brouillon = m.message(QStringLiteral("a@b.fr"), QStringLiteral("brouillon"), msDraft);
    TclMailMessageItem* supprimeMien =
        m.message(QStringLiteral("a@b.fr"), QStringLiteral("à moi"), msDeleted);
    TclMailMessageItem* supprimeRecu = recu(m, "From: Paul <PAUL@martin.fr>\r\nSubject: reçu");
    supprimeRecu->SetStatus(msDeleted);
    m.md->OuvrirMessage(envoye, mcNouveau);
    m.md->OuvrirMessage(brouillon, mcNouveau);
    m.md->OuvrirMessage(supprimeMien, mcNouveau);
    m.md->OuvrirMessage(supprimeRecu, mcNouveau);
    EXPECT_EQ(m.fenetres.composeur.appels,
              (QStringList{"visualiser", "composer 0 Atelier Lune <contact@lune.fr>",
                           "composer 0 Atelier Lune <contact@lune.fr>", "visualiser"}));
    EXPECT_TRUE(envoye->MarkedAsRead());
    EXPECT_TRUE(brouillon->MarkedAsRead()); // cancelled: marked read
    // A second request while one is open is ignored.
    boite.occupee = true;
    m.md->OuvrirMessage(envoye, mcNouveau);
    m.md->NouveauMessage();
    EXPECT_EQ(m.fenetres.composeur.appels.size(), 4);
}

TEST(Boite, DeletingTwiceRemovesTheMessage) {
    Messagerie m;
    TclMailMessageItem* r = recu(m, "From: paul@martin.fr\r\nSubject: x");
    m.md->SupprimerMessage(r);
    EXPECT_EQ(r->Status(), msDeleted);
    m.md->SupprimerMessage(r);
    EXPECT_EQ(m.md->Messages().Count(), 0);
}

TEST(Boite, AKeptNewMessageSelectsTheDrafts) {
    Messagerie m;
    BoiteTest boite;
    m.md->SetBoite(&boite);
    m.fenetres.composeur.resultat = rcBrouillon;
    m.md->NouveauMessage();
    EXPECT_EQ(boite.dossiers, QList<TclMailMessageStatus>{msDraft});
    ASSERT_EQ(m.md->Messages().Count(), 1);
    EXPECT_EQ(Mime::LireEntete(m.fenetres.composeur.sources[0]).expediteur.complete(),
              QStringLiteral("Atelier Lune <contact@lune.fr>"));
}

} // namespace
