// The printed documents: the preview, the print and language choices, the waiting windows of the
// printing, and page 1 of each layout of an invoice (and of a quote) as poppler draws its PDF.
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/ui/Attente.h"
#include "db/BasePrincipale.h"
#include "gallery/Galerie.h"
#include "platform/data/ClientDataSet.h"
#include "platform/os/WorkFolder.h"
#include "platform/report/Report.h"
#include "printing/ui/ChoixEditionDocument.h"
#include "printing/ui/FEFacture.h"
#include "printing/ui/FEdition.h"
#include "printing/ui/FImpAper.h"
#include "printing/ui/FImpAperBdC.h"
#include "printing/ui/FSelLangue.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamEdt.h"
#include "settings/objects/TParamGeneraux.h"

#include <QCheckBox>

namespace {

// Fills the gallery's database with one invoice and one quote, then registers the pictures drawn
// from them: page 1 of each invoice layout, the preview, the print and language choices and the
// waiting windows. The pictures of a document go through giEdition, which has giDocuments write
// the rows and settings, loads the document and prepares the layout of the class asked for. giPage
// turns that layout into an image, while GiApercu keeps it alive behind a preview window. The
// entries share the global settings objects, WTypeDoc, WNbPages and MdBaseFactDev, so each edition
// overwrites the state left by the one before.
void giSql(const QString& sql) {
    TSQuery q;
    q.SetDatabaseName(kNomBasePrincipale);
    q.SetSQL(sql);
    q.ExecSQL();
}

// A business whose documents print, a three-line invoice of goods and services, a quote, and two
// languages; made once, before the first picture.
void giDocuments() {
    static bool faits = false;
    // The document rows below are plain INSERTs, so a second pass would write the same numbers
    // again. Every entry that needs the data can therefore call this function freely, whatever the
    // order in which the entries run.
    if (faits)
        return;
    faits = true;
    giSql(QStringLiteral("UPDATE ENTREPRISE SET ENT_ADR1 = '3 rue des Lilas', ENT_CP = '75011', ENT_VILLE = "
                         "'PARIS', ENT_PREF_TEL = '+33', "
                         "ENT_TEL = '145678901', ENT_PREF_PORT = '+33', ENT_PORTABLE = '612345678', ENT_WEB "
                         "= 'www.atelier-lune.fr', "
                         "ENT_RM = 'T', NUM_RM = '456', ENT_RCS = 'F', ENT_SIRET = '12345678900011', ENT_NAF "
                         "= '9602A', CGA = 'F', "
                         "ENT_ADR_F = 'F'"));
    giSql(QStringLiteral("UPDATE PREFIXE SET ENTETE_FACT_LIG1 = 'Restauration de meubles anciens', "
                         "PIED_FACT = '<p>Merci de votre confiance.</p>', DOC_HEIGHT_FACT = 20"));
    giSql(
        QStringLiteral("UPDATE CLIENT SET CIVILITE = 0, DF_TYPE_PAIEMENT = 'CHQ' WHERE CLI_CODE = 'C0002'"));
    // The invoice and the quote get the same client, dates and lines; only the number and the type
    // differ, so their pages can be compared side by side.
    for (const char* type : {"FA", "DV"}) {
        const QString t = QString::fromLatin1(type);
        const QString num =
            t == QLatin1String("FA") ? QStringLiteral("GAL-FA-00021") : QStringLiteral("GAL-DV-00007");
        giSql(
            QStringLiteral(
                "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, ID_EXERCICE, DF_DATE, DF_DATE_ECHEANCE, DF_REGLEE, "
                "DF_VALIDE, CLI_CODE, CLI_RAISOC, COD_CIV, CIVILITE, CLI_ADR1, CLI_CP, CLI_VILLE, "
                "CLI_ADR_FACT, DF_TYPE_PAIEMENT, ENTITE_RAISOC, DF_REF, AVOIR_DEVIS, REM_FID, DF_REMISE, "
                "DF_TYPE_REMISE, DF_ACOMPTE) VALUES ('%1', '%2', 1, '2024-03-18', '%3', 'F', 'T', "
                "'C0002', 'DUPONT & FILS', 'EI', 0, '8 place Bellecour', '69002', 'LYON', 0, 'CHQ', "
                "'Atelier Lune', 'Restauration du salon', 'F', 'F', 0, 'A', 0)")
                .arg(num, t,
                     t == QLatin1String("FA") ? QStringLiteral("2024-04-17") : QStringLiteral("2024-04-17")));
        // Amounts come from pu times qte: 24.5 x 2 = 49, 45 x 6 = 270 and 60 x 1 = 60, or 379 for
        // the document. Goods and services are mixed so that the layouts which separate them have
        // something on both sides, and the last line has no unit.
        const struct {
            const char *designation, *typeArt, *code, *unite;
            double pu, qte;
        } lignes[] = {{"Vernis au tampon, finition mate", "Biens", "VER-01", "pot", 24.5, 2},
                      {"Restauration d'une commode Louis XV", "Services", "RES-12", "h", 45, 6},
                      {"Livraison et installation", "Services", "LIV", "", 60, 1}};
        int i = 0;
        for (const auto& l : lignes) {
            ++i;
            // The order of the arg calls matters, since each one fills the lowest place markers
            // still left: number and type, then the line's rank, then %4 and so on. The rank fills
            // %3 in both places, DF_LIG and DF_NB_LIG.
            giSql(QStringLiteral(
                      "INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_DESIGNATION, ART_QTE, "
                      "ART_PU, DF_MNT_LIG, DF_TYPE_REMISE, DF_REMISE, TYPE_ART, ART_CODE, UNITE) VALUES "
                      "('%1', '%2', %3, %3, '%4', %5, %6, %7, 'A', 0, '%8', '%9', '%10')")
                      .arg(num, t)
                      .arg(i)
                      .arg(QString::fromUtf8(l.designation).replace(u'\'', QStringLiteral("''")))
                      .arg(l.qte)
                      .arg(l.pu)
                      .arg(l.pu * l.qte)
                      .arg(QString::fromLatin1(l.typeArt), QString::fromLatin1(l.code),
                           QString::fromLatin1(l.unite)));
        }
    }
    // Matched on the code, so a language already in the table is updated instead of being added
    // twice.
    giSql(QStringLiteral("UPDATE OR INSERT INTO LANGUAGE (CODE_LANG, LIBELLE_LANG) VALUES ('EN', 'Anglais') "
                         "MATCHING (CODE_LANG)"));
    giSql(QStringLiteral("UPDATE OR INSERT INTO LANGUAGE (CODE_LANG, LIBELLE_LANG) VALUES ('DE', 'Allemand') "
                         "MATCHING (CODE_LANG)"));
    ParamEdt->SetLogoEntreprise(true);
    ParamEdt->SetBlockAdresse(true);
    ParamEdt->SetImpEnt(true);
    ParamEdt->SetImpDateEdition(true);
    ParamEdt->SetTvaNonApplic(true);
    ParamEdt->SetArt441(true);
    ParamGene->SetNlTxPen(10);
    ParamGene->SetEdtBordereau(true);
    ParamGene->SetEdtMargeLogo(true);
    ParamGene->SetEdtMargeAdr(true);
    ParamGene->SetMultiLingue(false);
    // The same SIRET, NAF and RM values as the UPDATE of ENTREPRISE above; change them in both
    // places, or the settings object and the table will disagree.
    ParamEnt->SetEntSiret(QStringLiteral("12345678900011"));
    ParamEnt->SetEntNaf(QStringLiteral("9602A"));
    ParamEnt->SetNumRm(QStringLiteral("456"));
    // a logo of our own
    QImage logo(120, 116, QImage::Format_RGB32);
    // A QImage built from a size alone has undefined pixels, so it must be filled before it is
    // saved.
    logo.fill(QColor(0x2E, 0x5E, 0x8C));
    logo.save(WorkFolder::file(QStringLiteral("logo.jpg")), "JPEG");
}

// The layout of a class on a document, prepared as the preview prepares it.
struct GiEdition {
    // Declared first so that it is destroyed last: the edition is created from this document's
    // header, options, tax and client.
    std::unique_ptr<TDocumentEdition> document;
    std::unique_ptr<TFrmEFacture> edition;
};
GiEdition giEdition(ClasseEdition classe, const QString& num, const QString& type, bool noirEtBlanc = false) {
    giDocuments();
    // Set before the document and the layout are created, so that both are built under the right
    // type, "FA" or "DV".
    WTypeDoc = type;
    GiEdition e;
    // The number, type and client must be those giDocuments wrote into FACTDEV.
    e.document = std::make_unique<TDocumentEdition>(TDocumentApercu{num, type, 1, QStringLiteral("C0002")},
                                                    *MdBaseFactDev);
    // The line set gets its order before the layout is prepared: index "Biens" for the classes
    // that separate goods from services, "Ligne" for the others. It is set on every call because
    // the data set is shared and would otherwise keep the previous picture's index.
    MdBaseFactDev->Cds(QStringLiteral("CdsLigFact"))
        .SetIndexName(EditionBiensEtServices(classe) ? QStringLiteral("Biens") : QStringLiteral("Ligne"));
    e.edition = CreerEditionClasse(classe, e.document->Entete(), e.document->Options(),
                                   e.document->TaxeSejour(), e.document->Client(), noirEtBlanc);
    // The first pass serves to count the pages. The second runs with the count already in
    // WNbPages, which is too late for the first.
    e.edition->QRFactDev->prepare();
    WNbPages = e.edition->QRFactDev->pageCount();
    e.edition->QRFactDev->prepare();
    return e;
}

// Page 1 of the layout's PDF as pdftoppm draws it at 96 dots per inch.
QImage giPage(ClasseEdition classe, const QString& num, const QString& type, bool noirEtBlanc = false) {
    // Held in a local so that the layout and its document live until the page has been drawn.
    GiEdition e = giEdition(classe, num, type, noirEtBlanc);
    return PagePdfGalerie(e.edition->QRFactDev->prepared());
}

// These two must stay equal to the numbers giDocuments inserts, as the entries below ask for the
// documents by them.
const QString kFa = QStringLiteral("GAL-FA-00021");
const QString kDv = QStringLiteral("GAL-DV-00007");

} // namespace

BRV_GALERIE_IMAGE(FactureAE2, "TFrmEFactureAE2-page1", [] { return giPage(ClasseEdition::AE2, kFa, "FA"); });
BRV_GALERIE_IMAGE(FactureAE3, "TFrmEFactureAE3-page1", [] { return giPage(ClasseEdition::AE3, kFa, "FA"); });
BRV_GALERIE_IMAGE(FactureAE2Pdf, "TFrmEFactureAE2_PDF-page1",
                  [] { return giPage(ClasseEdition::AE2_PDF, kFa, "FA"); });
BRV_GALERIE_IMAGE(FactureAE3Pdf, "TFrmFacturesAE3_PDF-page1",
                  [] { return giPage(ClasseEdition::AE3_PDF, kFa, "FA"); });
BRV_GALERIE_IMAGE(FactureAE2ImpPdf, "TFrmEFactureAE2_IMPPDF-page1",
                  [] { return giPage(ClasseEdition::AE2_IMPPDF, kFa, "FA"); });
BRV_GALERIE_IMAGE(FactureAE3ImpPdf, "TFrmEFactureAE3IMPPDF-page1",
                  [] { return giPage(ClasseEdition::AE3_IMPPDF, kFa, "FA"); });
// Same class and invoice as TFrmEFactureAE2_PDF-page1; only the black and white flag changes,
// hence the name of its own.
BRV_GALERIE_IMAGE(FactureNoirEtBlanc, "TFrmEFactureAE2_PDF-page1-noir-et-blanc",
                  [] { return giPage(ClasseEdition::AE2_PDF, kFa, "FA", true); });
BRV_GALERIE_IMAGE(DevisAE2Pdf, "TFrmEFactureAE2_PDF-devis-page1",
                  [] { return giPage(ClasseEdition::AE2_PDF, kDv, "DV"); });

namespace {
// The preview of the invoice, on the pages of its print layout, which it keeps.
class GiApercu : public TFrmEdition {
public:
    // The base is built first, while e still owns the layout. Moving e into e_ afterwards moves
    // only the two pointers, not the objects, so the address given to the base stays good for as
    // long as e_ is kept.
    explicit GiApercu(GiEdition e) : TFrmEdition(&e.edition->QRFactDev->prepared(), kFa, {}) {
        e_ = std::move(e);
    }

private:
    GiEdition e_;
};
} // namespace

BRV_GALERIE(TFrmEdition, [] { return std::make_unique<GiApercu>(giEdition(ClasseEdition::AE2, kFa, "FA")); });
BRV_GALERIE(TFrmImpAper, [] {
    auto frm = std::make_unique<TFrmImpAper>();
    frm->CbxDuplicata->setChecked(true);
    return frm;
});
// The choice of a window that only prints or previews (the deposits of an invoice).
[[maybe_unused]] static const bool galerieImpAperSansMail =
    EnregistrerGalerie({QStringLiteral("TFrmImpAper-SansMail"),
                        [] {
                            // The same class as the entry above, so it is registered under a
                            // distinct name, with the duplicate box hidden and mailing turned off.
                            auto frm = std::make_unique<TFrmImpAper>();
                            frm->CbxDuplicata->hide();
                            frm->SetMailPossible(false);
                            return std::unique_ptr<QWidget>(std::move(frm));
                        },
                        {}});
BRV_GALERIE(TFrmImpAperBdC, [] { return std::make_unique<TFrmImpAperBdC>(); });
BRV_GALERIE(TFrmSelLangue, [] {
    // This window does not go through giEdition, so it asks for the data itself: the EN and DE
    // rows have to be in LANGUAGE before it is built.
    giDocuments();
    return std::make_unique<TFrmSelLangue>();
});
BRV_GALERIE(TFrmAttenteChargement, [] {
    auto w = std::make_unique<TFrmAttenteChargement>();
    w->setTexte(QStringLiteral("Génération du document..."));
    return w;
});
BRV_GALERIE(TFrmAttenteChrg, [] {
    auto w = std::make_unique<TFrmAttenteChrg>();
    w->setTexte(QStringLiteral("Veuillez patienter quelques instants... impression du fichier PDF "));
    return w;
});
