#include "contributions/ui/FDetailCot.h"

#include "common/core/QrSigma.h"
#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/FormOpener.h"
#include "common/ui/UPaiCom1Controles.h"
#include "contributions/core/ChiffresAnnuels.h"
#include "contributions/core/CombinaisonCotisations.h"
#include "contributions/core/MTaux.h"
#include "db/procedures/Cotisations.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/DbValues.h"
#include "platform/ui/DataAware.h"
#include "settings/core/TEntreprise.h"
#include "settings/core/TParamGeneraux.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

QPointer<TFrmDetailCot> FrmDetailCot;

namespace {

constexpr unsigned kSecondaireDetail = 0x9C5A18;
const char* const kFormatCa = "### ##0.00 €;-### ##0.00 €;- €";
const char* const kFormatMontant = "### ##0 €;-### ##0 €;- €";
const char* const kFormatTaux = "##0.00 %;-##0.00 %;- %";
const char* const kFormatTauxFc = "##0.000 %;-##0.000 %;- %";

// The lines top to bottom: name, caption, whether a rate shows.
const struct {
    const char* nom;
    const char* libelle;
    bool taux;
} kLignes[] = {
    {"CaBiens", "Vente de biens", false},
    {"CaServ", "Prestations de services", false},
    {"CotBiens", "Taux de cotisations sociales (Biens)", true},
    {"CotServ", "Taux de cotisations sociales (Services)", true},
    {"ImpBiens", "Taux de cotisations fiscales (Biens)", true},
    {"ImpServ", "Taux de cotisations fiscales (Services)", true},
    {"FcBiens", "Taux Frais de Chambre (Biens)", true},
    {"FcServ", "Taux Frais de Chambre (Services)", true},
    {"Cfp", "Taux C.F.P.", true},
    {"Total", "Montant Total", false},
};

QLabel* dcLabel(QWidget* parent, const QString& nom, const QString& texte, Qt::Alignment a = {}) {
    auto* l = new QLabel(texte, parent);
    l->setObjectName(nom);
    if (a)
        l->setAlignment(a | Qt::AlignVCenter);
    return l;
}

QString dcDate(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

TFrmDetailCot::Disposition TFrmDetailCot::DispositionEntreprise() {
    const QDate debut = ParamEnt ? ParamEnt->DtDebutAct().date() : QDate();
    return debut.isValid() && debut >= DebutAcre2020() ? Disposition::Depuis2020 : Disposition::Avant2020;
}

TFrmDetailCot::TFrmDetailCot(TDataSet* periodes, Disposition disposition, int origine, QWidget* parent)
    : TForm(parent), periodes_(periodes), disposition_(disposition), origine_(origine) {
    setObjectName(disposition == Disposition::Avant2020 ? QStringLiteral("FrmDetailCot")
                                                        : QStringLiteral("FrmDetailCot_2020"));
    setWindowTitle(QStringLiteral("Détail du calcul des cotisations"));
    EchapAppelle([this] { BtnFermer->click(); });

    LblPeriodeDu = dcLabel(this, QStringLiteral("LblPeriodeDu"), QString());
    LblPeriodeAu = dcLabel(this, QStringLiteral("LblPeriodeAu"), QString());
    auto* periode = new QHBoxLayout;
    periode->addWidget(dcLabel(this, QStringLiteral("Label1"), QStringLiteral("Période du ")));
    periode->addWidget(LblPeriodeDu);
    periode->addWidget(dcLabel(this, QStringLiteral("Label2"), QStringLiteral("au")));
    periode->addWidget(LblPeriodeAu);
    periode->addStretch();

    auto* grille = new QGridLayout;
    grille->setColumnStretch(0, 1);
    int ligne = 0;
    for (const auto& l : kLignes) {
        const QString nom = QString::fromLatin1(l.nom);
        Ligne w;
        w.libelle = dcLabel(this, QStringLiteral("Lbl") + nom, QString::fromUtf8(l.libelle));
        w.montant = dcLabel(this, QStringLiteral("LblMnt") + nom, QString(), Qt::AlignRight);
        w.montant->setMinimumWidth(110);
        if (l.taux) {
            w.taux = dcLabel(this, QStringLiteral("LblTx") + nom, QString(), Qt::AlignRight);
            w.taux->setMinimumWidth(80);
            w.soit = dcLabel(this, QStringLiteral("LblSoit") + nom, QStringLiteral("Soit"));
        }
        if (nom == QLatin1String("Total")) {
            QFont gras = w.libelle->font();
            gras.setBold(true);
            w.libelle->setFont(gras);
            w.montant->setFont(gras);
        }
        grille->addWidget(w.libelle, ligne, 0);
        if (w.taux) {
            grille->addWidget(w.taux, ligne, 1);
            grille->addWidget(w.soit, ligne, 2);
        }
        grille->addWidget(w.montant, ligne, 3);
        Lignes[nom] = w;
        ++ligne;
    }

    auto* acre = new QGroupBox(QStringLiteral("ACRE"), this);
    acre->setObjectName(QStringLiteral("GbxAcre"));
    auto* grilleAcre = new QGridLayout(acre);
    const int nbAcre = disposition == Disposition::Avant2020 ? 3 : 1;
    for (int i = 0; i < nbAcre; ++i) {
        const QString titre = disposition == Disposition::Avant2020
                                  ? QStringLiteral("Acre (Année %1)").arg(i + 1)
                                  : QStringLiteral("Période de bénéfice de l'ACRE");
        grilleAcre->addWidget(dcLabel(acre, QStringLiteral("LblTitreAcre%1").arg(i + 1), titre), i, 0);
        LblAcre[i] = dcLabel(acre, QStringLiteral("LblAcre%1").arg(i + 1), QString());
        grilleAcre->addWidget(LblAcre[i], i, 1);
    }
    grilleAcre->setColumnStretch(1, 1);

    const QString bulleNav =
        QStringLiteral("Afficher le détail du calcul pour la période sélectionnée dans le tableau");
    BtnPrecedent =
        Bouton(this, "BtnPrecedent", QStringLiteral("Période précédente")).bulle(bulleNav).minimum(140, 30);
    BtnSuivant =
        Bouton(this, "BtnSuivant", QStringLiteral("Période suivante")).bulle(bulleNav).minimum(140, 30);
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer"))
                    .bulle(QStringLiteral("Fermer la fenêtre"))
                    .minimum(110, 30);
    auto* boutons = new QHBoxLayout;
    boutons->addWidget(BtnPrecedent);
    boutons->addWidget(BtnSuivant);
    boutons->addStretch();
    boutons->addWidget(BtnFermer);
    connect(BtnSuivant, &QPushButton::clicked, this,
            [this] { DataAware::Guarded([this] { BtnSuivantClick(); }); });
    connect(BtnPrecedent, &QPushButton::clicked, this,
            [this] { DataAware::Guarded([this] { BtnPrecedentClick(); }); });
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    layout->addLayout(periode);
    layout->addLayout(grille);
    layout->addWidget(acre);
    layout->addLayout(boutons);
    setFixedSize(std::max(560, sizeHint().width()), sizeHint().height());
}

void TFrmDetailCot::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (!std::exchange(montre_, true))
        DataAware::Guarded([this] { FormShow(); });
}

void TFrmDetailCot::FormShow() {
    ColorerBouton(BtnSuivant, CouleursBouton::kAccent);
    ColorerBouton(BtnPrecedent, kSecondaireDetail);
    ColorerBouton(BtnFermer, CouleursBouton::kGrisClair);
    const int nbAcre = disposition_ == Disposition::Avant2020 ? 3 : 1;
    const bool accre = ParamEnt && ParamEnt->Accre();
    if (accre) {
        QDate fins[3];
        if (disposition_ == Disposition::Avant2020) {
            const auto d = Bdd::ACCRE_DATES();
            fins[0] = d.DATE_FIN_1.date();
            fins[1] = d.DATE_FIN_2.date();
            fins[2] = d.DATE_FIN_3.date();
        } else {
            fins[0] = Bdd::ACCRE_DATES_2020().DATE_FIN_1.date();
        }
        QDate debut = ParamEnt->DtDebutAct().date();
        for (int i = 0; i < nbAcre; ++i) {
            LblAcre[i]->setText(QStringLiteral("Du %1 au %2").arg(dcDate(debut), dcDate(fins[i])));
            debut = fins[i].addDays(1);
        }
    }
    for (int i = 0; i < nbAcre; ++i) {
        if (!accre)
            LblAcre[i]->clear();
        LblAcre[i]->setEnabled(accre);
    }
    griser();
    AfficherDetail();
    BtnSuivant->setVisible(origine_ != 2);
    BtnPrecedent->setVisible(origine_ != 2);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
}

void TFrmDetailCot::griser() {
    const int code = ParamEnt ? ParamEnt->Activite() : -1;
    const bool prevLib = ParamEnt && ParamEnt->PrevLib();
    const GroupeActiviteTaux g = GroupeActivite(code);
    const bool biens = GroupeAvecBiens(g), services = GroupeAvecServices(g);
    const auto parmi = [code](std::initializer_list<int> codes) {
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    };
    QStringList grises;
    if (biens && !services) {
        grises << QStringLiteral("CaServ") << QStringLiteral("CotServ") << QStringLiteral("ImpServ")
               << QStringLiteral("FcServ");
        if (!prevLib)
            grises << QStringLiteral("ImpBiens");
        if (parmi({15, 55}))
            grises << QStringLiteral("FcBiens");
        Lignes[QStringLiteral("ImpServ")].soit->setVisible(false);
    } else if (biens && services) {
        if (!prevLib)
            grises << QStringLiteral("ImpBiens") << QStringLiteral("ImpServ");
        if (parmi({6, 16, 46, 56, 66}))
            grises << QStringLiteral("FcBiens");
    } else if (services) {
        grises << QStringLiteral("CaBiens") << QStringLiteral("CotBiens") << QStringLiteral("ImpBiens")
               << QStringLiteral("FcBiens");
        if (!prevLib)
            grises << QStringLiteral("ImpServ");
        if (parmi({4, 7, 14, 17, 24, 34, 47, 57, 67}))
            grises << QStringLiteral("FcServ");
    }
    for (auto& [nom, l] : Lignes) {
        const bool grise = grises.contains(nom);
        for (QLabel* w : {l.libelle, l.taux, l.soit, l.montant})
            if (w)
                w->setEnabled(!grise);
    }
    // The services chamber-fee caption alone for code 2.
    if (biens && services && code == 2)
        Lignes[QStringLiteral("FcServ")].libelle->setEnabled(false);
}

void TFrmDetailCot::AfficherDetail() {
    if (!periodes_ || periodes_->IsEmpty())
        return;
    const QDate du = periodes_->FieldByName(QStringLiteral("PERIODE_DU")).AsDateTime().date();
    const QDate au = periodes_->FieldByName(QStringLiteral("PERIODE_AU")).AsDateTime().date();
    LblPeriodeDu->setText(dcDate(du));
    LblPeriodeAu->setText(dcDate(au));
    const PieceCotisations p = CombinerCotisationsPieces(du, au, QStringLiteral("TOUTES"), {}).front();
    const CombinaisonCotisations& c = p.combinaison;
    const auto tx = Bdd::ACCRE_TX({.DATE_FACT = WallClock(du)});
    const double cfp = Bdd::CONT_FORM_TX({.DATE_FACT = WallClock(du)}).TX_CFP;
    const bool prevLib = ParamEnt && ParamEnt->PrevLib();
    const auto R = [](double v) { return ArrondiMontantDeclare(v); };
    const auto montrer = [this](const char* nom, const char* format, double montant) {
        Lignes[QString::fromLatin1(nom)].montant->setText(
            core::formatFloat(QString::fromUtf8(format), montant));
    };
    const auto taux = [this](const char* nom, const char* format, double valeur) {
        Lignes[QString::fromLatin1(nom)].taux->setText(core::formatFloat(QString::fromUtf8(format), valeur));
    };
    const double caBiens = R(c.caBiens), caServ = R(c.caServices);
    montrer("CaBiens", kFormatCa, caBiens);
    montrer("CaServ", kFormatCa, caServ);
    double total = 0;
    const auto ligne = [&](const char* nom, const char* formatTaux, double t, double montant) {
        taux(nom, formatTaux, t);
        montrer(nom, kFormatMontant, R(montant));
        total += R(montant);
    };
    ligne("CotBiens", kFormatTaux, tx.TAUX_COT_B, c.cotisBiens);
    ligne("CotServ", kFormatTaux, tx.TAUX_COT_S, c.cotisServices);
    if (prevLib) {
        ligne("ImpBiens", kFormatTaux, tx.TAUX_IMP_B, c.impotBiens);
        ligne("ImpServ", kFormatTaux, tx.TAUX_IMP_S, c.impotServices);
    } else {
        for (const char* nom : {"ImpBiens", "ImpServ"}) {
            taux(nom, kFormatTaux, 0);
            montrer(nom, kFormatMontant, 0);
        }
    }
    ligne("FcBiens", kFormatTauxFc, tx.TAUX_BIENS_FC, c.fraisChambreBiens);
    ligne("FcServ", kFormatTauxFc, tx.TAUX_SERV_FC, c.fraisChambreServices);
    ligne("Cfp", kFormatTaux, cfp, p.contFormPro);
    montrer("Total", "##0.00 €;-##0.00 €;- €", total);
}

void TFrmDetailCot::BtnSuivantClick() {
    periodes_->Next();
    AfficherDetail();
}

void TFrmDetailCot::BtnPrecedentClick() {
    periodes_->Prior();
    AfficherDetail();
}

void OuvrirDetailCot(TDataSet* periodes, int origine, QWidget* parent) {
    CreerFicheSelect(FrmDetailCot, [&] {
        return new TFrmDetailCot(periodes, TFrmDetailCot::DispositionEntreprise(), origine, parent);
    });
}
