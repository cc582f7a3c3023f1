// "Imprimer" and "Aperçu" of the editor: the outputs registered for the type, on the stored
// document (saved first after the question), nothing without lines, disabled without layouts.
#include "sales/ui/FAjoutModFactures_Light.h"

#include "VentesFixture.h"
#include "common/ui/ApercuEtats.h"
#include "settings/core/TEntreprise.h"

#include <QPushButton>

namespace {

// The draft invoice FA-2024-00030 of one line, and FA-2024-00031 without any.
void facturesEdition() {
    ExecuterSql("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('CL001', 'Dupont et Fils')");
    for (const char* numero : {"FA-2024-00030", "FA-2024-00031"})
        ExecuterSql(
            "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, CLI_RAISOC, COD_CIV, CLI_ADR1, CLI_CP, "
            "CLI_VILLE, "
            "DF_TYPE_PAIEMENT, DF_DATE, DF_DATE_ECHEANCE, ID_EXERCICE, DF_VALIDE, DF_REGLEE, DF_ANNULEE, "
            "DF_TYPE_REMISE, DF_REMISE, MNT_REMISE, DF_REF) VALUES (:N, 'FA', 'CL001', 'Dupont et Fils', "
            "'SARL', '3 rue Haute', '29200', 'BREST', 'CHQ', '2024-02-01', '2024-02-01', 1, 'F', 'F', 'F', "
            "'A', 0, "
            "0, 'Lampes')",
            {{"N", QString::fromLatin1(numero)}});
    ExecuterSql(
        "INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_DESIGNATION, ART_DESIGNATION_TXT, "
        "ART_QTE, ART_PU, DF_MNT_LIG, DF_TYPE_REMISE, DF_REMISE, TYPE_ART) VALUES ('FA-2024-00030', 'FA', "
        "1, 1, 'Pose', 'Pose', 1, 80, 80, 'A', 0, 'Services')");
}

// The outputs of "FA" for one test: what each was asked.
struct SortiesEnregistrees {
    QStringList vues;
    SortiesEnregistrees() {
        TSortiesDocument s;
        s.Apercu = [this](QWidget*, const TDocumentApercu& d) { vues << "apercu " + texte(d); };
        s.Choix = [this](QWidget*, const TDocumentApercu& d) { vues << "choix " + texte(d); };
        EnregistrerSortiesDocument(QStringLiteral("FA"), s);
    }
    ~SortiesEnregistrees() { EnregistrerSortiesDocument(QStringLiteral("FA"), {}); }
    static QString texte(const TDocumentApercu& d) {
        return QStringLiteral("%1 %2 %3 %4").arg(d.DfNum, d.DfType).arg(d.IdExercice).arg(d.CliCode);
    }
};

} // namespace

TEST(EditionEditeur, TheStoredDocumentPrintsOrPreviewsAfterItsSave) {
    Documents f(QStringLiteral("FA"), facturesEdition);
    FenetresEditeur fenetres;
    ParamEnt->SetEntAutoEntrepreneur(true);
    {
        SCOPED_TRACE("without layouts");
        // Another test of the binary may have installed the program's layouts.
        EnregistrerSortiesDocument(QStringLiteral("FA"), {});
        f.md->ModifierDocument();
        TFrmAjoutModFactures_Light w(*f.md);
        EXPECT_FALSE(Pilote{&w}.w<QPushButton>("BtnImprimer")->isEnabled());
        EXPECT_FALSE(Pilote{&w}.w<QPushButton>("BtnApercu")->isEnabled());
        MessageSeam::queueAnswer(true);
        w.BtnAnnulerClick();
    }
    SortiesEnregistrees sorties;
    f.ouvrirListe();
    ASSERT_TRUE(f.doc().Locate(QStringLiteral("DF_NUM"), QStringLiteral("FA-2024-00030")));
    f.md->ModifierDocument();
    TFrmAjoutModFactures_Light w(*f.md);
    Pilote p{&w};
    ASSERT_TRUE(p.w<QPushButton>("BtnApercu")->isEnabled());
    MessageSeam::clear();
    MessageSeam::queueAnswer(false);
    p.clic("BtnApercu");
    EXPECT_EQ(MessageSeam::shown().value(0).text,
              QStringLiteral("Vous devez enregistrer votre document avant de pouvoir l'imprimer"));
    EXPECT_TRUE(sorties.vues.isEmpty());
    Documents::champ(f.doc(), "DF_REF", QStringLiteral("Lampes et pose"));
    MessageSeam::queueAnswer(true);
    p.clic("BtnApercu");
    EXPECT_EQ(erreursMontrees(), "");
    EXPECT_EQ(ValeurSql("SELECT DF_REF FROM FACTDEV WHERE DF_NUM = 'FA-2024-00030'").toString(),
              QStringLiteral("Lampes et pose"));
    // The print choice on the document as saved.
    MessageSeam::queueAnswer(true);
    p.clic("BtnImprimer");
    EXPECT_EQ(erreursMontrees(), "");
    EXPECT_EQ(sorties.vues,
              (QStringList{"apercu FA-2024-00030 FA 1 CL001", "choix FA-2024-00030 FA 1 CL001"}));
}

TEST(EditionEditeur, NothingToPrintWithoutLines) {
    Documents f(QStringLiteral("FA"), facturesEdition);
    FenetresEditeur fenetres;
    ParamEnt->SetEntAutoEntrepreneur(true);
    SortiesEnregistrees sorties;
    ASSERT_TRUE(f.doc().Locate(QStringLiteral("DF_NUM"), QStringLiteral("FA-2024-00031")));
    f.md->VisualiserDocument();
    TFrmAjoutModFactures_Light w(*f.md);
    MessageSeam::clear();
    Pilote{&w}.clic("BtnApercu");
    EXPECT_EQ(erreursMontrees(),
              QStringLiteral("Il n'y a rien à editer, le document n'est pas correctement renseigné"));
    EXPECT_TRUE(sorties.vues.isEmpty());
}
