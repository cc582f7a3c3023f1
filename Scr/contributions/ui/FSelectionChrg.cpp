#include "contributions/ui/FSelectionChrg.h"

#include "common/core/QrSigma.h"
#include "common/core/ServicesPrincipale.h"
#include "common/core/UPaiCom1.h"
#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/FormOpener.h"
#include "common/ui/HTMLabel.h"
#include "common/ui/Navigation.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/UPaiCom1Controles.h"
#include "contributions/core/MCharges.h"
#include "contributions/ui/FDetailCot.h"
#include "db/BasePrincipale.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataAware.h"
#include "settings/core/TEntreprise.h"
#include "settings/core/TParamGeneraux.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

QPointer<TFrmSelectionChrg> FrmSelectionChrg;
QPointer<TFrmChargeImp> FrmChargeImp;

namespace {

constexpr unsigned kSecondaireCharges = 0x9C5A18;

bool dans(int code, std::initializer_list<int> codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

QCheckBox* lecture(QWidget* parent, const char* nom, const QString& texte) {
    auto* c = new QCheckBox(texte, parent);
    c->setObjectName(QString::fromLatin1(nom));
    // Read-only: the profile is the settings', shown here as a reminder.
    c->setAttribute(Qt::WA_TransparentForMouseEvents);
    c->setFocusPolicy(Qt::NoFocus);
    return c;
}

QRadioButton* radio(QWidget* parent, const char* nom, const QString& texte) {
    auto* r = new QRadioButton(texte, parent);
    r->setObjectName(QString::fromLatin1(nom));
    r->setAttribute(Qt::WA_TransparentForMouseEvents);
    r->setFocusPolicy(Qt::NoFocus);
    return r;
}

QLabel* total(QWidget* parent, const QString& nom) {
    auto* l = new QLabel(parent);
    l->setObjectName(nom);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::StyledPanel);
    return l;
}

} // namespace

// ---------------------------------------------------------------------------------------------

TFrmSelectionChrg::TFrmSelectionChrg(QWidget* parent) : TFrmSelection(parent), md_(new TMdCharges(this)) {
    setObjectName(QStringLiteral("FrmSelectionChrg"));
    HTMLabel1->setHTMLText(
        QStringLiteral("Sélection de la période de calcul <B>des cotisations sociales</B>"));
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
}

void TFrmSelectionChrg::BtnOuiClick() {
    TFrmSelection::BtnOuiClick();
    const QDate debut = EdDateDebut->Date(), fin = EdDateFin->Date();
    const QString entite = ParamGene && ParamGene->MultiEntites() ? ServicesPrincipale().EntiteCourante()
                                                                  : QStringLiteral("TOUTES");
    md_->CalculerCharges(debut, fin, entite);
    const auto disposition = TFrmChargeImp::DispositionActivite(ParamEnt ? ParamEnt->Activite() : -1);
    if (disposition)
        CreerFicheSelect(FrmChargeImp,
                         [&] { return new TFrmChargeImp(md_, *disposition, debut, fin, this); });
}

// ---------------------------------------------------------------------------------------------

std::optional<TFrmChargeImp::Disposition> TFrmChargeImp::DispositionActivite(int a) {
    if (dans(a, {0, 5, 10, 15, 20, 30, 45, 55, 65}))
        return Disposition::Biens;
    if (dans(a, {1, 2, 6, 11, 12, 16, 21, 22, 31, 32, 46, 56, 66}))
        return Disposition::BiensServices;
    if (dans(a, {3, 4, 7, 13, 14, 17, 23, 24, 33, 34, 47, 57, 67}))
        return Disposition::Services;
    return std::nullopt;
}

TFrmChargeImp::TFrmChargeImp(TMdCharges* md, Disposition disposition, const QDate& debut, const QDate& fin,
                             QWidget* parent)
    : TForm(parent), md_(md), disposition_(disposition) {
    const bool biens = disposition != Disposition::Services, services = disposition != Disposition::Biens;
    const char* const noms[] = {"FrmChargeImp", "FrmChargeImp_Biens", "FrmChargeImp_Serv"};
    const char* const titres[] = {"Cotisations sur la période du ", "Cotissations sur la période du ",
                                  "Cotidations sur la période du "};
    const int n = static_cast<int>(disposition);
    setObjectName(QString::fromLatin1(noms[n]));
    setWindowTitle(debut.isValid()
                       ? QString::fromUtf8(titres[n]) + debut.toString(QStringLiteral("dd/MM/yyyy")) +
                             QStringLiteral(" au ") + fin.toString(QStringLiteral("dd/MM/yyyy"))
                       : QStringLiteral("Détails des cotisations sur la période de déclaration"));
    EchapAppelle([this] { BtnFermer->click(); });

    // The columns and, for each amount, its heading group.
    struct Col {
        const char* champ;
        const char* titre;
        const char* groupe;
    };
    std::vector<Col> cols = {{"PERIODE_DU", "Du", "PERIODES"}, {"PERIODE_AU", "Au", "PERIODES"}};
    if (biens) {
        cols.push_back({"MNT_TOT_BIENS_R", "Biens", "BIENS"});
        cols.push_back({"MNT_CHRG_SOC_BIENS", "Cotisations\nSoc.", "BIENS"});
    }
    if (services) {
        cols.push_back({"MNT_TOT_SERV_R", "Services", "SERVICES"});
        cols.push_back({"MNT_CHRG_SOC_SERV", "Cotisations\nSoc.", "SERVICES"});
    }
    const char* form = biens && services ? "FORMAT." : "FORM.";
    cols.push_back({"MNT_CHRG_FORM_PRO", "C.F.P.", form});
    cols.push_back({"MNT_FRAIS_CHAMBRE", "Frais\nChambre", "CHAMBRE"});
    const int largeur = 100;
    std::vector<DatasetTableModel::Column> colonnes;
    for (const Col& c : cols)
        colonnes.push_back(
            {QString::fromLatin1(c.champ), QString::fromUtf8(c.titre), Qt::Alignment{}, largeur});
    DbgChrgImp = CreerGrille(this, "DbgChrgImp", md_->DsChrgImp, colonnes);
    DbgChrgImp->setMinimumWidth(largeur * int(cols.size()) + 4);

    auto* entetes = new QHBoxLayout;
    entetes->setSpacing(0);
    auto* totaux = new QHBoxLayout;
    totaux->setSpacing(0);
    for (size_t i = 0; i < cols.size();) {
        size_t j = i;
        while (j < cols.size() && QLatin1String(cols[j].groupe) == QLatin1String(cols[i].groupe))
            ++j;
        auto* h = new QLabel(QString::fromLatin1(cols[i].groupe), this);
        h->setObjectName(QStringLiteral("LblGroupe") +
                         QString::fromLatin1(cols[i].groupe).remove(QLatin1Char('.')));
        h->setAlignment(Qt::AlignCenter);
        h->setFrameShape(QFrame::StyledPanel);
        h->setFixedWidth(largeur * int(j - i));
        entetes->addWidget(h);
        i = j;
    }
    entetes->addStretch();
    auto* libTotaux = new QLabel(QStringLiteral("Totaux"), this);
    libTotaux->setObjectName(QStringLiteral("LblTotaux"));
    libTotaux->setFixedWidth(2 * largeur);
    totaux->addWidget(libTotaux);
    for (size_t i = 2; i < cols.size(); ++i) {
        const QString champ = QString::fromLatin1(cols[i].champ);
        QLabel* l = total(this, QStringLiteral("LblTot_") + champ);
        l->setFixedWidth(largeur);
        Totaux[champ] = l;
        totaux->addWidget(l);
    }
    totaux->addStretch();

    auto* resume = new QGridLayout;
    const auto ligneResume = [&](int r, const QString& texte, const char* nom) {
        resume->addWidget(new QLabel(texte, this), r, 0);
        QLabel* l = total(this, QString::fromLatin1(nom));
        l->setMinimumWidth(120);
        resume->addWidget(l, r, 1);
        return l;
    };
    LblTotCotis = ligneResume(0,
                              biens && services ? QStringLiteral("Cotisations sociales")
                                                : QStringLiteral("Cotisations sociales :"),
                              "LblTotCotis");
    LblTotCfp = ligneResume(1, QStringLiteral("Contribution F.P. :"), "LblTotCfp");
    LblTotFc = ligneResume(
        2, biens && services ? QStringLiteral("Frais Chambre :") : QStringLiteral("Frais de Chambre :"),
        "LblTotFc");
    LblTotal = ligneResume(3, QStringLiteral("Total des cotisations :"), "LblTotal");

    // The profile panel.
    auto* panneau = new QGroupBox(QStringLiteral("Votre profil"), this);
    panneau->setObjectName(QStringLiteral("GbProfil"));
    auto* p = new QVBoxLayout(panneau);
    CbAccre = lecture(panneau, "CbAccre", QStringLiteral("Bénéficiaire de l'ACCRE"));
    LblDateAccre = new QLabel(panneau);
    LblDateAccre->setObjectName(QStringLiteral("LblDateAccre"));
    CbPrevLib = lecture(panneau, "CbPrevLib", QStringLiteral("Prélèvement libératoire de l'impôt"));
    CbDom = lecture(panneau, "CbDom",
                    QStringLiteral("Entreprise située dans un DOM, à St-Martin ou à St Barthélemy"));
    auto* caisse = new QGroupBox(QStringLiteral("Activité déclarée"), panneau);
    caisse->setObjectName(QStringLiteral("GbCaisse"));
    auto* lc = new QHBoxLayout(caisse);
    RbCaisse[0] = radio(caisse, "RbArtisan", QStringLiteral("Artisan"));
    RbCaisse[1] = radio(caisse, "RbCommercant", QStringLiteral("Commerçant"));
    RbCaisse[2] = radio(caisse, "RbLiberal", QStringLiteral("Prof. libérale"));
    for (QRadioButton* r : RbCaisse)
        lc->addWidget(r);
    GbActivites = new QGroupBox(QStringLiteral("Activités "), panneau);
    GbActivites->setObjectName(QStringLiteral("GbActivites"));
    auto* la = new QVBoxLayout(GbActivites);
    CbBiens =
        lecture(GbActivites, "CbBiens", QStringLiteral("Vente de marchandises - prestations d'hébergement"));
    CbServices = lecture(
        GbActivites, "CbServices",
        biens && services ? QStringLiteral("Prestations de services de natures commerciales ou artisanal.")
                          : QStringLiteral("Prestations de services de natures commerciales ou artisanales"));
    CbLiberal = lecture(GbActivites, "CbLiberal", QStringLiteral("Activités libérales"));
    for (QCheckBox* c : {CbBiens, CbServices, CbLiberal})
        la->addWidget(c);
    GbActivitesLib = new QGroupBox(QStringLiteral("Activités"), panneau);
    GbActivitesLib->setObjectName(QStringLiteral("GbActivitesLib"));
    auto* ll = new QVBoxLayout(GbActivitesLib);
    CbBiensLib = lecture(GbActivitesLib, "CbBiensLib",
                         QStringLiteral("Vente de marchandises - prestations d'hébergement"));
    CbLiberalLib = lecture(GbActivitesLib, "CbLiberalLib", QStringLiteral("Activités libérales"));
    GbPrincipale = new QGroupBox(QStringLiteral("Activité principale"), GbActivitesLib);
    GbPrincipale->setObjectName(QStringLiteral("GbPrincipale"));
    auto* lp = new QHBoxLayout(GbPrincipale);
    RbPrincipaleOui = radio(GbPrincipale, "RbPrincipaleOui", QStringLiteral("Oui"));
    RbPrincipaleNon = radio(GbPrincipale, "RbPrincipaleNon", QStringLiteral("Non"));
    lp->addWidget(RbPrincipaleOui);
    lp->addWidget(RbPrincipaleNon);
    CbReglementee = lecture(GbActivitesLib, "CbReglementee", QStringLiteral("Prof. réglementée"));
    for (QWidget* w : std::initializer_list<QWidget*>{CbBiensLib, CbLiberalLib, GbPrincipale, CbReglementee})
        ll->addWidget(w);
    for (QWidget* w : std::initializer_list<QWidget*>{CbAccre, LblDateAccre, CbPrevLib, CbDom, caisse,
                                                      GbActivites, GbActivitesLib})
        p->addWidget(w);
    p->addStretch();
    // Compact: the panel stands beside the summary on a small screen.
    for (QLayout* l : std::initializer_list<QLayout*>{p, lc, la, ll, lp}) {
        l->setSpacing(0);
        l->setContentsMargins(6, 2, 6, 2);
    }

    BtnAfficherDetail =
        Bouton(this, "BtnAfficherDetail", QStringLiteral("Détail Calcul"))
            .bulle(QStringLiteral("Afficher le détail du calcul pour la période sélectionnée"))
            .minimum(110, 30);
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer"))
                    .bulle(QStringLiteral("Fermer la fenêtre"))
                    .minimum(110, 30);
    connect(BtnAfficherDetail, &QPushButton::clicked, this, [this] {
        DataAware::Guarded([this] {
            if (!md_->CdsChrgImp->IsEmpty())
                OuvrirDetailCot(md_->CdsChrgImp, 0, this);
        });
    });
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
    auto* boutons = new QHBoxLayout;
    boutons->addWidget(BtnAfficherDetail);
    boutons->addWidget(BtnFermer);
    boutons->addStretch();

    auto* liste = new QVBoxLayout;
    liste->setSpacing(0);
    liste->addLayout(entetes);
    liste->addWidget(DbgChrgImp, 1);
    liste->addLayout(totaux);
    auto* gauche = new QVBoxLayout;
    gauche->addLayout(resume);
    gauche->addStretch();
    gauche->addLayout(boutons);
    auto* bas = new QHBoxLayout;
    bas->addLayout(gauche, 1);
    bas->addWidget(panneau);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(liste, 1);
    layout->addSpacing(8);
    layout->addLayout(bas);
    DbgChrgImp->setMinimumHeight(110);
    resize(sizeHint().width(), 560);
}

void TFrmChargeImp::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (!std::exchange(montre_, true))
        DataAware::Guarded([this] { FormShow(); });
}

void TFrmChargeImp::FormShow() {
    ColorerBouton(BtnFermer, CouleursBouton::kGrisClair);
    ColorerBouton(BtnAfficherDetail, kSecondaireCharges);
    profil();
    std::map<QString, double> sommes;
    TClientDataSet& cds = *md_->CdsChrgImp;
    const QString biensTot = QStringLiteral("MNT_TOT_CHRG_BIENS"),
                  servTot = QStringLiteral("MNT_TOT_CHRG_SERV");
    for (cds.First(); !cds.Eof(); cds.Next()) {
        for (const auto& [champ, l] : Totaux)
            sommes[champ] += cds.FieldByName(champ).AsFloat();
        sommes[biensTot] += cds.FieldByName(biensTot).AsFloat();
        sommes[servTot] += cds.FieldByName(servTot).AsFloat();
    }
    cds.First();
    const auto texte = [](double v) {
        return core::formatFloat(QStringLiteral("### ##0.00;-### ##0.00;0.00"), v);
    };
    const bool biens = disposition_ != Disposition::Services, services = disposition_ != Disposition::Biens;
    for (const auto& [champ, l] : Totaux) {
        // The turnover of a single activity to the cent, the rest to the euro.
        const bool ca = champ.startsWith(QLatin1String("MNT_TOT_")) && !(biens && services);
        l->setText(texte(arrondi(sommes[champ], ca ? 2 : 0)));
    }
    const double cotis = arrondi((biens ? sommes[QStringLiteral("MNT_CHRG_SOC_BIENS")] : 0) +
                                     (services ? sommes[QStringLiteral("MNT_CHRG_SOC_SERV")] : 0),
                                 0);
    const double cfp = arrondi(sommes[QStringLiteral("MNT_CHRG_FORM_PRO")], 0);
    const double fc = arrondi(sommes[QStringLiteral("MNT_FRAIS_CHAMBRE")], 0);
    const double chrg = (biens ? sommes[biensTot] : 0) + (services ? sommes[servTot] : 0);
    LblTotCotis->setText(texte(cotis) + QStringLiteral(" €"));
    LblTotCfp->setText(texte(cfp) + QStringLiteral(" €"));
    LblTotFc->setText(texte(fc) + QStringLiteral(" €"));
    LblTotal->setText(texte(arrondi(chrg + cfp + fc, 0)) + QStringLiteral(" €"));
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
}

void TFrmChargeImp::profil() {
    TSQuery q;
    q.SetDatabaseName(kNomBasePrincipale);
    q.SetSQL(QStringLiteral("SELECT FIRST 1 PREV_LIB, ACCRE, ACTIVITE, ENT_DOM, ENT_CAISSE, DATE_DEB_ACCRE, "
                            "ENT_CIPAV_PRINC FROM ENTREPRISE"));
    q.Open();
    const auto t = [&q](const char* c) { return q.FieldByName(QString::fromLatin1(c)).AsString(); };
    const bool accre = t("ACCRE") == QLatin1String("T");
    CbAccre->setChecked(accre);
    CbPrevLib->setChecked(t("PREV_LIB") == QLatin1String("T"));
    CbDom->setChecked(t("ENT_DOM") == QLatin1String("T"));
    LblDateAccre->setVisible(accre);
    const QDate debutAccre = q.FieldByName(QStringLiteral("DATE_DEB_ACCRE")).AsDateTime().date();
    LblDateAccre->setText(QStringLiteral("Date de début du bénéfice de l'ACRE : ") +
                          debutAccre.toString(QStringLiteral("dd/MM/yyyy")));
    const QString caisse = t("ENT_CAISSE").trimmed();
    const char* const valeurs[] = {"A", "T", "C"};
    for (int i = 0; i < 3; ++i)
        RbCaisse[i]->setChecked(caisse == QLatin1String(valeurs[i]));
    const int code = q.FieldByName(QStringLiteral("ACTIVITE")).AsInteger();
    if (caisse.isEmpty()) {
        GbActivites->hide();
        GbActivitesLib->hide();
    } else if (caisse == QLatin1String("A") || caisse == QLatin1String("T")) {
        GbActivites->show();
        GbActivitesLib->hide();
        const int u = code % 10;
        if (code >= 0 && code <= 34 && u <= 4) {
            CbBiens->setChecked(u <= 2);
            CbServices->setChecked(u == 1 || u == 3);
            CbLiberal->setChecked(u == 2 || u == 4);
        }
    } else if (caisse == QLatin1String("C")) {
        GbActivites->hide();
        GbActivitesLib->show();
        const int u = code % 10;
        if (dans(code, {5, 15, 45, 55, 65, 6, 16, 46, 56, 66, 7, 17, 47, 57, 67})) {
            CbBiensLib->setChecked(u == 5 || u == 6);
            CbLiberalLib->setChecked(u == 6 || u == 7);
            GbPrincipale->setEnabled(u != 5);
            CbReglementee->setChecked(code >= 45 && code <= 57);
        }
        const QString principale = t("ENT_CIPAV_PRINC");
        RbPrincipaleOui->setChecked(principale == QLatin1String("T"));
        RbPrincipaleNon->setChecked(principale == QLatin1String("F"));
    }
}

void OuvrirSelectionChrg() {
    CreerFicheSelect(FrmSelectionChrg);
}
