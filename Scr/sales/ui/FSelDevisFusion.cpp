#include "sales/ui/FSelDevisFusion.h"

#include "common/core/AccesChamps.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/ui/Bouton.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DbTypes.h"
#include "platform/ui/DataAware.h"
#include "sales/core/NumeroDocument.h"
#include "sales/ui/FNumFact.h"
#include "sales/ui/FSelectionDateFact.h"
#include "sales/ui/FSelectionDateFactAC.h"
#include "settings/core/TParamGeneraux.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace {
bool cochee(const TDataSet& ds) {
    return ChampVrai(ds, "DF_SELECTION");
}

void cocher(TDataSet& ds, bool oui) {
    ds.Edit();
    EcrireChamp(ds, "DF_SELECTION", oui ? QStringLiteral("T") : QStringLiteral("F"));
    ds.Post();
}

// The number of a new document of the type: typed by hand under manual numbering, or when the
// automatic one cannot be computed (said first); empty when it is to be taken automatically at
// the creation. False when the number dialog was left.
bool numeroFusion(const QString& type, const QDate& date, QWidget* parent, QString& numero) {
    numero.clear();
    if (!NumerotationManuelle(type)) {
        if (MdBaseFactDev->NumeroSuivantType(type, date))
            return true;
        MessageDlgErreur(TMdBaseFactDev::MessageNumeroImpossible(type));
    }
    numero = SaisieNumFact(type, parent);
    return !numero.isEmpty();
}
} // namespace

TFrmSelDevisFusion::TFrmSelDevisFusion(const SorteFusion& sorte, TClientDataSet& liste, TDataSource& source,
                                       QWidget* parent)
    : TForm(parent), sorte_(sorte), liste_(&liste) {
    setObjectName(sorte.type == QLatin1String("DV") ? QStringLiteral("FrmSelDevisFusion")
                                                    : QStringLiteral("FrmSelBdCFusion"));
    setWindowTitle(sorte.titre);
    EchapFerme(Fermeture::Reject);
    if (sorte.entreePartout)
        EntreeValide([this] { BtnOkClick(); });
    else
        EntreeValide([this] { BtnOkClick(); }, [this](QWidget* focus) { return focus == DbgListe; });

    const auto col = [](const char* champ, const QString& titre, int largeur, Qt::Alignment a = {},
                        const char* coche = "") {
        DatasetTableModel::Column c;
        c.FieldName = QString::fromLatin1(champ);
        c.Title = titre;
        c.Width = largeur;
        c.Alignment = a;
        c.CheckedValue = QString::fromLatin1(coche);
        return c;
    };
    DbgListe =
        CreerGrille(this, "DbgListe", &source,
                    {col("DF_NUM", sorte.colonneNumero, 140), col("DF_REF", QStringLiteral("Référence"), 330),
                     col("DF_DATE", QStringLiteral("Date"), 90, Qt::AlignCenter),
                     col("DF_SELECTION", QStringLiteral("Sélection"), 70, {}, "T")});
    connect(DbgListe, &QTableView::doubleClicked, this,
            [this] { DataAware::Guarded([this] { BtnSelUnClick(); }); });
    BoutonsNavigation::Options nav;
    nav.bulles = BoutonsNavigation::BullesEnregistrement();
    Navigation = BoutonsNavigation::Creer(
        this, liste_, [this] { Navigation.Etat(liste_); }, nav);
    connect(DbgListe, &QTableView::clicked, this, [this] { Navigation.Etat(liste_); });

    const bool devis = sorte.type == QLatin1String("DV");
    BtnSelUn = Bouton(this, "BtnSelUn", QStringLiteral("Sélection"))
                   .bulle(devis ? QStringLiteral("Sélectionner ou désélectionner le devis")
                                : QStringLiteral("Sélectionner ou désélectionner le bon de commande"))
                   .taille(100, 30)
                   .gris();
    BtnTous = Bouton(this, "BtnTous", QStringLiteral("Tous"))
                  .bulle(QStringLiteral("Sélectionner ou désélectionner toutes les lignes"))
                  .taille(100, 30)
                  .gris();
    BtnOk = Bouton(this, "BtnOk", QStringLiteral("Valider"))
                .bulle(QStringLiteral("Créer la facture"))
                .taille(110, 34)
                .accent();
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler"))
                     .bulle(QStringLiteral("Fermer sans créer de facture"))
                     .taille(110, 34)
                     .gris();
    LblNotice = new QLabel(this);
    LblNotice->setObjectName(QStringLiteral("LblNotice"));
    LblNotice->setWordWrap(true);
    LblNotice->setText(
        devis ? QStringLiteral("* Seules les lignes des devis sont fusionnées, vous devrez "
                               "repositionnés les frais de port, de dossier, escompte ou taxe de "
                               "séjour")
              : QString());
    LblNotice->setVisible(devis);

    RelierGarde(BtnSelUn, &QPushButton::clicked, this, &TFrmSelDevisFusion::BtnSelUnClick);
    RelierGarde(BtnTous, &QPushButton::clicked, this, &TFrmSelDevisFusion::BtnTousClick);
    RelierGarde(BtnOk, &QPushButton::clicked, this, &TFrmSelDevisFusion::BtnOkClick);
    connect(BtnAnnuler, &QPushButton::clicked, this, &QDialog::reject);

    auto* outils = new QHBoxLayout;
    Navigation.AjouterA(outils);
    outils->addSpacing(12);
    outils->addWidget(BtnSelUn);
    outils->addWidget(BtnTous);
    outils->addStretch();
    auto* bas = new QHBoxLayout;
    bas->addWidget(LblNotice, 1);
    bas->addWidget(BtnOk);
    bas->addWidget(BtnAnnuler);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(12, 10, 12, 10);
    v->addWidget(DbgListe, 1);
    v->addLayout(outils);
    v->addLayout(bas);
    resize(720, 460);
    QWidget* ordre[] = {DbgListe, BtnSelUn, BtnTous, BtnOk, BtnAnnuler};
    for (size_t i = 1; i < std::size(ordre); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
}

void TFrmSelDevisFusion::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (!e->spontaneous())
        DataAware::Guarded([this] { FormShow(); });
}

void TFrmSelDevisFusion::FormShow() {
    if (!liste_->Active())
        liste_->CreateDataSet();
    Navigation.Etat(liste_);
    DbgListe->setFocus();
}

void TFrmSelDevisFusion::BtnSelUnClick() {
    if (liste_->IsEmpty())
        return;
    cocher(*liste_, !cochee(*liste_));
    bool tous = true;
    const int courante = liste_->RecNo();
    for (liste_->First(); !liste_->Eof(); liste_->Next())
        tous = tous && cochee(*liste_);
    liste_->SetRecNo(courante);
    BtnTous->setText(tous ? QStringLiteral("Aucun") : QStringLiteral("Tous"));
}

void TFrmSelDevisFusion::BtnTousClick() {
    if (liste_->IsEmpty())
        return;
    const bool tous = BtnTous->text() == QLatin1String("Tous");
    const int courante = liste_->RecNo();
    for (liste_->First(); !liste_->Eof(); liste_->Next())
        cocher(*liste_, tous);
    liste_->SetRecNo(courante);
    BtnTous->setText(tous ? QStringLiteral("Aucun") : QStringLiteral("Tous"));
}

void TFrmSelDevisFusion::BtnOkClick() {
    if (liste_->State() != TDataSetState::dsBrowse)
        liste_->Post();
    EnteteFusion entete;
    const QString refus = PreparerEnteteFusion(*liste_, sorte_, entete);
    if (!refus.isEmpty()) {
        MessageDlgErreur(refus);
        DbgListe->setFocus();
        return;
    }
    NumerotationFusion n;
    const auto date = SelectDateFact(QStringLiteral("FA"), this);
    if (!date) {
        MessageDlgInfo(sorte_.sansDate);
        return;
    }
    n.date = *date;
    if (!numeroFusion(QStringLiteral("FA"), n.date, this, n.numero)) {
        MessageDlgInfo(
            QStringLiteral("La facture n'a pas été créée, vous n'avez pas saisi de numéro de facture"));
        return;
    }
    if (sorte_.fidelite) {
        QString typeRemise = entete.typeRemise;
        double remise = entete.remise;
        int pointsDocument = 0;
        MdBaseFactDev->CalculPointsFidelite(entete.client.value(QStringLiteral("CLI_CODE")).toString(),
                                            entete.numeros.first(), 0, entete.typeRemise, entete.remise,
                                            sorte_.type, typeRemise, remise, n.remiseFidelite, pointsDocument,
                                            n.pointsFidelite);
    }
    if (entete.acomptes > 0 &&
        MessageDlgInfoAsk(QStringLiteral("Voulez-vous créer une facture d'acompte ?"), QString())) {
        n.acompte = true;
        // Without a date of its own the deposit invoice takes the invoice's.
        n.dateAcompte = SelectDateFactAC(QStringLiteral("AC"), this).value_or(n.date);
        if (!numeroFusion(QStringLiteral("AC"), n.dateAcompte, this, n.numeroAcompte)) {
            MessageDlgInfo(QStringLiteral("La facture n'a pas été créée, vous n'avez pas saisi de numéro de "
                                          "facture d'acompte"));
            return;
        }
    }
    QString numero;
    try {
        numero = CreerFactureFusion(sorte_, entete, n);
    } catch (const EDatabaseError& e) {
        MessageDlgErreur(QStringLiteral("La facture n'a pas été créée : ") + e.message());
        return;
    }
    MessageDlgInfo(QStringLiteral("La facture ") + numero + QStringLiteral(" a été créée"));
    if (MessageDlgInfoAsk(sorte_.suppression, QString())) {
        try {
            SupprimerDocumentsFusionnes(sorte_, entete.numeros);
        } catch (const EDatabaseError& e) {
            MessageDlgErreur(QStringLiteral("Les documents fusionnés n'ont pas été supprimés : ") +
                             e.message());
        }
    }
    accept();
}
