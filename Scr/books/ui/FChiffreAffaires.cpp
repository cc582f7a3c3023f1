/*
 * Turns a date range into a revenue ranking by client, payment mode or article and prints it as a
 * landscape listing. A selection window reads the period, computes a ClassementCA, asks for the
 * print choice, then builds the listing and sends it out through caSortir(). TFrmECA copies the
 * ranking into an in-memory dataset that feeds the detail band, and its derived classes add the
 * heading and the columns. The same ranking travels in TValeursEtat::Donnees, so the PDF twins
 * registered by InstallerEtatsCA() are built from it without a new calculation. The codes "CL",
 * "MO" and "FAM" link a listing to its PDF entry.
 */
#include "books/ui/FChiffreAffaires.h"

#include "common/core/AccesChamps.h"
#include "common/core/MessageDlg.h"
#include "common/core/Sablier.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/HTMLabel.h"
#include "common/ui/PlannerDatePicker.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DbTypes.h"
#include "platform/report/Report.h"
#include "platform/report/ReportElements.h"
#include "printing/ui/FEditionOther.h"
#include "printing/ui/FImpAper.h"

#include <QPushButton>

namespace {
// Three sections separated by semicolons: positive, negative and zero values. The last one makes a
// zero print as 0.00.
const QString kFormatCA = QStringLiteral("### ##0.00;-### ##0.00;0.00");
const QString kFormatPart = QStringLiteral("##0.00%;-##0.00%;0.00%");
const QColor kBleuCA(0, 194, 242);
const QString kJourCA = QStringLiteral("dd/MM/yyyy");

// Prints or previews a ranking under its code, after the print choice; a cancelled choice ends
// silently.
void caSortir(TFrmECA& etat, int choix, TValeursEtat v, QWidget* parent) {
    SortirEtat(*etat.Etat(), choix, std::move(v), parent);
}

// Carries the period twice: as date-times, from which the PDF file name is made, and as text,
// which the PDF twin prints in its heading. The ranking is copied into Donnees under its exact
// type ClassementCA, the type the PDF entry asks for when it takes it out again.
TValeursEtat caValeurs(const QString& code, const QDate& debut, const QDate& fin, const ClassementCA& c) {
    TValeursEtat v;
    v.CodeEtat = code;
    v.DateDebut = QDateTime(debut, QTime(0, 0));
    v.DateFin = QDateTime(fin, QTime(0, 0));
    v.DateDebutTexte = debut.toString(kJourCA);
    v.DateFinTexte = fin.toString(kJourCA);
    v.Donnees = c;
    return v;
}

void caRefuse(const QString& message, QWidget* focus) {
    MessageDlgErreur(message);
    if (focus)
        focus->setFocus();
    // Because this throws, the function does not return to its caller. BtnOuiClick() relies on
    // that: it reads its optional dates after the tests without any return of its own.
    throw EAbort();
}
} // namespace

TFrmSelCAClient::TFrmSelCAClient(QWidget* parent) : TFrmSelection(parent) {
    setObjectName(QStringLiteral("FrmSelCAClient"));
    HTMLabel1->setHTMLText(
        QStringLiteral("Sélection de la période de visualisation <B>du chiffre d'affaires par client</B>"));
}

void TFrmSelCAClient::BtnOuiClick() {
    // The base handler comes first, since the lines below use both dates without testing them; an
    // exception from it stops the run before any calculation.
    TFrmSelection::BtnOuiClick();
    const QDate debut = EdDateDebut->Date(), fin = EdDateFin->Date();
    ClassementCA c;
    {
        // The inner block ends the hourglass before the print choice is shown; otherwise the wait
        // cursor would stay over that dialog.
        HourglassGuard sablier;
        c = CAParClient(debut, fin);
    }
    const std::optional<TChoixImpression> choix = ChoixImpression(this);
    // A cancelled choice discards the computed ranking and leaves the window open.
    if (!choix)
        return;
    // The listing has no owner and lives on the stack, so it is destroyed when this handler ends,
    // after caSortir() has returned.
    TFrmECAClient etat(nullptr, choix->NoirEtBlanc, c, debut.toString(kJourCA), fin.toString(kJourCA));
    caSortir(etat, choix->Choix, caValeurs(QStringLiteral("CL"), debut, fin, c), this);
}

TFrmSelCAModPai::TFrmSelCAModPai(QWidget* parent) : TFrmSelection(parent) {
    setObjectName(QStringLiteral("FrmSelCAModPai"));
    HTMLabel1->setHTMLText(
        QStringLiteral("Sélection de la période de visualisation <B>des modes de paiement</B>"));
}

void TFrmSelCAModPai::BtnOuiClick() {
    // Same sequence as for the clients: base handler, ranking under the hourglass, print choice,
    // output. The code "MO" selects the matching PDF entry.
    TFrmSelection::BtnOuiClick();
    const QDate debut = EdDateDebut->Date(), fin = EdDateFin->Date();
    ClassementCA c;
    {
        HourglassGuard sablier;
        c = CAParModePaiement(debut, fin);
    }
    const std::optional<TChoixImpression> choix = ChoixImpression(this);
    if (!choix)
        return;
    TFrmECAModPai etat(nullptr, choix->NoirEtBlanc, c, debut.toString(kJourCA), fin.toString(kJourCA));
    caSortir(etat, choix->Choix, caValeurs(QStringLiteral("MO"), debut, fin, c), this);
}

TFrmSelCAArticle::TFrmSelCAArticle(int genre, QWidget* parent)
    : TFrmSelection(parent), genre_(std::clamp(genre, 0, 3)) {
    setObjectName(QStringLiteral("FrmSelCAArticle"));
    setWindowTitle(QStringLiteral("Selection de la période"));
    // Indexed by genre_: 0 article, 1 family, 2 family and sub-family, 3 sub-family.
    // IntituleCAArticle(), the column choice in TFrmECAArticle and the PDF file names follow the
    // same numbering, so a new kind has to be added to each. The ampersand is written as an entity
    // because the label reads HTML.
    static const char* const kEntetes[] = {"du C.A. par article", "du C.A. par famille",
                                           "du C.A. par famille &amp; sous-famille",
                                           "du C.A. par sous-famille"};
    HTMLabel1->setHTMLText(QStringLiteral("Sélection de la période de visualisation <B>%1</B>")
                               .arg(QString::fromUtf8(kEntetes[genre_])));
}

// Unlike the other two windows, this one does not call the base handler and checks the typed text
// itself. The tests go from presence to format to order, and each refusal throws, so a later test
// can count on the earlier ones having passed.
void TFrmSelCAArticle::BtnOuiClick() {
    setResult(0);
    if (EdDateDebut->text().trimmed().isEmpty())
        caRefuse(QStringLiteral("La date de début de période est obligatoire, veuillez vérifier votre saisie"),
                 EdDateDebut);
    if (EdDateFin->text().trimmed().isEmpty())
        caRefuse(QStringLiteral("La date de fin de période est obligatoire, veuillez vérifier votre saisie"),
                 EdDateFin);
    // Yields an empty optional when the text is not a readable date, which is told apart from a
    // blank field by the test above.
    const auto debut = LireDateSaisie(EdDateDebut->text());
    if (!debut)
        caRefuse(QStringLiteral("Le format de la date de début doit être jj/mm/yyyy, veuillez vérifier votre "
                                "saisie"),
                 EdDateDebut);
    const auto fin = LireDateSaisie(EdDateFin->text());
    if (!fin)
        caRefuse(
            QStringLiteral("Le format de la date de fin doit être jj/mm/yyyy, veuillez vérifier votre saisie"),
            EdDateFin);
    // Equal dates pass, giving a period of a single day.
    if (*fin < *debut)
        caRefuse(QStringLiteral("La date de début ne peut être postérieure à la date de fin, veuillez vérifier "
                                "votre saisie"),
                 EdDateDebut);
    ClassementCA c;
    {
        HourglassGuard sablier;
        // The cast requires GenreCA to number its kinds as genre_ does.
        c = CAParArticle(*debut, *fin, GenreCA(genre_));
    }
    const std::optional<TChoixImpression> choix = ChoixImpression(this);
    if (!choix)
        return; // the dialog stays open for another run
    TFrmECAArticle etat(nullptr, choix->NoirEtBlanc, c, debut->toString(kJourCA), fin->toString(kJourCA), genre_);
    TValeursEtat v = caValeurs(QStringLiteral("FAM"), *debut, *fin, c);
    // The four article rankings share the code "FAM", so the kind must travel with the values: the
    // PDF twin takes its columns from it and the file name its wording.
    v.TypeCA = genre_;
    v.TexteCA = QStringLiteral("Texte");
    caSortir(etat, choix->Choix, std::move(v), this);
}

QString IntituleCAArticle(int genre) {
    // Kind 0 and any value outside 1 to 3 get the product title.
    switch (genre) {
    case 1: return QStringLiteral("CHIFFRE D'AFFAIRE PAR FAMILLE DE PRODUIT / PRESTATION");
    case 2: return QStringLiteral("CHIFFRE D'AFFAIRE PAR FAMILLE ET SOUS-FAMILLE DE PRODUIT / PRESTATION");
    case 3: return QStringLiteral("CHIFFRE D'AFFAIRE PAR SOUS-FAMILLE DE PRODUIT / PRESTATION");
    default: return QStringLiteral("CHIFFRE D'AFFAIRE PAR PRODUIT / PRESTATION");
    }
}

// Copies the ranking into a dataset of its own, so the listing does not depend on the caller's
// ClassementCA once built. It creates no band: the derived constructors do that, after this one
// has run.
TFrmECA::TFrmECA(QObject* owner, const QString& nomEtat, const QString& titre, bool pdf, bool noirEtBlanc,
                 const ClassementCA& classement, const QString& debut, const QString& fin)
    : TFrmEListe(owner, nomEtat, titre, pdf, noirEtBlanc, QPageLayout::Landscape), QrECA(Etat()),
      debut_(debut), fin_(fin) {
    auto* cds = new TClientDataSet;
    cds->CreateField(QStringLiteral("LIBELLE"), TFieldType::ftString, 60);
    cds->CreateField(QStringLiteral("MONTANT"), TFieldType::ftFloat);
    cds->CreateField(QStringLiteral("POURCENTAGE"), TFieldType::ftFloat);
    cds->CreateField(QStringLiteral("NB_FACT"), TFieldType::ftInteger);
    cds->CreateField(QStringLiteral("TYPE_ART"), TFieldType::ftString, 8);
    cds->CreateField(QStringLiteral("QTE"), TFieldType::ftFloat);
    cds->CreateField(QStringLiteral("ART_CODE"), TFieldType::ftString, 15);
    cds->CreateField(QStringLiteral("FAMILLE"), TFieldType::ftString, 100);
    cds->CreateField(QStringLiteral("SOUS_FAMILLE"), TFieldType::ftString, 100);
    // The fields must be declared before the dataset is created from them, and rows can be
    // appended only afterwards.
    cds->CreateDataSet();
    // lignes_ takes ownership here; cds remains a plain pointer for filling the rows.
    lignes_.reset(cds);
    for (const LigneCA& l : classement.lignes) {
        cds->Append();
        // The label is cut to 60 characters, the width declared for the field: a label of 75 loses
        // its last 15. An empty ranking skips the loop and leaves a dataset without rows.
        EcrireChamp(*cds, "LIBELLE", l.libelle.left(60));
        EcrireChamp(*cds, "MONTANT", l.montant);
        EcrireChamp(*cds, "POURCENTAGE", l.pourcentage);
        EcrireChamp(*cds, "NB_FACT", l.nombre);
        EcrireChamp(*cds, "TYPE_ART", l.typeArt);
        EcrireChamp(*cds, "QTE", l.qte);
        EcrireChamp(*cds, "ART_CODE", l.artCode);
        EcrireChamp(*cds, "FAMILLE", l.famille);
        EcrireChamp(*cds, "SOUS_FAMILLE", l.sousFamille);
        cds->Post();
    }
    // After the appends the cursor stands on the last row; it goes back to the first before the
    // dataset is handed to the listing.
    cds->First();
    lignes(*cds);
}

TFrmECA::~TFrmECA() = default;

void TFrmECA::entete(const QString& intitule) {
    rpt::Band* h = bande(int(rpt::BandKind::PageHeader), QStringLiteral("PageHeaderBand1"), 64);
    trait(h, QStringLiteral("QRShape1"), 8, 7, 9, 30);
    titre(h, QStringLiteral("LblTitre"), intitule, 19, 7, 17);
    libelle(h, QStringLiteral("QRLabel2"), QStringLiteral("Période sélectionnée du :"), 19, 42, 170, 18,
            police(10));
    // The two date labels are created empty and filled by remplir(), which finds them by these
    // names.
    libelle(h, QStringLiteral("LblDateDebut"), {}, 190, 42, 80, 18, police(10, true));
    libelle(h, QStringLiteral("QRLabel3"), QStringLiteral("au"), 274, 42, 20, 18, police(10));
    libelle(h, QStringLiteral("LblDateFin"), {}, 296, 42, 80, 18, police(10, true));
}

// Lays out the four columns shared by the client and payment-mode rankings, with the captions of
// the first and third left to the caller. Header and detail repeat the same left edges and widths
// (540 and 150 for the amount, for example), so moving a column means changing both.
void TFrmECA::colonnesClassement(const char* libelle, const char* nombre) {
    bandeColonnes(QStringLiteral("QrColumnHeader"), 25, 4, true,
                  {{"QRLabel4", libelle, 8, 520, Qt::AlignLeft},
                   {"QRLabel5", "Montant", 540, 150, Qt::AlignRight},
                   {"QRLabel6", nombre, 710, 160, Qt::AlignRight},
                   {"QRLabel7", "Pourcentage", 890, 140, Qt::AlignRight}});
    rpt::Band* d = bande(int(rpt::BandKind::Detail), QStringLiteral("DetailBand1"), 20);
    donnee(d, QStringLiteral("QRDBText1"), QStringLiteral("LIBELLE"), 8, 2, 520, 16, police(9));
    donnee(d, QStringLiteral("QRDBText2"), QStringLiteral("MONTANT"), 540, 2, 150, 16, police(9),
           Qt::AlignRight, kFormatCA);
    // The count is printed without a format, as a plain integer, unlike the amount and the share.
    donnee(d, QStringLiteral("QRDBText3"), QStringLiteral("NB_FACT"), 710, 2, 160, 16, police(9),
           Qt::AlignRight);
    donnee(d, QStringLiteral("QRDBText4"), QStringLiteral("POURCENTAGE"), 890, 2, 140, 16, police(9),
           Qt::AlignRight, kFormatPart);
    pied(32, {9, 835, 876, 984, 1014, 1032});
}

void TFrmECA::remplir() {
    // Looks the controls up by name, so entete() must have created them first; each derived
    // constructor calls it.
    L("LblDateDebut")->setText(debut_);
    L("LblDateFin")->setText(fin_);
    // The blue is applied for a colour output alone; in black and white the title and the column
    // header keep the look they were built with.
    if (!FNoirEtBlanc) {
        L("LblTitre")->setColor(kBleuCA);
        if (rpt::Band* b = Bande(QStringLiteral("QrColumnHeader")))
            b->setBackground(kBleuCA);
    }
}

TFrmECAClient::TFrmECAClient(QObject* owner, bool noirEtBlanc, const ClassementCA& c, const QString& debut,
                             const QString& fin, bool pdf)
    : TFrmECA(owner, QStringLiteral("QrECAClient"), QStringLiteral("CA par client"), pdf, noirEtBlanc, c,
              debut, fin) {
    // The heading comes first, then the column bands. The PDF twin reuses this whole layout and
    // changes nothing but the pdf flag it passes.
    entete(QStringLiteral("CHIFFRE D'AFFAIRE PAR CLIENT"));
    colonnesClassement("Client", "Nombre de factures");
}
TFrmECAClientPDF::TFrmECAClientPDF(QObject* owner, bool noirEtBlanc, const ClassementCA& c,
                                   const QString& debut, const QString& fin)
    : TFrmECAClient(owner, noirEtBlanc, c, debut, fin, true) {}

TFrmECAModPai::TFrmECAModPai(QObject* owner, bool noirEtBlanc, const ClassementCA& c, const QString& debut,
                             const QString& fin, bool pdf)
    : TFrmECA(owner, QStringLiteral("QrECAModPai"), QStringLiteral("CA par mode de paiement"), pdf,
              noirEtBlanc, c, debut, fin) {
    // Same columns as the client ranking, with captions that fit payment modes.
    entete(QStringLiteral("CHIFFRE D'AFFAIRE PAR MODE DE PAIEMENT"));
    colonnesClassement("Mode de paiement", "Nombre de paiement");
}
TFrmECAModPaiPDF::TFrmECAModPaiPDF(QObject* owner, bool noirEtBlanc, const ClassementCA& c,
                                   const QString& debut, const QString& fin)
    : TFrmECAModPai(owner, noirEtBlanc, c, debut, fin, true) {}

TFrmECAArticle::TFrmECAArticle(QObject* owner, bool noirEtBlanc, const ClassementCA& c, const QString& debut,
                               const QString& fin, int genre, bool pdf)
    : TFrmECA(owner, QStringLiteral("QrECAArticle"), QStringLiteral("CA par article/prestation"), pdf,
              noirEtBlanc, c, debut, fin) {
    entete(IntituleCAArticle(genre));
    // The label columns the kind keeps share the width left of the figures, from the left edge.
    QList<std::pair<const char*, const char*>> etiquettes; // caption, field
    // Picks the label columns by kind. The default covers 0 and unknown values with the product
    // label, so the list holds one or two entries and is never empty, which the division below
    // needs.
    switch (genre) {
    case 1: etiquettes = {{"Famille", "FAMILLE"}}; break;
    case 2: etiquettes = {{"Famille", "FAMILLE"}, {"Sous-Famille", "SOUS_FAMILLE"}}; break;
    case 3: etiquettes = {{"Sous-Famille", "SOUS_FAMILLE"}}; break;
    default: etiquettes = {{"Produit / Prestation", "LIBELLE"}}; break;
    }
    // The figures have fixed places from 520 on. The label columns are left out of this call
    // because their number varies; the loop adds them to the same band.
    rpt::Band* ch = bandeColonnes(QStringLiteral("QrColumnHeader"), 25, 4, true,
                                  {{"QRLabel5", "Montant", 520, 130, Qt::AlignRight},
                                   {"QRLabel6", "Pourcentage", 660, 120, Qt::AlignRight},
                                   {"QRLabel7", "Quantité", 790, 120, Qt::AlignRight},
                                   {"QRLabel8", "Type Art.", 930, 100, Qt::AlignLeft}});
    rpt::Band* d = bande(int(rpt::BandKind::Detail), QStringLiteral("DetailBand1"), 20);
    // One column gets the full 500; two get 250 each. With two, they start at 8 and 258 and are
    // 242 wide, ending at 250 and 500, clear of the amount at 520. With one, the text runs from 8
    // to 500. The 8 taken off each width is the gap before the next column.
    const qreal largeur = 500.0 / etiquettes.size();
    for (int i = 0; i < etiquettes.size(); ++i) {
        const qreal g = 8 + i * largeur;
        // The caption and its data field use the same edge and width, so they stay aligned however
        // many label columns there are.
        libelle(ch, QStringLiteral("LblColonne%1").arg(i + 1), QString::fromUtf8(etiquettes[i].first), g, 4,
                largeur - 8, 16, police(10, true));
        donnee(d, QStringLiteral("QRDBTextLib%1").arg(i + 1), QString::fromLatin1(etiquettes[i].second), g, 2,
               largeur - 8, 16, police(9));
    }
    bandeColoree(ch);
    // These edges and widths repeat those of the header captions above and must change with them.
    donnee(d, QStringLiteral("QRDBText2"), QStringLiteral("MONTANT"), 520, 2, 130, 16, police(9),
           Qt::AlignRight, kFormatCA);
    donnee(d, QStringLiteral("QRDBText3"), QStringLiteral("POURCENTAGE"), 660, 2, 120, 16, police(9),
           Qt::AlignRight, kFormatPart);
    // The quantity takes the format of the amounts, so it prints with two decimals.
    donnee(d, QStringLiteral("QRDBText4"), QStringLiteral("QTE"), 790, 2, 120, 16, police(9), Qt::AlignRight,
           kFormatCA);
    donnee(d, QStringLiteral("QRDBText5"), QStringLiteral("TYPE_ART"), 930, 2, 100, 16, police(9));
    pied(32, {9, 835, 876, 984, 1014, 1032});
}
TFrmECAArticlePDF::TFrmECAArticlePDF(QObject* owner, bool noirEtBlanc, const ClassementCA& c,
                                     const QString& debut, const QString& fin, int genre)
    : TFrmECAArticle(owner, noirEtBlanc, c, debut, fin, genre, true) {}

namespace {
// The PDF entry of a ranking code: its file name from the values, its twin built on the ranking
// the preview was given.
template <class Twin>
void caEnregistrerPdf(const QString& code, std::function<QString(const TValeursEtat&)> nom) {
    // Registers a name function and a builder under the code; both run later, when a PDF is
    // wanted, and work from the values they are handed.
    EnregistrerEtatPdf(code, {NomFichierEtat::Unique, std::move(nom),
                              [](QObject* owner, const TValeursEtat& v, bool nb) {
                                  // The pointer form of any_cast gives null instead of throwing
                                  // when Donnees is empty or holds another type; the builder then
                                  // returns an empty result.
                                  const auto* c = std::any_cast<ClassementCA>(&v.Donnees);
                                  if (!c)
                                      return EditionConstruite{};
                                  std::unique_ptr<TFrmECA> e;
                                  // The article twin has one more parameter, the kind. if
                                  // constexpr drops the branch that does not apply to Twin,
                                  // without which the missing constructor would be a compile
                                  // error.
                                  if constexpr (std::is_same_v<Twin, TFrmECAArticlePDF>)
                                      e = std::make_unique<Twin>(owner, nb, *c, v.DateDebutTexte,
                                                                 v.DateFinTexte, v.TypeCA);
                                  else
                                      e = std::make_unique<Twin>(owner, nb, *c, v.DateDebutTexte,
                                                                 v.DateFinTexte);
                                  // Taken before e is moved into the result, since e is null after
                                  // the move. The report belongs to the listing, so the two are
                                  // returned together.
                                  rpt::Report* r = e->Etat();
                                  return EditionConstruite{std::move(e), r};
                              }});
}

QString caPeriodeFichier(const TValeursEtat& v) {
    // Eight digits per date without separators, because the slashes of the printed form cannot
    // stand in a file name.
    return QStringLiteral("%1-%2").arg(v.DateDebut.date().toString(QStringLiteral("ddMMyyyy")),
                                       v.DateFin.date().toString(QStringLiteral("ddMMyyyy")));
}
} // namespace

// The codes must be those the selection windows give to caValeurs(), otherwise the listing finds
// no PDF entry.
void InstallerEtatsCA() {
    caEnregistrerPdf<TFrmECAClientPDF>(QStringLiteral("CL"), [](const TValeursEtat& v) {
        return QStringLiteral("CA par client-%1.pdf").arg(caPeriodeFichier(v));
    });
    caEnregistrerPdf<TFrmECAModPaiPDF>(QStringLiteral("MO"), [](const TValeursEtat& v) {
        return QStringLiteral("CA par mode de paiement-%1.pdf").arg(caPeriodeFichier(v));
    });
    caEnregistrerPdf<TFrmECAArticlePDF>(QStringLiteral("FAM"), [](const TValeursEtat& v) {
        static const char* const kNoms[] = {"CA par produits-prestations -", "CA par famille-",
                                            "CA par famille et sous-famille-", "CA par sous-famille-"};
        // The clamp protects the table index, because TypeCA comes from the values and not from
        // the bounded genre_. Kind 2 gives "CA par famille et sous-famille-" followed by the
        // period and ".pdf".
        return QString::fromUtf8(kNoms[std::clamp(v.TypeCA, 0, 3)]) + caPeriodeFichier(v) +
               QStringLiteral(".pdf");
    });
}
