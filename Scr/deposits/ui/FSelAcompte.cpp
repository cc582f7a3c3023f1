#include "deposits/ui/FSelAcompte.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/ApercuEtats.h"
#include "common/ui/Bouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "deposits/core/MFactures_AC.h"
#include "deposits/ui/FAjoutModFacture_AC.h"
#include "platform/context/ApplicationContext.h"
#include "platform/data/DataSource.h"
#include "platform/data/HandlerGuard.h"
#include "platform/ui/DataAware.h"
#include "sales/core/MFactures.h"
#include "sales/ui/ModeleDocuments.h"
#include "settings/core/TParamGeneraux.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
QString sa(const char* t) {
    return QString::fromUtf8(t);
}
// The headers of the two windows, column by column.
struct ColonneAcompte {
    const char* champ;
    const char* selection;
    const char* impression;
    int largeur;
    bool caseACocher;
};
const ColonneAcompte kColonnes[] = {
    {"DF_DATE_ACT", "Date acompte", "Date", 105, false},
    {"DF_NUM", "N° Acompte", "N° Acompte", 120, false},
    {"DF_FACT_ASS", "Facture associée", "Rattaché à la facture N° :", 185, false},
    {"DF_MONTANT", "Montant", "Montant", 90, false},
    {"DF_VALIDE", "Valide", "Validé", 55, true},
    {"DF_REGLEE", "Réglé", "Réglé", 55, true},
    {"DF_DATE_REGLEE", "le...", "Le...", 90, false},
    {"DF_ANNULEE", "Annulé", "Annulé", 55, true},
    {"DF_AC_AV_ASS", "Facture avoir", "N° Avoir", 110, false},
};
} // namespace

TFrmAcomptesFacture::TFrmAcomptesFacture(TMdFactures_AC& md, TMdFactures& mdFactures, bool selection,
                                         QWidget* parent)
    : TForm(parent), md_(md), mdFactures_(mdFactures), selection_(selection) {
    setWindowTitle(selection ? sa("Sélectionner l'acompte") : sa("Sélectionner l'acompte à imprimer"));
    std::vector<DatasetTableModel::Column> colonnes;
    for (const ColonneAcompte& c : kColonnes)
        colonnes.push_back({QString::fromLatin1(c.champ), sa(selection ? c.selection : c.impression),
                            c.champ == std::string_view("DF_MONTANT")
                                ? Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter)
                                : Qt::Alignment(),
                            c.largeur, c.caseACocher ? QStringLiteral("T") : QString()});
    DbgAcompte = new QTableView(this);
    DbgAcompte->setObjectName(QStringLiteral("DbgAcompte"));
    DbgAcompte->setSelectionBehavior(QAbstractItemView::SelectRows);
    DbgAcompte->setSelectionMode(QAbstractItemView::SingleSelection);
    DbgAcompte->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DbgAcompte->verticalHeader()->hide();
    DbgAcompte->horizontalHeader()->setStretchLastSection(true);
    DbgAcompte->setStyleSheet(
        QStringLiteral("QTableView { selection-background-color: rgb(115, 115, 115); }"));
    DbgAcompte->setToolTip(
        selection ? sa("Sélectionner la facture d'acompte à imprimer")
                  : sa("Liste des acomptes - utiliser la molette de la souris ou les boutons pour "
                       "naviguer dans le tableau"));
    auto* modele =
        new ModeleDocuments(md_.DsFactureAC, {}, DbgAcompte, [](const QString& champ, const QVariant& v) {
            return champ == QLatin1String("DF_FACT_ASS") ? TexteFactureAssociee(v.toString()) : QString();
        });
    modele->FormatMontant(QStringLiteral("### ##0.00;-### ##0.00;0.00"));
    modele->SetColumns(colonnes);
    modele->AttachView(DbgAcompte);

    const auto bouton = [this](const char* nom, const char* texte, const char* bulle, int largeur) {
        return static_cast<QPushButton*>(
            Bouton(this, nom, sa(texte)).bulle(sa(bulle)).taille(largeur, 34).gris());
    };
    if (selection) {
        BtnLierFacture = bouton("BtnLierFacture", "Lier facture",
                                "Rattacher l'acompte sélectionné dans le tableau à la facture", 110);
        LblLierFacture = ControlesLies::libelle(this, "LblLierFacture", sa("Lier facture"));
        LblLierFacture->hide();
        BtnDetacher = bouton("BtnDetacher", "Détacher",
                             "Détacher l'acompte sélectionné dans le tableau à la facture", 110);
        LblDetacher = ControlesLies::libelle(this, "LblDetacher", sa("Détacher"));
        LblDetacher->hide();
        BtnSuivant = bouton("BtnSuivant", "Suivant", "Passer à l'étape suivante", 100);
        BtnSuivant->hide();
        RelierGarde(BtnLierFacture, &QPushButton::clicked, this, &TFrmAcomptesFacture::BtnLierFactureClick);
        RelierGarde(BtnDetacher, &QPushButton::clicked, this, &TFrmAcomptesFacture::BtnDetacherClick);
        RelierGarde(BtnSuivant, &QPushButton::clicked, this, &TFrmAcomptesFacture::BtnSuivantClick);
        RelierGarde(DbgAcompte, &QTableView::doubleClicked, this, &TFrmAcomptesFacture::BtnSuivantClick);
        EntreeValide([this] { BtnSuivantClick(); });
    }
    BtnImprimer = bouton("BtnImprimer", "Imprimer", "Imprimer la facture d'acompte", 100);
    BtnFermer = bouton("BtnFermer", "Fermer", "Fermer la fenêtre", 100);
    RelierGarde(BtnImprimer, &QPushButton::clicked, this, &TFrmAcomptesFacture::BtnImprimerClick);
    RelierGarde(BtnFermer, &QPushButton::clicked, this, [this] { accept(); });
    EchapAppelle([this] { accept(); });

    BoutonsNavigation::Options options;
    options.bulles = {sa("Premier enregistrement"), sa("Enregistrement précédent"),
                      sa("Enregistrement suivant"), sa("Dernier enregistrement")};
    Navigation = BoutonsNavigation::Creer(
        this, md_.QrFactureAC, [this] { EtatNavigation(); }, options);
    connect(DbgAcompte, &QTableView::clicked, this, [this] { EtatNavigation(); });
    md_.QrFactureAC->AfterScroll = [this](TDataSet&) { MajRattachement(); };

    auto* bas = new QHBoxLayout;
    Navigation.AjouterA(bas);
    bas->addStretch();
    if (selection) {
        bas->addWidget(BtnLierFacture);
        bas->addWidget(BtnDetacher);
        bas->addWidget(BtnSuivant);
    }
    bas->addWidget(BtnImprimer);
    bas->addWidget(BtnFermer);
    auto* l = new QVBoxLayout(this);
    l->addWidget(DbgAcompte, 1);
    l->addLayout(bas);
    resize(960, 420);
    if (selection)
        AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    EtatNavigation();
}

TFrmAcomptesFacture::~TFrmAcomptesFacture() {
    md_.QrFactureAC->AfterScroll = nullptr;
}

TFrmSelAcompte::TFrmSelAcompte(TMdFactures_AC& md, TMdFactures& mdFactures, QWidget* parent)
    : TFrmAcomptesFacture(md, mdFactures, true, parent) {
    setObjectName(QStringLiteral("FrmSelAcompte"));
}

TFrmImpAcompte::TFrmImpAcompte(TMdFactures_AC& md, TMdFactures& mdFactures, QWidget* parent)
    : TFrmAcomptesFacture(md, mdFactures, false, parent) {
    setObjectName(QStringLiteral("FrmImpAcompte"));
}

bool TFrmAcomptesFacture::courant() const {
    return md_.QrFactureAC->Active() && !md_.QrFactureAC->IsEmpty();
}

void TFrmAcomptesFacture::EtatNavigation() {
    Navigation.Etat(md_.QrFactureAC);
    MajRattachement();
}

void TFrmAcomptesFacture::MajRattachement() {
    BtnImprimer->setEnabled(courant() && ChoixImpressionDocumentDisponible(QStringLiteral("AC")));
    if (!selection_)
        return;
    const BoutonsRattachement b = EtatRattachement(
        courant() ? std::optional<EtatAcompte>(LireEtatAcompte(*md_.QrFactureAC)) : std::nullopt);
    BtnLierFacture->setEnabled(b.lier);
    LblLierFacture->setEnabled(b.lier);
    BtnDetacher->setEnabled(b.detacher);
    LblDetacher->setEnabled(b.detacher);
}

void TFrmAcomptesFacture::rattacher(const QString& facture) {
    TSQuery& doc = mdFactures_.TblFactures();
    const double somme = md_.Rattacher(facture);
    // The invoice open in the editor shows the sum the database now holds, its own rule on a
    // typed amount kept out of it.
    if (doc.Active() && !doc.IsEmpty()) {
        THandlerGuard garde;
        garde.DetachFieldEvents(doc.FieldByName(QStringLiteral("DF_ACOMPTE")));
        if (doc.State() == TDataSetState::dsBrowse)
            doc.Edit();
        doc.FieldByName(QStringLiteral("DF_ACOMPTE")).SetAsFloat(somme);
    }
    MajRattachement();
}

void TFrmAcomptesFacture::BtnLierFactureClick() {
    if (!courant() || !BtnLierFacture->isEnabled())
        return;
    if (!MessageDlgInfoAsk(sa("Confirmez-vous le rattachement de la facture d'acompte à votre facture ?"),
                           {}))
        return;
    rattacher(mdFactures_.TblFactures().FieldByName(QStringLiteral("DF_NUM")).AsString());
}

void TFrmAcomptesFacture::BtnDetacherClick() {
    if (!courant() || !BtnDetacher->isEnabled())
        return;
    if (!MessageDlgInfoAsk(sa("Confirmez-vous le détachement de la facture d'acompte à votre facture ?"), {}))
        return;
    rattacher(kSansFacture);
}

void TFrmAcomptesFacture::BtnSuivantClick() {
    if (!courant())
        return;
    const QString numero = md_.QrFactureAC->FieldByName(QStringLiteral("DF_NUM")).AsString();
    const bool paye =
        md_.QrFactureAC->FieldByName(QStringLiteral("DF_REGLEE")).AsString() == QLatin1String("T");
    EditerAcompte(md_, mdFactures_, {OrigineAcompte::Facture, paye}, this, true);
    md_.QrFactureAC->Close();
    md_.QrFactureAC->Open();
    md_.QrFactureAC->Locate(QStringLiteral("DF_NUM"), numero);
    EtatNavigation();
}

void TFrmAcomptesFacture::BtnImprimerClick() {
    if (!courant())
        return;
    TDocumentApercu d;
    d.DfNum = md_.QrFactureAC->FieldByName(QStringLiteral("DF_NUM")).AsString();
    d.DfType = QStringLiteral("AC");
    d.IdExercice = AppContext.livres.WExercice;
    d.CliCode = md_.QrFactureAC->FieldByName(QStringLiteral("CLI_CODE")).AsString();
    // These windows print or preview; a deposit is mailed from the deposits' list.
    d.SansMail = true;
    ImprimerDocumentAvecChoix(this, d);
}

void AfficherAcomptesFacture(TMdFactures& mdFactures, bool consultation,
                             const std::function<bool()>& enregistrer, QWidget* parent) {
    TSQuery& doc = mdFactures.TblFactures();
    TMdFactures_AC md;
    const auto ouvrir = [&] {
        md.OuvrirAcomptesFacture(doc.FieldByName(QStringLiteral("CLI_CODE")).AsString(),
                                 doc.FieldByName(QStringLiteral("DF_NUM")).AsString(), !consultation);
    };
    ouvrir();
    if (doc.FieldByName(QStringLiteral("DF_ACOMPTE")).AsFloat() == 0 && md.QrFactureAC->IsEmpty()) {
        MessageDlgErreur(
            QStringLiteral("Aucun acompte n'a été saisi, vous ne pouvez pas éditer de facture d'acompte"));
        return;
    }
    if (consultation) {
        TFrmImpAcompte f(md, mdFactures, parent);
        f.exec();
        return;
    }
    if (doc.State() == TDataSetState::dsInsert || doc.State() == TDataSetState::dsEdit) {
        // The deposits are attached to the invoice's number: a new one has it once saved.
        if (!MessageDlgInfoAsk(QStringLiteral("Attention, la facture n'a pas été enregistré"),
                               QStringLiteral("Voulez-vous enregistrer la facture ?")) ||
            !enregistrer || !enregistrer())
            return;
        ouvrir();
    }
    TFrmSelAcompte f(md, mdFactures, parent);
    f.exec();
}
