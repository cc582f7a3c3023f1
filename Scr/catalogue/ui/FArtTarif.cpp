#include "catalogue/ui/FArtTarif.h"

#include "catalogue/ui/FCalcQte.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/FormOpener.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/core/NumberPicture.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/FieldBinder.h"
#include "settings/core/TParamGeneraux.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QPointer<TFrmArtTarif> FrmArtTarif;

QString FormatPrix() {
    return core::picturePrixUnitaire(ParamGene && ParamGene->Get3Dec());
}

void AppliquerFormatsTarif(TMdArticles& md) {
    TMdArticles* md_ = &md;
    for (const char* nom : {"PRIX_REVIENT", "ART_PRIX_BRUT", "ART_PRIX_VENTE", "ART_PRIX_FORFAIT"})
        if (TField* f = md_->TblArtTarif->FindField(QString::fromLatin1(nom)))
            f->SetDisplayFormat(FormatPrix());
    for (const char* nom : {"ART_MARGE_BRUT", "MNT_CHARGES_SOC", "MNT_CONT_FORM", "MNT_FRAIS_CHAMBRE",
                            "MNT_CHARGES", "MARGE_NETTE", "MARGE_NET_EUROS"})
        if (TField* f = md_->TblArtTarif->FindField(QString::fromLatin1(nom)))
            f->SetDisplayFormat(QStringLiteral("### ##0.00;-### ##0.00;0.00"));
    if (TField* f = md_->TblArticles->FindField(QStringLiteral("MNT_ECO_PART")))
        f->SetDisplayFormat(QStringLiteral("### ##0.00;-### ##0.00;0.00"));
}

namespace {

TDBAdvEdit* Montant(QWidget* parent, const char* nom, TDataSource* source, const QString& champ,
                    const QString& bulle, bool lectureSeule) {
    auto* e = new TDBAdvEdit(parent);
    e->setObjectName(QString::fromLatin1(nom));
    e->setEditType(TAdvEditType::etFloat);
    e->setAlignment(Qt::AlignRight);
    e->setToolTip(bulle);
    e->SetDataField(source, champ);
    if (lectureSeule) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    return e;
}

bool EnSaisie(TDataSet& ds) {
    return ds.Active() && (ds.State() == TDataSetState::dsInsert || ds.State() == TDataSetState::dsEdit);
}
} // namespace

TFrmArtTarif::TFrmArtTarif(TMdArticles& md, QWidget* parent) : TForm(parent), md_(&md) {
    setObjectName(QStringLiteral("FrmArtTarif"));
    setWindowTitle(QStringLiteral("Tarif de l'article ou de la prestation"));
    EchapFerme(Fermeture::Reject);
    FrmArtTarif = this;
    TDataSource* tarif = md_ ? md_->DsArtTarif : nullptr;
    TDataSource* article = md_ ? md_->DsArticles : nullptr;
    if (md_)
        md_->FenetreTarif = this;
    AppliquerFormatsTarif(*md_); // before the boxes are bound, so that they show the pictures at once

    EdLibTarif = new TDBAdvEdit(this);
    EdLibTarif->setObjectName(kEdLibTarif);
    EdLibTarif->setToolTip(QStringLiteral("Libellé du tarif"));
    EdLibTarif->SetDataField(tarif, QStringLiteral("ART_TAR_LIB"));
    EdLibTarif->setMaxLength(30);
    LblPrixRevient =
        ControlesLies::libelle(this, "LblPrixRevient", QStringLiteral("Prix d'achat ou Prix unitaire *"));
    EdPrixRevient = Montant(this, "EdPrixRevient", tarif, QStringLiteral("PRIX_REVIENT"),
                            QStringLiteral("Prix de revient du tarif"), false);
    EdMargeBrute = Montant(this, "EdMargeBrute", tarif, QStringLiteral("ART_MARGE_BRUT"),
                           QStringLiteral("Marge brute en pourcentage"), false);
    EdMargeBrute->NbDecimales = 2;
    EdPrixBrut = Montant(this, "EdPrixBrut", tarif, QStringLiteral("ART_PRIX_BRUT"),
                         QStringLiteral("Prix de vente brut, le prix du client"), false);
    EdMntEcoPart = Montant(this, "EdMntEcoPart", article, QStringLiteral("MNT_ECO_PART"),
                           QStringLiteral("Montant de l'éco-participation de l'article"), true);
    EdCotisations = Montant(this, "EdCotisations", tarif, QStringLiteral("MNT_CHARGES_SOC"),
                            QStringLiteral("Cotisations sociales et fiscales du tarif"), true);
    EdContForm = Montant(this, "EdContForm", tarif, QStringLiteral("MNT_CONT_FORM"),
                         QStringLiteral("Contribution à la formation professionnelle"), true);
    EdFraisChambre = Montant(this, "EdFraisChambre", tarif, QStringLiteral("MNT_FRAIS_CHAMBRE"),
                             QStringLiteral("Taxe pour frais de chambre"), true);
    EdPrixNet = Montant(this, "EdPrixNet", tarif, QStringLiteral("ART_PRIX_VENTE"),
                        QStringLiteral("Prix net après déduction des cotisations"), false);
    LblMargeNette = ControlesLies::libelle(this, "LblMargeNette", QStringLiteral("MARGE NETTE"));
    QFont gras = LblMargeNette->font();
    gras.setBold(true);
    LblMargeNette->setFont(gras);
    EdMargeNette = Montant(this, "EdMargeNette", tarif, QStringLiteral("MARGE_NETTE"),
                           QStringLiteral("Marge nette en pourcentage"), true);
    LblSoit = ControlesLies::libelle(this, "LblSoit", QStringLiteral("Soit"));
    EdMargeNetEuros = Montant(this, "EdMargeNetEuros", tarif, QStringLiteral("MARGE_NET_EUROS"),
                              QStringLiteral("Marge nette en euros"), true);
    EdPrixForfait = Montant(this, "EdPrixForfait", tarif, QStringLiteral("ART_PRIX_FORFAIT"),
                            QStringLiteral("Tarif minimum facturé au client"), false);
    EdPrixForfait->setObjectName(kEdPrixForfait);
    ChkAppliquerForfait = new QCheckBox(QStringLiteral("Appliquer tarif forfaitaire"), this);
    ChkAppliquerForfait->setObjectName(QStringLiteral("ChkAppliquerForfait"));
    ChkAppliquerForfait->setToolTip(QStringLiteral("Facturer au moins le prix forfaitaire"));
    FieldBinder::Bind(ChkAppliquerForfait, tarif, QStringLiteral("APPLIQUER_FORFAIT"));
    ChkOffert = new QCheckBox(QStringLiteral("Offert"), this);
    ChkOffert->setObjectName(QStringLiteral("ChkOffert"));
    ChkOffert->setToolTip(QStringLiteral("Tarif offert au client"));
    FieldBinder::Bind(ChkOffert, tarif, QStringLiteral("MNT_A_ZERO"));
    LblNote = ControlesLies::libelle(
        this, "LblNote",
        // The amounts are shown to the cent, so that they add up to the net price beside them; the
        // whole-euro rounding of the tax code applies to the declarations, not to a price.
        QStringLiteral("* Cotisations sociales, fiscales, C.F.P & frais de chambres calculées pour 1 "
                       "article ou 1 prestation, au centime : le prix net est le prix de vente brut "
                       "diminué de l'éco-participation et de ces montants"));
    LblNote->setWordWrap(true);
    QFont note = LblNote->font();
    note.setItalic(true);
    LblNote->setFont(note);
    // The blanks of the original caption broke it over two lines.
    BtnAideCalcul = Bouton(this, "BtnAideCalcul", QStringLiteral("Aide\nau Calcul"))
                        .bulle(QStringLiteral("Calculer votre marge selon différentes quantités"));
    BtnAideCalcul->setMinimumHeight(44);
    BtnEnregistrer = Bouton(this, "BtnEnregistrer", QStringLiteral("Enregistrer"))
                         .bulle(QStringLiteral("Enregistrer le tarif"));
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler"))
                     .bulle(QStringLiteral("Annuler la saisie du tarif"));
    BtnFermer =
        Bouton(this, "BtnFermer", QStringLiteral("Fermer")).bulle(QStringLiteral("Fermer sans enregistrer"));

    auto* g = new QGridLayout;
    int r = 0;
    const auto ligne = [&](const char* nom, const QString& texte, QWidget* champ, QWidget* suite = nullptr) {
        g->addWidget(ControlesLies::libelle(this, nom, texte), r, 0);
        g->addWidget(champ, r, 1);
        if (suite)
            g->addWidget(suite, r, 2);
        ++r;
    };
    ligne("LblLibTarif", QStringLiteral("Libellé Tarif *"), EdLibTarif);
    g->addWidget(LblPrixRevient, r, 0);
    g->addWidget(EdPrixRevient, r++, 1);
    ligne("LblMargeBrute", QStringLiteral("Marge brute"), EdMargeBrute,
          ControlesLies::libelle(this, "LblPourcent1", QStringLiteral("%")));
    ligne("LblPrixBrut", QStringLiteral("Prix de vente BRUT/Prix client *"), EdPrixBrut);
    ligne("LblMntEcoPart", QStringLiteral("Montant Eco-Part."), EdMntEcoPart);
    ligne("LblCotisations", QStringLiteral("Cotisations Sociales & fiscales (prélèv. lib.) *"),
          EdCotisations);
    ligne("LblContForm", QStringLiteral("Contribution F.P. *"), EdContForm);
    ligne("LblFraisChambre", QStringLiteral("Frais de Chambre *"), EdFraisChambre);
    ligne("LblPrixNet", QStringLiteral("Prix Net (après déduction Cotisations)"), EdPrixNet);
    g->addWidget(LblMargeNette, r, 0);
    auto* marge = new QHBoxLayout;
    marge->addWidget(EdMargeNette);
    marge->addWidget(ControlesLies::libelle(this, "LblPourcent2", QStringLiteral("%")));
    marge->addWidget(LblSoit);
    marge->addWidget(EdMargeNetEuros);
    marge->addWidget(ControlesLies::libelle(this, "LblEuro", QStringLiteral("€")));
    g->addLayout(marge, r++, 1, 1, 2);
    ligne("LblPrixForfait", QStringLiteral("Prix forfaitaire (tarif minimum facturé au client)"),
          EdPrixForfait);
    g->addWidget(ChkAppliquerForfait, r, 1);
    g->addWidget(ChkOffert, r++, 2);
    g->setColumnMinimumWidth(1, 130);
    g->setColumnStretch(2, 1);

    auto* bas = new QHBoxLayout;
    bas->addWidget(BtnAideCalcul);
    bas->addStretch();
    bas->addWidget(BtnEnregistrer);
    bas->addWidget(BtnAnnuler);
    bas->addWidget(BtnFermer);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(g);
    layout->addWidget(LblNote);
    layout->addStretch();
    layout->addLayout(bas);
    setFixedSize(620, 470);

    const QList<QWidget*> ordre = {EdLibTarif,    EdPrixRevient,  EdMargeBrute,        EdPrixBrut,
                                   EdPrixNet,     EdPrixForfait,  ChkAppliquerForfait, ChkOffert,
                                   BtnAideCalcul, BtnEnregistrer, BtnAnnuler,          BtnFermer};
    for (int i = 1; i < ordre.size(); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);

    RelierGarde(ChkOffert, &QCheckBox::clicked, this, &TFrmArtTarif::ChkOffertClick);
    RelierGarde(ChkAppliquerForfait, &QCheckBox::clicked, this, &TFrmArtTarif::ChkAppliquerForfaitClick);
    RelierGarde(BtnAideCalcul, &QPushButton::clicked, this, &TFrmArtTarif::BtnAideCalculClick);
    RelierGarde(BtnEnregistrer, &QPushButton::clicked, this, &TFrmArtTarif::BtnEnregistrerClick);
    RelierGarde(BtnAnnuler, &QPushButton::clicked, this, &TFrmArtTarif::BtnAnnulerClick);
    RelierGarde(BtnFermer, &QPushButton::clicked, this, &TFrmArtTarif::BtnFermerClick);
}

TFrmArtTarif::~TFrmArtTarif() {
    if (md_ && md_->FenetreTarif == this)
        md_->FenetreTarif = nullptr;
    if (FrmArtTarif == this)
        FrmArtTarif = nullptr;
}

void TFrmArtTarif::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    DataAware::Guarded([this] { FormShow(); });
}

void TFrmArtTarif::FormShow() {
    ColorerBoutonSurvol(BtnEnregistrer, CouleursBouton::kAccent, CouleursBouton::kAccentSurvol);
    for (QPushButton* b : {BtnAnnuler, BtnFermer, BtnAideCalcul})
        ColorerBoutonSurvol(b, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    if (!md_ || !md_->TblArtTarif->Active())
        return;
    TSQuery* article = md_->TblArticles;
    TSQuery* tarif = md_->TblArtTarif;
    AppliquerFormatsTarif(*md_);
    LblPrixRevient->setText(article->FieldByName(QStringLiteral("TYPE_ART")).AsString() ==
                                    QLatin1String("Biens")
                                ? QStringLiteral("Prix d'achat ou Prix unitaire *")
                                : QStringLiteral("Frais associés à la prestation"));
    const int decimales = ParamGene && ParamGene->Get3Dec() ? 3 : 2;
    for (TDBAdvEdit* e : {EdPrixRevient, EdPrixBrut, EdPrixNet, EdPrixForfait})
        e->NbDecimales = decimales;
    // With one purchase price per article, the cost shown is the article's, read-only.
    if (ParamGene && ParamGene->ArtPuUnique()) {
        EdPrixRevient->SetDataField(md_->DsArticles, QStringLiteral("ART_PRIX_ACHAT"));
        EdPrixRevient->setReadOnly(true);
        EdPrixRevient->setFocusPolicy(Qt::NoFocus);
    }
    const bool gratuit = tarif->FieldByName(QStringLiteral("MNT_A_ZERO")).AsString() == QLatin1String("T");
    EtatGratuit(gratuit);
    CouleurMargeNette(tarif->FieldByName(QStringLiteral("MARGE_NETTE")).AsFloat() > 0);
    EdLibTarif->setFocus();
}

void TFrmArtTarif::EtatGratuit(bool gratuit) {
    for (QWidget* w : {static_cast<QWidget*>(EdMargeBrute), static_cast<QWidget*>(EdPrixBrut),
                       static_cast<QWidget*>(EdPrixNet), static_cast<QWidget*>(ChkAppliquerForfait)})
        w->setEnabled(!gratuit);
    const bool forfait =
        md_->TblArtTarif->FieldByName(QStringLiteral("APPLIQUER_FORFAIT")).AsString() == QLatin1String("T");
    EdPrixForfait->setEnabled(!gratuit && forfait);
}

void TFrmArtTarif::FocusControle(const QString& controle) {
    if (QWidget* w = findChild<QWidget*>(controle); w && w->isEnabled())
        w->setFocus();
}

void TFrmArtTarif::ActiverForfait(bool actif) {
    EdPrixForfait->setEnabled(actif);
}

void TFrmArtTarif::CouleurMargeNette(bool positive) {
    const QString style = positive ? QStringLiteral("color: #009D4F;") : QStringLiteral("color: red;");
    LblMargeNette->setStyleSheet(style);
    EdMargeNette->setStyleSheet(style);
}

void TFrmArtTarif::ChkOffertClick() {
    TSQuery* tarif = md_->TblArtTarif;
    if (!EnSaisie(*tarif))
        tarif->Edit();
    if (ChkOffert->isChecked()) {
        // The gross price goes to 0 through its computation (contributions and net follow), the
        // margin is then set to 0 without starting another one.
        tarif->FieldByName(QStringLiteral("ART_PRIX_BRUT")).SetAsFloat(0);
        {
            THandlerGuard garde;
            garde.DetachFieldEvents(tarif->FieldByName(QStringLiteral("ART_MARGE_BRUT")));
            garde.DetachFieldEvents(tarif->FieldByName(QStringLiteral("ART_PRIX_VENTE")));
            tarif->FieldByName(QStringLiteral("ART_MARGE_BRUT")).SetAsFloat(0);
            tarif->FieldByName(QStringLiteral("ART_PRIX_VENTE")).SetAsFloat(0);
        }
        tarif->FieldByName(QStringLiteral("APPLIQUER_FORFAIT")).SetAsString(QStringLiteral("F"));
        tarif->FieldByName(QStringLiteral("ART_PRIX_FORFAIT")).SetAsFloat(0);
    }
    EtatGratuit(ChkOffert->isChecked());
}

void TFrmArtTarif::ChkAppliquerForfaitClick() {
    const bool forfait = ChkAppliquerForfait->isChecked();
    EdPrixForfait->setEnabled(forfait);
    if (!forfait) {
        TSQuery* tarif = md_->TblArtTarif;
        if (!EnSaisie(*tarif))
            tarif->Edit();
        tarif->FieldByName(QStringLiteral("ART_PRIX_FORFAIT")).SetAsFloat(0);
    }
}

void TFrmArtTarif::BtnEnregistrerClick() {
    TSQuery* tarif = md_->TblArtTarif;
    if (!EnSaisie(*tarif))
        return;
    if (QWidget* w = focusWidget())
        if (FieldBinder* b = FieldBinder::Of(w))
            b->UpdateRecord();
    tarif->Post();
    FTermine = true;
    accept();
}

void TFrmArtTarif::Abandonner() {
    // The row goes back to what it held when the dialog opened; a new tariff is dropped. The
    // other tariffs' pending changes stay.
    TSQuery* tarif = md_->TblArtTarif;
    if (EnSaisie(*tarif))
        tarif->Cancel();
    FTermine = true;
    QDialog::reject();
}

void TFrmArtTarif::BtnAnnulerClick() {
    if (ParamGene && ParamGene->ConfAnnulation() &&
        !MessageDlgInfoAsk(QStringLiteral("Voulez-vous annuler votre saisie ?"), QString()))
        return;
    Abandonner();
}

void TFrmArtTarif::BtnFermerClick() {
    Abandonner();
}

void TFrmArtTarif::reject() {
    if (FTermine) {
        QDialog::reject();
        return;
    }
    DataAware::Guarded([this] { BtnAnnulerClick(); });
}

void TFrmArtTarif::BtnAideCalculClick() {
    if (QWidget* w = focusWidget())
        if (FieldBinder* b = FieldBinder::Of(w))
            b->UpdateRecord();
    CreerFicheSelect(FrmCalcQte, [this] { return new TFrmCalcQte(*md_); });
}
