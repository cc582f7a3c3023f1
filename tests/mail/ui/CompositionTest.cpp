#include "FenetresMailFixture.h"

#include "mail/ui/clRVSendDialogEx.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

namespace {

using MessageSeam::Kind;

// A received message: from Paul, to the user and Sophie, Marie in copy, Compta in blind copy,
// with a long paragraph, a part without name nor identifier and two files of one name.
QByteArray recu(const QString& sujet) {
    Mime::Construction c;
    c.entete.expediteur = {QStringLiteral("Paul Martin"), QStringLiteral("paul@martin.fr")};
    c.entete.a = Mime::ParserAdresses(QStringLiteral("contact@lune.fr, Sophie <sophie@martin.fr>"));
    c.entete.cc = Mime::ParserAdresses(QStringLiteral("marie@martin.fr"));
    c.entete.cci = Mime::ParserAdresses(QStringLiteral("compta@martin.fr"));
    c.entete.sujet = sujet;
    const QString phrase = QStringLiteral("Nous avons bien reçu votre devis et nous souhaitons le valider ");
    c.texte = phrase + phrase + phrase;
    c.html = QStringLiteral("<p>") + c.texte + QStringLiteral("</p>");
    QByteArray source = Mime::Construire(c);
    // Three attached parts written as a correspondent's program would.
    const QByteArray frontiere = "--" + source.mid(source.indexOf("boundary=\"") + 10).split('"').first();
    const QByteArray fin = frontiere + "--";
    QByteArray parties;
    for (const char* entete :
         {"Content-Type: application/octet-stream\r\n",
          "Content-Type: application/pdf; name=\"plan.pdf\"\r\nContent-Disposition: attachment; "
          "filename=\"../../plan.pdf\"\r\n",
          "Content-Type: application/pdf\r\nContent-Disposition: attachment; filename=\"plan.pdf\"\r\n"})
        parties += frontiere + "\r\n" + entete + "Content-Transfer-Encoding: base64\r\n\r\nJVBERg==\r\n";
    return source.replace(fin, parties + fin);
}

struct Vu {
    QString titre, a, cc, cci, objet;
    QStringList pieces;
    QString premiereLigne;
};

Vu regarder(TFrmEnvoiMail* c) {
    Vu v{c->windowTitle(),
         c->ToEdit->text(),
         c->CcEdit->text(),
         c->CciEdit->text(),
         c->SubjectEdit->text(),
         {},
         {}};
    for (int i = 0; i < c->lvFiles->count(); ++i)
        v.pieces << c->lvFiles->item(i)->text();
    v.premiereLigne = c->rve->document()->firstBlock().text();
    return v;
}

TEST(ComposerMessage, ModesSetRecipientsSubjectCaptionAndQuoteTheText) {
    struct Cas {
        int mode;
        QString sujet;
        QString titre, a, cc, cci, objet;
        bool cite;
    };
    const QString paul = QStringLiteral("Paul Martin <paul@martin.fr>");
    const Cas cas[] = {
        {mcNouveau, QStringLiteral("Devis"), QStringLiteral("Nouveau message"),
         QStringLiteral("contact@lune.fr, Sophie <sophie@martin.fr>"), QStringLiteral("marie@martin.fr"),
         QStringLiteral("compta@martin.fr"), QStringLiteral("Devis"), false},
        {mcRepondre,
         QStringLiteral("Devis"),
         QStringLiteral("Re: Devis"),
         paul,
         {},
         {},
         QStringLiteral("Re: Devis"),
         true},
        {mcRepondre,
         QStringLiteral("RE: Devis"),
         QStringLiteral("RE: Devis"),
         paul,
         {},
         {},
         QStringLiteral("RE: Devis"),
         true},
        {mcRepondreATous,
         QStringLiteral("Devis"),
         QStringLiteral("Re: Devis"),
         QStringLiteral("contact@lune.fr, Sophie <sophie@martin.fr>, ") + paul,
         QStringLiteral("marie@martin.fr"),
         {},
         QStringLiteral("Re: Devis"),
         true},
        {mcTransferer,
         QStringLiteral("Re: Devis"),
         QStringLiteral("Fw: Re: Devis"),
         {},
         {},
         {},
         QStringLiteral("Fw: Re: Devis"),
         true},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.titre.toStdString());
        FenetresMail f;
        QByteArray source = recu(k.sujet);
        Vu vu;
        QStringList lignes;
        inNextModal([&](QWidget* w) {
            TFrmEnvoiMail* c = composition(w);
            ASSERT_NE(c, nullptr);
            vu = regarder(c);
            for (QTextBlock b = c->rve->document()->begin(); b.isValid(); b = b.next())
                lignes << b.text();
            c->MnuSauvegarderFermer->trigger();
        });
        EXPECT_EQ(ComposerMessage(source, k.mode, QStringLiteral("Atelier Lune <contact@lune.fr>"), 1, 80),
                  rcBrouillon);
        EXPECT_EQ(vu.titre, k.titre);
        EXPECT_EQ(vu.a, k.a);
        EXPECT_EQ(vu.cc, k.cc);
        EXPECT_EQ(vu.cci, k.cci);
        EXPECT_EQ(vu.objet, k.objet);
        // The parts: the one without a name is "noname.dat", the second "plan.pdf" gets "(1)", the
        // folders of a received name are left out.
        EXPECT_EQ(vu.pieces, (QStringList{"noname.dat", "plan.pdf", "plan(1).pdf"}));
        if (k.cite) {
            // The paragraph of three sentences wraps into lines of at most 80 characters, each quoted.
            ASSERT_GE(lignes.size(), 3);
            for (int i = 0; i < 3; ++i) {
                EXPECT_TRUE(lignes[i].startsWith(u'>')) << lignes[i].toStdString();
                EXPECT_LE(lignes[i].size(), 81);
            }
        } else {
            EXPECT_FALSE(vu.premiereLigne.startsWith(u'>'));
        }
        // The rewritten source: an answer is sent from the user's bare address.
        const Mime::Entete e = Mime::LireEntete(source);
        EXPECT_EQ(e.sujet, k.objet);
        if (k.mode != mcNouveau) {
            EXPECT_EQ(e.expediteur.complete(), QStringLiteral("contact@lune.fr"));
        }
        EXPECT_EQ(Mime::JoindreAdresses(e.a), k.a);
        // The attachments folder holds nothing once the window is gone.
        EXPECT_TRUE(QDir(f.tmp.path() + QStringLiteral("/MailBrevalis")).isEmpty());
    }
}

TEST(ComposerMessage, SendAndCloseButtonsGiveTheirResults) {
    struct Cas {
        const char* nom;
        std::function<void(TFrmEnvoiMail*)> faire;
        QList<bool> reponses;
        int attendu;
        QStringList boites;
    };
    const Cas cas[] = {
        {"Envoyer sans adresse",
         [](TFrmEnvoiMail* c) {
             for (QLineEdit* e : {c->ToEdit, c->CcEdit, c->CciEdit})
                 e->setText(QStringLiteral("  "));
             c->BtnEnregistrer->click();
             c->MnuFermer->trigger();
         },
         {},
         rcAnnule,
         {"Aucune adresse mail sélectionnée, veuillez vérifier votre saisie"}},
        {"Envoyer sans objet, non",
         [](TFrmEnvoiMail* c) {
             c->SubjectEdit->clear();
             c->BtnEnregistrer->click();
             c->MnuFermer->trigger();
         },
         {false},
         rcAnnule,
         {"Votre message ne comporte pas d'objet"}},
        {"Envoyer sans objet, oui",
         [](TFrmEnvoiMail* c) {
             c->SubjectEdit->clear();
             c->BtnEnregistrer->click();
         },
         {true},
         rcEnvoyer,
         {"Votre message ne comporte pas d'objet"}},
        {"Envoyer du menu sans adresse",
         [](TFrmEnvoiMail* c) {
             c->ToEdit->clear();
             c->MnuEnvoyer->trigger();
         },
         {},
         rcEnvoyer,
         {}},
        {"Fermer modifié, oui",
         [](TFrmEnvoiMail* c) {
             c->rve->insertPlainText(QStringLiteral("ajout"));
             c->BtnFermer->click();
         },
         {true},
         rcBrouillon,
         {"Le message a été modifié"}},
        {"Echap modifié, non",
         [](TFrmEnvoiMail* c) {
             c->rve->insertPlainText(QStringLiteral("ajout"));
             QTest::keyClick(c, Qt::Key_Escape);
         },
         {false},
         rcAnnule,
         {"Le message a été modifié"}},
        {"Fermer sans modification", [](TFrmEnvoiMail* c) { c->BtnFermer->click(); }, {}, rcAnnule, {}},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        FenetresMail f;
        for (bool r : k.reponses)
            MessageSeam::queueAnswer(r);
        QByteArray source = recu(QStringLiteral("Devis"));
        inNextModal([&](QWidget* w) {
            TFrmEnvoiMail* c = composition(w);
            ASSERT_NE(c, nullptr);
            k.faire(c);
        });
        EXPECT_EQ(ComposerMessage(source, mcNouveau, {}, 1, 80), k.attendu);
        QStringList vues;
        for (const auto& [kind, texte] : shownBoxes())
            vues << texte;
        EXPECT_EQ(vues, k.boites);
    }
}

TEST(VisualiserMessage, AReceivedMessageIsShownReadOnlyWithItsPartsListed) {
    FenetresMail f;
    bool lecture = false;
    QStringList pieces;
    QString titre;
    inNextModal([&](QWidget* w) {
        TFrmEnvoiMail* c = composition(w);
        ASSERT_NE(c, nullptr);
        lecture = c->rve->isReadOnly() && c->ToEdit->isReadOnly() && !c->BtnEnregistrer->isVisible() &&
                  !c->MnuEnvoyer->isVisible() && !c->MnuAjouter->isEnabled();
        titre = c->windowTitle();
        pieces = regarder(c).pieces;
        c->MnuFermer->trigger();
    });
    VisualiserMessage(recu(QStringLiteral("Devis")));
    EXPECT_TRUE(lecture);
    EXPECT_EQ(titre, QStringLiteral("Visualiser E-Mail"));
    EXPECT_EQ(pieces.size(), 3);
    EXPECT_TRUE(shownBoxes().isEmpty());
}

TEST(FrmEnvoiMail, AttachmentsAddRemoveAndSave) {
    FenetresMail f;
    const QString a = f.fichier(QStringLiteral("devis.pdf"), "%PDF-a");
    const QString copie = f.base.home().root() + QStringLiteral("/copie.pdf");
    QByteArray source = recu(QStringLiteral("Devis"));
    QStringList apres;
    inNextModal([&](QWidget* w) {
        TFrmEnvoiMail* c = composition(w);
        ASSERT_NE(c, nullptr);
        c->choixFichiers = [a](QWidget*) { return QStringList{a, a}; };
        c->BtnJoindre->click(); // two copies: the second numbered
        c->lvFiles->setCurrentRow(4);
        c->choixEnregistrement = [copie](QWidget*, const QString&) { return copie; };
        c->MnuSauvegarder->trigger();
        c->lvFiles->setCurrentRow(0);
        c->MnuEnlever->trigger();
        for (int i = 0; i < c->lvFiles->count(); ++i)
            apres << c->lvFiles->item(i)->text();
        c->MnuEnvoyer->trigger();
    });
    EXPECT_EQ(ComposerMessage(source, mcNouveau, {}, 1, 80), rcEnvoyer);
    EXPECT_EQ(apres, (QStringList{"plan.pdf", "plan(1).pdf", "devis.pdf", "devis(1).pdf"}));
    QFile sauve(copie);
    ASSERT_TRUE(sauve.open(QIODevice::ReadOnly));
    EXPECT_EQ(sauve.readAll(), QByteArray("%PDF-a"));
    const Mime::Message m = Mime::Lire(source);
    ASSERT_EQ(m.parties.size(), 4);
    EXPECT_EQ(m.parties[3].nomFichier, QStringLiteral("devis(1).pdf"));
}

TEST(FrmEnvoiMail, PlainTextSwitchAsksAndBuildsATextOnlyMessage) {
    FenetresMail f;
    MessageSeam::queueAnswer(true);
    QByteArray source = recu(QStringLiteral("Devis"));
    QString bulle;
    bool grasActif = true;
    inNextModal([&](QWidget* w) {
        TFrmEnvoiMail* c = composition(w);
        ASSERT_NE(c, nullptr);
        c->BtnTexteBrut->click();
        bulle = c->BtnTexteBrut->toolTip();
        grasActif = c->BtnGras->isEnabled();
        c->MnuEnvoyer->trigger();
    });
    EXPECT_EQ(ComposerMessage(source, mcNouveau, {}, 1, 80), rcEnvoyer);
    EXPECT_EQ(bulle,
              QStringLiteral("Cliquer sur ce bouton pour basculer le message en HTML (possibilité de mettre "
                             "en forme le message)"));
    EXPECT_FALSE(grasActif);
    const Mime::Message m = Mime::Lire(source);
    EXPECT_TRUE(m.aTexte);
    EXPECT_FALSE(m.aHtml);
    EXPECT_EQ(m.parties.size(), 3);
}

TEST(FrmEnvoiMail, AnAddressOrWebLinkTypedBecomesALink) {
    FenetresMail f;
    TFrmEnvoiMail c;
    c.show();
    c.rve->setFocus();
    QTest::keyClicks(c.rve, QStringLiteral("Voir www.lune.fr"));
    QTest::keyClick(c.rve, Qt::Key_Space);
    QTest::keyClicks(c.rve, QStringLiteral("ou contact@lune.fr"));
    QTest::keyClick(c.rve, Qt::Key_Return);
    const QString html = c.rve->toHtml();
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"http://www.lune.fr\""))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"mailto:contact@lune.fr\"")));
    EXPECT_FALSE(html.contains(QStringLiteral("href=\"http://www.lune.fr\"> ")));
}

} // namespace
