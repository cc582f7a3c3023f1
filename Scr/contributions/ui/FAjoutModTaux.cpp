#include "contributions/ui/FAjoutModTaux.h"

#include "common/ui/AdvEdit.h"
#include "common/ui/VclDerivControles.h"
#include "contributions/core/MTaux.h"
#include "platform/ui/DataAware.h"
#include "settings/core/AccesChamps.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QPointer<TFrmAjoutModTaux> FrmAjoutModTaux;

enum class TxDisposition {
    Metro,   // ceiling, contribution rate, income-tax rate, chamber fee
    Cipav,   // services: ceiling, quarters of period 1, the rates of periods 1 and 2, chamber fee
    Dom2021, // ceiling, the three overseas period rates, income-tax rate, chamber fee
};

// How the exemption months follow the force box.
enum class TxExoneration {
    Aucune,        // no field
    Suit,          // a rate edit like the others
    SurClicsSeuls, // enabled at show, follows the box's clicks
    Jamais,        // always enabled
};

struct TFrmAjoutModTaux::Definition {
    const char* classe;
    const char* titre;
    bool biens;
    bool services;
    TxDisposition servicesDisposition; // the goods group is Metro, or Dom2021 for the 2021 members
    bool dom2021;
    TxExoneration exoneration;
    bool defautsALaMontre;   // step of the show: the defaults of the year when not forced
    bool defautsAuDecochage; // unticking the box loads the defaults
    bool limites;            // digit limits on the edits
    bool anneeEtoile;        // "Année *"
    bool impotEtoile;        // "Taux d'imposition (%) *"
    bool bulles;             // the tooltip setting applies
};

namespace {

const char* const kTitreBS = "Ajout / Modification des taux de cotisations et d'imposition";
const char* const kTitreMetro = "Ajout / Modification des taux de cotisations";
const char* const kTitreDom = "Ajout modification des taux de cotisations et d'imposition";

using E = TxExoneration;
using D = TxDisposition;
// clang-format off
const TFrmAjoutModTaux::Definition kMembres[] = {
    // classe, titre, biens, services, services layout, 2021, exemption, defaults at show, at untick, limits, "Année *", "imposition *", tooltips
    {"TFrmAjoutModTaux", kTitreBS, true, true, D::Metro, false, E::Aucune, true, true, true, false, true, true},
    {"TFrmAjoutModTauxBiens", kTitreMetro, true, false, D::Metro, false, E::Aucune, false, true, false, false, true, true},
    {"TFrmAjoutModTauxServices", kTitreMetro, false, true, D::Metro, false, E::Aucune, false, true, false, false, false, true},
    {"TFrmAjoutModTauxDOM", kTitreDom, true, true, D::Metro, false, E::SurClicsSeuls, true, true, true, true, true, true},
    {"TFrmAjoutModTauxDOMBiens", kTitreDom, true, false, D::Metro, false, E::Jamais, true, true, true, true, true, true},
    {"TFrmAjoutModTauxDOMServices", kTitreDom, false, true, D::Metro, false, E::Jamais, true, true, true, true, true, true},
    {"TFrmAjoutModTauxDOM_CIPAV", kTitreDom, true, true, D::Cipav, false, E::Suit, true, false, true, true, true, true},
    {"TFrmAjoutModTauxDOM_CIPAVBiens", kTitreDom, true, false, D::Metro, false, E::Suit, true, true, true, true, true, true},
    {"TFrmAjoutModTauxDOM_CIPAVServices", kTitreDom, false, true, D::Cipav, false, E::Suit, true, true, true, true, true, true},
    {"TFrmAjoutModTauxDom_2021", kTitreDom, true, true, D::Dom2021, true, E::Aucune, true, true, true, true, true, true},
    {"TFrmAjoutModTauxDOMBiens_2021", kTitreDom, true, false, D::Dom2021, true, E::Aucune, true, true, true, true, true, false},
    {"TFrmAjoutModTauxDOMServices_2021", kTitreDom, false, true, D::Dom2021, true, E::Aucune, true, true, true, true, true, true},
};
// clang-format on

const TFrmAjoutModTaux::Definition& membreDe(const QString& classe) {
    for (const auto& m : kMembres)
        if (classe == QLatin1String(m.classe))
            return m;
    return kMembres[0];
}

QLabel* libelle(QWidget* parent, const QString& texte) {
    return new QLabel(texte, parent);
}

} // namespace

QStringList TFrmAjoutModTaux::Membres() {
    QStringList l;
    for (const auto& m : kMembres)
        l << QString::fromLatin1(m.classe);
    return l;
}

TFrmAjoutModTaux::TFrmAjoutModTaux(TMdTaux* md, const QString& membre, QWidget* parent)
    : TFrmSaisieAnnuelle(md,
                         {QString::fromLatin1(membreDe(membre).classe + 1),
                          QString::fromUtf8(membreDe(membre).titre),
                          QSize(membreDe(membre).biens && membreDe(membre).services ? 920 : 500,
                                membreDe(membre).servicesDisposition == D::Metro ? 400 : 470)},
                         parent),
      md_(md), membre_(QString::fromLatin1(membreDe(membre).classe)), def_(&membreDe(membre)) {
    const Definition& d = *def_;
    auto* haut = new QHBoxLayout;
    auto* lblAnnee = libelle(this, d.anneeEtoile ? QStringLiteral("Année *") : QStringLiteral("Année"));
    lblAnnee->setObjectName(QStringLiteral("LblAnnee"));
    haut->addWidget(lblAnnee);
    haut->addWidget(ChampAnnee());
    haut->addStretch();
    haut->addWidget(CaseForcer(
        QStringLiteral("CbxForcerTaux"), QStringLiteral("Forcer les taux "), QStringLiteral("FORCER_TAUX"),
        QStringLiteral(
            "Cocher cette case pour forcer les taux de cotisations sociales, fiscales et de frais de "
            "chambre.")));
    Contenu()->addLayout(haut);
    auto* groupes = new QHBoxLayout;
    if (d.biens)
        ConstruireGroupe(groupes, true, d);
    if (d.services)
        ConstruireGroupe(groupes, false, d);
    Contenu()->addLayout(groupes);
    auto* note =
        libelle(this, QStringLiteral("* Taux applicable en cas de prélèvement libératoire de l'impôt"));
    note->setObjectName(QStringLiteral("LblNote"));
    Contenu()->addWidget(note);
    Contenu()->addStretch();

    QWidget* precedent = EdAnnee;
    QList<QWidget*> ordre{CbxForcer};
    for (TDBAdvEdit* e : montants_)
        ordre << e;
    if (EdNbExo_ && !montants_.contains(EdNbExo_))
        ordre << EdNbExo_;
    ordre << BtnFermer << BtnAnnuler << BtnEnregistrer;
    for (QWidget* w : ordre) {
        setTabOrder(precedent, w);
        precedent = w;
    }
    // A new row's defaults wait for its year.
    connect(EdAnnee, &QLineEdit::editingFinished, this, [this] { AnneeSaisie(); });
}

void TFrmAjoutModTaux::ConstruireGroupe(QBoxLayout* zone, bool biens, const Definition& d) {
    auto* groupe =
        new QGroupBox(biens ? QStringLiteral("Activité de ventes (Marchandises / Hébergement)")
                            : QStringLiteral("Activité de ventes (Services / Activités libérales)"),
                      this);
    groupe->setObjectName(biens ? QStringLiteral("GbBiens") : QStringLiteral("GbServices"));
    auto* grille = new QGridLayout(groupe);
    int ligne = 0;
    const QString suffixe = biens ? QStringLiteral("Biens") : QStringLiteral("Serv");
    const auto champ = [&](const QString& texte, const QString& nom, const QString& colonne, int entiers,
                           int decimales, bool taux = true) {
        TDBAdvEdit* e = Champ(nom, colonne, d.limites ? entiers : 0, decimales);
        e->setParent(groupe);
        grille->addWidget(libelle(groupe, texte), ligne, 0);
        grille->addWidget(e, ligne, 1);
        ++ligne;
        if (taux)
            montants_ << e;
        return e;
    };
    const QString impot =
        d.impotEtoile ? QStringLiteral("Taux d'imposition (%) *") : QStringLiteral("Taux d'imposition (%)");
    const QString p = biens ? QStringLiteral("BIENS") : QStringLiteral("SERV");
    const TxDisposition disposition = biens ? (d.dom2021 ? D::Dom2021 : D::Metro) : d.servicesDisposition;
    switch (disposition) {
    case D::Metro:
        champ(QStringLiteral("Seuil Chiffres d'affaires"), "EdSeuil" + suffixe, p + "_SEUIL", 6, 2);
        champ(QStringLiteral("Taux cotisations sociales (%)"), "EdTauxCotis" + suffixe, p + "_COTIS", 2, 2);
        champ(impot, "EdTauxImpots" + suffixe, p + "_IMPOTS", 2, 2);
        champ(QStringLiteral("Taxe Frais de Chambre (%)"), "EdTfc" + suffixe, "TFC_" + p + "_COTIS", 2, 3);
        break;
    case D::Cipav: {
        champ(QStringLiteral("Seuil Chiffres d'affaires"), "EdSeuil" + suffixe, p + "_SEUIL", 6, 2);
        champ(QStringLiteral("Nombre de trimestres période 1"), QStringLiteral("EdNbTrimPer1"),
              QStringLiteral("NB_TRIM_PREM_PER"), 2, 0);
        for (int per = 1; per <= 2; ++per) {
            auto* boite = new QGroupBox(QStringLiteral("Période %1").arg(per), groupe);
            boite->setObjectName(QStringLiteral("GbPeriode%1").arg(per));
            auto* g = new QGridLayout(boite);
            const struct {
                QString texte, nom, colonne;
            } champs[] = {{QStringLiteral("Taux cotisations sociales (%)"),
                           QStringLiteral("EdTxCotServPer%1").arg(per),
                           QStringLiteral("TX_COT_SERV_PER%1").arg(per)},
                          {impot, QStringLiteral("EdTxImpServPer%1").arg(per),
                           QStringLiteral("TX_IMP_SERV_PER%1").arg(per)}};
            int l = 0;
            for (const auto& c : champs) {
                TDBAdvEdit* e = Champ(c.nom, c.colonne, d.limites ? 2 : 0, 2);
                e->setParent(boite);
                g->addWidget(libelle(boite, c.texte), l, 0);
                g->addWidget(e, l++, 1);
                montants_ << e;
            }
            grille->addWidget(boite, ligne++, 0, 1, 2);
        }
        champ(QStringLiteral("Taxe Frais de Chambre (%)"), "EdTfc" + suffixe, "TFC_" + p + "_COTIS", 2, 3);
        break;
    }
    case D::Dom2021: {
        champ(QStringLiteral("Seuil Chiffres d'affaires"), "EdSeuil" + suffixe, p + "_SEUIL", 6, 2);
        const struct {
            const char* avant;
            const char* date1;
            const char* entre;
            const char* date2;
        } periodes[] = {{"jusqu'au", "DATE_1_DOM", nullptr, nullptr},
                        {"du", "DATE_DOM_4", "au", "DATE_2_DOM"},
                        {"à partir du", "DATE_3_DOM", nullptr, nullptr}};
        int n = 1;
        for (const auto& per : periodes) {
            auto* dates = new QHBoxLayout;
            dates->addWidget(libelle(groupe, QStringLiteral("Taux cotisations sociales (%)")));
            dates->addWidget(libelle(groupe, QString::fromUtf8(per.avant)));
            for (const char* c : {per.date1, per.date2}) {
                if (!c)
                    continue;
                if (c == per.date2)
                    dates->addWidget(libelle(groupe, QString::fromLatin1(per.entre)));
                auto* t = new TSDBText(groupe);
                t->setObjectName(QStringLiteral("Lbl%1%2").arg(QString::fromLatin1(c), suffixe));
                t->SetDataField(md_->Ds, QString::fromLatin1(c));
                dates->addWidget(t);
            }
            dates->addStretch();
            grille->addLayout(dates, ligne, 0);
            const QString colonne =
                QStringLiteral("TAUX_%1_%2_DOM").arg(p == QLatin1String("SERV") ? "SERV" : "BIENS").arg(n);
            TDBAdvEdit* e =
                Champ(QStringLiteral("EdTaux%1Dom%2").arg(suffixe).arg(n), colonne, d.limites ? 2 : 0, 2);
            e->setParent(groupe);
            grille->addWidget(e, ligne++, 1);
            montants_ << e;
            ++n;
        }
        champ(impot, "EdTauxImpots" + suffixe, p + "_IMPOTS", 2, 2);
        champ(QStringLiteral("Taxe Frais de Chambre (%)"), "EdTfc" + suffixe, "TFC_" + p + "_COTIS", 2, 3);
        break;
    }
    }
    // The exemption months sit with the first group.
    if (d.exoneration != E::Aucune && !EdNbExo_ && (biens || !d.biens)) {
        const bool suit = d.exoneration == E::Suit;
        EdNbExo_ = champ(QStringLiteral("Nombre de mois d'éxonération"), QStringLiteral("EdNbExo"),
                         QStringLiteral("NB_EXO"), 2, 0, suit);
    }
    grille->setColumnStretch(0, 1);
    zone->addWidget(groupe, 1, Qt::AlignTop);
}

void TFrmAjoutModTaux::FormShow() {
    const Definition& d = *def_;
    if (!md_->FCreation) {
        if (TDBAdvEdit* e = EditDe(d.biens ? QStringLiteral("BIENS_SEUIL") : QStringLiteral("SERV_SEUIL")))
            e->setFocus();
    }
    const bool force = TexteChamp(*md_->Qr, "FORCER_TAUX") == QLatin1String("T");
    ActiverMontants(force);
    if (EdNbExo_ && d.exoneration != E::Suit)
        EdNbExo_->setEnabled(true);
    // A new row without its year yet gets its defaults once the year is typed.
    if (!force && d.defautsALaMontre && md_->AnneeCourante() != 0)
        md_->ChargerTauxDefaut();
}

void TFrmAjoutModTaux::ForcerClick(bool coche) {
    ActiverMontants(coche);
    if (EdNbExo_ && def_->exoneration == E::Jamais)
        EdNbExo_->setEnabled(true);
    else if (EdNbExo_ && def_->exoneration == E::SurClicsSeuls)
        EdNbExo_->setEnabled(coche);
    if (!coche && def_->defautsAuDecochage)
        md_->ChargerTauxDefaut();
}

void TFrmAjoutModTaux::AnneeSaisie() {
    if (!md_->FCreation || !def_->defautsALaMontre || md_->AnneeCourante() == 0 ||
        TexteChamp(*md_->Qr, "FORCER_TAUX") == QLatin1String("T"))
        return;
    DataAware::Guarded([this] { md_->ChargerTauxDefaut(); });
}
