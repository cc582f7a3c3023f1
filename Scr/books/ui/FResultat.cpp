/*
 * Computes the result of a period and either shows it in a window or prints it as a report. Both
 * selection dialogs run the base class's click first, then pass the chosen dates and the
 * contributions box to CalculerResultat. The resulting TResultat feeds TFrmResultat, which renders
 * it once, or TFrmEdtResultat, which copies its lines into an in-memory dataset and fills its
 * labels in remplir. The same TResultat also travels in TValeursEtat::Donnees, from which the
 * builder registered under the code "E" makes the PDF variant, so code and stored type must agree
 * on both sides.
 */
#include "books/ui/FResultat.h"

#include "common/core/AccesChamps.h"
#include "common/core/MessageDlg.h"
#include "common/core/UPaiCom1.h"
#include "common/ui/Bouton.h"
#include "common/ui/FormOpener.h"
#include "common/ui/HTMLabel.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/Report.h"
#include "printing/ui/FEditionOther.h"
#include "printing/ui/FImpAper.h"
#include "settings/objects/TParamGeneraux.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// The three sections serve positive, negative and zero amounts, so a nil total still reads 0.00.
// The report's detail lines use another format, which leaves zeros blank.
const QString kFormatResultat = QStringLiteral("### ##0.00;-### ##0.00;0.00");
const QString kEnteteResultat =
    QStringLiteral("Sélection de la période de visualisation <B>du résultat de la micro-entreprise</B>");

// Shared by the two selection dialogs, which each enlarge themselves to make room for it. The box
// spans y 128 to 150, above the buttons that both constructors move down to 180.
QCheckBox* resCaseDiffere(QWidget* parent) {
    auto* c =
        new QCheckBox(QStringLiteral("Prise en compte des cotisations estimées sur la période"), parent);
    c->setObjectName(QStringLiteral("CbxDiffere"));
    c->setGeometry(16, 128, 390, 22);
    return c;
}

// Builds a read-only table with one row per line of the result. The amounts are stored as
// formatted text, so the table keeps no link to the list and does not follow later changes to it.
// An empty list gives the headings alone.
QTableWidget* resGrille(QWidget* parent, const char* nom, const QList<LigneResultat>& lignes) {
    auto* g = new QTableWidget(int(lignes.size()), 2, parent);
    g->setObjectName(QString::fromLatin1(nom));
    g->setHorizontalHeaderLabels({QStringLiteral("Poste"), QStringLiteral("Montant")});
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    g->setColumnWidth(1, 110);
    for (int i = 0; i < lignes.size(); ++i) {
        g->setItem(i, 0, new QTableWidgetItem(lignes[i].libelle));
        auto* m = new QTableWidgetItem(core::formatFloat(QStringLiteral("### ##0.00"), lignes[i].montant));
        m->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->setItem(i, 1, m);
    }
    return g;
}
} // namespace

TFrmSelectionRes::TFrmSelectionRes(QWidget* parent) : TFrmSelection(parent) {
    setObjectName(QStringLiteral("FrmSelectionRes"));
    HTMLabel1->setHTMLText(kEnteteResultat);
    CbxDiffere = resCaseDiffere(this);
    // The base dialog gets a new size and its two buttons go down to y 180, keeping their x, to
    // clear the added check box.
    setFixedSize(420, 230);
    BtnOui->move(BtnOui->x(), 180);
    BtnNon->move(BtnNon->x(), 180);
}

void TFrmSelectionRes::BtnOuiClick() {
    // No result is tested after this call, so the rest runs unless it throws. The dates are read
    // only afterwards.
    TFrmSelection::BtnOuiClick();
    const QDate debut = EdDateDebut->Date(), fin = EdDateFin->Date();
    // Asks for the window's view of the result explicitly; the printing dialog leaves this
    // argument at its default.
    const TResultat r = CalculerResultat(debut, fin, CbxDiffere->isChecked(), VueResultat::Fenetre);
    // An empty period gets a message instead of a window with two empty tables.
    if (r.vide) {
        MessageDlgInfo(QStringLiteral("Aucune résultat pour la période définie"));
        return;
    }
    TFrmResultat fenetre(r, debut, fin, this);
    fenetre.exec();
}

// Reads the result only while constructing: tables, totals and colour are set once from it and no
// reference is kept, so showing another period takes a new window.
TFrmResultat::TFrmResultat(const TResultat& r, const QDate& debut, const QDate& fin, QWidget* parent)
    : TForm(parent) {
    setObjectName(QStringLiteral("FrmResultat"));
    setWindowTitle(
        QStringLiteral("Résultat sur la période du %1 au %2")
            .arg(debut.toString(QStringLiteral("dd/MM/yyyy")), fin.toString(QStringLiteral("dd/MM/yyyy"))));
    EchapFerme(Fermeture::Reject);
    DbgRecette = resGrille(this, "DbgRecette", r.recettes);
    DbgDepense = resGrille(this, "DbgDepense", r.depenses);
    const auto total = [this](const char* nom, double m) {
        auto* l = new QLabel(core::formatFloat(kFormatResultat, m), this);
        l->setObjectName(QString::fromLatin1(nom));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    LblTotalRecette = total("LblTotalRecette", r.totalRecettes);
    LblTotalDepense = total("LblTotalDepense", r.totalDepenses);
    LblResultat = total("LblResultat", r.net());
    // Only a strictly positive net result gets the green. Receipts of 1500 against expenses of
    // 1500 give 0, shown in red, in line with the report, which calls equal totals a deficit.
    const QString couleur = r.net() > 0 ? QStringLiteral("#CCDB46") : QStringLiteral("red");
    LblResultat->setStyleSheet(
        QStringLiteral("QLabel { color: %1; font-weight: bold; font-size: 14pt; }").arg(couleur));
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer")).taille(100, 34);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);

    // The grid has six columns, three for each side. Headings and tables span their three, while
    // the total row splits them into caption, amount and euro sign, so each total stays under its
    // own table.
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("<b>RECETTES</b>"), this), 0, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("<b>DEPENSES</b>"), this), 0, 3, 1, 3);
    g->addWidget(DbgRecette, 1, 0, 1, 3);
    g->addWidget(DbgDepense, 1, 3, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Total"), this), 2, 0);
    g->addWidget(LblTotalRecette, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("€"), this), 2, 2);
    g->addWidget(new QLabel(QStringLiteral("Total"), this), 2, 3);
    g->addWidget(LblTotalDepense, 2, 4);
    g->addWidget(new QLabel(QStringLiteral("€"), this), 2, 5);
    auto* bas = new QHBoxLayout;
    bas->addWidget(new QLabel(
        QStringLiteral("Attention le résultat tient compte uniquement des sommes perçues et versées."),
        this));
    bas->addStretch();
    bas->addWidget(new QLabel(QStringLiteral("<b>RESULTAT : </b>"), this));
    bas->addWidget(LblResultat);
    auto* euro = new QLabel(QStringLiteral("€"), this);
    // Copies the amount's style so that the sign keeps the same colour and size; it must therefore
    // come after LblResultat has been styled.
    euro->setStyleSheet(LblResultat->styleSheet());
    bas->addWidget(euro);
    auto* fermer = new QHBoxLayout;
    fermer->addStretch();
    fermer->addWidget(BtnFermer);
    auto* layout = new QVBoxLayout(this);
    // Only this row has a stretch factor, so extra height goes to the tables and not to the lines
    // below.
    layout->addLayout(g, 1);
    layout->addLayout(bas);
    layout->addLayout(fermer);
    // Without a ParamGene the second argument is simply false; the pointer is tested before it is
    // used.
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    resize(900, 520);
}

TFrmSelEdtResultat::TFrmSelEdtResultat(QWidget* parent) : TFrmSelection(parent) {
    setObjectName(QStringLiteral("FrmSelEdtResultat"));
    HTMLabel1->setHTMLText(kEnteteResultat);
    CbxDiffere = resCaseDiffere(this);
    setFixedSize(420, 230);
    BtnOui->move(BtnOui->x(), 180);
    BtnNon->move(BtnNon->x(), 180);
}

// Computes the result before asking how to print it, then sends one report to the chosen output.
// Leaving the print choice without an answer ends the method with nothing produced.
void TFrmSelEdtResultat::BtnOuiClick() {
    TFrmSelection::BtnOuiClick();
    const QDate debut = EdDateDebut->Date(), fin = EdDateFin->Date();
    const TResultat r = CalculerResultat(debut, fin, CbxDiffere->isChecked());
    const std::optional<TChoixImpression> choix = ChoixImpression(this);
    if (!choix)
        return;
    // Has no owner because it lives on the stack, where a parent must not delete it. It has to
    // outlast SortirEtat, which receives its report by reference.
    TFrmEdtResultat etat(nullptr, r, debut, fin, choix->NoirEtBlanc);
    // Carries what the builder registered for "E" needs to make the report again: the two dates
    // and the whole result. The time is set to midnight and plays no part, since the builder takes
    // only the date.
    TValeursEtat v;
    v.CodeEtat = QStringLiteral("E");
    v.DateDebut = QDateTime(debut, QTime(0, 0));
    v.DateFin = QDateTime(fin, QTime(0, 0));
    v.Donnees = r;
    SortirEtat(*etat.Etat(), choix->Choix, std::move(v), this);
}

// The public constructor and the PDF class both end in the protected constructor and differ only
// in the last flag, so a change of layout there reaches both.
TFrmEdtResultat::TFrmEdtResultat(QObject* owner, const TResultat& r, const QDate& debut, const QDate& fin,
                                 bool noirEtBlanc)
    : TFrmEdtResultat(owner, r, debut, fin, noirEtBlanc, false) {}
TFrmEdtResultatPDF::TFrmEdtResultatPDF(QObject* owner, const TResultat& r, const QDate& debut,
                                       const QDate& fin, bool noirEtBlanc)
    : TFrmEdtResultat(owner, r, debut, fin, noirEtBlanc, true) {}
// Defined here because destroying lignes_ needs the complete type of the dataset.
TFrmEdtResultat::~TFrmEdtResultat() = default;

// Prepares the rows first, then lays out the bands that name their fields. The result is copied
// into FResultat, so remplir does not depend on the caller's object still existing.
TFrmEdtResultat::TFrmEdtResultat(QObject* owner, const TResultat& r, const QDate& debut, const QDate& fin,
                                 bool noirEtBlanc, bool pdf)
    : TFrmEListe(owner, QStringLiteral("QrResultat"), QStringLiteral("Résultat de l'entreprise"), pdf,
                 noirEtBlanc, QPageLayout::Landscape),
      QrResultat(Etat()), FResultat(r), FDateDebut(debut), FDateFin(fin) {
    auto* cds = new TClientDataSet;
    cds->CreateField(QStringLiteral("LIBELLE"), TFieldType::ftString, 60);
    cds->CreateField(QStringLiteral("MNT_DEP"), TFieldType::ftFloat);
    cds->CreateField(QStringLiteral("MNT_REC"), TFieldType::ftFloat);
    cds->CreateField(QStringLiteral("ACHAT"), TFieldType::ftString, 1);
    cds->CreateDataSet();
    // From here lignes_ owns the dataset and frees it with the report object; cds remains a plain
    // pointer for the filling and the binding below.
    lignes_.reset(cds);
    // Puts the amount in one column and 0 in the other. An expense of 120.50 gives MNT_DEP 120.50,
    // MNT_REC 0 and ACHAT "T"; the zero then prints as a blank.
    const auto ajouter = [cds](const LigneResultat& l, bool achat) {
        cds->Append();
        EcrireChamp(*cds, "LIBELLE", l.libelle);
        EcrireChamp(*cds, "MNT_DEP", achat ? l.montant : 0.0);
        EcrireChamp(*cds, "MNT_REC", achat ? 0.0 : l.montant);
        EcrireChamp(*cds, "ACHAT", achat ? QStringLiteral("T") : QStringLiteral("F"));
        cds->Post();
    };
    // Receipts are appended before expenses, and nothing sorts the rows here, so this order is the
    // dataset's order.
    for (const LigneResultat& l : r.recettes)
        ajouter(l, false);
    for (const LigneResultat& l : r.depenses)
        ajouter(l, true);
    // Appending leaves the cursor on the last row; this brings it back to the first.
    cds->First();

    rpt::Band* h = bande(int(rpt::BandKind::PageHeader), QStringLiteral("PageHeaderBand1"), 64);
    trait(h, QStringLiteral("QRShape1"), 8, 7, 9, 30);
    titre(h, QStringLiteral("QRLabel1"), QStringLiteral("RESULTAT DE L'ENTREPRISE"), 19, 7, 17);
    libelle(h, QStringLiteral("QRLabel2"), QStringLiteral("Période sélectionnée du :"), 19, 42, 170, 18,
            police(10));
    // Created without text, like LblDateFin, LblResultat and LblMontant below. Since remplir finds
    // these labels by name, renaming one here means renaming it there.
    libelle(h, QStringLiteral("LblDateDebut"), {}, 190, 42, 80, 18, police(10, true));
    libelle(h, QStringLiteral("QRLabel3"), QStringLiteral("au"), 274, 42, 20, 18, police(10));
    libelle(h, QStringLiteral("LblDateFin"), {}, 296, 42, 80, 18, police(10, true));
    // The amount headings share position and width with the detail fields: 700 plus 150 puts the
    // expenses' right edge at 850, and 880 plus 150 the receipts' at 1030. Move both together to
    // keep headings and figures aligned.
    bandeColonnes(QStringLiteral("QrColumnHeader"), 25, 4, true,
                  {{"QRLabel4", "Libellé", 8, 500, Qt::AlignLeft},
                   {"QRLabel5", "Dépense", 700, 150, Qt::AlignRight},
                   {"QRLabel6", "Recette", 880, 150, Qt::AlignRight}});
    rpt::Band* d = bande(int(rpt::BandKind::Detail), QStringLiteral("DetailBand1"), 20);
    // The empty third section blanks a zero, which hides the unused amount column of each row.
    const QString f = QStringLiteral("### ##0.00;-### ##0.00;''");
    donnee(d, QStringLiteral("QRDBText1"), QStringLiteral("LIBELLE"), 8, 2, 600, 16, police(9));
    donnee(d, QStringLiteral("QRDBText3"), QStringLiteral("MNT_DEP"), 700, 2, 150, 16, police(9),
           Qt::AlignRight, f);
    donnee(d, QStringLiteral("QRDBText2"), QStringLiteral("MNT_REC"), 880, 2, 150, 16, police(9),
           Qt::AlignRight, f);
    rpt::Band* s = bande(int(rpt::BandKind::Summary), QStringLiteral("SummaryBand1"), 40);
    libelle(s, QStringLiteral("LblResultat"), {}, 500, 10, 330, 20, police(12, true), Qt::AlignRight);
    libelle(s, QStringLiteral("LblMontant"), {}, 880, 10, 150, 20, police(12, true), Qt::AlignRight);
    pied(32, {9, 835, 876, 984, 1014, 1032});
    lignes(*cds);
}

// Writes the texts the constructor left empty, from the copied result and dates.
void TFrmEdtResultat::remplir() {
    L("LblDateDebut")->setText(FDateDebut.toString(QStringLiteral("dd/MM/yyyy")));
    L("LblDateFin")->setText(FDateFin.toString(QStringLiteral("dd/MM/yyyy")));
    // The difference keeps its sign beside the word: receipts of 1000 and expenses of 1200 give
    // "DEFICIT " and an amount of -200.
    const bool benefice = FResultat.totalRecettes > FResultat.totalDepenses;
    L("LblResultat")->setText(benefice ? QStringLiteral("BENEFICE ") : QStringLiteral("DEFICIT "));
    L("LblMontant")
        ->setText(core::formatFloat(kFormatResultat, FResultat.totalRecettes - FResultat.totalDepenses));
    // Black and white takes precedence over the sign of the result. The green 204, 219, 70 is the
    // #CCDB46 of the window.
    const QColor c = FNoirEtBlanc ? QColor(Qt::black) : benefice ? QColor(204, 219, 70) : QColor(Qt::red);
    L("LblResultat")->setColor(c);
    L("LblMontant")->setColor(c);
}

// Must run before a PDF is requested under "E", the code that TFrmSelEdtResultat puts in its
// values.
void InstallerEtatResultat() {
    EnregistrerEtatPdf(QStringLiteral("E"),
                       {NomFichierEtat::Unique,
                        [](const TValeursEtat& v) {
                            // The dates go in as eight digits without separators, because the
                            // slashes used on screen cannot stand in a file name.
                            return QStringLiteral("Résultat Entreprise-%1-%2.pdf")
                                .arg(v.DateDebut.date().toString(QStringLiteral("ddMMyyyy")),
                                     v.DateFin.date().toString(QStringLiteral("ddMMyyyy")));
                        },
                        [](QObject* owner, const TValeursEtat& v, bool nb) {
                            // The pointer form of any_cast gives null instead of throwing when
                            // Donnees holds another type; the answer is then an empty edition.
                            const auto* r = std::any_cast<TResultat>(&v.Donnees);
                            if (!r)
                                return EditionConstruite{};
                            auto e = std::make_unique<TFrmEdtResultatPDF>(owner, *r, v.DateDebut.date(),
                                                                          v.DateFin.date(), nb);
                            // Taken before the move: the braces are evaluated from left to right,
                            // so e would already be null if Etat were called inside them.
                            rpt::Report* rep = e->Etat();
                            return EditionConstruite{std::move(e), rep};
                        }});
}
