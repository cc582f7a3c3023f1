#include "printing/ui/FEDatesFactures.h"

#include "platform/data/Dataset.h"
#include "platform/report/Report.h"

TFrmEDatesFactures::TFrmEDatesFactures(QObject* owner, bool noirEtBlanc, const QString& dateDebut,
                                       const QString& dateFin, TDataSet& factures)
    : TFrmEDatesFactures(owner, noirEtBlanc, dateDebut, dateFin, factures, false) {}

TFrmEDatesFacturesPDF::TFrmEDatesFacturesPDF(QObject* owner, bool noirEtBlanc, const QString& dateDebut,
                                             const QString& dateFin, TDataSet& factures)
    : TFrmEDatesFactures(owner, noirEtBlanc, dateDebut, dateFin, factures, true) {}

TFrmEDatesFactures::TFrmEDatesFactures(QObject* owner, bool noirEtBlanc, const QString& dateDebut,
                                       const QString& dateFin, TDataSet& factures, bool pdf)
    : TFrmEListe(owner, QStringLiteral("QrEDatesFactures"), QStringLiteral("Liste des factures"), pdf,
                 noirEtBlanc, QPageLayout::Landscape),
      QrEDatesFactures(Etat()), FDateDebutTexte(dateDebut), FDateFinTexte(dateFin), factures_(&factures) {
    rpt::Band* h = bande(int(rpt::BandKind::PageHeader), QStringLiteral("Header"), 48);
    trait(h, QStringLiteral("QRShape1"), 8, 7, 9, 30);
    titre(h, QStringLiteral("QRLabel1"), QStringLiteral("LISTE DES FACTURES ENTRE LE "), 19, 7, 17);
    titre(h, QStringLiteral("LblDateDebut"), {}, 399, 7, 17);
    titre(h, QStringLiteral("QRLabel2"), QStringLiteral("ET LE "), 552, 7, 17);
    titre(h, QStringLiteral("LblDateFin"), {}, 628, 7, 17);
    const Qt::Alignment c = Qt::AlignHCenter, g = Qt::AlignLeft, d = Qt::AlignRight;
    bandeColonnes(QStringLiteral("QrColumnHeader"), 25, 4, true,
                  {{"QRLabel3", "N° Facture", 8, 98, c},
                   {"QRLabel4", "Client", 111, 79, c},
                   {"QRLabel5", "Raison Sociale / Nom Prénom", 196, 211, c},
                   {"QRLabel6", "Référence", 413, 267, c},
                   {"QRLabel7", "Date", 686, 65, c},
                   {"QRLabel8", "Montant", 757, 78, c},
                   {"QRLabel9", "Validée", 838, 65, c},
                   {"QRLabel10", "Réglée le...", 909, 78, c},
                   {"QRLabel11", "Annulée", 989, 69, c}});
    rpt::Band* b = bande(int(rpt::BandKind::Detail), QStringLiteral("QrBandDetail"), 20);
    const QFont f = police(8);
    donnee(b, QStringLiteral("QRDBText1"), QStringLiteral("DF_NUM"), 8, 2, 98, 16, f, g);
    donnee(b, QStringLiteral("QRDBText2"), QStringLiteral("CLI_CODE"), 111, 2, 79, 16, f, g);
    donnee(b, QStringLiteral("QRDBText3"), QStringLiteral("CLI_RAISOC"), 196, 2, 211, 16, f, g);
    donnee(b, QStringLiteral("QRDBText4"), QStringLiteral("DF_REF"), 413, 2, 267, 16, f, g);
    donnee(b, QStringLiteral("QRDBText5"), QStringLiteral("DF_DATE"), 686, 2, 65, 16, f, c,
           QStringLiteral("dd/mm/yyyy"));
    donnee(b, QStringLiteral("QRDBText6"), QStringLiteral("DF_MONTANT"), 757, 2, 78, 16, f, d,
           QStringLiteral("### ##0.00;-### ##0.00;0.00"));
    donnee(b, QStringLiteral("QRDBText7"), QStringLiteral("DF_DATE_REGLEE"), 909, 2, 78, 16, f, d,
           QStringLiteral("dd/mm/yyyy"));
    // The two flags: on paper a framed box, in the PDF the "X" alone.
    for (const auto& [boite, cadre, gauche] :
         {std::tuple{"LblValidee", "ShpValidee", 862.0}, std::tuple{"LblAnnulee", "ShpAnnulee", 1017.0}}) {
        libelle(b, QString::fromLatin1(boite), {}, gauche, 2, 16, 15, police(8, true), c)
            ->setColor(CouleurTexte());
        if (!pdf) {
            rpt::Shape* s = forme(b, QString::fromLatin1(cadre), gauche, 2, 16, 15);
            s->setPen(QPen(CouleurTexte(), 1));
        }
    }
    b->setBeforePrint([this](rpt::Band&, bool&) { QrBandDetailBeforePrint(); });
    pied(32, {9, 835, 876, 984, 1014, 1032});
    lignes(factures);
}

void TFrmEDatesFactures::remplir() {
    if (rpt::Label* l = L("LblDateDebut"))
        l->setText(FDateDebutTexte);
    if (rpt::Label* l = L("LblDateFin"))
        l->setText(FDateFinTexte);
}

void TFrmEDatesFactures::QrBandDetailBeforePrint() {
    auto croix = [this](const char* boite, const char* champ) {
        if (rpt::Label* l = L(boite))
            l->setText(factures_->FieldByName(QString::fromLatin1(champ)).AsString() == QLatin1String("T")
                           ? QStringLiteral("X")
                           : QStringLiteral(" "));
    };
    croix("LblValidee", "DF_VALIDE");
    croix("LblAnnulee", "DF_ANNULEE");
}
