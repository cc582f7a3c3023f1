// The ceiling and VAT gauges of the dashboard: the band under the grid and its computation.
#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesCotisations.h"
#include "common/core/UPaiCom1.h"
#include "common/ui/PlannerDatePicker.h"
#include "db/procedures/Cotisations.h"
#include "mainwindow/core/TableauBord.h"
#include "mainwindow/core/TableauBordJauges.h"
#include "mainwindow/ui/FPrincipale.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/DbValues.h"
#include "platform/data/StoredProc.h"
#include "settings/core/TEntreprise.h"

#include <QGridLayout>
#include <QLabel>

namespace {

const char* const kLigneBiens[] = {
    "LblCAMaxBiens", "LblCABiens",           "LblRealiseBiens", "LblRealiseBien",     "LblSoitBiens",
    "LblPourcBiens", "LblFranchiseTVABiens", "LblTVABiens",     "LblRealiseTVABiens", "LblPourcTVABiens"};
const char* const kLigneServices[] = {
    "LblCAMaxServ",          "LblCAServ",          "LblRealisesServ",         "LblRealiseServ",
    "LblSoitServ",           "LblPourcServ",       "LblFranchiseTVAServices", "LblTVAServices",
    "LblRealiseTVAServices", "LblPourcTVAServices"};

QString jgMontant(double v) {
    return core::formatFloat(QStringLiteral("### ##0.00 €"), v);
}

QColor jgCouleur(CouleurJauge c) {
    switch (c) {
    case CouleurJauge::Vert:
        return QColor(0, 128, 0);
    case CouleurJauge::Orange:
        return QColor(244, 152, 56);
    case CouleurJauge::Rouge:
        return QColor(255, 0, 0);
    case CouleurJauge::Aucune:
        break;
    }
    return QColor(Qt::black);
}

void jgColorer(QLabel* l, CouleurJauge c) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, jgCouleur(c));
    l->setPalette(p);
}

} // namespace

void TFrmPrincipale::construireJauges(QWidget* parent, QGridLayout* g) {
    g->setContentsMargins(8, 6, 8, 6);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(1);
    auto* titre = new QLabel(QStringLiteral("Données de l'exercice :"), parent);
    titre->setObjectName(QStringLiteral("LblTitreJauges"));
    QFont gras = titre->font();
    gras.setBold(true);
    titre->setFont(gras);
    g->addWidget(titre, 0, 0, 1, 3);
    auto* exo = new QLabel(parent);
    exo->setObjectName(QStringLiteral("LblDataExo"));
    exo->setWordWrap(true); // its long sentence on two lines on a narrow screen
    g->addWidget(exo, 0, 3, 1, 7);
    const char* textes[] = {"Chiffre d'affaires maximum (Biens) :",
                            nullptr,
                            "Réalisé : ",
                            nullptr,
                            "Soit ",
                            nullptr,
                            "Franchise TVA",
                            nullptr,
                            "Soit ",
                            nullptr};
    const char* textesServ[] = {"Chiffre d'affaires maximum (Services) :",
                                nullptr,
                                "Réalisé : ",
                                nullptr,
                                "Soit ",
                                nullptr,
                                "Franchise TVA",
                                nullptr,
                                "Soit ",
                                nullptr};
    for (int c = 0; c < 10; ++c) {
        for (auto [ligne, noms, t] :
             {std::tuple{1, kLigneBiens, textes}, std::tuple{2, kLigneServices, textesServ}}) {
            auto* l = new QLabel(t[c] ? QString::fromUtf8(t[c]) : QString(), parent);
            l->setObjectName(QLatin1String(noms[c]));
            if (!t[c]) {
                l->setFont(gras);
                l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            g->addWidget(l, ligne, c);
        }
    }
    auto ligneInfo = [&](int ligne, const char* nomLibelle, const QString& libelle, const char* nomValeur) {
        auto* l = new QLabel(libelle, parent);
        l->setObjectName(QLatin1String(nomLibelle));
        g->addWidget(l, ligne, 0, 1, 3);
        auto* v = new QLabel(parent);
        v->setObjectName(QLatin1String(nomValeur));
        v->setFont(gras);
        g->addWidget(v, ligne, 3, 1, 3);
    };
    ligneInfo(3, "LblTrimAnnee", QStringLiteral("Trimestres de retraites validés :"), "LblNbTrim");
    ligneInfo(4, "LblCaptionPeriode", QStringLiteral("Périodicité de paiement des cotisations :"),
              "LblPeriode");
    ligneInfo(5, "LblCaptionEcheance", QStringLiteral("Echéance de paiement des cotisations :"),
              "LblDateEcheance");
}

void TFrmPrincipale::CalculSeuilsCA() {
    const ReleveTableauBord releve;
    const QString charges = ParamEnt->PrevLib() ? QStringLiteral("Cotis. sociales & fiscales")
                                                : QStringLiteral("Cotisations sociales");
    Etiquette(QStringLiteral("LblTdbCharges"))->setText(charges);
    Etiquette(QStringLiteral("LblSyntheseCharges"))->setText(charges);

    const auto lbl = [this](const char* nom) { return Etiquette(QLatin1String(nom)); };
    const auto ligne = [&](const char* const* noms, bool visible) {
        for (int c = 0; c < 10; ++c)
            lbl(noms[c])->setVisible(visible);
    };
    const GroupeActivite groupe = GroupeDeActivite(ParamEnt->Activite());
    const bool biens = groupe == GroupeActivite::Biens || groupe == GroupeActivite::BiensServices;
    const bool services = groupe == GroupeActivite::Services || groupe == GroupeActivite::BiensServices;

    if (WExercice == 0) {
        if (groupe == GroupeActivite::Autre)
            return;
        for (const char* const* noms : {kLigneBiens, kLigneServices}) {
            lbl(noms[1])->setText(QStringLiteral("Non défini"));
            lbl(noms[7])->setText(QStringLiteral("Non défini"));
            lbl(noms[3])->setText(QStringLiteral("-"));
            lbl(noms[5])->setText(QStringLiteral("N/A"));
            lbl(noms[9])->setText(QStringLiteral("N/A"));
            jgColorer(lbl(noms[5]), CouleurJauge::Aucune);
            jgColorer(lbl(noms[9]), CouleurJauge::Aucune);
        }
        ligne(kLigneBiens, biens);
        ligne(kLigneServices, services);
        return;
    }

    TSQuery& entreprise = MdBaseFactDev->Requete(QStringLiteral("QrEntreprise"));
    entreprise.Close();
    entreprise.Open();
    const QDate s =
        DebutJauges(entreprise.FieldByName(QStringLiteral("DT_DEBUT_ACT")).AsDateTime().date(), WDtDebEx);
    const QDate e = WDtFinEx;
    int manquante = 0;
    const auto plafonds = CalculPlafonds(
        s, e, WDtDebEx,
        [](int annee) -> std::optional<ChiffresAnnee> {
            TSQuery& per = MdBaseFactDev->Requete(QStringLiteral("QrPeriode"));
            per.Close();
            per.ParamByName(QStringLiteral("ANNEE")).SetValue(annee);
            per.Open();
            if (per.IsEmpty())
                return std::nullopt;
            ChiffresAnnee c;
            c.plafondBiens = per.FieldByName(QStringLiteral("BIENS_SEUIL")).AsFloat();
            c.plafondServices = per.FieldByName(QStringLiteral("SERV_SEUIL")).AsFloat();
            TSQuery& tva = MdBaseFactDev->Requete(QStringLiteral("QrSeuilsTVA"));
            tva.Close();
            tva.ParamByName(QStringLiteral("ANNEE")).SetValue(annee);
            tva.Open();
            if (!tva.IsEmpty())
                c.seuils =
                    std::pair{tva.FieldByName(QStringLiteral("SEUILS_TVA_TOLERANCE_BIENS")).AsFloat(),
                              tva.FieldByName(QStringLiteral("SEUILS_TVA_TOLERANCE_SERVICES")).AsFloat()};
            return c;
        },
        &manquante);
    if (!plafonds) {
        MessageDlgErreur(
            QStringLiteral("Impossible de calculer les seuils de C.A. pour votre activité, ceux-ci n'ont "
                           "pas été renseigné pour l'année ") +
            QString::number(manquante));
        ligne(kLigneBiens, false);
        ligne(kLigneServices, false);
        return;
    }
    const PlafondsExercice& p = *plafonds;
    lbl("LblCAMaxBiens")->show();
    lbl("LblCABiens")->setText(jgMontant(p.plafondBiens));
    lbl("LblCAServ")->setText(jgMontant(p.plafondServices));
    lbl("LblTVABiens")->setText(jgMontant(p.seuilBiens));
    lbl("LblTVAServices")->setText(jgMontant(p.seuilServices));
    for (const char* n : {"LblCAServ", "LblRealiseBiens", "LblRealiseBien", "LblTVABiens", "LblTVAServices"})
        lbl(n)->show();

    if (groupe == GroupeActivite::Autre)
        return;
    MdBaseFactDev->Purge_Tmp_TB();
    const auto o = ExecEncaisseTableauBord(s, e);
    // Payments not allocated to an invoice are turnover cashed as well, as on the dashboard.
    const double g = biens ? arrondi(o.MNT_BIENS_REGLEE + o.MNT_RGLT_NON_AFFECTE_BIENS + o.MNT_CA_INIT_BIENS +
                                         o.ACPT_PP_BIENS - o.AVOIR_RBT_BIENS,
                                     2)
                           : 0;
    const double v = services ? arrondi(o.MNT_SERV_REGLEE + o.MNT_RGLT_NON_AFFECTE_SERVICES +
                                            o.MNT_CA_INIT_SERV + o.ACPT_PP_SERV - o.AVOIR_RBT_SERV,
                                        2)
                              : 0;
    MdBaseFactDev->Purge_Tmp_TB();

    bool avis = false;
    const auto montrer = [&](const char* nom, const Jauge& j, QLabel* aussi = nullptr) {
        QLabel* l = lbl(nom);
        l->setText(j.texte);
        jgColorer(l, j.couleur);
        if (aussi)
            jgColorer(aussi, j.couleur);
    };
    const QString plafond = QStringLiteral("Chiffre d'affaires maximum pour l'exercice : ");
    if (groupe == GroupeActivite::Biens) {
        lbl("LblRealiseBien")->setText(jgMontant(g));
        lbl("LblRealiseServ")->hide();
        lbl("LblDataExo")->setText(plafond + jgMontant(p.plafondBiens));
        montrer("LblPourcBiens", JaugePlafond(g, p.plafondBiens), lbl("LblRealiseBien"));
        montrer("LblPourcTVABiens", JaugeSeuilTva(g, p.seuilBiens));
    } else if (groupe == GroupeActivite::BiensServices) {
        lbl("LblRealiseBien")->setText(jgMontant(g + v));
        lbl("LblRealiseServ")->setText(jgMontant(v));
        lbl("LblDataExo")
            ->setText(plafond + jgMontant(p.plafondBiens) + QStringLiteral(" de vente de biens dont ") +
                      jgMontant(p.plafondServices) + QStringLiteral(" de ventes de services"));
        montrer("LblPourcBiens", JaugePlafond(g + v, p.plafondBiens), lbl("LblRealiseBien"));
        const Jauge tb = JaugeSeuilTva(g + v, p.seuilBiens);
        montrer("LblPourcTVABiens", tb);
        const Jauge ps = JaugePlafond(v, p.plafondServices);
        montrer("LblPourcServ", ps, lbl("LblRealiseServ"));
        const Jauge tv = JaugeSeuilTva(v, p.seuilServices);
        montrer("LblPourcTVAServices", tv);
        avis = tb.couleur == CouleurJauge::Rouge || ps.couleur == CouleurJauge::Rouge ||
               tv.couleur == CouleurJauge::Rouge;
    } else {
        lbl("LblRealiseServ")->setText(jgMontant(v));
        lbl("LblDataExo")
            ->setText(plafond + jgMontant(p.plafondServices) + QStringLiteral(" de vente de services"));
        const Jauge ps = JaugePlafond(v, p.plafondServices);
        montrer("LblPourcServ", ps, lbl("LblRealiseServ"));
        const Jauge tv = JaugeSeuilTva(v, p.seuilServices);
        montrer("LblPourcTVAServices", tv);
        avis = tv.couleur == CouleurJauge::Rouge;
    }
    ligne(kLigneBiens, biens);
    ligne(kLigneServices, services);
    if (groupe == GroupeActivite::Biens)
        lbl("LblRealiseServ")->hide();

    // The notice comes once in a run, whichever gauges passed 90 %, until the user asks it no more.
    if (avis && !ParamEnt->InfoTva() && ServicesCotisations().InfoSeuilTVA()) {
        TSQuery& q = MdBaseFactDev->Requete(QStringLiteral("QrEntreprise"));
        q.Close();
        q.Open();
        q.Edit();
        q.FieldByName(QStringLiteral("INFO_TVA")).SetValue(QStringLiteral("T"));
        q.Post();
        Enregistrer(MdBaseFactDev->DbFactDev(), {&q});
        ParamEnt->SetInfoTva(true);
    }
}
