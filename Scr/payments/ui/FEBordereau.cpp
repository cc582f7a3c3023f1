/*
 * Builds the cheque remittance slip as a report and sends it to the preview or to a PDF.
 * CreerEtatBordereau picks the layout from IMP_RIB_IBAN; the layout's constructor makes one title
 * band and lets EbConstructeur fill it twice from the positions in kEbCopies. Both passes read the
 * same row through one row source and differ in positions, title, name suffix and line text field.
 * CodeEtatBordereau must make the same choice as the builder, because the preview's PDF button
 * finds its builder by that code, once InstallerEtatsBordereau has registered it.
 */
#include "payments/ui/FEBordereau.h"

#include "common/core/MessageDlg.h"
#include "common/ui/ExporterPDF.h"
#include "payments/core/MBordereau.h"
#include "platform/data/Dataset.h"
#include "platform/report/DataSetRowSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFonts.h"
#include "printing/ui/FEditionOther.h"
#include "settings/objects/TParamImp.h"

namespace {
// Fonts are given in the report's units (pixels at 96 dpi), as the layout was drawn.
QFont ebPolice(qreal unites, bool gras = false, bool italique = false) {
    // A unit is 1/96 inch and a point 1/72, so 16 units give 12 points and 13 give 9.75.
    return rpt::reportFont(QStringLiteral("Tahoma"), unites * 72.0 / 96.0, gras, italique);
}

// The places of one copy: the top of its header lines, its frames and its cheque lines.
struct EbCopie {
    const char* suffixe; // of the component names: "" the bank's copy, "Cli" the client's
    const char* titre;
    qreal titreGauche, titreHaut;
    qreal beneficiaire, ligneDate;
    qreal cadres;                // top of the frame headers
    qreal lignesGauche[10];      // tops of lines 1-10
    qreal lignesDroite[10];      // tops of lines 11-20
    qreal total, totalLibelle;   // top of the total, left of its caption
    const char* champ;           // the line text: bank's or client's copy
    qreal ibanHaut, ibanValeurs; // "RM2": IBAN and BIC
    qreal ribHaut, ribValeurs;   // "RM": the RIB
};

// The positions are set by hand, so moving a copy means changing its figures together.
// EbConstructeur derives the frames from cadres: with 63 the header runs from 63 to 85, the lines
// frame from 85 to 319 and the total frame from 319 to 341, around the total text at 325. The tops
// of the lines must stay inside the lines frame: 298 plus the text height of 18 ends at 316.
const EbCopie kEbCopies[] = {
    {"",
     "Remise de chèques",
     870,
     4,
     16,
     38,
     63,
     {91, 114, 137, 159, 183, 206, 229, 252, 275, 298},
     {89, 112, 135, 158, 181, 205, 228, 251, 274, 297},
     325,
     860,
     "BQE_EMETTEUR_",
     322,
     345,
     342,
     366},
    {"Cli",
     "Remise de chèques (exemplaire client)",
     740,
     372,
     394,
     416,
     438,
     {468, 492, 514, 536, 560, 582, 606, 628, 652, 676},
     {468, 492, 514, 536, 560, 582, 606, 628, 652, 676},
     // the RIB a little higher than drawn (723, 747), so that its values fit above the margin
     699,
     719,
     "CLI_EMETTEUR_",
     703,
     724,
     719,
     735},
};

// Places labels, bound texts and frames on one band at absolute positions. Texts are 18 units high
// whatever their font, so callers choose just the left, top and width. The band and the source
// must outlive the building.
class EbConstructeur {
public:
    EbConstructeur(rpt::Band* bande, rpt::RowSource* source) : bande_(bande), source_(source) {}

    rpt::Label* texte(const QString& nom, const QString& t, qreal gauche, qreal haut, qreal largeur,
                      const QFont& police, Qt::Alignment a = Qt::AlignLeft) {
        auto* l = new rpt::Label(bande_, nom, t);
        l->setFont(police);
        l->setAlignment(a);
        l->setGeometry(gauche, haut, largeur, 18);
        return l;
    }
    rpt::DataText* champ(const QString& nom, const QString& champ, qreal gauche, qreal haut, qreal largeur,
                         const QFont& police, Qt::Alignment a = Qt::AlignLeft, const QString& image = {}) {
        auto* d = new rpt::DataText(bande_, nom, champ, image);
        d->setSource(source_);
        d->setFont(police);
        d->setAlignment(a);
        d->setGeometry(gauche, haut, largeur, 18);
        return d;
    }
    void cadre(const QString& nom, qreal gauche, qreal haut, qreal largeur, qreal hauteur) {
        auto* s = new rpt::Shape(bande_, nom);
        s->setGeometry(gauche, haut, largeur, hauteur);
    }

    void copie(const EbCopie& c, bool ibanBic) {
        // The suffix keeps the component names of the two copies apart on their shared band:
        // DbIban for the bank, DbIbanCli for the client.
        const QString s = QString::fromLatin1(c.suffixe);
        const QFont normal = ebPolice(13);
        const QFont ligne = ebPolice(11);
        texte("LblTitre" + s, QString::fromUtf8(c.titre), c.titreGauche, c.titreHaut, 1040 - c.titreGauche,
              ebPolice(16, true, true));
        texte("LblBeneficiaire" + s, QStringLiteral("Bénéficiaire :"), 7, c.beneficiaire, 100, normal);
        champ("DbRbaTitu" + s, QStringLiteral("RBA_TITU"), 110, c.beneficiaire, 560, normal);
        texte("LblLe" + s, QStringLiteral("Le : "), 7, c.ligneDate, 30, normal);
        champ("DbDateRemise" + s, QStringLiteral("DATE_REMISE"), 37, c.ligneDate, 100, normal);
        texte("LblSignature" + s, QStringLiteral("Signature :"), 250, c.ligneDate, 100, normal);
        texte("LblNbCheques" + s, QStringLiteral("Nombre de chèques :"), 706, c.ligneDate, 150, normal);
        champ("DbNbrCheque" + s, QStringLiteral("NBR_CHEQUE"), 860, c.ligneDate, 60, normal, Qt::AlignRight);

        const qreal h = c.cadres, l = c.cadres + 22;
        struct Colonne {
            qreal gauche, largeur, montantGauche;
            const qreal* tops;
            int premier;
        } colonnes[] = {{7, 437, 443, c.lignesGauche, 1}, {535, 438, 973, c.lignesDroite, 11}};
        for (const Colonne& col : colonnes) {
            const QString n = QString::number(col.premier);
            cadre("ShpEnteteEmetteur" + n + s, col.gauche, h, col.largeur, 22);
            cadre("ShpEnteteMontant" + n + s, col.montantGauche, h, 64, 22);
            cadre("ShpLignes" + n + s, col.gauche, l, col.largeur, 234);
            cadre("ShpMontants" + n + s, col.montantGauche, l, 64, 234);
            texte("LblEmetteur" + n + s, QStringLiteral("Emetteur"), col.gauche + 4, h + 2, col.largeur - 8,
                  normal);
            texte("LblMontant" + n + s, QStringLiteral("Montant"), col.montantGauche + 2, h + 2, 60, normal);
            for (int k = 0; k < 10; ++k) {
                // The line number selects the fields as well as the caption. On the right, k = 3
                // gives 14, so BQE_EMETTEUR_14 and MNT_14 are printed at lignesDroite[3], which is
                // 158 on the bank's copy.
                const int numero = col.premier + k;
                const QString num = QString::number(numero);
                texte("LblNum" + num + s,
                      numero % 10 == 0 ? num + QStringLiteral(" -") : num + QStringLiteral("-"),
                      col.gauche + 3, col.tops[k], 26, ligne);
                champ("DbLigne" + num + s, QString::fromLatin1(c.champ) + num, col.gauche + 30, col.tops[k],
                      col.largeur - 34, ligne);
                champ("DbMnt" + num + s, QStringLiteral("MNT_") + num, col.montantGauche + 2, col.tops[k], 58,
                      ligne, Qt::AlignRight, kMontantVideSiNul);
            }
        }
        cadre("ShpTotal" + s, 973, l + 234, 64, 22);
        texte("LblTotalRemise" + s, QStringLiteral("TOTAL REMISE"), c.totalLibelle, c.total,
              965 - c.totalLibelle, ebPolice(13, true), Qt::AlignRight);
        champ("DbMntRemise" + s, QStringLiteral("MNT_REMISE"), 975, c.total, 58, ebPolice(11, true),
              Qt::AlignRight, kMontantVideSiNul);

        // The two account blocks take the same corner of the copy, so just one of them is printed,
        // and each has its own tops in EbCopie.
        if (ibanBic) {
            texte("LblIban" + s, QStringLiteral("IBAN"), 7, c.ibanHaut, 60, normal);
            texte("LblBic" + s, QStringLiteral("BIC"), 300, c.ibanHaut, 60, normal);
            champ("DbIban" + s, QStringLiteral("RBA_IBAN"), 7, c.ibanValeurs, 280, normal);
            champ("DbBic" + s, QStringLiteral("RBA_BIC"), 300, c.ibanValeurs, 140, normal);
        } else {
            rib(s, 7, c.ribHaut, c.ribValeurs);
        }
    }

    // The four RIB captions above their values, from the left given.
    void rib(const QString& s, qreal gauche, qreal haut, qreal valeurs) {
        const QFont normal = ebPolice(13);
        struct Colonne {
            const char* nom;
            const char* libelle;
            const char* champ;
            qreal decalage, largeur;
        } colonnes[] = {{"Banque", "Code Banque", "RBA_BANQUE", 0, 90},
                        {"Guichet", "Guichet", "RBA_GUICHET", 95, 65},
                        {"Compte", "Numéro de compte", "RBA_COMPTE", 165, 120},
                        {"Cle", "Clé", "RBA_CLERIB", 290, 24}};
        // Offsets count from gauche: from 7 the key stands at 297 and ends at 321, from 338 it
        // stands at 628 and ends at 652. The suffix must differ for each call on the band, hence
        // "Milieu" for the block between the copies.
        for (const Colonne& c : colonnes) {
            const QString n = QString::fromLatin1(c.nom) + s;
            texte("LblRib" + n, QString::fromUtf8(c.libelle), gauche + c.decalage, haut, c.largeur, normal);
            champ("DbRib" + n, QString::fromLatin1(c.champ), gauche + c.decalage, valeurs, c.largeur, normal);
        }
    }

private:
    rpt::Band* bande_;
    rpt::RowSource* source_;
};
} // namespace

TFrmEBordereau::TFrmEBordereau(TDataSet& cds, bool noirEtBlanc, QObject* owner)
    : TFrmEBordereau(cds, noirEtBlanc, false, owner) {}

// Both public constructors end here, and ibanBic alone decides the layout. The report is a child
// of this object and source_ a member, so both go when it is destroyed.
TFrmEBordereau::TFrmEBordereau(TDataSet& cds, bool noirEtBlanc, bool ibanBic, QObject* owner)
    : QObject(owner), source_(std::make_unique<rpt::DataSetRowSource>(cds)) {
    // Every text and frame prints in black: the choice has nothing to change.
    (void)noirEtBlanc;
    setObjectName(ibanBic ? QStringLiteral("FrmEBordereauIBANBIC") : QStringLiteral("FrmEBordereau"));
    QrBordereau = new rpt::Report(this);
    QrBordereau->setObjectName(QStringLiteral("QrBordereau"));
    QrBordereau->setTitle(QStringLiteral("Bordereau de remise de chèques"));
    QrBordereau->setOrientation(QPageLayout::Landscape);
    QrBordereau->setMargins(QMarginsF(10, 5.3, 10, 5.3));
    QrBordereau->setRowSource(source_.get());
    // A single title band carries both copies, since the slip is one row and nothing repeats; the
    // client's copy is simply placed lower, from 372 on.
    rpt::Band* bande = QrBordereau->addBand(rpt::BandKind::Title, QStringLiteral("TitleBand1"));
    bande->setHeight(749);
    EbConstructeur c(bande, source_.get());
    for (const EbCopie& copie : kEbCopies)
        c.copie(copie, ibanBic);
    // With the IBAN and BIC on both copies, the RIB once, between them.
    if (ibanBic)
        c.rib(QStringLiteral("Milieu"), 338, 396, 420);
}

// Defined here because the header just forward-declares DataSetRowSource, and unique_ptr needs the
// complete type to delete it.
TFrmEBordereau::~TFrmEBordereau() = default;

TFrmEBordereauIBANBIC::TFrmEBordereauIBANBIC(TDataSet& cds, bool noirEtBlanc, QObject* owner)
    : TFrmEBordereau(cds, noirEtBlanc, true, owner) {}

// The result has no QObject parent, so the returned pointer is its sole owner. An IMP_RIB_IBAN
// other than 1 gives the RIB layout.
std::unique_ptr<TFrmEBordereau> CreerEtatBordereau(TDataSet& cds, bool noirEtBlanc) {
    if (cds.FieldByName(QStringLiteral("IMP_RIB_IBAN")).AsInteger() == 1)
        return std::make_unique<TFrmEBordereauIBANBIC>(cds, noirEtBlanc);
    return std::make_unique<TFrmEBordereau>(cds, noirEtBlanc);
}

// Same test as in CreerEtatBordereau: if it changed in one place alone, the preview's PDF would
// have another layout than the page shown.
QString CodeEtatBordereau(const TDataSet& cds) {
    return cds.FieldByName(QStringLiteral("IMP_RIB_IBAN")).AsInteger() == 1 ? QStringLiteral("RM2")
                                                                            : QStringLiteral("RM");
}

namespace {
QString ebNomFichier(const QString& numero) {
    return QStringLiteral("Bordereau Remise de chèques - ") + numero + QStringLiteral(".pdf");
}
QString ebNumero(const TDataSet& cds) {
    return QString::number(cds.FieldByName(QStringLiteral("ID")).AsInteger());
}
} // namespace

QString GenererPDFBordereau(TDataSet& cds) {
    const auto etat = CreerEtatBordereau(cds, ParamImp && ParamImp->PdfNoirEtBlanc());
    return ExporterPDFResultat(*etat->QrBordereau, ebNomFichier(ebNumero(cds)), true);
}

void PrevisualiserBordereau(QWidget* parent, TDataSet& cds, bool noirEtBlanc) {
    const auto etat = CreerEtatBordereau(cds, noirEtBlanc);
    // cds goes along as plain data so that the PDF builder registered below can build the layout
    // again. It has to be passed as a TDataSet*, the exact type any_cast asks for there.
    PrevisualiserEtat(*etat->QrBordereau, CodeEtatBordereau(cds), ebNumero(cds), {}, {}, &cds, parent);
}

void InstallerEtatsBordereau() {
    // The preview's PDF button builds the layout of its code again on the slip's copy.
    for (const bool ibanBic : {false, true}) {
        EnregistrerEtatPdf(
            ibanBic ? QStringLiteral("RM2") : QStringLiteral("RM"),
            {NomFichierEtat::Unique, [](const TValeursEtat& v) { return ebNomFichier(v.Texte); },
             [ibanBic](QObject* owner, const TValeursEtat& v, bool noirEtBlanc) {
                 // any_cast gives null when another type is stored, and the stored pointer may
                 // itself be null; either way an empty EditionConstruite is returned.
                 const auto* cds = std::any_cast<TDataSet*>(&v.Donnees);
                 if (!cds || !*cds)
                     return EditionConstruite{};
                 std::unique_ptr<TFrmEBordereau> e =
                     ibanBic ? std::make_unique<TFrmEBordereauIBANBIC>(**cds, noirEtBlanc, owner)
                             : std::make_unique<TFrmEBordereau>(**cds, noirEtBlanc, owner);
                 // Taken before release empties e. The report stays valid because it belongs to
                 // the layout, whose ownership moves into the result.
                 rpt::Report* r = e->QrBordereau;
                 return EditionConstruite{std::unique_ptr<QObject>(e.release()), r};
             }});
    }
}
