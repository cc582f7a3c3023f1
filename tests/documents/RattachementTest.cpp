// Attaching a file of the disk: the check of the record chosen, the window of the calling
// screen's record, the list of every attachment with its deletion, and the opening of a file.
#include "DocumentsFixture.h"
#include "common/core/AccesChamps.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "documents/core/DocumentsRattaches.h"
#include "documents/core/MDocuments.h"
#include "documents/ui/ChoixRattachement.h"
#include "documents/ui/DocumentsFenetres.h"
#include "documents/ui/FAjoutDocStd.h"
#include "documents/ui/FAjoutDocument.h"
#include "documents/ui/FDocuments.h"
#include "settings/objects/TParamGeneraux.h"
#include "support/ui/ModalDriver.h"

#include <QPushButton>

// The record check of "Ajouter un document" and "Numériser un document", item by item: the key
// missing, unknown, then found (the kind and the names it brings).
TEST(Rattachement, ControleDuRattachement) {
    Documents d;
    TMdDocuments md;
    md.Ouvrir();
    const struct {
        int item;
        const char *colonne, *inconnu, *trouve;
        const char* manque; // the start of the message
        const char *kind, *nomColonne, *nom;
    } cas[] = {
        {ItemRattachement::Client, "CLI_CODE", "CL999", "CL001", "Vous devez sélectionner le client", "0",
         "CLI_RAISOC", "Dupont"},
        // a quote number that only an invoice has is no quote
        {ItemRattachement::Devis, "DF_NUM", "FA-1", "DV-1", "Vous devez sélectionner le devis", "1",
         "CLI_RAISOC", "Dupont"},
        {ItemRattachement::Facture, "DF_NUM", "DV-1", "FA-1", "Vous devez sélectionner la facture rattachée",
         "3", "CLI_CODE", "CL001"},
        {ItemRattachement::Fournisseur, "FOU_CODE", "FO999", "FO001",
         "Vous devez sélectionner le fournisseur", "4", "FOU_RAISOC", "Papeterie"},
        {ItemRattachement::BdcFournisseur, "DF_NUM", "CF-9", "CF-1",
         "Vous devez sélectionner le bon de commande fournisseur", "5", "FOU_CODE", "FO001"},
        {ItemRattachement::Depense, "ID_ACHAT", "6", "5", "Vous devez sélectionner la dépense", "6",
         "REF_ACHAT_REC", "ACH-5"},
        {ItemRattachement::Recette, "ID_RECETTE", "8", "7", "Vous devez sélectionner la recette", "7",
         "REF_ACHAT_REC", "REC-7"},
    };
    TDataSet& ds = *md.QrDocuments;
    QStringList focus;
    md.MontrerControle = [&](const QString& n) { focus << n; };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.colonne + std::string(" ") + c.trouve);
        ds.Insert();
        md.ChoisirItem(c.item);
        // the pickers of the books give the year with the identifier
        ds.FieldByName(QStringLiteral("ID_EXERCICE")).SetAsInteger(1);
        focus.clear();
        TField& cle = ds.FieldByName(QString::fromLatin1(c.colonne));
        for (const char* valeur : {"", c.inconnu}) {
            MessageSeam::clear();
            cle.SetAsString(QString::fromLatin1(valeur));
            EXPECT_THROW(md.ControlerRattachement(c.item, false), EAbort);
            const QStringList vus = shownTexts(MessageSeam::Kind::Erreur);
            ASSERT_EQ(vus.size(), 1);
            if (*valeur == 0)
                EXPECT_TRUE(vus.front().startsWith(QString::fromUtf8(c.manque))) << vus.front().toStdString();
            else
                EXPECT_TRUE(vus.front().contains(QStringLiteral("saisi n'existe pas")))
                    << vus.front().toStdString();
        }
        EXPECT_EQ(focus, QStringList({kEdRattachement, kEdRattachement}));
        cle.SetAsString(QString::fromLatin1(c.trouve) + (c.item < ItemRattachement::Depense ? "  " : ""));
        md.ControlerRattachement(c.item, false);
        EXPECT_EQ(TexteChamp(ds, "DF_TYPE"), QString::fromLatin1(c.kind));
        EXPECT_EQ(TexteChamp(ds, c.colonne), QString::fromLatin1(c.trouve));
        EXPECT_EQ(TexteChamp(ds, c.nomColonne), QString::fromUtf8(c.nom));
        ds.Cancel();
    }

    // "Autres": kind 8, every key emptied, whatever was typed before.
    ds.Insert();
    ds.FieldByName(QStringLiteral("CLI_CODE")).SetAsString(QStringLiteral("CL001"));
    ds.FieldByName(QStringLiteral("ID_ACHAT")).SetAsInteger(5);
    md.ControlerRattachement(ItemRattachement::Autres, false);
    EXPECT_EQ(TexteChamp(ds, "DF_TYPE"), QStringLiteral("8"));
    EXPECT_EQ(TexteChamp(ds, "CLI_CODE") + TexteChamp(ds, "DF_NUM") + TexteChamp(ds, "FOU_CODE"), QString());
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ID_ACHAT")).AsInteger(), 0);
    // No item chosen; the scanning window's wording for an invoice.
    MessageSeam::clear();
    EXPECT_THROW(md.ControlerRattachement(-1, false), EAbort);
    ds.FieldByName(QStringLiteral("DF_NUM")).SetAsString(QString());
    EXPECT_THROW(md.ControlerRattachement(ItemRattachement::Facture, true), EAbort);
    EXPECT_EQ(
        shownTexts(MessageSeam::Kind::Erreur),
        QStringList(
            {QStringLiteral("Vous devez sélectionnez le rattachement de ce document, Veuillez vérifier "
                            "votre saisie"),
             QStringLiteral("Vous devez sélectionner la facture rattaché au document avant de lancer la "
                            "numérisation, Veuillez vérifier votre saisie")}));
}

// "Rattacher un document" of a client: the file chosen in a folder with spaces, the row with the
// folder ending with its separator and the bare name; "Fermer" after a choice writes nothing.
TEST(Rattachement, FichierRattacheAuClient) {
    Documents d;
    const QString choisi = d.fichier(QStringLiteral("Mes factures 2024/EDF mars.pdf"));
    ScopedMember<std::function<QString(QWidget*)>> choix{AppContext.documentFileChoice,
                                                         [&](QWidget*) { return choisi; }};
    TMdDocuments md;
    const RattachementDocument client = RattachementClient(QStringLiteral("CL001"), QStringLiteral("Dupont"));
    {
        TFrmAjoutDocStd f(md, client);
        f.show();
        f.BtnRepPDF->click();
        f.BtnFermer->click();
    }
    EXPECT_EQ(Documents::nombreDocuments(), 0);
    {
        TFrmAjoutDocStd f(md, client);
        f.show();
        f.BtnEnregistrer->click();
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
                  QStringList{QStringLiteral("La zone \"TYPE_DOC\" n'a pas été renseignée")});
        Choisir(f.EdTypeDoc, QStringLiteral("Facture"));
        Saisir(f.EdNomDoc, QStringLiteral("EDF mars"));
        f.BtnRepPDF->click();
        EXPECT_EQ(f.LblChemPDF->text(), QFileInfo(choisi).canonicalFilePath());
        f.BtnEnregistrer->click();
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    ASSERT_EQ(Documents::nombreDocuments(), 1);
    const QString dossier = QFileInfo(choisi).canonicalPath() + u'/';
    EXPECT_EQ(ValeurSql("SELECT CHEMIN FROM DOCUMENTS").toString(), dossier);
    EXPECT_EQ(ValeurSql("SELECT FICHIER FROM DOCUMENTS").toString(), QStringLiteral("EDF mars.pdf"));
    EXPECT_EQ(ValeurSql("SELECT DF_TYPE || CLI_CODE || CLI_RAISOC FROM DOCUMENTS").toString(),
              QStringLiteral("0CL001Dupont"));
    // the path handed to the desktop is CHEMIN + FICHIER as stored
    QString ouvert;
    ScopedMember<std::function<bool(const QString&)>> ouvrir{AppContext.openPath, [&](const QString& p) {
                                                                 ouvert = p;
                                                                 return true;
                                                             }};
    OuvrirDocument(dossier, QStringLiteral("EDF mars.pdf"), false);
    EXPECT_EQ(ouvert, QFileInfo(choisi).canonicalFilePath());
}

// What is not opened, and why; a file the desktop fails to open gets the system's reason.
TEST(Rattachement, OuvertureDuFichier) {
    Documents d;
    d.fichier(QStringLiteral("a/lettre.pdf"));
    d.fichier(QStringLiteral("a/lanceur.desktop"));
    QFile::setPermissions(d.fichier(QStringLiteral("a/outil")), QFile::ReadOwner | QFile::ExeOwner);
    QFile::link(d.chemin(QStringLiteral("a/lettre.pdf")), d.chemin(QStringLiteral("a/lien.pdf")));
    QDir().mkpath(d.chemin(QStringLiteral("a/dossier")));
    const QString dossier = d.chemin(QStringLiteral("a")) + u'/';
    int ouvertures = 0;
    bool reussit = true;
    ScopedMember<std::function<bool(const QString&)>> ouvrir{AppContext.openPath, [&](const QString&) {
                                                                 ++ouvertures;
                                                                 return reussit;
                                                             }};
    const struct {
        const char* fichier;
        const char* raison; // none: opened
    } cas[] = {
        {"lettre.pdf", nullptr},
        {"absent.pdf", "Le fichier n'existe pas ou son dossier n'est pas accessible"},
        {"dossier", "Ce chemin désigne un dossier et non un fichier"},
        {"lien.pdf", "Ce fichier est un lien symbolique : il n'est pas ouvert"},
        {"outil", "Ce fichier est un programme : il n'est pas ouvert"},
        {"lanceur.desktop", "Ce fichier est un programme : il n'est pas ouvert"},
        {"../a/lettre.pdf",
         "Le nom du fichier enregistré n'est pas un simple nom de fichier : il n'est pas ouvert"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.fichier);
        MessageSeam::clear();
        ouvertures = 0;
        OuvrirDocument(dossier, QString::fromLatin1(c.fichier), true);
        if (!c.raison) {
            EXPECT_EQ(ouvertures, 1);
            EXPECT_TRUE(shownBoxes().isEmpty());
            continue;
        }
        EXPECT_EQ(ouvertures, 0);
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
                  QStringList{QStringLiteral("Une erreur s'est produite à l'ouverture du fichier : \n") +
                              QString::fromUtf8(c.raison) + QStringLiteral(" fichier : ") + dossier +
                              QString::fromLatin1(c.fichier)});
    }
    // a folder stored without its ending separator, as an older edition may have written it
    MessageSeam::clear();
    reussit = false;
    OuvrirDocument(d.chemin(QStringLiteral("a")), QStringLiteral("lettre.pdf"), false);
    EXPECT_EQ(ouvertures, 1);
    const QStringList vus = shownTexts(MessageSeam::Kind::Erreur);
    ASSERT_EQ(vus.size(), 1);
    EXPECT_TRUE(
        vus.front().startsWith(QStringLiteral("Une erreur s'est produite à l'ouverture du fichier : \n")));
}

// The list of every attachment: nothing to act on when empty; a deletion asks first only when
// the setting says so, then always about the file, which "Non" keeps and "Oui" deletes (a link
// alone, never what it leads to).
TEST(Rattachement, ListeEtSuppression) {
    Documents d;
    {
        TFrmDocuments f;
        f.show();
        EXPECT_FALSE(f.BtnSupprimer->isEnabled());
        EXPECT_FALSE(f.BtnVisualiser->isEnabled());
        for (QPushButton* b : f.Navigation.Boutons())
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_TRUE(f.BtnAjouter->isEnabled());
    }
    const QString dossier = d.chemin(QStringLiteral("pieces")) + u'/';
    const QString garde = d.fichier(QStringLiteral("pieces/garde.pdf"));
    const QString jete = d.fichier(QStringLiteral("pieces/jete.pdf"));
    const QString cible = d.fichier(QStringLiteral("ailleurs/cible.pdf"));
    QFile::link(cible, d.chemin(QStringLiteral("pieces/lien.pdf")));
    for (const char* f : {"garde.pdf", "jete.pdf", "lien.pdf"})
        Documents::document(QString::fromLatin1(f), QStringLiteral("Facture"), 8, {}, {}, dossier,
                            QString::fromLatin1(f));
    const struct {
        bool confirmation;
        QList<bool> reponses;
        QStringList questions;
        int reste;
    } cas[] = {
        {false, {false}, {QStringLiteral("Souhaitez-vous supprimer le fichier associé ?")}, 2},
        {true, {false}, {QStringLiteral("Confirmez-vous la suppression de ce document ?")}, 2},
        {true,
         {true, true},
         {QStringLiteral("Confirmez-vous la suppression de ce document ?"),
          QStringLiteral("Souhaitez-vous supprimer le fichier associé ?")},
         1},
        {false, {true}, {QStringLiteral("Souhaitez-vous supprimer le fichier associé ?")}, 0},
    };
    TFrmDocuments f;
    f.show();
    EXPECT_TRUE(f.BtnSupprimer->isEnabled());
    for (const auto& c : cas) {
        SCOPED_TRACE(c.reste);
        ParamGene->SetOpeConfSupp(c.confirmation);
        MessageSeam::clear();
        for (bool r : c.reponses)
            MessageSeam::queueAnswer(r);
        f.BtnSupprimer->click();
        EXPECT_EQ(shownTexts(MessageSeam::Kind::InfoAsk), c.questions);
        EXPECT_EQ(Documents::nombreDocuments(), c.reste);
    }
    EXPECT_TRUE(QFile::exists(garde)); // "Non" to the file
    EXPECT_FALSE(QFile::exists(jete));
    EXPECT_FALSE(QFileInfo(d.chemin(QStringLiteral("pieces/lien.pdf"))).isSymLink());
    EXPECT_TRUE(QFile::exists(cible));
    EXPECT_FALSE(f.BtnSupprimer->isEnabled());
    EXPECT_FALSE(f.BtnVisualiser->isEnabled());
}

// "Ajouter un document" of the list: the record picked and checked before the save; a client that
// does not exist is refused, the row waits for a correction.
TEST(Rattachement, AjoutDepuisLaListe) {
    Documents d;
    const QString choisi = d.fichier(QStringLiteral("contrat.pdf"));
    ScopedMember<std::function<QString(QWidget*)>> choix{AppContext.documentFileChoice,
                                                         [&](QWidget*) { return choisi; }};
    TFrmDocuments liste;
    liste.show();
    inNextModal([&](QWidget* w) {
        auto* f = qobject_cast<TFrmAjoutDocument*>(w);
        ASSERT_NE(f, nullptr);
        Choisir(f->EdTypeDoc, QStringLiteral("Contrat"));
        Saisir(f->EdNomDoc, QStringLiteral("Contrat d'entretien"));
        f->BtnRepPDF->click();
        f->BtnEnregistrer->click();
        EXPECT_EQ(
            shownTexts(MessageSeam::Kind::Erreur),
            QStringList{QStringLiteral("Vous devez sélectionnez le rattachement de ce document, Veuillez "
                                       "vérifier votre saisie")});
        f->Rattachement->RgRatt->SetItemIndex(ItemRattachement::Devis);
        emit f->Rattachement->RgRatt->Click(ItemRattachement::Devis);
        Saisir(f->Rattachement->EdRattachement, QStringLiteral("DV-1"));
        f->BtnEnregistrer->click();
        EXPECT_EQ(f->result(), QDialog::Accepted);
    });
    liste.BtnAjouter->click();
    EXPECT_EQ(ValeurSql("SELECT DF_TYPE || DF_NUM || CLI_CODE || LIBELLE FROM DOCUMENTS").toString(),
              QStringLiteral("1DV-1CL001Contrat d'entretien"));
    EXPECT_TRUE(liste.BtnSupprimer->isEnabled());
    EXPECT_EQ(liste.Module()->QrDocuments->RecordCount(), 1);
}
