#include "FenetresMailFixture.h"

#include "common/ui/ActionsTexteRiche.h"
#include "mail/ui/clRVSendDialogEx.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTextList>
#include <QTextTable>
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
    QString titre, de;
    bool deVisible = false;
    inNextModal([&](QWidget* w) {
        TFrmEnvoiMail* c = composition(w);
        ASSERT_NE(c, nullptr);
        lecture = c->rve->isReadOnly() && c->ToEdit->isReadOnly() && !c->BtnEnregistrer->isVisible() &&
                  !c->MnuEnvoyer->isVisible() && !c->MnuAjouter->isEnabled();
        titre = c->windowTitle();
        de = c->FromEdit->text();
        deVisible = c->FromEdit->isVisibleTo(c) && c->FromEdit->isReadOnly();
        pieces = regarder(c).pieces;
        c->MnuFermer->trigger();
    });
    VisualiserMessage(recu(QStringLiteral("Devis")));
    EXPECT_TRUE(lecture);
    EXPECT_EQ(titre, QStringLiteral("Visualiser E-Mail"));
    // The message read says who sent it.
    EXPECT_TRUE(deVisible);
    EXPECT_EQ(de, QStringLiteral("Paul Martin <paul@martin.fr>"));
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

// The text's editing actions, each found on the editor by its name: the background colour, the
// paragraph, numbering on and off, indent, a table and its properties with Alt+Enter, a picture's
// size; the built message carries them. Written in plain text the formatting is off, read-only
// only copying is left.
TEST(FrmEnvoiMail, TheTextsEditingActionsAndItemPropertiesWithAltEnter) {
    FenetresMail f;
    const QString image = f.fichier(QStringLiteral("plan.png"), FenetresMail::image("PNG", Qt::red));
    QByteArray source;
    QStringList vus;
    int largeur = 0, hauteur = 0;
    inNextModal([&](QWidget* w) {
        TFrmEnvoiMail* c = composition(w);
        ASSERT_NE(c, nullptr);
        const auto act = [c](const char* nom) {
            auto* a = c->rve->findChild<QAction*>(QString::fromLatin1(nom));
            EXPECT_NE(a, nullptr) << nom;
            return a;
        };
        for (QAction* a : c->rve->actions())
            vus << a->text();
        c->ToEdit->setText(QStringLiteral("client@dupont.fr"));
        c->SubjectEdit->setText(QStringLiteral("Planning"));
        c->rve->setFocus();
        QTest::keyClicks(c->rve, QStringLiteral("Urgent"));
        c->rve->selectAll();
        c->ActionsTexte->choixCouleur = [](QWidget*, const QColor&) { return QColor(Qt::yellow); };
        act("ActCouleurFond")->trigger();
        EXPECT_EQ(c->rve->textCursor().charFormat().background().color(), QColor(Qt::yellow));
        QTextCursor fin = c->rve->textCursor();
        fin.movePosition(QTextCursor::End);
        c->rve->setTextCursor(fin);
        // the paragraph centred with 6 before it
        inNextModal([](QWidget* d) {
            auto* p = qobject_cast<TFrmParagrapheTexte*>(d);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->windowTitle(), QStringLiteral("Paragraphe"));
            p->CbAlignement->setCurrentIndex(1);
            p->SeEspaceAvant->setValue(6);
            p->BtnValider->click();
        });
        act("ActParagraphe")->trigger();
        EXPECT_EQ(c->rve->textCursor().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                  Qt::AlignHCenter);
        EXPECT_EQ(c->rve->textCursor().blockFormat().topMargin(), 6);
        // numbering on, then off again; indent in and out
        act("ActNumerotation")->trigger();
        ASSERT_NE(c->rve->textCursor().currentList(), nullptr);
        EXPECT_EQ(c->rve->textCursor().currentList()->format().style(), QTextListFormat::ListDecimal);
        act("ActNumerotation")->trigger();
        EXPECT_EQ(c->rve->textCursor().currentList(), nullptr);
        EXPECT_FALSE(act("ActRetraitMoins")->isEnabled());
        act("ActRetraitPlus")->trigger();
        EXPECT_EQ(c->rve->textCursor().blockFormat().indent(), 1);
        EXPECT_TRUE(act("ActRetraitMoins")->isEnabled());
        act("ActRetraitMoins")->trigger();
        EXPECT_EQ(c->rve->textCursor().blockFormat().indent(), 0);
        // outside a picture or a table there is no item to show
        EXPECT_FALSE(act("ActProprietes")->isEnabled());
        act("ActTableau")->trigger();
        ASSERT_NE(c->rve->textCursor().currentTable(), nullptr);
        EXPECT_EQ(c->rve->textCursor().currentTable()->rows(), 2);
        EXPECT_TRUE(act("ActProprietes")->isEnabled());
        c->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(c));
        c->rve->setFocus();
        inNextModal([](QWidget* d) {
            auto* t = qobject_cast<TFrmProprietesTableau*>(d);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->windowTitle(), QStringLiteral("Propriétés du tableau"));
            EXPECT_EQ(t->SeColonnes->value(), 2);
            t->SeLignes->setValue(3);
            t->BtnValider->click();
        });
        QTest::keyClick(c->rve, Qt::Key_Return, Qt::AltModifier);
        ASSERT_NE(c->rve->textCursor().currentTable(), nullptr);
        EXPECT_EQ(c->rve->textCursor().currentTable()->rows(), 3);
        // a picture made half as wide, its height following
        fin.movePosition(QTextCursor::End);
        c->rve->setTextCursor(fin);
        c->choixFichiers = [image](QWidget*) { return QStringList{image}; };
        c->BtnImage->click();
        inNextModal([&largeur, &hauteur](QWidget* d) {
            auto* i = qobject_cast<TFrmProprietesImage*>(d);
            ASSERT_NE(i, nullptr);
            EXPECT_EQ(i->windowTitle(), QStringLiteral("Propriétés de l'image"));
            const int h = i->SeHauteur->value();
            i->SeLargeur->setValue(i->SeLargeur->value() / 2);
            largeur = i->SeLargeur->value();
            hauteur = i->SeHauteur->value();
            EXPECT_EQ(hauteur, (h + 1) / 2); // the proportions kept
            i->BtnValider->click();
        });
        act("ActProprietes")->trigger();
        // the plain-text state turns the formatting off
        MessageSeam::queueAnswer(true);
        c->BtnTexteBrut->click();
        EXPECT_FALSE(act("ActCouleurFond")->isEnabled());
        EXPECT_FALSE(act("ActTableau")->isEnabled());
        c->BtnTexteBrut->click();
        EXPECT_TRUE(act("ActTableau")->isEnabled());
        c->BtnEnregistrer->click();
    });
    EXPECT_EQ(ComposerMessage(source, mcNouveau, {}, 1, 80), rcEnvoyer);
    for (const char* texte : {"Couper", "Copier", "Coller", "Annuler", "Rétablir", "Tout sélectionner",
                              "Couleur de fond...", "Paragraphe...", "Numérotation", "Augmenter le retrait",
                              "Diminuer le retrait", "Insérer un tableau", "Propriétés de l'élément..."})
        EXPECT_TRUE(vus.contains(QString::fromUtf8(texte))) << texte;
    const Mime::Message m = Mime::Lire(source);
    ASSERT_TRUE(m.aHtml);
    EXPECT_TRUE(m.html.contains(QStringLiteral("background-color:#ffff00"))) << m.html.toStdString();
    EXPECT_TRUE(m.html.contains(QStringLiteral("<table"))) << m.html.toStdString();
    EXPECT_EQ(m.html.count(QStringLiteral("<tr")), 3);
    EXPECT_TRUE(m.html.contains(QStringLiteral("align=\"center\""))) << m.html.toStdString();
    EXPECT_TRUE(m.html.contains(QStringLiteral("width=\"%1\" height=\"%2\"").arg(largeur).arg(hauteur)))
        << m.html.toStdString();
}

// Read-only, the text keeps copying and selecting only.
TEST(FrmEnvoiMail, AMessageShownReadOnlyKeepsOnlyCopyAndSelectAll) {
    FenetresMail f;
    TFrmEnvoiMail c;
    c.rve->setPlainText(QStringLiteral("Bonjour"));
    c.ModeLecture(true);
    c.rve->selectAll();
    c.ActionsTexte->MajEtats();
    for (QAction* a : c.rve->actions()) {
        const bool reste = a->objectName() == "ActCopier" || a->objectName() == "ActToutSelectionner";
        EXPECT_EQ(a->isEnabled(), reste) << a->objectName().toStdString();
    }
}

} // namespace
