/*
 * Exercises the small dialogs that ask for a document number, a client code, a date, an entity or
 * a document to duplicate. Refusals are tried on a dialog built directly, which stays open to be
 * examined; accepted and escaped entries go through the functions that open the dialog modally,
 * with a handler registered beforehand because the call blocks until the window closes. The
 * dialogs rely on shared globals, namely the central module, the bounds of the fiscal year and the
 * clock, which the tests replace for their own duration. Among the number dialogs, the renumbering
 * writes to the database itself; the others hand back what was typed.
 */
#include "sales/ui/FModNumFact.h"
#include "sales/ui/FNumFact.h"
#include "sales/ui/FSaiCodClient.h"
#include "sales/ui/FSaiNumFactOrphelin.h"
#include "sales/ui/FSelDateAccept.h"
#include "sales/ui/FSelDupliDoc.h"
#include "sales/ui/FSelEntite.h"
#include "sales/ui/FSelectionDateFact.h"
#include "sales/ui/FSelectionDateFactAC.h"
#include "sales/ui/VentesFixture.h"

#include "common/ui/HTMLabel.h"
#include "common/ui/PlannerDatePicker.h"

#include <QLabel>
#include <QTableView>
#include <memory>

namespace {

// The program's database, open through its central module.
struct BaseOuverte {
    // The order of these members matters: they are destroyed in reverse, so the holder of the
    // global pointer goes before the module it points to, and the module before the database.
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
};

// A file where each kind of holder has the number "<type>-7": a quote, an invoice, a credit
// note, an order, a deposit invoice, a contract and a supplier order; and a client CL001.
struct FichierNumeros : BaseOuverte {
    // The base class is built first, so the database is already open when these inserts run.
    FichierNumeros() {
        // arg() replaces both places of %1 at once: "DV" gives the number 'DV-7' and the type
        // 'DV'.
        for (const char* t : {"DV", "FA", "AV", "BC", "AA"})
            ExecuterSql(QStringLiteral("INSERT INTO FACTDEV (DF_NUM, DF_TYPE) VALUES ('%1-7', '%1')")
                            .arg(QLatin1String(t)));
        // Deposits, contracts and supplier orders have tables of their own, so a check of FACTDEV
        // alone would miss their numbers.
        ExecuterSql("INSERT INTO FACTACT (DF_NUM) VALUES ('AC-7')");
        ExecuterSql("INSERT INTO CONTRATS (DF_NUM_CO) VALUES ('CO-7')");
        ExecuterSql("INSERT INTO FOU_BDC (DF_NUM, DF_TYPE) VALUES ('CF-7', 'CF')");
        ExecuterSql("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('CL001', 'Dupont et Fils')");
    }
};

// Every table that FichierNumeros fills; a refused or cancelled entry must leave all of them
// identical.
const QStringList kTablesNumeros = {QStringLiteral("FACTDEV"), QStringLiteral("FACTACT"),
                                    QStringLiteral("CONTRATS"), QStringLiteral("FOU_BDC"),
                                    QStringLiteral("CLIENT")};

// Types the text into the dialog's field and presses "Valider": the errors it showed.
QString valider(QDialog& dlg, const char* champ, const QString& texte) {
    Pilote p{&dlg};
    p.montrer();
    p.taper(champ, texte);
    // Cleared after typing, so the text returned belongs to this click alone.
    MessageSeam::clear();
    p.clic("BtnValider");
    return erreursMontrees();
}

// A refusal leaves the dialog open with the focus on its field and nothing written.
void verifierRefus(QDialog& dlg, const char* champ, const QString& texte, const char* message,
                   const QString& avant) {
    EXPECT_EQ(valider(dlg, champ, texte), QString::fromUtf8(message));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(Pilote{&dlg}.focus(), QLatin1String(champ));
    // The caller takes the reference contents before building the dialog, so a write made at
    // opening would be caught as well.
    EXPECT_EQ(ContenuTables(kTablesNumeros), avant);
}

} // namespace

// Each row is a type, the program whose wording applies, an entry and the exact message. The
// number is looked for across kinds of documents, which is why an invoice is refused "DV-7".
TEST(SaisieNumFact, EveryRefusalNamesWhatHoldsTheNumberInTheTextOfItsProgram) {
    FichierNumeros f;
    const QString avant = ContenuTables(kTablesNumeros);
    struct Cas {
        const char* type;
        Programme programme;
        const char* saisie;
        const char* message;
    };
    // The two programs apply these refusals with different wording, so the same entry appears
    // under both.
    const Programme me = Programme::BrevalisME;
    const Programme sap = Programme::BrevalisSAP;
    // An entry of blanks counts as empty, and " FA-7 " is refused like "FA-7": the trimming comes
    // before the checks.
    const Cas cas[] = {
        {"FA", me, "", "Le numéro de la facture est obligatoire, veuillez vérifier votre saisie"},
        {"DV", me, "   ", "Le numéro du devis est obligatoire, veuillez vérifier votre saisie"},
        {"CF", me, "",
         "Le numéro du bon de commande fournisseur est obligatoire, veuillez vérifier votre saisie"},
        {"RT", me, "",
         "Le numéro de la commande fournisseur est obligatoire, veuillez vérifier votre saisie"},
        {"AC", me, "", "Le numéro de l'acompte est obligatoire, veuillez vérifier votre saisie"},
        {"CO", me, "", "Le numéro du contrat est obligatoire, veuillez vérifier votre saisie"},
        // any kind of document blocks the number, trimmed first
        {"FA", me, "DV-7", "Le numéro de devis identique existe déjà, veuillez vérifier votre saisie"},
        {"DV", me, " FA-7 ", "Un numéro de facture identique existe déjà, veuillez vérifier votre saisie"},
        {"AC", me, "AV-7",
         "Le numéro de facture d'avoir identique existe déjà, veuillez vérifier votre saisie"},
        {"FA", me, "BC-7", "Le N° du bon de commande existe déjà, veuillez vérifier votre saisie"},
        {"FA", me, "AC-7", "Le N° de la facture d'acompte existe déjà, veuillez vérifier votre saisie"},
        // a credit note on a deposit holds its number too: every table that keys a document by its
        // number alone (receipts, expenses, credit notes used) would mix the two
        {"FA", me, "AA-7", "Un numéro de facture identique existe déjà, veuillez vérifier votre saisie"},
        {"AC", sap, "AA-7", "Ce numéro de facture existe déjà"},
        {"CO", me, "CO-7", "Le N° du contrat existe déjà, veuillez vérifier votre saisie"},
        {"CF", me, "CF-7", "Le N° de la commande fournisseur existe déjà, veuillez vérifier votre saisie"},
        {"FA", me, "FA/8",
         "La saisie des caractères '/' ou '\\' est interdite, veuillez modifier votre saisie"},
        {"AV", me, "AV\\8",
         "La saisie des caractères '/' ou '\\' est interdite, veuillez modifier votre saisie"},
        {"FA", sap, " ", "Saisie obligatoire"},
        {"FA", sap, "FA-7", "Ce numéro de facture existe déjà"},
        {"AV", sap, "DV-7", "Ce numéro de devis existe déjà"},
        {"FA", sap, "BC-7", "Ce numéro de bon de commande existe déjà"},
        {"FA", sap, "AC-7", "Ce N° de la facture d'acompte existe déjà"},
        {"CF", sap, "CF-7", "Ce N° de la commande fournisseur existe déjà"},
        {"FA", sap, "F/8", "La saisie des caractères '/' ou '\\' est interdite"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.type) + " [" + c.saisie + "]");
        // A new dialog for each row, so no text or focus is left over from the previous refusal.
        TFrmNumFact dlg(QString::fromLatin1(c.type), c.programme);
        verifierRefus(dlg, "EdNumFact", QString::fromUtf8(c.saisie), c.message, avant);
        // A refused number must not be available to the caller, even though it is still in the
        // field.
        EXPECT_EQ(dlg.Numero(), "");
    }
}

TEST(SaisieNumFact, GivesTheTrimmedNumberOnValiderAndNothingOnEscape) {
    FichierNumeros f;
    // A row holds the window's title, the heading's markup, the text typed and the number expected
    // back.
    struct Cas {
        const char* type;
        Programme programme;
        const char* titre;
        const char* entete;
        const char* saisie;
        const char* attendu;
    };
    const Cas cas[] = {
        {"FA", Programme::BrevalisME, "Saisie du numéro de la facture",
         "Saisir le numéro <B>de la facture</B><P align=\"center\"></P>", " FA-8 ", "FA-8"},
        // contracts hold numbers only against other contracts
        {"FA", Programme::BrevalisME, "Saisie du numéro de la facture",
         "Saisir le numéro <B>de la facture</B><P align=\"center\"></P>", "CO-7", "CO-7"},
        {"RT", Programme::BrevalisME, "Saisir le N° de facture",
         "Saisir le nouveau <B>de facture</B><P align=\"center\"></P>", "RT-1", "RT-1"},
        {"CO", Programme::BrevalisSAP, "Saisie du numéro du contrat", "Saisir le numéro de du contrat",
         "CO-8", "CO-8"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.saisie);
        // Registered before SaisieNumFact is called, because that call blocks until the handler
        // has closed the window.
        inNextModal([&](QWidget* w) {
            Pilote p{w};
            EXPECT_EQ(w->objectName(), "FrmNumFact");
            EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.titre));
            EXPECT_EQ(p.w<THTMLabel>("LblTitre")->HTMLText(), QString::fromUtf8(c.entete));
            EXPECT_EQ(p.w<QLineEdit>("EdNumFact")->maxLength(), 15);
            EXPECT_EQ(p.focus(), "EdNumFact");
            p.montrer();
            p.taper("EdNumFact", QString::fromUtf8(c.saisie));
            // Enter does the work of "Valider" here.
            p.touche(Qt::Key_Return);
            attendreFermeture(w);
        });
        EXPECT_EQ(SaisieNumFact(QString::fromLatin1(c.type), nullptr, c.programme),
                  QString::fromUtf8(c.attendu));
        // No error may have been shown on the way to an accepted number.
        EXPECT_EQ(erreursMontrees(), "");
    }
    inNextModal([](QWidget* w) {
        Pilote p{w};
        EXPECT_EQ(p.w<QLabel>("LblLibelle")->text(), QStringLiteral("Numéro *"));
        p.montrer();
        p.taper("EdNumFact", QStringLiteral("FA-9"));
        p.touche(Qt::Key_Escape);
        attendreFermeture(w);
    });
    // Escape gives an empty string although "FA-9" was typed. An accepted number cannot be empty,
    // so the caller can tell the two apart.
    EXPECT_EQ(SaisieNumFact(QStringLiteral("FA"), nullptr, Programme::BrevalisSAP), "");
}

// Here the refusal does not name the kind of document that holds the number; one sentence serves
// for them all, apart from the variants for deposits and supplier orders.
TEST(ModifNumFact, RefusesANumberAnyDocumentHoldsAndKeepsTheDocumentAsItWas) {
    FichierNumeros f;
    const QString avant = ContenuTables(kTablesNumeros);
    struct Cas {
        const char* type;
        const char* ancien;
        const char* saisie;
        const char* message;
    };
    // The new number is checked against the other tables too: an order is refused "CF-7", held by
    // a supplier order, and a quote "AC-7", held by a deposit.
    const Cas cas[] = {
        {"FA", "FA-7", "  ", "Le nouveau numéro est <B> obigatoire </B>, veuillez vérifier votre saisie"},
        // not even a quote's: the renumbering, the receipts, the expenses and the credit notes used
        // find a document by its number alone
        {"FA", "FA-7", "DV-7", "Le numéro que vous avez saisi existe déjà, veuillez vérifier votre saisie"},
        {"DV", "DV-7", "AC-7", "Le numéro que vous avez saisi existe déjà, veuillez vérifier votre saisie"},
        {"BC", "BC-7", "CF-7", "Le numéro que vous avez saisi existe déjà, veuillez vérifier votre saisie"},
        {"AC", "AC-7", "FA-7",
         "Le numéro de l'acompte que vous avez saisi existe déjà, veuillez vérifier votre saisie"},
        {"CF", "CF-7", "BC-7",
         "Le numéro du bon de commande fournisseur que vous avez saisi existe déjà, veuillez vérifier votre "
         "saisie"},
        // the procedure's own refusal: no document bears the current number
        {"FA", "FA-404", "FA-405", "Aucun document ne porte le numéro FA-404"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.type) + " " + c.saisie);
        TFrmModNumFact dlg(QString::fromLatin1(c.type), QString::fromLatin1(c.ancien));
        EXPECT_EQ(dlg.EdAncCode->text(), QString::fromLatin1(c.ancien));
        // This refusal comes from the database, once the dialog's own checks have passed. Its text
        // has other words around the message, so it is searched for a part and cannot go through
        // verifierRefus, which compares the whole.
        if (std::string_view(c.ancien) == "FA-404") {
            // the database's words, inside its error's text
            EXPECT_TRUE(
                valider(dlg, "EdNumFact", QString::fromUtf8(c.saisie)).contains(QString::fromUtf8(c.message)))
                << erreursMontrees().toStdString();
            EXPECT_TRUE(dlg.isVisible());
            EXPECT_EQ(Pilote{&dlg}.focus(), "EdNumFact");
            EXPECT_EQ(ContenuTables(kTablesNumeros), avant);
        } else {
            verifierRefus(dlg, "EdNumFact", QString::fromUtf8(c.saisie), c.message, avant);
        }
        // The message announcing a replacement must not appear after a refusal.
        EXPECT_TRUE(shownTexts(MessageSeam::Kind::Info).isEmpty());
    }
    // Key_unknown is not pressed; it marks the round that cancels with the button instead of
    // Escape.
    for (const Qt::Key k : {Qt::Key_Escape, Qt::Key_unknown}) {
        inNextModal([k](QWidget* w) {
            Pilote p{w};
            p.montrer();
            p.taper("EdNumFact", QStringLiteral("FA-9"));
            if (k == Qt::Key_Escape)
                p.touche(k);
            else
                p.clic("BtnAnnuler");
            attendreFermeture(w);
        });
        // No value, rather than an empty number, tells the caller that nothing was renumbered.
        EXPECT_EQ(ModifNumFact(QStringLiteral("FA"), QStringLiteral("FA-7")), std::nullopt);
    }
    EXPECT_EQ(ContenuTables(kTablesNumeros), avant);
}

// The number alone no longer identifies a document in this file, so the type must take part in the
// renumbering of both the heading and the lines.
TEST(ModifNumFact, RenumbersOnlyTheDocumentOfItsTypeAndSaysSo) {
    FichierNumeros f;
    // An older file where an order shares the invoice's number: it keeps its own.
    ExecuterSql("INSERT INTO FACTDEV (DF_NUM, DF_TYPE) VALUES ('FA-7', 'BC')");
    // One line for each of the two documents numbered FA-7, so that a renumbering blind to the
    // type would move both.
    ExecuterSql(
        "INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, ART_PU, ART_QTE) VALUES ('FA-7', 'FA', 1, 10, 1)");
    ExecuterSql(
        "INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, ART_PU, ART_QTE) VALUES ('FA-7', 'BC', 1, 20, 1)");
    struct Cas {
        const char* type;
        const char* ancien;
        const char* nouveau;
        const char* info;
    };
    // The rows run in order on the same file, each invoice row starting from the number left by
    // the one before: FA-7, FA-9, FA/9, then FA-9 again.
    const Cas cas[] = {
        {"FA", "FA-7", " FA-9 ", "Le numéro de facture FA-7 a été remplacé par le numéro FA-9"},
        // a slash is no refusal when renumbering: the files take the number made safe
        {"FA", "FA-9", "FA/9", "Le numéro de facture FA-9 a été remplacé par le numéro FA/9"},
        {"FA", "FA/9", "FA-9", "Le numéro de facture FA/9 a été remplacé par le numéro FA-9"},
        {"DV", "DV-7", "DV-9", "Le numéro de devis DV-7 a été remplacé par le numéro DV-9"},
        {"AV", "AV-7", "AV-9", "Le numéro d'avoir AV-7 a été remplacé par le numéro AV-9"},
        {"AC", "AC-7", "AC-9", "AC-7 a été remplacé par le numéro AC-9"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.type);
        inNextModal([&](QWidget* w) {
            Pilote p{w};
            EXPECT_EQ(p.w<QLabel>("EdAncCode")->text(), QString::fromLatin1(c.ancien));
            p.montrer();
            p.taper("EdNumFact", QString::fromLatin1(c.nouveau));
            MessageSeam::clear();
            p.touche(Qt::Key_Return);
            attendreFermeture(w);
        });
        // The function returns the number without its outer blanks: " FA-9 " comes back as "FA-9",
        // and the message quotes it that way too.
        const QString nouveau = QString::fromLatin1(c.nouveau).trimmed();
        EXPECT_EQ(ModifNumFact(QString::fromLatin1(c.type), QString::fromLatin1(c.ancien)), nouveau);
        EXPECT_EQ(erreursMontrees(), "");
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Info), QStringList{QString::fromUtf8(c.info)});
    }
    const auto nombre = [](const char* sql) { return ValeurSql(QString::fromLatin1(sql)).toInt(); };
    // The invoice and its line end under FA-9, while the order and its line still bear FA-7.
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM FACTDEV WHERE DF_NUM = 'FA-9' AND DF_TYPE = 'FA'"), 1);
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM FACTDEV WHERE DF_NUM = 'FA-7' AND DF_TYPE = 'BC'"), 1);
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM LIGNE_DF WHERE DF_NUM = 'FA-9' AND DF_TYPE = 'FA'"), 1);
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM LIGNE_DF WHERE DF_NUM = 'FA-7' AND DF_TYPE = 'BC'"), 1);
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM FACTDEV WHERE DF_NUM IN ('DV-9', 'AV-9')"), 2);
    // The deposit is looked for in its own table, since it has no row in FACTDEV.
    EXPECT_EQ(nombre("SELECT COUNT(*) FROM FACTACT WHERE DF_NUM = 'AC-9'"), 1);
}

// The number designates an invoice kept elsewhere, so it is not compared with those of the file:
// "FA-7" is accepted although an invoice bears it. Being blank is the refusal tested here.
TEST(SaisieNumFactOrphelin, TakesAnyNonBlankNumberEvenOneOfTheFile) {
    FichierNumeros f;
    const QString avant = ContenuTables(kTablesNumeros);
    {
        TFrmSaiNumFactOrphelin dlg;
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Saisir le N° de la facture"));
        EXPECT_EQ(dlg.EdNumFact->maxLength(), 15);
        verifierRefus(dlg, "EdNumFact", QStringLiteral("  "),
                      "Le numéro de facture est obligatoire, veuillez vérifier votre saisie", avant);
    }
    // The same entry twice: Enter gives it back trimmed, Escape gives an empty string.
    for (const bool echap : {false, true}) {
        inNextModal([echap](QWidget* w) {
            Pilote p{w};
            p.montrer();
            p.taper("EdNumFact", QStringLiteral(" FA-7"));
            p.touche(echap ? Qt::Key_Escape : Qt::Key_Return);
            attendreFermeture(w);
        });
        EXPECT_EQ(SaisieNumFactOrphelin(), echap ? "" : "FA-7");
    }
}

// The constructor takes the beginning of the code and its greatest length; the field opens with
// that beginning already in it.
TEST(SaisieCodeClient, StartsFromTheProposedCodeAndRefusesAnEmptyOrTakenOne) {
    FichierNumeros f;
    const QString avant = ContenuTables(kTablesNumeros);
    struct Cas {
        const char* saisie;
        const char* message;
    };
    // The code is trimmed before the search, so " CL001 " is found to be taken like "CL001".
    const Cas cas[] = {
        {" ", "Le code client est obligatoire, veuillez vérifier votre saisie"},
        {"CL001", "Le code client existe déjà, veuillez vérifier votre saisie"},
        {" CL001 ", "Le code client existe déjà, veuillez vérifier votre saisie"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.saisie);
        TFrmSaiCodClient dlg(QStringLiteral("CL"), 7);
        EXPECT_EQ(dlg.EdCodeCli->text(), "CL");
        verifierRefus(dlg, "EdCodeCli", QString::fromLatin1(c.saisie), c.message, avant);
    }
    // The length allowed is the one given by the caller, not a fixed limit.
    TFrmSaiCodClient court(QStringLiteral("C"), 5);
    EXPECT_EQ(court.EdCodeCli->maxLength(), 5);

    for (const bool echap : {false, true}) {
        inNextModal([echap](QWidget* w) {
            Pilote p{w};
            p.montrer();
            EXPECT_EQ(p.focus(), "EdCodeCli");
            // Typed straight into the field, without the helper that replaces its contents: the
            // digits follow the proposed "C" and make "C000777", exactly the 7 characters allowed.
            QTest::keyClicks(p.w<QLineEdit>("EdCodeCli"), QStringLiteral("000777"));
            p.touche(echap ? Qt::Key_Escape : Qt::Key_Return);
            attendreFermeture(w);
        });
        EXPECT_EQ(SaisieCodeClient(QStringLiteral("C"), 7), echap ? "" : "C000777");
    }
    // The function hands back the code and creates no client.
    EXPECT_EQ(ContenuTables(kTablesNumeros), avant);
}

// A wrong date leaves the dialog open with the focus on its picker, whatever the dialog's class.
TEST(DialoguesDate, EveryRefusalKeepsTheDialogOpenOnThePicker) {
    BaseOuverte base;
    // The fiscal year the invoice date is checked against; both bounds are replaced before a
    // dialog is built.
    ScopedMember<QDate> debut{WDtDebEx, QDate(2024, 1, 1)};
    ScopedMember<QDate> fin{WDtFinEx, QDate(2024, 12, 31)};
    struct Cas {
        const char* nom;
        // A function and not a dialog, so that each window is created in its own round, once the
        // database and the year are in place.
        std::function<std::unique_ptr<QDialog>()> dialogue;
        const char* saisie;
        const char* message;
    };
    // Returns a maker that keeps the type's pointer. That pointer comes from a string literal,
    // which lives as long as the program, so the maker may run later.
    const auto dateFact = [](const char* type) {
        return [type] { return std::make_unique<TFrmSelectionDateFact>(QString::fromLatin1(type)); };
    };
    const auto acceptation = [](const char* type) {
        return [type] { return std::make_unique<TFrmSelDateAccept>(QString::fromLatin1(type)); };
    };
    // Dates are typed as day, month and year without separators. "01012025" is the day after the
    // year's end and "31122023" the day before its start, the nearest dates outside on either
    // side.
    const Cas cas[] = {
        {"invoice", dateFact("FA"), "", "La date de facture est obligatoire, veuillez vérifier votre saisie"},
        {"invoice after the year", dateFact("FA"), "01012025",
         "La date de la facture doit être comprise entre le 01/01/2024 et le 31/12/2024 veuillez vérifier "
         "votre "
         "saisie"},
        {"invoice before the year", dateFact("FA"), "31122023",
         "La date de la facture doit être comprise entre le 01/01/2024 et le 31/12/2024 veuillez vérifier "
         "votre "
         "saisie"},
        {"quote", dateFact("DV"), "", "La date du devis est obligatoire, veuillez vérifier votre saisie"},
        {"deposit credit note", dateFact("AA"), "",
         "La date de l'avoir est obligatoire, veuillez vérifier votre saisie"},
        {"order", dateFact("BC"), "",
         "La date du bon de commande est obligatoire, veuillez vérifier votre saisie"},
        {"another type says nothing", dateFact("CO"), "", ""},
        {"deposit invoice", [] { return std::make_unique<TFrmSelectionDateFactAC>(); }, "",
         "La date de l'acompte est obligatoire, veuillez vérifier votre saisie"},
        {"accepted quote", acceptation("DV"), "",
         "La date d'acceptation du devis est obligatoire, veuillez vérifier votre saisie"},
        {"sent supplier order", acceptation("CF"), "",
         "La date d'envoi du bon de commande fournisseur est obligatoire, veuillez vérifier votre saisie"},
        {"received supplier order", acceptation("RT"), "",
         "La date de réception des articles de la commande fournisseur est obligatoire, veuillez vérifier "
         "votre "
         "saisie"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::unique_ptr<QDialog> dlg = c.dialogue();
        // For type "CO" the expected text is empty, yet the dialog must still stay open: the
        // absence of a message does not mean that the date was accepted.
        EXPECT_EQ(valider(*dlg, "EdDateDebut", QString::fromLatin1(c.saisie)), QString::fromUtf8(c.message));
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(Pilote{dlg.get()}.focus(), "EdDateDebut");
    }
}

// The year binds the invoice date, both ends included as far as its last day shows; the credit
// note, deposit and reception rows take dates outside it.
TEST(DialoguesDate, GiveTheDateTypedOnValiderAndNothingOnEscape) {
    BaseOuverte base;
    ScopedMember<QDate> debut{WDtDebEx, QDate(2024, 1, 1)};
    ScopedMember<QDate> fin{WDtFinEx, QDate(2024, 12, 31)};
    struct Cas {
        const char* nom;
        // Each row calls the public function itself, whose result is empty when the dialog is left
        // without a date.
        std::function<std::optional<QDate>()> ouvrir;
        const char* entete;
        const char* saisie;
        QDate attendu;
    };
    const Cas cas[] = {
        {"the last day of the year", [] { return SelectDateFact(QStringLiteral("FA")); },
         "Sélection <B>de la date de la facture</B><P align=\"center\"></P>", "31122024",
         QDate(2024, 12, 31)},
        {"a credit note outside the year", [] { return SelectDateFact(QStringLiteral("AV")); },
         "Sélection <B>de la date de l'avoir</B><P align=\"center\"></P>", "01012025", QDate(2025, 1, 1)},
        {"the companion's credit note",
         [] { return SelectDateFact(QStringLiteral("AA"), nullptr, Programme::BrevalisSAP); },
         "Sélection de la date de l'avoir d'acompte", "15032024", QDate(2024, 3, 15)},
        {"a deposit invoice outside the year", [] { return SelectDateFactAC(); },
         "Sélection <B>de la date de la facture d'acompte</B><P align=\"center\"></P>", "02012025",
         QDate(2025, 1, 2)},
        {"articles received in the future", [] { return SelectDateAccept(QStringLiteral("RT")); },
         "Sélection de la date <B>de réception des articles du bon de commande fournisseur</B><P "
         "align=\"center\"></P>",
         "01062030", QDate(2030, 6, 1)},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The same valid date is typed both times, so an empty result on Escape is due to the key
        // and not to the entry.
        for (const bool echap : {false, true}) {
            inNextModal([&](QWidget* w) {
                Pilote p{w};
                EXPECT_EQ(w->findChild<THTMLabel*>()->HTMLText(), QString::fromUtf8(c.entete));
                p.montrer();
                EXPECT_EQ(p.w<TPlannerDatePicker>("EdDateDebut")->text(), "") << "empty at opening";
                p.taper("EdDateDebut", QString::fromLatin1(c.saisie));
                MessageSeam::clear();
                p.touche(echap ? Qt::Key_Escape : Qt::Key_Return);
                attendreFermeture(w);
            });
            // The window opens inside this call, and the handler registered above plays it before
            // the comparison is made.
            EXPECT_EQ(c.ouvrir(), echap ? std::nullopt : std::optional<QDate>(c.attendu));
            EXPECT_EQ(erreursMontrees(), "");
        }
    }
}

TEST(SelectEntite, GivesTheChosenEntityAndNothingOnAnEmptyListOrOnEscape) {
    BaseOuverte base;
    // Emptied so that the dialog opens on a list without a row; the entities of the second part
    // are inserted afterwards.
    ExecuterSql("DELETE FROM ENTITE");
    inNextModal([](QWidget* w) {
        Pilote p{w};
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Sélectionner l'entité"));
        p.montrer();
        // "Valider" is still allowed to close the window here, but there is no current row to give
        // back.
        p.clic("BtnValider");
        attendreFermeture(w);
    });
    EXPECT_EQ(SelectEntite(), std::nullopt) << "Valider on an empty list chooses nothing";

    // The list does not follow the order of insertion: one press of Down from the top lands on
    // this entity, inserted first, and not on "Atelier Lune".
    ExecuterSql("INSERT INTO ENTITE (ENTITE_RAISOC) VALUES ('Boutique du port')");
    ExecuterSql("INSERT INTO ENTITE (ENTITE_RAISOC) VALUES ('Atelier Lune')");
    for (const Qt::Key k : {Qt::Key_Return, Qt::Key_Escape}) {
        inNextModal([k](QWidget* w) {
            Pilote p{w};
            p.montrer();
            // The list must have the focus at opening, or the arrow key would go elsewhere and the
            // selection would not move.
            EXPECT_EQ(p.focus(), "DbgExercice");
            p.touche(Qt::Key_Down);
            p.touche(k);
            attendreFermeture(w);
        });
        EXPECT_EQ(SelectEntite(), k == Qt::Key_Escape
                                      ? std::nullopt
                                      : std::optional<QString>(QStringLiteral("Boutique du port")));
    }
}

// The duplication list opens on the last three months of today, or of the fiscal year worked on
// when today lies outside it (its end day included).
TEST(SelDupliDoc, OpensOnTheLastThreeMonthsOfTodayOrOfTheYearWorkedOn) {
    BaseOuverte b;
    ScopedMember<QDate> debut(WDtDebEx, QDate(2024, 1, 1));
    ScopedMember<QDate> fin(WDtFinEx, QDate(2024, 12, 31));
    // The current day, then the start and the end expected. The end is excluded, hence one day
    // later than the last day shown: 16 June for a current day of 15 June.
    const struct {
        QDate aujourdhui, debut, finExclue;
    } cas[] = {
        {QDate(2024, 6, 15), QDate(2024, 3, 15), QDate(2024, 6, 16)},
        {QDate(2025, 2, 10), QDate(2024, 9, 30), QDate(2025, 1, 1)},
        {QDate(2023, 11, 2), QDate(2024, 9, 30), QDate(2025, 1, 1)},
    };
    for (const auto& c : cas) {
        // The clock is set before the dialog is built, because the period is worked out in its
        // constructor.
        ScopedMember<QDateTime> horloge(AppContext.fixedNow, QDateTime(c.aujourdhui, QTime(9, 0)));
        TFrmSelDupliDoc f;
        EXPECT_EQ(f.EdDateDebut->Date(), c.debut) << c.aujourdhui.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(f.EdDateFin->Date(), c.finExclue) << c.aujourdhui.toString(Qt::ISODate).toStdString();
    }
}
