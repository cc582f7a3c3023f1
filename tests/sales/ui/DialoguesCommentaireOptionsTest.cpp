/*
 * Drives the comment and the options dialogs over an invoice that was saved and then reopened for
 * a change or a view, and over a new one for the comment's cancellation. The dialogs write into
 * the datasets of the open document, while the tables must stay as they were; several tests
 * compare the tables' contents before and after to hold that line. Dataset states tell the
 * outcome: dsEdit while a change is pending, dsBrowse once it is posted or dropped or when the
 * document is merely viewed. Answers to a confirmation have to be queued before the key or click
 * that raises it.
 */
#include "sales/ui/FComment.h"
#include "sales/ui/FFactOptions.h"
#include "sales/ui/VentesFixture.h"

#include "common/ui/AdvEdit.h"
#include "common/ui/EditeurDesignation.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <memory>

namespace {

// Its plain text is "Livraison le matin". The markup matters too: after a cancellation the field
// must equal this string exactly, not a rewritten HTML of the same text.
const QString kAncienCommentaire =
    QStringLiteral("<html><body><p>Livraison <b>le matin</b></p></body></html>");
// The two tables where a leak from the dialogs would show: the comment belongs to the first, the
// fees and the discount to the second.
const QStringList kTablesDocument = {QStringLiteral("FACTDEV"), QStringLiteral("FACTOPT")};

// An invoice of the file with a comment and options, open for a change (or a view) in the editor.
struct DocumentEnregistre {
    Documents d;
    // The settings are handed to the base fixture, so they are in force before the document is
    // created and before a dialog reads them.
    explicit DocumentEnregistre(const std::function<void()>& reglages = {}, bool consultation = false)
        : d(QStringLiteral("FA"), reglages) {
        d.nouveau();
        // One line of 100.00, which makes the discount easy to follow: a rate of 2 % is worth
        // 2.00.
        d.ligne(100, 1);
        Documents::champ(d.doc(), "DF_TEXTE_LIBRE", kAncienCommentaire);
        // Carriage 5, file fees 3 and a discount rate of 2 %, hence the total of 5 + 3 - 2 = 6,00
        // shown by the options dialog.
        d.options(5, 3, 2);
        d.enregistrer();
        // The number is noted while the saved document is still the current record; once the list
        // is opened, it is the means of finding the invoice again.
        const QString numero = Documents::texte(d.doc(), "DF_NUM");
        d.ouvrirListe();
        EXPECT_TRUE(d.doc().Locate("DF_NUM", numero));
        // Viewing leaves the dataset in dsBrowse, changing puts it in dsEdit; the dialogs choose
        // their enabled buttons accordingly.
        if (consultation)
            d.md->VisualiserDocument();
        else
            d.md->ModifierDocument();
    }
    // Reads the open record, so it sees a comment the dialog has kept even though the table does
    // not hold it yet.
    QString commentaire() { return Documents::texte(d.doc(), "DF_TEXTE_LIBRE"); }
};

// Replaces the whole comment through key events, as a user would, so that the editor's own
// handling of typing takes part.
void taperCommentaire(TFrmComment& frm, const QString& texte) {
    QTextEdit* t = frm.rve->Texte();
    t->setFocus();
    t->selectAll();
    QTest::keyClick(t, Qt::Key_Delete);
    // Enter goes by its key: QTest types no line break
    const QStringList lignes = texte.split(QLatin1Char('\n'));
    // Enter is pressed between two pieces, not before the first. "\n\n  \n" splits into "", "",
    // two spaces and "", which types three Enters and two spaces.
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        if (i > 0)
            QTest::keyClick(t, Qt::Key_Return);
        QTest::keyClicks(t, lignes[i]);
    }
}

} // namespace

// "Fermer" behaves here like "Valider": both accept the dialog and keep the text without asking.
TEST(FrmComment, ValiderAndFermerKeepTheTypedCommentAndOneWithoutTextIsNone) {
    struct Cas {
        const char* nom;
        const char* bouton;
        QString saisie;
        const char* brut; // the plain text of what is kept; empty: no comment
    };
    const Cas cas[] = {
        {"Valider", "BtnValider", QStringLiteral("Paiement comptant"), "Paiement comptant"},
        {"Fermer", "BtnFermer", QStringLiteral("Merci de votre confiance"), "Merci de votre confiance"},
        {"empty paragraphs", "BtnValider", QStringLiteral("\n\n  \n"), ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        DocumentEnregistre f;
        // Taken after the fixture's own save, so a later difference can come from the dialog
        // alone.
        const QString avant = ContenuTables(kTablesDocument);
        TFrmComment frm(*f.d.md);
        Pilote p{&frm};
        p.montrer();
        EXPECT_EQ(frm.rve->Texte()->toPlainText(), "Livraison le matin") << f.commentaire().toStdString();
        taperCommentaire(frm, c.saisie);
        MessageSeam::clear();
        p.clic(c.bouton);
        EXPECT_FALSE(frm.isVisible());
        EXPECT_EQ(frm.result(), QDialog::Accepted);
        EXPECT_TRUE(shownBoxes().isEmpty());
        // The comment goes into the record without posting it; the document stays open for the
        // editor to save.
        EXPECT_EQ(f.d.doc().State(), TDataSetState::dsEdit);
        // Blank paragraphs would still make a non-empty HTML page. The field must hold an empty
        // string instead, or the document would count as having a comment.
        if (*c.brut == '\0') {
            EXPECT_EQ(f.commentaire(), "");
        } else {
            EXPECT_TRUE(f.commentaire().contains(QStringLiteral("<html"))) << "kept as rich text";
            // The HTML produced by the text widget has a header and styles of its own, so the kept
            // comment is read back and compared by its plain text.
            QTextDocument relu;
            relu.setHtml(f.commentaire());
            EXPECT_EQ(relu.toPlainText(), QString::fromUtf8(c.brut));
        }
        EXPECT_EQ(ContenuTables(kTablesDocument), avant) << "the editor's save writes it";
    }
}

// Covers both a document reopened from the database and one not saved yet, whose former comment
// exists in the dataset alone and cannot be read back from a table.
TEST(FrmComment, AnnulerAsksThenGivesBackTheCommentTheDocumentHeldAtOpening) {
    for (const bool nouveau : {false, true}) {
        SCOPED_TRACE(nouveau ? "new document" : "changed document");
        // Just one of the two fixtures is built per round. Both owners are declared before the
        // dialog, so the document outlives it, and d points into whichever exists.
        std::unique_ptr<DocumentEnregistre> enregistre;
        std::unique_ptr<Documents> neuf;
        Documents* d = nullptr;
        if (nouveau) {
            neuf = std::make_unique<Documents>();
            neuf->nouveau();
            Documents::champ(neuf->doc(), "DF_TEXTE_LIBRE", kAncienCommentaire);
            d = neuf.get();
        } else {
            enregistre = std::make_unique<DocumentEnregistre>();
            d = &enregistre->d;
        }
        TFrmComment frm(*d->md);
        Pilote p{&frm};
        p.montrer();
        taperCommentaire(frm, QStringLiteral("Autre chose"));
        MessageSeam::clear();
        // "No" first: the dialog must stay open with the typed text untouched.
        MessageSeam::queueAnswer(false);
        p.clic("BtnAnnuler");
        EXPECT_EQ(shownTexts(MessageSeam::Kind::InfoAsk),
                  QStringList{QStringLiteral("Etes-vous certain de vouloir annuler cette saisie ?")});
        EXPECT_TRUE(frm.isVisible()) << "\"Non\" goes on typing";
        EXPECT_EQ(frm.rve->Texte()->toPlainText(), "Autre chose");

        MessageSeam::queueAnswer(true);
        // Escape takes the same path as the button, with the same question; this time the answer
        // is "Yes".
        p.touche(Qt::Key_Escape);
        EXPECT_FALSE(frm.isVisible());
        EXPECT_EQ(frm.result(), QDialog::Rejected);
        // Compared as the exact HTML, which shows that the former value was put back and not the
        // widget's own version of it.
        EXPECT_EQ(Documents::texte(d->doc(), "DF_TEXTE_LIBRE"), kAncienCommentaire);
    }
}

// With the dataset in dsBrowse there is nothing to validate or cancel, so "Fermer" is the way out,
// and it must not write the comment back or open the record for a change.
TEST(FrmComment, AViewedDocumentsCommentIsOnlyShown) {
    DocumentEnregistre f({}, true);
    TFrmComment frm(*f.d.md);
    Pilote p{&frm};
    p.montrer();
    EXPECT_FALSE(frm.BtnValider->isEnabled());
    EXPECT_FALSE(frm.BtnAnnuler->isEnabled());
    p.clic("BtnFermer");
    EXPECT_FALSE(frm.isVisible());
    EXPECT_EQ(f.commentaire(), kAncienCommentaire);
    EXPECT_EQ(f.d.doc().State(), TDataSetState::dsBrowse);
}

TEST(FrmFactOptions, EachOptionIsOfferedByItsSettingTheActivityAndTheMode) {
    // The first three flags are the program's settings, then come the activity and the mode; the
    // last three say which fields should be open.
    struct Cas {
        const char* nom;
        const char* port;
        const char* escompte;
        const char* dossier;
        int activite;
        bool consultation;
        bool portActif, escompteActif, dossierActif;
    };
    // Carriage and file fees need both their setting and a suitable activity: with all settings
    // on, activity 21 opens them while 20 and 0 do not. The discount follows its setting whatever
    // the activity, and viewing closes all three.
    const Cas cas[] = {
        {"all on, services", "T", "T", "T", 21, false, true, true, true},
        {"all on, goods only", "T", "T", "T", 20, false, false, true, false},
        {"all on, no activity", "T", "T", "T", 0, false, false, true, false},
        {"only carriage", "T", "F", "F", 21, false, true, false, false},
        {"only file fees", "F", "F", "T", 65, false, false, false, false},
        {"viewed", "T", "T", "T", 21, true, false, false, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The settings run before the dialog exists, since it decides at opening which fields to
        // enable.
        DocumentEnregistre f(
            [&c] {
                ExecuterSql(
                    "UPDATE PARAM_GENE_APPLI SET APP_FRAIS_PORT = :P, ESCOMPTE = :E, FRAIS_DOSSIER = :D",
                    {{"P", QString::fromLatin1(c.port)},
                     {"E", QString::fromLatin1(c.escompte)},
                     {"D", QString::fromLatin1(c.dossier)}});
                ExecuterSql("UPDATE ENTREPRISE SET ACTIVITE = :A", {{"A", c.activite}});
            },
            c.consultation);
        TFrmFactOptions frm(*f.d.md);
        Pilote p{&frm};
        p.montrer();
        EXPECT_EQ(frm.EdFDP->isEnabled(), c.portActif);
        EXPECT_EQ(frm.CbxFDP->isEnabled(), c.portActif);
        EXPECT_EQ(frm.EdEscompte->isEnabled(), c.escompteActif);
        EXPECT_EQ(frm.EdFraisDossier->isEnabled(), c.dossierActif);
        EXPECT_EQ(frm.CbxFDD->isEnabled(), c.dossierActif);
        EXPECT_FALSE(frm.BtnEnregistrer->isEnabled()) << "nothing typed yet";
        EXPECT_FALSE(frm.BtnAnnuler->isEnabled());
        EXPECT_TRUE(frm.BtnFermer->isEnabled());
        frm.BtnFermer->setFocus(); // a field being typed shows its plain value
        // Lets the change of focus be handled, so that the field left behind goes back to its
        // formatted amount.
        QApplication::processEvents();
        // The amounts show in every case, even when the setting or the mode closes the field.
        EXPECT_EQ(frm.EdFDP->text(), "5,00") << "the fees show as amounts";
        EXPECT_EQ(frm.EdFraisDossier->text(), "3,00");
        EXPECT_EQ(frm.LblTotal->text(), "6,00") << "the fees less the 2 % discount of 100.00";
    }
}

TEST(FrmFactOptions, ValiderRefusesADiscountRateAboveOneHundredAndPostsTheRest) {
    const auto reglages = [] {
        ExecuterSql("UPDATE PARAM_GENE_APPLI SET APP_FRAIS_PORT = 'T', ESCOMPTE = 'T', FRAIS_DOSSIER = 'T'");
    };
    struct Cas {
        const char* taux;
        const char* refus;
    };
    // The limit is included: 100.01 is refused, 100 passes.
    const Cas cas[] = {
        {"100.01", "<B>Le taux de l'escompte</B> ne peut être supérieur à 100,00%"},
        {"250", "<B>Le taux de l'escompte</B> ne peut être supérieur à 100,00%"},
        {"100", ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.taux);
        DocumentEnregistre f(reglages);
        const QString avant = ContenuTables(kTablesDocument);
        // A count kept by the fixture's editor; it must rise when the options are accepted and
        // stay put on a refusal.
        const int totaux = f.d.editeur.totaux;
        TFrmFactOptions frm(*f.d.md);
        Pilote p{&frm};
        p.montrer();
        p.taper("EdFDP", QStringLiteral("12.5"));
        // Leaving the field hands its value to the dataset, which is what enables "Enregistrer".
        p.quitter("EdFDP");
        EXPECT_TRUE(frm.BtnEnregistrer->isEnabled()) << "the options are being typed";
        p.taper("EdEscompte", QString::fromLatin1(c.taux));
        MessageSeam::clear();
        p.clic("BtnEnregistrer");
        EXPECT_EQ(erreursMontrees(), QString::fromUtf8(c.refus));
        TSQuery& options = f.d.md->TblFactOpt();
        // A refusal keeps the pending change: the dialog stays open with the focus on the rate,
        // ready to be corrected.
        if (*c.refus) {
            EXPECT_TRUE(frm.isVisible());
            EXPECT_EQ(p.focus(), "EdEscompte");
            EXPECT_EQ(options.State(), TDataSetState::dsEdit) << "nothing posted";
            EXPECT_EQ(f.d.editeur.totaux, totaux);
        } else {
            EXPECT_FALSE(frm.isVisible());
            EXPECT_EQ(frm.result(), QDialog::Accepted);
            // Posted into the dataset and no further: the comparison at the end of the loop finds
            // the tables unchanged in this case as well.
            EXPECT_EQ(options.State(), TDataSetState::dsBrowse);
            EXPECT_DOUBLE_EQ(Documents::reel(options, "DF_FRAIS_PORT"), 12.5);
            EXPECT_DOUBLE_EQ(Documents::reel(options, "DF_ESCOMPTE"), 100);
            // A rate of 100 % takes the full 100.00 of the line off fees of 15.50, so the total
            // may go below zero.
            EXPECT_EQ(frm.LblTotal->text(), "-84,50") << "12.50 + 3.00 less the whole 100.00";
            EXPECT_GT(f.d.editeur.totaux, totaux) << "the editor's totals follow";
        }
        EXPECT_EQ(ContenuTables(kTablesDocument), avant);
    }
}

TEST(FrmFactOptions, AnnulerAsksBeforeDroppingTheChangesAndFermerDropsThemAtOnce) {
    // One document serves both rounds. The second starts from a carriage of 5 again, which holds
    // if the first round really dropped its 40.
    DocumentEnregistre f([] { ExecuterSql("UPDATE PARAM_GENE_APPLI SET APP_FRAIS_PORT = 'T'"); });
    TSQuery& options = f.d.md->TblFactOpt();
    for (const char* bouton : {"BtnAnnuler", "BtnFermer"}) {
        SCOPED_TRACE(bouton);
        TFrmFactOptions frm(*f.d.md);
        Pilote p{&frm};
        p.montrer();
        p.taper("EdFDP", QStringLiteral("40"));
        p.quitter("EdFDP");
        MessageSeam::clear();
        // Compared as text: comparing the two char pointers would test addresses.
        const bool annuler = std::string_view(bouton) == "BtnAnnuler";
        if (annuler) {
            MessageSeam::queueAnswer(false);
            p.touche(Qt::Key_Escape);
            EXPECT_TRUE(frm.isVisible());
            EXPECT_EQ(options.State(), TDataSetState::dsEdit);
            // Answers the button's click below, after Escape was answered "No". That makes two
            // questions for "Annuler" and none for "Fermer".
            MessageSeam::queueAnswer(true);
        }
        p.clic(bouton);
        EXPECT_EQ(shownTexts(MessageSeam::Kind::InfoAsk).size(), annuler ? 2 : 0);
        EXPECT_FALSE(frm.isVisible());
        EXPECT_EQ(options.State(), TDataSetState::dsBrowse);
        // Back to the saved carriage, not the 40 typed.
        EXPECT_DOUBLE_EQ(Documents::reel(options, "DF_FRAIS_PORT"), 5);
    }
}
