#include "contracts/ui/FEcheancePai.h"

#include "common/core/AccesChamps.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/FormOpener.h"
#include "common/ui/Navigation.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "contracts/core/MEcheancePai.h"
#include "contracts/ui/FenetreConsultation.h"
#include "platform/ui/FieldBinder.h"
#include "sales/ui/FSelEntite.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamGeneraux.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

std::function<void()>& ApresFermetureEcheancier() {
    static std::function<void()> f;
    return f;
}

TFrmEcheancePai::TFrmEcheancePai(QWidget* parent) : TFrmEcheancePai(new TMdEcheancePai, parent) {}

TFrmEcheancePai::TFrmEcheancePai(TMdEcheancePai* md, QWidget* parent)
    : TFrmListeReference(QStringLiteral("Echéancier des paiements"), md->Ds,
                         {{QStringLiteral("DATE_DEBUT"), QStringLiteral("Date début"), Qt::AlignLeft, 100},
                          {QStringLiteral("DATE_FIN"), QStringLiteral("Date fin"), Qt::AlignLeft, 100},
                          {QStringLiteral("LIBELLE"), QStringLiteral("Périodicité"), Qt::AlignLeft, 150},
                          {QStringLiteral("AC_REF"), QStringLiteral("Référence"), Qt::AlignLeft, 260},
                          {QStringLiteral("AC_MONTANT"), QStringLiteral("Montant"), Qt::AlignRight, 100}},
                         true, parent),
      md_(md) {
    md_->setParent(this);
    setObjectName(QStringLiteral("FrmEcheancePai"));
    resize(780, 480);
    BtnCreer->setToolTip(QStringLiteral("Créer une nouvelle échéance de paiement"));
    BtnModifier->setToolTip(QStringLiteral("Modifier l'échéance de paiement sélectionnée"));
    BtnSupprimer->setToolTip(QStringLiteral("Supprimer l'échéance de paiement sélectionnée"));
    BtnFermer->setToolTip(QStringLiteral("Fermer la fenêtre"));
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
}

void TFrmEcheancePai::Ouvrir() {
    md_->Ouvrir();
}

void TFrmEcheancePai::Creer() {
    md_->TblEcheancier->Insert();
    CreerFicheSelect(FrmAjoutModEcheancePai, [this] { return new TFrmAjoutModEcheancePai(md_, true, this); });
}

void TFrmEcheancePai::Modifier() {
    if (md_->TblEcheancier->IsEmpty())
        return;
    md_->TblEcheancier->Edit();
    CreerFicheSelect(FrmAjoutModEcheancePai,
                     [this] { return new TFrmAjoutModEcheancePai(md_, false, this); });
}

void TFrmEcheancePai::Supprimer() {
    if (!ConfirmerSuppression(QStringLiteral("Confirmez-vous la suppression de cette échéance ?")))
        return;
    md_->Supprimer();
}

void TFrmEcheancePai::done(int r) {
    TFrmListeReference::done(r);
    // the window is gone from the screen: the expenses fallen due are written
    if (ApresFermetureEcheancier())
        ApresFermetureEcheancier()();
}

TFrmAjoutModEcheancePai::TFrmAjoutModEcheancePai(TMdEcheancePai* md, bool creation, QWidget* parent)
    : TFrmSaisieReference(
          QStringLiteral("Ajout/Modification d'une échéance de paiement"), md->TblEcheancier,
          [md] { md->Enregistrer(); }, {QStringLiteral("ID")}, parent),
      md_(md), creation_(creation) {
    setObjectName(QStringLiteral("FrmAjoutModEcheancePai"));
    md_->OuvrirListes(creation);
    auto liste = [this](const QString& nom, TSDataSource* source, const char* colonne, const char* cle,
                        const char* libelle, const QString& bulle) {
        auto* l = new QComboBox(this);
        l->setObjectName(nom);
        l->setFixedWidth(300);
        l->setToolTip(bulle);
        FieldBinder::BindLookup(l, md_->Ds, QLatin1String(colonne), source, QLatin1String(cle),
                                QLatin1String(libelle));
        return l;
    };
    auto texte = [this](const QString& nom, const char* colonne, int longueur, int largeur,
                        const QString& bulle) {
        auto* e = new TAdvEdit(this);
        e->setObjectName(nom);
        e->setMaxLength(longueur);
        e->setFixedWidth(largeur);
        e->setToolTip(bulle);
        FieldBinder::Bind(e, md_->Ds, QLatin1String(colonne));
        return e;
    };
    auto date = [this](const char* nom, const char* colonne, const QString& bulle) {
        auto* d = new TDBPlannerDatePicker(this);
        d->setObjectName(QLatin1String(nom));
        d->setFixedWidth(130);
        d->setToolTip(bulle);
        d->SetDataField(md_->Ds, QLatin1String(colonne));
        return d;
    };
    LstPeriode = liste(kLstPeriodeEcheance, md_->DsPeriodicite, "PERIODE", "PERIODE", "LIBELLE",
                       QStringLiteral("Choisir la périodicité de l'échéance"));
    EdDateDebut = date("EdDateDebut", "DATE_DEBUT", QStringLiteral("Saisir la date de la première échéance"));
    EdDateFin = date("EdDateFin", "DATE_FIN", QStringLiteral("Saisir la date de fin de l'échéancier"));
    LblDateDerniere = new QLabel(this);
    LblDateDerniere->setObjectName(QStringLiteral("LblDateDerniereValeur"));
    FieldBinder::Bind(LblDateDerniere, md_->Ds, QStringLiteral("DATE_DERN_ECHEANCE"));
    LstTypeDepense = liste(kLstTypeDepenseEcheance, md_->DsTypDepense, "AC_TYPE_DEP", "CODE_TYP_DEP",
                           "LIB_TYP_DEP", QStringLiteral("Choisir le type de dépense"));
    EdReference =
        texte(kEdReferenceEcheance, "AC_REF", 40, 300, QStringLiteral("Saisir la référence de la dépense"));
    LstFournisseur = liste(QStringLiteral("LstFournisseur"), md_->DsFournisseur, "AC_FOU_CODE", "FOU_CODE",
                           "FOU_RAISOC", QStringLiteral("Choisir le fournisseur"));
    EdNature =
        texte(kEdNatureEcheance, "AC_NATURE", 60, 300, QStringLiteral("Saisir la nature de la dépense"));
    LstBanque = liste(kLstBanqueEcheance, md_->DsBanque, "RBA_NOM", "RBA_NOM", "RBA_NOM",
                      QStringLiteral("Choisir le compte bancaire"));
    LstPaiement = liste(kLstPaiementEcheance, md_->DsTypePaiement, "AC_PAIEMENT", "CODE", "LIBELLE",
                        QStringLiteral("Choisir le mode de paiement"));
    EdMontant = texte(kEdMontantEcheance, "AC_MONTANT", 10, 120,
                      QStringLiteral("Saisir le montant de chaque échéance"));
    EdMontant->setAlignment(Qt::AlignRight);
    CbxEntite = new QCheckBox(QStringLiteral("Autre Entité"), this);
    CbxEntite->setObjectName(QStringLiteral("CbxEntite"));
    CbxEntite->setToolTip(QStringLiteral("Cocher pour rattacher les dépenses à une autre entité"));
    EdEntite = texte(QStringLiteral("EdEntite"), "ENTITE_RAISOC", 64, 300, QStringLiteral("Saisir l'entité"));
    BtnDetail = Bouton(this, "BtnDetail", QStringLiteral("Détail des échéances"))
                    .bulle(QStringLiteral("Voir les dépenses générées par cette échéance"))
                    .minimum(170, 30)
                    .gris();
    // the periodicity and the start of a schedule stay once it exists
    LstPeriode->setEnabled(creation);
    EdDateDebut->setEnabled(creation);
    BtnDetail->setEnabled(!creation);
    AjouterChamp(QStringLiteral("Périodicité *"), LstPeriode);
    AjouterChamp(QStringLiteral("Date de début *"), EdDateDebut);
    AjouterChamp(QStringLiteral("Date de fin"), EdDateFin);
    AjouterChamp(QStringLiteral("Date de dernière échéance"), LblDateDerniere);
    // The quick adds open the entries of their own subsystems, when the program has them.
    auto ajout = [this](const char* nom, const QString& bulle, const QString& fenetre) {
        QToolButton* b = BoutonOutil(this, nom, QStringLiteral("+"), bulle);
        b->setEnabled(OuvreurDisponible(fenetre));
        return b;
    };
    BtnAjoutTypeDepense = ajout("BtnAjoutTypeDepense", QStringLiteral("Ajouter un type de dépense"),
                                QStringLiteral("TFrmAjoutModTypDep"));
    BtnAjoutFournisseur = ajout("BtnAjoutFournisseur", QStringLiteral("Ajouter un fournisseur"),
                                QStringLiteral("TFrmAjoutModFour"));
    BtnAjoutBanque = ajout("BtnAjoutBanque", QStringLiteral("Ajouter un compte bancaire"),
                           QStringLiteral("TFrmAjoutModBanque"));
    BtnAjoutModePaiement = ajout("BtnAjoutModePaiement", QStringLiteral("Ajouter un mode de paiement"),
                                 QStringLiteral("TFrmAjoutModPai"));
    BtnAideEntite = BoutonOutil(this, "BtnAideEntite", QStringLiteral("..."),
                                QStringLiteral("Afficher l'aide sur les entités"));
    AjouterChamp(QStringLiteral("Type de dépense *"), LstTypeDepense, BtnAjoutTypeDepense);
    AjouterChamp(QStringLiteral("Référence *"), EdReference);
    AjouterChamp(QStringLiteral("Fournisseur"), LstFournisseur, BtnAjoutFournisseur);
    AjouterChamp(QStringLiteral("Nature *"), EdNature);
    AjouterChamp(QStringLiteral("Compte bancaire *"), LstBanque, BtnAjoutBanque);
    AjouterChamp(QStringLiteral("Paiement *"), LstPaiement, BtnAjoutModePaiement);
    AjouterChamp(QStringLiteral("Montant *"), EdMontant);
    AjouterChamp(QString(), CbxEntite);
    AjouterChamp(QStringLiteral("Entité"), EdEntite, BtnAideEntite);
    AjouterChamp(QString(), BtnDetail);
    Terminer();
    echapFerme_ = false; // Escape runs "Annuler"
    BtnEnregistrer->setToolTip(QStringLiteral("Enregistrer l'échéance de paiement"));
    BtnAnnuler->setToolTip(QStringLiteral("Annuler la saisie"));
    BtnFermer->setToolTip(QStringLiteral("Fermer la fenêtre"));
    connect(CbxEntite, &QCheckBox::toggled, this, [this](bool coche) {
        EdEntite->setEnabled(coche);
        BtnAideEntite->setEnabled(coche);
        if (!coche && EnEdition(md_->TblEcheancier))
            EcrireChamp(*md_->TblEcheancier, "ENTITE_RAISOC", QString());
    });
    RelierGarde(BtnAjoutTypeDepense, &QToolButton::clicked, this, [this] {
        Ajouter(QStringLiteral("TFrmAjoutModTypDep"), md_->QrTypDepense, "CODE_TYP_DEP", "AC_TYPE_DEP",
                LstTypeDepense);
    });
    RelierGarde(BtnAjoutFournisseur, &QToolButton::clicked, this, [this] {
        Ajouter(QStringLiteral("TFrmAjoutModFour"), md_->QrFournisseur, "FOU_CODE", "AC_FOU_CODE",
                LstFournisseur);
    });
    RelierGarde(BtnAjoutBanque, &QToolButton::clicked, this, [this] {
        Ajouter(QStringLiteral("TFrmAjoutModBanque"), md_->QrBanque, "RBA_NOM", "RBA_NOM", LstBanque);
    });
    RelierGarde(BtnAjoutModePaiement, &QToolButton::clicked, this, [this] {
        Ajouter(QStringLiteral("TFrmAjoutModPai"), md_->QrTypePaiement, "CODE", "AC_PAIEMENT", LstPaiement);
    });
    RelierGarde(BtnAideEntite, &QToolButton::clicked, this, [this] {
        const auto choisie = SelectEntite(this);
        // Cancelled, the expenses go back to the company itself.
        const QString entite =
            choisie && !choisie->isEmpty() ? *choisie : (ParamEnt ? ParamEnt->EntRaisoc() : QString());
        if (!EnEdition(md_->TblEcheancier))
            md_->TblEcheancier->Edit();
        EcrireChamp(*md_->TblEcheancier, "ENTITE_RAISOC", entite);
        EdEntite->setFocus();
    });
    RelierGarde(BtnDetail, &QPushButton::clicked, this, [this] {
        QPointer<TFrmDetailEcheance> detail;
        CreerFicheSelect(detail, [this] { return new TFrmDetailEcheance(md_, this); });
    });
    QWidget* ordre[] = {LstPeriode,
                        EdDateDebut,
                        EdDateFin,
                        LstTypeDepense,
                        BtnAjoutTypeDepense,
                        EdReference,
                        LstFournisseur,
                        BtnAjoutFournisseur,
                        EdNature,
                        LstBanque,
                        BtnAjoutBanque,
                        LstPaiement,
                        BtnAjoutModePaiement,
                        EdMontant,
                        CbxEntite,
                        EdEntite,
                        BtnAideEntite,
                        BtnDetail,
                        BtnEnregistrer,
                        BtnAnnuler,
                        BtnFermer};
    for (std::size_t i = 1; i < std::size(ordre); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);
    md_->MontrerControle = [this](const QString& nom) { MontrerControle(nom); };
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
}

TFrmAjoutModEcheancePai::~TFrmAjoutModEcheancePai() {
    md_->MontrerControle = nullptr;
}

void TFrmAjoutModEcheancePai::showEvent(QShowEvent* e) {
    TFrmSaisieReference::showEvent(e);
    const bool multi = ParamGene && ParamGene->MultiEntites();
    CbxEntite->setVisible(multi);
    EdEntite->setVisible(multi);
    if (QWidget* l = findChild<QWidget*>(QStringLiteral("LblEntite")))
        l->setVisible(multi);
    const QString entite = TexteChamp(*md_->TblEcheancier, "ENTITE_RAISOC");
    const bool autre = !entite.isEmpty() && (!ParamEnt || entite != ParamEnt->EntRaisoc());
    CbxEntite->setChecked(autre);
    EdEntite->setEnabled(autre);
    BtnAideEntite->setVisible(multi);
    BtnAideEntite->setEnabled(autre);
    (creation_ ? static_cast<QWidget*>(LstPeriode) : static_cast<QWidget*>(EdDateFin))->setFocus();
}

void TFrmAjoutModEcheancePai::Ajouter(const QString& fenetre, TSQuery* liste, const char* cle,
                                      const char* colonne, QComboBox* boite) {
    QSet<QString> avant;
    for (liste->First(); !liste->Eof(); liste->Next())
        avant.insert(TexteChamp(*liste, cle));
    OuvrirFenetre(fenetre, this);
    liste->Close();
    liste->Open();
    // The entry just made is chosen for the schedule.
    for (liste->First(); !liste->Eof(); liste->Next()) {
        const QString code = TexteChamp(*liste, cle);
        if (!avant.contains(code)) {
            if (!EnEdition(md_->TblEcheancier))
                md_->TblEcheancier->Edit();
            EcrireChamp(*md_->TblEcheancier, colonne, code);
            break;
        }
    }
    boite->setFocus();
}

TFrmDetailEcheance::TFrmDetailEcheance(TMdEcheancePai* md, QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmDetailEcheance"));
    setWindowTitle(QStringLiteral("Echéances générées dans le livre des dépenses"));
    md->OuvrirDetail();
    TSQuery* q = md->QrDetailEcheance;
    GrdDetail = CreerGrille(this, "GrdDetail", md->DsDetailEcheance,
                            {{QStringLiteral("ID_EXERCICE"), QStringLiteral("Exercice"), {}, 70},
                             {QStringLiteral("AC_DATE"), QStringLiteral("Date"), {}, 100},
                             {QStringLiteral("AC_REF"), QStringLiteral("Référence"), {}, 240},
                             {QStringLiteral("RBA_NOM"), QStringLiteral("Compte bancaire"), {}, 160},
                             {QStringLiteral("AC_MONTANT"), QStringLiteral("Montant"), Qt::AlignRight, 100}});
    navigation_ = DisposerConsultation(*this, GrdDetail, q);
    EchapFerme(Fermeture::Accept);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    resize(720, 380);
}

TFrmDetailEcheance::~TFrmDetailEcheance() = default;
