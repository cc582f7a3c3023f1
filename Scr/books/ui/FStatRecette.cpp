/*
 * Lets the user pick a revenue type and a client, computes the matching statistics and sends them
 * out as a landscape report. The dialog turns its combos into a filter, stops on an empty result,
 * then asks for the print options before it builds the report by fiscal year or the single list.
 * Both layouts come from one protected constructor driven by a flag, which copies the rows into an
 * in-memory dataset and lays the bands over it. The same data also travels in a ValeursStat, from
 * which the builder registered under "SR1" makes the PDF variant.
 */
#include "books/ui/FStatRecette.h"

#include "common/core/AccesChamps.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/Sablier.h"
#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DbTypes.h"
#include "platform/report/Report.h"
#include "platform/report/ReportElements.h"
#include "printing/ui/FEditionOther.h"
#include "printing/ui/FImpAper.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamGeneraux.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kTousStat = QStringLiteral("Tous");
const QString kFormatSousTotalStat = QStringLiteral("### ### ##0.00;-### ### ##0.00");
const QString kFormatTotalStat = QStringLiteral("### ##0.00;-### ##0.00;0.00");
const QString kJourStat = QStringLiteral("dd/MM/yyyy");

// What the PDF builder of "SR1" needs to make the report again without the dialog: copies of the
// figures and of the two criteria texts, and the layout chosen. It is carried in
// TValeursEtat::Donnees and read back by exact type, so the dialog and InstallerEtatStatRecette
// must both use this struct.
struct ValeursStat {
    StatRecette stat;
    QString client, type;
    bool parExercice = false;
};
} // namespace

TFrmStatRecette::TFrmStatRecette(const QString& entite, QWidget* parent) : TForm(parent), entite_(entite) {
    setObjectName(QStringLiteral("FrmStatRecette"));
    setWindowTitle(QStringLiteral("Positionner les postes à visualiser"));
    EntreeValide([this] { BtnOuiClick(); });
    EchapFerme(Fermeture::Reject);
    CbPosteRecette = new QComboBox(this);
    CbPosteRecette->setObjectName(QStringLiteral("CbPosteRecette"));
    CbPosteRecette->setMinimumWidth(200);
    CbClient = new QComboBox(this);
    CbClient->setObjectName(QStringLiteral("CbClient"));
    CbClient->setMinimumWidth(320);
    CbssTot = new QCheckBox(QStringLiteral("Sous-total par exercice"), this);
    CbssTot->setObjectName(QStringLiteral("CbssTot"));
    BtnOui = Bouton(this, "BtnOui", QStringLiteral("Imprimer")).bulle(QStringLiteral("Imprimer les statistiques")).taille(100, 34);
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer")).bulle(QStringLiteral("Fermer")).taille(100, 34);
    for (QPushButton* b : {BtnOui, BtnFermer})
        ColorerBoutonSurvol(b, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    RelierGarde(BtnOui, &QPushButton::clicked, this, &TFrmStatRecette::BtnOuiClick);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);

    // "Tous" has to stay the first item of both combos: Filtre() takes index 0 to mean no
    // restriction, and does not look at the text.
    CbPosteRecette->addItem(kTousStat);
    {
        TSQuery q;
        q.SetSQL(QStringLiteral("SELECT CODE_TYP_REC FROM TYPE_RECETTE ORDER BY CODE_TYP_REC"));
        q.Open();
        for (; !q.Eof(); q.Next())
            CbPosteRecette->addItem(q.FieldByName(QStringLiteral("CODE_TYP_REC")).AsString());
    }
    CbClient->addItem(kTousStat);
    {
        TSQuery q;
        q.SetSQL(QStringLiteral("SELECT CLI_CODE, CLI_RAISOC FROM CLIENT ORDER BY CLI_CODE"));
        q.Open();
        for (; !q.Eof(); q.Next()) {
            const QString code = q.FieldByName(QStringLiteral("CLI_CODE")).AsString();
            const QString nom = q.FieldByName(QStringLiteral("CLI_RAISOC")).AsString();
            // The code and the name are stored apart as item data, so that Filtre() needn't split
            // the displayed text, which would go wrong for a code or a name that itself contains "
            // - ".
            CbClient->addItem(code + QStringLiteral(" - ") + nom, QStringList{code, nom});
        }
    }
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Poste de recette"), CbPosteRecette);
    form->addRow(QStringLiteral("Client"), CbClient);
    form->addRow(QString(), CbssTot);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(BtnOui);
    boutons->addWidget(BtnFermer);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(boutons);
    setTabOrder(CbPosteRecette, CbClient);
    setTabOrder(CbClient, CbssTot);
    setTabOrder(CbssTot, BtnOui);
    setTabOrder(BtnOui, BtnFermer);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    resize(480, 200);
}

// Builds the filter from the current choices. A field left unset means no restriction: this covers
// index 0 ("Tous") and also index -1, a combo without a selection.
FiltreStatRecette TFrmStatRecette::Filtre() const {
    FiltreStatRecette f;
    // The constructor's default argument only covers an omitted entity; a caller that passes an
    // empty string gets every entity here as well.
    f.entite = entite_.isEmpty() ? QStringLiteral("TOUTES") : entite_;
    if (CbPosteRecette->currentIndex() > 0)
        f.typeRecette = CbPosteRecette->currentText();
    if (CbClient->currentIndex() > 0) {
        const QStringList c = CbClient->currentData().toStringList();
        // value() gives an empty string when the list is shorter than expected, where operator[]
        // would be out of range.
        f.client = c.value(0);
        f.raisonClient = c.value(1);
    }
    return f;
}

// Runs the whole print: compute, refuse an empty result, ask for the options, build the report,
// send it out. The figures are computed before the options are asked, so the user isn't questioned
// about a report that would have no content.
void TFrmStatRecette::BtnOuiClick() {
    StatRecette stat;
    {
        // The block ends the guard's life as soon as the computation is done, before the message
        // or the options dialog waits for the user.
        HourglassGuard sablier;
        stat = CalculerStatRecette(Filtre());
    }
    if (stat.vide()) {
        MessageDlgInfo(QStringLiteral("Aucun résultat pour votre sélection"));
        return;
    }
    const QString client = QStringLiteral(": ") + CbClient->currentText();
    const QString type = QStringLiteral(": ") + CbPosteRecette->currentText();
    // An empty optional means no choice was made; the method then leaves with nothing built and
    // the dialog still open.
    const std::optional<TChoixImpression> choix = ChoixImpression(this);
    if (!choix)
        return;
    const bool parExercice = CbssTot->isChecked();
    // The report gets no Qt parent, so this pointer is its only owner and it is destroyed when the
    // method returns. The choice of class sets the layout: TFrmEStatRecette splits by fiscal year,
    // TFrmEStatRecette_2 passes false for the same flag and gives one list.
    std::unique_ptr<TFrmEStatRecette> etat =
        parExercice ? std::make_unique<TFrmEStatRecette>(nullptr, stat, client, type, choix->NoirEtBlanc)
                    : std::make_unique<TFrmEStatRecette_2>(nullptr, stat, client, type, choix->NoirEtBlanc);
    TValeursEtat v;
    v.CodeEtat = QStringLiteral("SR1");
    // Same figures, texts and layout flag as the report just built; a PDF made from these values
    // therefore matches it. The code "SR1" must equal the one registered in
    // InstallerEtatStatRecette.
    v.Donnees = ValeursStat{stat, client, type, parExercice};
    SortirEtat(*etat->Etat(), choix->Choix, std::move(v), this);
}

TFrmEStatRecette::TFrmEStatRecette(QObject* owner, const StatRecette& stat, const QString& texteClient,
                                   const QString& texteType, bool noirEtBlanc, bool pdf)
    : TFrmEStatRecette(owner, stat, texteClient, texteType, noirEtBlanc, pdf, true) {}

// Common constructor of the four report classes; parExercice adds the fiscal year bands and
// changes the titles. It creates the dataset, copies the rows, then the bands. Labels created with
// {} as text stay blank until remplir() or a band's beforePrint handler sets them. QrStat can be
// taken from Etat() in the initialiser list because the base class is already constructed by then.
TFrmEStatRecette::TFrmEStatRecette(QObject* owner, const StatRecette& stat, const QString& texteClient,
                                   const QString& texteType, bool noirEtBlanc, bool pdf, bool parExercice)
    : TFrmEListe(owner, QStringLiteral("QrStat"), QStringLiteral("Statistiques recette"), pdf, noirEtBlanc,
                 QPageLayout::Landscape),
      QrStat(Etat()), stat_(stat), client_(texteClient), type_(texteType), parExercice_(parExercice) {
    auto* cds = new TClientDataSet;
    cds->CreateField(QStringLiteral("EXERCICE"), TFieldType::ftInteger);
    cds->CreateField(QStringLiteral("CODE_TYPE_REC"), TFieldType::ftString, 10);
    cds->CreateField(QStringLiteral("LIB_TYPE_REC"), TFieldType::ftString, 30);
    cds->CreateField(QStringLiteral("MONTANT"), TFieldType::ftFloat);
    cds->CreateField(QStringLiteral("NATURE"), TFieldType::ftString, 60);
    cds->CreateField(QStringLiteral("ID"), TFieldType::ftInteger);
    cds->CreateField(QStringLiteral("CLI_CODE"), TFieldType::ftString, 7);
    cds->CreateField(QStringLiteral("CLI_RAISOC"), TFieldType::ftString, 60);
    cds->CreateField(QStringLiteral("PERIODE_DU"), TFieldType::ftDate);
    cds->CreateField(QStringLiteral("PERIODE_AU"), TFieldType::ftDate);
    cds->CreateField(QStringLiteral("RC_DATE"), TFieldType::ftDate);
    cds->CreateDataSet();
    // From here lignes_ owns the dataset. The raw pointer cds stays in use below and is captured
    // by the lambdas, so lignes_ must not be reset or replaced while the report can still print.
    lignes_.reset(cds);
    // The rows are copied in the order of stat.lignes and not sorted here. The group bands rely on
    // that order to bring the rows of one type together, and within one fiscal year when the
    // report is split by year.
    for (const LigneStatRecette& l : stat.lignes) {
        cds->Append();
        EcrireChamp(*cds, "EXERCICE", l.exercice);
        EcrireChamp(*cds, "CODE_TYPE_REC", l.codeType);
        EcrireChamp(*cds, "LIB_TYPE_REC", l.libelleType);
        EcrireChamp(*cds, "MONTANT", l.montant);
        EcrireChamp(*cds, "NATURE", l.nature);
        EcrireChamp(*cds, "ID", l.id);
        EcrireChamp(*cds, "CLI_CODE", l.cliCode);
        EcrireChamp(*cds, "CLI_RAISOC", l.cliRaisoc);
        EcrireChamp(*cds, "PERIODE_DU", l.periodeDu);
        EcrireChamp(*cds, "PERIODE_AU", l.periodeAu);
        EcrireChamp(*cds, "RC_DATE", l.date);
        cds->Post();
    }
    // Appending leaves the cursor on the last row; the report has to start from the first.
    cds->First();

    rpt::Band* h = bande(int(rpt::BandKind::PageHeader), QStringLiteral("PageHeaderBand1"), 24);
    libelle(h, QStringLiteral("QrEntreprise"), {}, 8, 4, 600, 18, police(10, true));
    rpt::Band* t = bande(int(rpt::BandKind::Title), QStringLiteral("TitleBand1"), 70);
    trait(t, QStringLiteral("QRShape1"), 8, 4, 9, 30);
    titre(t, QStringLiteral("LblTitre"), parExercice ? QStringLiteral("Recette") : QStringLiteral("Recettes"), 19,
          4, 17);
    libelle(t, QStringLiteral("QRLabel2"), QStringLiteral("Poste de recette"), 19, 40, 120, 16, police(10));
    libelle(t, QStringLiteral("LblPoste"), {}, 140, 40, 300, 16, police(10, true));
    libelle(t, QStringLiteral("QRLabel3"), QStringLiteral("Clients"), 460, 40, 60, 16, police(10));
    libelle(t, QStringLiteral("LblClient"), {}, 520, 40, 480, 16, police(10, true));

    // These helpers read the dataset's current row at the moment they are called. They are meant
    // for the beforePrint handlers; called during construction, they would give the first row for
    // every group.
    const auto texte = [cds](const char* c) { return cds->FieldByName(QString::fromLatin1(c)).AsString(); };
    // Gives the fiscal year as "start - end". An unset date turns into an empty string, so its
    // side of the dash stays blank.
    const auto periode = [cds] {
        return cds->FieldByName(QStringLiteral("PERIODE_DU")).Value().toDate().toString(kJourStat) +
               QStringLiteral(" - ") +
               cds->FieldByName(QStringLiteral("PERIODE_AU")).Value().toDate().toString(kJourStat);
    };
    // Adds a subtotal of MONTANT to a footer band. Its box, 150 wide from x = 620, ends at 770
    // like the amount column of the detail band and the grand total, so the right-aligned figures
    // line up; move one and the others must follow.
    const auto somme = [this](rpt::Band* b, const char* nom) {
        auto* s = new rpt::Sum(b, QString::fromLatin1(nom), QStringLiteral("MONTANT"), kFormatSousTotalStat);
        s->setFont(police(10, true));
        s->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        s->setGeometry(620, 4, 150, 16);
        return s;
    };
    if (parExercice) {
        rpt::Band* he = bande(int(rpt::BandKind::GroupHeader), QStringLiteral("QRGroupExercice"), 26);
        he->setGroupKeyField(QStringLiteral("EXERCICE"));
        // Each fiscal year starts on a page of its own.
        he->setForceNewPage(true);
        libelle(he, QStringLiteral("QRLabelExercice"), QStringLiteral("Exercice"), 8, 4, 80, 18, police(11, true));
        libelle(he, QStringLiteral("LblExercice"), {}, 90, 4, 300, 18, police(11, true));
        // The period is set when the band prints, since the one label object serves every fiscal
        // year in turn.
        he->setBeforePrint([this, periode](rpt::Band&, bool&) { L("LblExercice")->setText(periode()); });
        rpt::Band* pe = bande(int(rpt::BandKind::GroupFooter), QStringLiteral("QRPiedExercice"), 26);
        he->setFooter(pe);
        libelle(pe, QStringLiteral("LblTotalExercice"), {}, 8, 4, 600, 16, police(10, true), Qt::AlignRight);
        somme(pe, "QRExprExercice");
        pe->setBeforePrint([this, periode](rpt::Band&, bool&) {
            L("LblTotalExercice")->setText(QStringLiteral("TOTAL EXERCICE : ") + periode());
        });
    }
    rpt::Band* ht = bande(int(rpt::BandKind::GroupHeader), QStringLiteral("QRGroupType"), 44);
    ht->setGroupKeyField(QStringLiteral("CODE_TYPE_REC"));
    // The type and the column titles sit in this header, so it is printed again when a type runs
    // over several pages; otherwise the following pages would show columns without titles.
    ht->setReprintOnNewPage(true);
    libelle(ht, QStringLiteral("LblType"), {}, 8, 2, 500, 18, police(10, true));
    const QFont g = police(10, true);
    libelle(ht, QStringLiteral("QRLabel4"), QStringLiteral("Date"), 8, 24, 80, 16, g);
    libelle(ht, QStringLiteral("QRLabel5"), QStringLiteral("Nature"), 100, 24, 500, 16, g);
    libelle(ht, QStringLiteral("QRLabel6"), QStringLiteral("Montant (€)"), 620, 24, 150, 16, g, Qt::AlignRight);
    libelle(ht, QStringLiteral("QRLabel7"), QStringLiteral("Client"), 790, 24, 260, 16, g);
    ht->setBeforePrint([this, texte](rpt::Band&, bool&) {
        L("LblType")->setText(texte("CODE_TYPE_REC") + QStringLiteral(" - ") + texte("LIB_TYPE_REC"));
    });
    rpt::Band* d = bande(int(rpt::BandKind::Detail), QStringLiteral("DetailBand1"), 18);
    donnee(d, QStringLiteral("QRDBText1"), QStringLiteral("RC_DATE"), 8, 1, 80, 16, police(9));
    donnee(d, QStringLiteral("QRDBText2"), QStringLiteral("NATURE"), 100, 1, 500, 16, police(9));
    donnee(d, QStringLiteral("QRDBText3"), QStringLiteral("MONTANT"), 620, 1, 150, 16, police(9), Qt::AlignRight,
           kFormatTotalStat);
    donnee(d, QStringLiteral("QRDBText4"), QStringLiteral("CLI_RAISOC"), 790, 1, 260, 16, police(9));
    rpt::Band* pt = bande(int(rpt::BandKind::GroupFooter), QStringLiteral("QRPiedType"), 26);
    ht->setFooter(pt);
    libelle(pt, QStringLiteral("LblTotalType"), {}, 8, 4, 600, 16, police(10, true), Qt::AlignRight);
    somme(pt, "QRExprType");
    pt->setBeforePrint([this, texte](rpt::Band&, bool&) {
        L("LblTotalType")
            ->setText(QStringLiteral("TOTAL : ") + texte("CODE_TYPE_REC") + QStringLiteral(" - ") +
                      texte("LIB_TYPE_REC"));
    });
    rpt::Band* s = bande(int(rpt::BandKind::Summary), QStringLiteral("SummaryBand1"), 40);
    libelle(s, QStringLiteral("LblTotalRecette"),
            parExercice ? QStringLiteral("TOTAL RECETTE") : QStringLiteral("TOTAL RECETTES"), 8, 12, 600, 18,
            police(12, true), Qt::AlignRight);
    // A plain label and not a sum over MONTANT, because the grand total also includes
    // stat_.initial, which no row carries. remplir() writes it.
    libelle(s, QStringLiteral("LblTotal"), {}, 620, 12, 150, 18, police(12, true), Qt::AlignRight);
    pied(32, {9, 835, 876, 984, 1014, 1032});
    lignes(*cds);
}

// Defined here, where TClientDataSet is a complete type: the header only forward declares it, and
// unique_ptr needs the full type to delete it.
TFrmEStatRecette::~TFrmEStatRecette() = default;

// Fills the labels whose text doesn't depend on the current row. Without company settings the name
// is left blank. The two criteria texts already begin with ": ", added by BtnOuiClick.
void TFrmEStatRecette::remplir() {
    L("QrEntreprise")->setText(ParamEnt ? ParamEnt->EntRaisoc() : QString());
    L("LblPoste")->setText(type_);
    L("LblClient")->setText(client_);
    // The initial amount comes on top of the rows: with 500 initial and rows adding up to 1200,
    // the label shows 1700 while the subtotals above add up to 1200.
    L("LblTotal")->setText(core::formatFloat(kFormatTotalStat, stat_.initial + stat_.total));
}

TFrmEStatRecettePDF::TFrmEStatRecettePDF(QObject* owner, const StatRecette& stat, const QString& texteClient,
                                         const QString& texteType, bool noirEtBlanc)
    : TFrmEStatRecette(owner, stat, texteClient, texteType, noirEtBlanc, true) {}

// The single-list layout: same bands and data as its base class, minus the fiscal year header and
// footer. The trailing false selects the seven-argument protected constructor; without it the call
// would reach the public one, which splits by year.
TFrmEStatRecette_2::TFrmEStatRecette_2(QObject* owner, const StatRecette& stat, const QString& texteClient,
                                       const QString& texteType, bool noirEtBlanc, bool pdf)
    : TFrmEStatRecette(owner, stat, texteClient, texteType, noirEtBlanc, pdf, false) {}

TFrmEStatRecette_2PDF::TFrmEStatRecette_2PDF(QObject* owner, const StatRecette& stat,
                                             const QString& texteClient, const QString& texteType,
                                             bool noirEtBlanc)
    : TFrmEStatRecette_2(owner, stat, texteClient, texteType, noirEtBlanc, true) {}

// Must run before a PDF of "SR1" is asked for. The registered functions give the file name and
// build the PDF variant of the layout recorded in ValeursStat.
void InstallerEtatStatRecette() {
    EnregistrerEtatPdf(QStringLiteral("SR1"),
                       {NomFichierEtat::Unique, [](const TValeursEtat&) { return QStringLiteral("Stats Recettes.pdf"); },
                        [](QObject* owner, const TValeursEtat& v, bool nb) {
                            // The pointer form of any_cast returns null instead of throwing when
                            // Donnees is empty or holds another type; an empty result is then
                            // returned.
                            const auto* s = std::any_cast<ValeursStat>(&v.Donnees);
                            if (!s)
                                return EditionConstruite{};
                            std::unique_ptr<TFrmEStatRecette> e;
                            if (s->parExercice)
                                e = std::make_unique<TFrmEStatRecettePDF>(owner, s->stat, s->client, s->type, nb);
                            else
                                e = std::make_unique<TFrmEStatRecette_2PDF>(owner, s->stat, s->client, s->type, nb);
                            // Taken before the move: the initialisers in braces run from left to
                            // right, so e would already be null if Etat() were called after
                            // std::move(e). The report pointer stays usable as long as the
                            // returned object keeps its owner.
                            rpt::Report* r = e->Etat();
                            return EditionConstruite{std::move(e), r};
                        }});
}
