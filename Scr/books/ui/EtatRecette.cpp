#include "books/ui/EtatRecette.h"

#include "books/core/LivreRecettes.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/Dataset.h"
#include "platform/report/Report.h"
#include "printing/ui/FEditionOther.h"
#include "printing/ui/FImpAper.h"
#include "printing/ui/LivrePeriode.h"

#include <QBrush>
#include <memory>

namespace {

QString erDate(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}
} // namespace

TFrmERecette::TFrmERecette(QObject* owner, double total, double initial, bool noirEtBlanc, const QDate& debut,
                           const QDate& fin, TDataSet& livre)
    : TFrmERecette(owner, total, initial, noirEtBlanc, debut, fin, livre, false) {}

TFrmERecettePDF::TFrmERecettePDF(QObject* owner, double total, double initial, bool noirEtBlanc,
                                 const QDate& debut, const QDate& fin, TDataSet& livre)
    : TFrmERecette(owner, total, initial, noirEtBlanc, debut, fin, livre, true) {}

TFrmERecette::TFrmERecette(QObject* owner, double total, double initial, bool noirEtBlanc, const QDate& debut,
                           const QDate& fin, TDataSet& livre, bool pdf)
    : TFrmEListe(owner, QStringLiteral("QrRecette"), QStringLiteral("Livre des recettes"), pdf, noirEtBlanc,
                 QPageLayout::Landscape),
      QrRecette(Etat()), FMontantTotal(total), FMontantInitial(initial), FDateDebut(debut), FDateFin(fin) {
    const qreal texte = pdf ? 8 : 9;
    rpt::Band* h = bande(int(rpt::BandKind::PageHeader), QStringLiteral("PageHeaderBand1"), 40);
    trait(h, QStringLiteral("QRShape1"), 8, 5, 9, 30);
    titre(h, QStringLiteral("QRLabel1"), QStringLiteral("Livre des recettes"), 19, 5, 17);

    rpt::Band* c = bande(int(rpt::BandKind::ColumnHeader), QStringLiteral("ColumnHeaderBand1"), 62);
    libelle(c, QStringLiteral("QRLabel2"), QStringLiteral("Livre des recettes"), 8, 2, 300, 18,
            police(11, true));
    libelle(c, QStringLiteral("QRLabel3"), QStringLiteral("Période sélectionnée du :"), 8, 20, 160, 16,
            police(texte));
    libelle(c, QStringLiteral("LblDateDebut"), {}, 170, 20, 80, 16, police(texte, true));
    libelle(c, QStringLiteral("QRLabel4"), QStringLiteral("au"), 254, 20, 20, 16, police(texte));
    libelle(c, QStringLiteral("LblDateFin"), {}, 276, 20, 80, 16, police(texte, true));
    forme(c, QStringLiteral("ShpBarre"), 8, 40, 1040, 20)->setPen(Qt::NoPen);
    const Qt::Alignment g = Qt::AlignLeft, m = Qt::AlignHCenter, d = Qt::AlignRight;
    const struct {
        const char* nom;
        const char* texte;
        qreal gauche, largeur;
        Qt::Alignment a;
    } titres[] = {{"QRLabel5", "Date", 10, 80, m},        {"QRLabel6", "Référence de la pièce", 96, 190, g},
                  {"QRLabel7", "Client", 292, 230, g},    {"QRLabel8", "Nature", 528, 250, g},
                  {"QRLabel9", "Règlement", 784, 140, g}, {"QRLabel10", "Montant", 930, 110, d}};
    for (const auto& t : titres)
        libelle(c, QString::fromLatin1(t.nom), QString::fromUtf8(t.texte), t.gauche, 42, t.largeur, 16,
                police(texte, true), t.a);

    rpt::Band* b = bande(int(rpt::BandKind::Detail), QStringLiteral("DetailBand1"), 18);
    const QFont f = police(texte);
    donnee(b, QStringLiteral("QRDBText1"), QStringLiteral("RC_DATE"), 10, 1, 80, 16, f, m,
           QStringLiteral("dd/mm/yyyy"));
    // The texts stay in their columns, on as many lines as they need.
    for (rpt::Label* l :
         {donnee(b, QStringLiteral("QRDBText2"), QStringLiteral("RC_REF"), 96, 1, 190, 16, f, g),
          donnee(b, QStringLiteral("QRDBText3"), QStringLiteral("CLI_RAISOC"), 292, 1, 230, 16, f, g),
          donnee(b, QStringLiteral("QRDBText4"), QStringLiteral("RC_NATURE"), 528, 1, 250, 16, f, g),
          donnee(b, QStringLiteral("QRDBText6"), QStringLiteral("LIB_PAIEMENT"), 784, 1, 140, 16, f, g)})
        dansSaLargeur(l);
    donnee(b, QStringLiteral("QRDBText5"), kChampSomme, 930, 1, 110, 16, f, d, kFormatMontantLivre);

    rpt::Band* s = bande(int(rpt::BandKind::Summary), QStringLiteral("SummaryBand1"), 50);
    libelle(s, QStringLiteral("QRLabel11"), QStringLiteral("Montant initial sur la période"), 620, 6, 300, 18,
            police(texte, true), d);
    libelle(s, QStringLiteral("LblMontantInit"), {}, 930, 6, 96, 18, police(texte, true), d);
    libelle(s, QStringLiteral("QRLabel12"), QStringLiteral("€"), 1028, 6, 14, 18, police(texte, true));
    libelle(s, QStringLiteral("QRLabel13"), QStringLiteral("Total"), 620, 26, 300, 18,
            police(texte + 1, true), d);
    libelle(s, QStringLiteral("LblTotal"), {}, 930, 26, 96, 18, police(texte + 1, true), d);
    libelle(s, QStringLiteral("QRLabel14"), QStringLiteral("€"), 1028, 26, 14, 18, police(texte + 1, true));
    pied(32, {9, 835, 876, 984, 1014, 1032});
    lignes(livre);
}

void TFrmERecette::remplir() {
    L("LblDateDebut")->setText(erDate(FDateDebut));
    L("LblDateFin")->setText(erDate(FDateFin));
    L("LblMontantInit")->setText(core::formatFloat(kFormatMontantLivre, FMontantInitial));
    L("LblTotal")->setText(core::formatFloat(kFormatMontantLivre, FMontantTotal));
    S("ShpBarre")->setBrush(QBrush(FNoirEtBlanc ? QColor(Qt::white) : QColor(0xE0, 0xE0, 0xE0)));
}

QString NomFichierLivreRecettes(const QDate& debut, const QDate& fin) {
    return NomFichierLivrePeriode(QStringLiteral("Livre des recettes"), debut, fin);
}

bool ImprimerLivreRecettes(QWidget* parent, const FiltreLivreRecettes& filtre) {
    TSQuery livre;
    PreparerLivreRecettes(livre, filtre);
    livre.Open();
    if (livre.IsEmpty()) {
        MessageDlgInfo(QStringLiteral("Aucune recette pour la période définie"));
        return false;
    }
    const double initial = MontantInitialLivre(filtre.debut, filtre.fin, filtre.entite);
    const double total = arrondi(SommeLivre(livre) + initial, 2);
    return SortirLivrePeriode(parent, QStringLiteral("R"), livre, initial, total, filtre.debut, filtre.fin,
                              [&](bool noirEtBlanc) {
                                  return std::make_unique<TFrmERecette>(nullptr, total, initial, noirEtBlanc,
                                                                        filtre.debut, filtre.fin, livre);
                              });
}

void InstallerEtatRecette() {
    EnregistrerLivrePdf(QStringLiteral("R"), QStringLiteral("Livre des recettes"),
                        [](QObject* owner, const TValeursEtat& v, bool nb, TDataSet& livre) {
                            return std::make_unique<TFrmERecettePDF>(owner, v.MontantTotal, v.MontantInitial,
                                                                     nb, v.DateDebut.date(), v.DateFin.date(),
                                                                     livre);
                        });
}
