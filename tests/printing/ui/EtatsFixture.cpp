/*
 * Gives the list report tests their data, their settings and their way from a report to a PDF and
 * from a PDF to a picture. A PDF is made as a user would make it: pdf() passes a driver to
 * apercu(), which arms it before the modal preview opens, and the driver calls the export.
 * Construction and destruction bracket registrations that are kept outside the object, so the
 * fixture must live as long as the previews it drives. The qpdf and pdftoppm helpers work from the
 * written file alone.
 */
#include "EtatsFixture.h"

#include "common/core/MBaseFactDev.h"
#include "common/ui/ApercuEtats.h"
#include "common/ui/Ouvreurs.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/Report.h"
#include "printing/ui/EtatsListes.h"
#include "settings/objects/TChemins.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TParamImp.h"
#include "support/MessageSeamHelpers.h"
#include "support/TempHome.h"
#include "support/ui/ModalDriver.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

Etats::Etats() {
    // The folder is not created here; until something writes into it, fichiers() gets an empty
    // list from QDir.
    resultats = d->base.home().root() + QStringLiteral("/Resultats/");
    ParamChem->SetChemResultat(resultats);
    ParamGene->SetReplaceFichier(false);
    ParamImp->SetPdfNoirEtBlanc(false);
    InstallerEtatsListes();
}

// Puts an empty value over what was registered under these codes and names, which would otherwise
// stay in place for the next test. A new list report needs its code added to the loop.
Etats::~Etats() {
    for (const char* code : {"AS", "DF", "AF", "AT", "TA", "HC"})
        EnregistrerEtatPdf(QString::fromLatin1(code), {});
    EnregistrerImpressionHistoClient({});
    EnregistrerOuvreur(QStringLiteral("TFrmEArticles"), Ouvreur());
    EnregistrerOuvreur(QStringLiteral("TFrmEArticles_Tous"), Ouvreur());
}

QStringList Etats::fichiers() const {
    QStringList f = QDir(resultats).entryList(QDir::Files);
    // QDir's default order ignores case; this sort does not, so capitals come before lower case.
    f.sort();
    return f;
}

void Etats::apercu(rpt::Report& report, const TValeursEtat& valeurs,
                   const std::function<void(TFrmEditionOther*)>& conduire) {
    // A preview that never opened would leave the expectations inside the driver unrun; this flag
    // turns that into a failure.
    bool vu = false;
    dansModale<TFrmEditionOther>(conduire, &vu);
    PrevisualiserValeurs(report, valeurs);
    EXPECT_TRUE(vu);
}

QString Etats::pdf(rpt::Report& report, const TValeursEtat& valeurs) {
    QString chemin;
    apercu(report, valeurs, [&](TFrmEditionOther* w) { chemin = w->ExporterPdf(); });
    return chemin;
}

void Etats::articles() {
    ExecuterSql("INSERT INTO FOURNISSEUR (FOU_CODE, FOU_RAISOC) VALUES ('F01', 'Quincaillerie Martin')");
    ExecuterSql(
        "INSERT INTO ECO_PART (CODE, LIBELLE, MONTANT) VALUES ('DEEE1', 'Petit électroménager', 0.5)");
    // The complete article: supplier, known eco-participation, and a limit of 20 that the 15 left
    // below falls under.
    ExecuterSql(
        "INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, ART_DESIGNATION, TYPE_ART, FOU_CODE, "
        "ART_REF_FOURNISSEUR, "
        "ART_PRIX_ACHAT, ECO_PART, ART_GESTION_STOCK, ART_STOCK_LIMITE, ACTIF, ART_ALERTE_STOCK) VALUES "
        "('VIS/12', 'Vis inox 12 mm', '<p>Boîte de <b>100</b> vis</p>', 'Biens', 'F01', 'REF-77', 4.2, "
        "'DEEE1', "
        "'T', 20, 'T', 'T')");
    // XX matches no row of ECO_PART and no supplier is given, which brings out the card's two
    // fallback captions.
    ExecuterSql(
        "INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, ART_DESIGNATION, TYPE_ART, ART_PRIX_ACHAT, ECO_PART, "
        "ART_GESTION_STOCK, ACTIF) VALUES ('COLLE', 'Colle à bois', 'Flacon', 'Biens', 3, 'XX', 'F', 'T')");
    ExecuterSql("INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, ART_DESIGNATION, TYPE_ART, ART_PRIX_ACHAT, "
                "ART_GESTION_STOCK, "
                "ACTIF) VALUES ('POSE', 'Pose de parquet', 'Au m²', 'Services', 12, 'T', 'T')");
    ExecuterSql("INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, TYPE_ART, ART_GESTION_STOCK, ACTIF) VALUES "
                "('CLOU', 'Clous', "
                "'Biens', 'T', 'F')");
    struct Tarif {
        const char* code;
        int id;
        const char* libelle;
        double brut, marge, charges, cfp, net, margeNette, margeEuros;
    };
    // Net price is gross less charges and training share, 9.5 - 1.2 - 0.1 = 8.2; the margin in
    // euros then takes off the purchase price, 8.2 - 4.2 = 4.
    const Tarif tarifs[] = {{"VIS/12", 1, "Particuliers", 9.5, 55.79, 1.2, 0.1, 8.2, 48.4, 4},
                            {"VIS/12", 2, "Professionnels", 8, 47.5, 1, 0.08, 6.92, 39.3, 2.72},
                            {"POSE", 1, "Tarif normal", 30, 60, 6.6, 0.3, 23.1, 36.2, 11.1}};
    for (const Tarif& t : tarifs)
        ExecuterSql(
            "INSERT INTO ART_TARIF (ART_CODE, ART_TAR_ID, ART_TAR_LIB, ART_PRIX_BRUT, ART_MARGE_BRUT, "
            "MNT_CHARGES_SOC, MNT_CONT_FORM, MNT_CHARGES, ART_PRIX_VENTE, MARGE_NETTE, MARGE_NET_EUROS) "
            "VALUES (:C, :I, :L, :B, :M, :S, :F, :CH, :N, :MN, :ME)",
            {{"C", QString::fromUtf8(t.code)},
             {"I", t.id},
             {"L", QString::fromUtf8(t.libelle)},
             {"B", t.brut},
             {"M", t.marge},
             {"S", t.charges},
             {"CH", t.charges},
             {"F", t.cfp},
             {"N", t.net},
             {"MN", t.margeNette},
             {"ME", t.margeEuros}});
    // the screws came in twice, 30 at 4.00 and 10 at 5.00, and 25 went out at 9.00: 15 left
    struct Mouvement {
        // suivi is the balance after the movement: 30, 40, then 15. The entries average (30 x 4 +
        // 10 x 5) / 40 = 4.25, the entry price the card must print.
        const char* type;
        double qte, prix, suivi;
    };
    for (const Mouvement& m :
         {Mouvement{"Entree", 30, 4, 30}, Mouvement{"Entree", 10, 5, 40}, Mouvement{"Sortie", 25, 9, 15}})
        ExecuterSql("INSERT INTO STOCK (ART_CODE, TYPE_STOCK, STOCK_QTE, PRIX_UNIT, SUIVI_STOCK) VALUES "
                    "('VIS/12', :T, :Q, :P, :S)",
                    {{"T", QString::fromLatin1(m.type)}, {"Q", m.qte}, {"P", m.prix}, {"S", m.suivi}});
}

TClientDataSet& Etats::listeEchues(int n) {
    TClientDataSet& cds = MdBaseFactDev->Cds(QStringLiteral("CdsFacturesDVFAImp"));
    // The dataset belongs to the shared module and may already be open with rows from elsewhere;
    // it is opened if needed, then emptied, so exactly n rows remain.
    if (!cds.Active())
        cds.Open();
    cds.EmptyDataSet();
    for (int i = 1; i <= n; ++i) {
        cds.Append();
        cds.FieldByName(QStringLiteral("DF_TYPE")).SetAsString(QStringLiteral("Facture"));
        cds.FieldByName(QStringLiteral("DF_NUM"))
            .SetAsString(QStringLiteral("FA-2024-%1").arg(i, 5, 10, QLatin1Char('0')));
        cds.FieldByName(QStringLiteral("CLI_RAISOC")).SetAsString(QStringLiteral("Dupont et Fils"));
        cds.FieldByName(QStringLiteral("DF_MONTANT")).SetAsFloat(100 + i);
        cds.FieldByName(QStringLiteral("DF_DATE")).SetAsDateTime(QDateTime(QDate(2024, 1, 10), QTime(0, 0)));
        cds.FieldByName(QStringLiteral("DF_DATE_ECHE"))
            .SetAsDateTime(QDateTime(QDate(2024, 2, 10), QTime(0, 0)));
        cds.Post();
    }
    cds.First();
    return cds;
}

TValeursEtat ValeursEtat(const char* code, std::any donnees, const QString& texte) {
    TValeursEtat v;
    v.CodeEtat = QString::fromLatin1(code);
    v.Texte = texte;
    // std::any keeps the exact static type, so callers cast to the pointer type the reader will
    // ask for.
    v.Donnees = std::move(donnees);
    return v;
}

void VerifierQpdf(const QString& chemin) {
    // Starts at a failing value, so a tool that never reports a code cannot pass for 0.
    int code = -1;
    const QString qpdf = Outil(QStringLiteral("qpdf"), {QStringLiteral("--check"), chemin}, &code);
    EXPECT_EQ(code, 0) << qpdf.toStdString();
}

QImage PageImage(const QString& chemin, const QString& nom) {
    const QString base = testOutputFolder() + QStringLiteral("/") + nom;
    // With -singlefile the output is base.png without a page number, the name read back below; an
    // unreadable file gives a null QImage.
    Outil(QStringLiteral("pdftoppm"),
          {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
           QStringLiteral("-f"), QStringLiteral("1"), chemin, base});
    return QImage(base + QStringLiteral(".png"));
}
