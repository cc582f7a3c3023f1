#include "books/ui/FInitCA.h"

#include "books/core/MInitCA.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesPrincipale.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/FormOpener.h"
#include "platform/context/ApplicationContext.h"
#include "platform/data/Dataset.h"
#include "platform/data/Query.h"
#include "sales/ui/FSelEntite.h"
#include "settings/objects/TEntreprise.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {
const char* const kMois[] = {"Janvier", "Février", "Mars",      "Avril",   "Mai",      "Juin",
                             "Juillet", "Aout",    "Septembre", "Octobre", "Novembre", "Décembre"};
const QString kExplicationRecettes = QStringLiteral(
    "En démarrant l'utilisation d'<I>Brevalis ME Altora +</I> en cours d'année, cette fenêtre vous permet de "
    "saisir pour les mois antérieurs à l'utilisation de l'application les montants de chiffre d'affaires "
    "réalisés mensuellement.<BR>Ces montants seront pris en compte dans le calcul de votre chiffre d'affaires "
    "annuel ainsi que dans le calcul de vos cotisations ");
const QString kExplicationDepenses = QStringLiteral(
    "En démarrant l'utilisation d'<I>Brevalis ME Altora +</I> en cours d'année, cette fenêtre vous permet de "
    "saisir pour les mois antérieurs à l'utilisation de l'application les montants de dépenses réalisées "
    "mensuellement.<BR>Ces montants seront pris en compte dans le calcul de votre résultat d'entreprise ");

TDBAdvEdit* initEditMontant(QWidget* parent, const QString& nom, TSDataSource* ds, const QString& colonne,
                            bool entier) {
    auto* e = ControlesLies::edit(parent, nom.toLatin1().constData(), ds, colonne.toLatin1().constData());
    e->setEditType(entier ? TAdvEditType::etNumeric : TAdvEditType::etFloat);
    e->NbEntiers = 9;
    e->NbDecimales = entier ? 0 : 2;
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(entier ? 70 : 110);
    QObject::connect(e, &QLineEdit::textEdited, parent, [] { AppContext.principale.WMajTdB = true; });
    return e;
}
} // namespace

TFrmSaisieInitCA::TFrmSaisieInitCA(TMdInitCAEnt& md, bool depenses, bool parEntite, bool creation,
                                   bool possede, QWidget* parent)
    : TFrmSaisieReference(depenses ? QStringLiteral("Initialisation des dépenses")
                                   : QStringLiteral("Initialisation du chiffre d'affaires (recettes)"),
                          md.QrInitCA, [&md] { md.Enregistrer(); },
                          {QStringLiteral("ANNEE"), QStringLiteral("ENTITE_RAISOC")}, parent),
      md_(&md), depenses_(depenses), parEntite_(parEntite), creation_(creation) {
    TSDataSource* ds = md_->Ds;
    auto* explication = new QLabel(depenses ? kExplicationDepenses : kExplicationRecettes, this);
    explication->setObjectName(QStringLiteral("LblExplication"));
    explication->setWordWrap(true);
    explication->setTextFormat(Qt::RichText);
    explication->setMinimumWidth(440);
    QFont petite = explication->font();
    petite.setPointSizeF(petite.pointSizeF() * 0.85);
    explication->setFont(petite);
    AjouterChamp(QString(), explication);
    EdAnnee = ControlesLies::edit(this, "EdAnnee", ds, "ANNEE");
    EdAnnee->setReadOnly(true);
    EdAnnee->setFixedWidth(70);
    AjouterChamp(QStringLiteral("Année"), EdAnnee);
    if (parEntite_) {
        EdEntite = ControlesLies::edit(this, "EdEntite", ds, "ENTITE_RAISOC");
        EdEntite->setMaxLength(64);
        EdEntite->setFixedWidth(300);
        BtnRechEntite = BoutonOutil(this, "BtnRechEntite", QStringLiteral("?"),
                                    QStringLiteral("Rechercher une entité"));
        connect(BtnRechEntite, &QToolButton::clicked, this, [this] {
            const std::optional<QString> e = SelectEntite(this);
            md_->QrInitCA->FieldByName(QStringLiteral("ENTITE_RAISOC"))
                .SetAsString(e ? *e : TMdInitCAEnt::EntitePrincipale());
        });
        AjouterChamp(QStringLiteral("Entité *"), EdEntite, BtnRechEntite);
    }
    // The months, one row each, under their columns' captions.
    auto* mois = new QWidget(this);
    mois->setObjectName(QStringLiteral("PnlMois"));
    auto* g = new QGridLayout(mois);
    g->setContentsMargins(0, 0, 0, 0);
    g->setVerticalSpacing(3);
    const QStringList titres = depenses ? QStringList{QStringLiteral("Montant")}
                                        : QStringList{QStringLiteral("Biens"), QStringLiteral("Services"),
                                                      QStringLiteral("Factures")};
    for (int c = 0; c < titres.size(); ++c)
        g->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(titres[c]), mois), 0, c + 1, Qt::AlignCenter);
    for (int m = 1; m <= 12; ++m) {
        g->addWidget(new QLabel(QString::fromUtf8(kMois[m - 1]), mois), m, 0);
        if (depenses) {
            Biens << initEditMontant(mois, QStringLiteral("EdDep%1").arg(m), ds, ColonneInitCA("DEP", m), false);
            g->addWidget(Biens.last(), m, 1);
            continue;
        }
        Biens << initEditMontant(mois, QStringLiteral("EdBiens%1").arg(m), ds, ColonneInitCA("BIENS", m), false);
        Services << initEditMontant(mois, QStringLiteral("EdServ%1").arg(m), ds, ColonneInitCA("SERV", m),
                                    false);
        Factures << initEditMontant(mois, QStringLiteral("EdFact%1").arg(m), ds, ColonneInitCA("FACT", m), true);
        g->addWidget(Biens.last(), m, 1);
        g->addWidget(Services.last(), m, 2);
        g->addWidget(Factures.last(), m, 3);
    }
    AjouterChamp(QString(), mois);
    Terminer();
    // Tab order: entity, then the months row by row, then the buttons.
    QList<QWidget*> ordre;
    if (EdEntite)
        ordre << EdEntite << BtnRechEntite;
    for (int m = 0; m < 12; ++m) {
        ordre << Biens[m];
        if (!depenses)
            ordre << Services[m] << Factures[m];
    }
    ordre << BtnEnregistrer << BtnAnnuler << BtnFermer;
    for (int i = 1; i < ordre.size(); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);
    md_->MontrerControle = [this](const QString& nom) { MontrerControle(nom); };
    if (possede)
        md_->setParent(this);
    if (!parEntite_) {
        // "Fermer" of the single screens is "Annuler".
        disconnect(BtnFermer, &QPushButton::clicked, nullptr, nullptr);
        connect(BtnFermer, &QPushButton::clicked, this, &TFrmSaisieReference::BtnAnnulerClick);
    }
    setMinimumWidth(depenses ? 520 : 600);
}

TFrmSaisieInitCA::~TFrmSaisieInitCA() {
    md_->MontrerControle = nullptr;
}

void TFrmSaisieInitCA::showEvent(QShowEvent* e) {
    TFrmSaisieReference::showEvent(e);
    if (ouvert_)
        return;
    ouvert_ = true;
    if (!parEntite_) {
        AppContext.principale.WMajTdB = false;
        md_->OuvrirLigneEntreprise();
    }
    if (!depenses_) {
        const ColonnesInitCA c = ColonnesInitCASaisissables(ParamEnt ? ParamEnt->Activite() : -1);
        for (TDBAdvEdit* b : Biens)
            b->setEnabled(c.biens);
        for (TDBAdvEdit* s : Services)
            s->setEnabled(c.services);
    }
    if (EdEntite) {
        EdEntite->setEnabled(creation_);
        BtnRechEntite->setEnabled(creation_);
    }
    QWidget* premier = EdEntite && creation_ ? static_cast<QWidget*>(EdEntite) : nullptr;
    if (!premier)
        for (QList<TDBAdvEdit*>* l : {&Biens, &Services})
            for (TDBAdvEdit* ed : *l)
                if (!premier && ed->isEnabled())
                    premier = ed;
    if (premier)
        premier->setFocus();
}

void TFrmSaisieInitCA::done(int r) {
    TFrmSaisieReference::done(r);
    // The single screens answer for the refresh themselves; the dialogs leave it to their list.
    if (!parEntite_)
        RafraichirTableauBordSiModifie();
}

TFrmInitCA::TFrmInitCA(QWidget* parent)
    : TFrmSaisieInitCA(*new TMdInitCAEnt, false, false, true, true, parent) {
    setObjectName(QStringLiteral("FrmInitCA"));
}

TFrmInitCADep::TFrmInitCADep(QWidget* parent)
    : TFrmSaisieInitCA(*new TMdInitCAEnt, true, false, true, true, parent) {
    setObjectName(QStringLiteral("FrmInitCADep"));
}

TFrmAjoutModInitCAEnt::TFrmAjoutModInitCAEnt(TMdInitCAEnt& md, bool creation, QWidget* parent)
    : TFrmSaisieInitCA(md, false, true, creation, false, parent) {
    setObjectName(QStringLiteral("FrmAjoutModInitCAEnt"));
}

TFrmAjoutModInitCADepEnt::TFrmAjoutModInitCADepEnt(TMdInitCAEnt& md, bool creation, QWidget* parent)
    : TFrmSaisieInitCA(md, true, true, creation, false, parent) {
    setObjectName(QStringLiteral("FrmAjoutModInitCADepEnt"));
}

TFrmInitCAEnt::TFrmInitCAEnt(QWidget* parent) : TFrmInitCAEnt(new TMdInitCAEnt, false, parent) {}

TFrmInitCAEnt::TFrmInitCAEnt(TMdInitCAEnt* md, bool depenses, QWidget* parent)
    : TFrmListeReference(depenses ? QStringLiteral("Initialisation dépenses")
                                  : QStringLiteral("Initialisation C.A."),
                         md->Ds,
                         {{QStringLiteral("ANNEE"), QStringLiteral("Année"), {}, 80},
                          {QStringLiteral("ENTITE_RAISOC"), QStringLiteral("Entité"), {}, 300}},
                         false, parent),
      md_(md), depenses_(depenses) {
    md_->setParent(this);
    setObjectName(depenses ? QStringLiteral("FrmInitCADepEnt") : QStringLiteral("FrmInitCAEnt"));
    AppContext.principale.WMajTdB = false;
    resize(520, 420);
}

TFrmInitCAEnt::~TFrmInitCAEnt() = default;

void TFrmInitCAEnt::Ouvrir() {
    md_->Ouvrir();
}

void TFrmInitCAEnt::OuvrirSaisie(bool creation) {
    const auto creer = [this, creation]() -> QDialog* {
        if (depenses_)
            return new TFrmAjoutModInitCADepEnt(*md_, creation, this);
        return new TFrmAjoutModInitCAEnt(*md_, creation, this);
    };
    const QMetaObject& meta =
        depenses_ ? TFrmAjoutModInitCADepEnt::staticMetaObject : TFrmAjoutModInitCAEnt::staticMetaObject;
    FormOpenerDetail::creerFicheSelect(meta, saisie_.data(), creer, [this](QDialog* d) { saisie_ = d; });
}

void TFrmInitCAEnt::Creer() {
    md_->QrInitCA->Insert();
    OuvrirSaisie(true);
}

void TFrmInitCAEnt::Modifier() {
    md_->QrInitCA->Edit();
    OuvrirSaisie(false);
}

void TFrmInitCAEnt::Supprimer() {
    if (!ConfirmerSuppression(
            QStringLiteral("Confirmez-vous la suppression des données pour cette année et cette entité ?")))
        return;
    if (md_->Supprimer())
        AppContext.principale.WMajTdB = true;
}

void TFrmInitCAEnt::done(int r) {
    TFrmListeReference::done(r);
    RafraichirTableauBordSiModifie();
}

TFrmInitCADepEnt::TFrmInitCADepEnt(QWidget* parent) : TFrmInitCAEnt(new TMdInitCAEnt, true, parent) {}
