// The general and logo pages of the header designer.
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/Images.h"
#include "common/ui/RelierGarde.h"
#include "platform/context/ApplicationContext.h"
#include "settings/core/ParamLogo.h"
#include "settings/objects/TParamTailleLogo.h"
#include "setup/core/MParamEdt.h"
#include "setup/ui/FParamEdtPages.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QVBoxLayout>

using namespace ControlesLies;

// Only EEnregistrementEntete becomes a message and a false; an exception of another type goes on
// to the caller. The write runs inside the call itself, so the lambda given may capture locals by
// reference.
bool EcrireLayout(const std::function<void()>& ecrire) {
    try {
        ecrire();
        return true;
    } catch (const EEnregistrementEntete& e) {
        MessageDlgErreur(e.message());
        return false;
    }
}

namespace {

// A margin field tied to one column of the data source. The five characters include the decimal
// separator: "12.50" just fits, "100.00" does not.
TDBAdvEdit* marge(QWidget* p, const char* nom, TDataSource* ds, const char* colonne) {
    TDBAdvEdit* e = edit(p, nom, ds, colonne);
    e->setEditType(TAdvEditType::etFloat);
    e->NbDecimales = 2;
    e->setMaxLength(5);
    e->setFixedWidth(70);
    return e;
}

} // namespace

// The module is asked for its data source right here, so the window must be able to answer
// Module() before it builds this page. It is kept by reference and must stay alive as long as the
// page uses it.
TPageParamEdtGeneral::TPageParamEdtGeneral(IFenetreParamEdt& fenetre) : fenetre_(fenetre) {
    setObjectName(QStringLiteral("PageGeneral"));
    TSDataSource* ds = fenetre_.Module().DsParam_Edt;

    auto* marges = new QGroupBox(QStringLiteral("Marges d'impression"), this);
    auto* lm = new QHBoxLayout(marges);
    lm->addWidget(new QLabel(QStringLiteral("Haut de page *"), marges));
    lm->addWidget(marge(marges, "EdTopMargin", ds, "TOP_MARGIN"));
    lm->addWidget(new QLabel(QStringLiteral("mm"), marges));
    lm->addSpacing(24);
    lm->addWidget(new QLabel(QStringLiteral("Bas de page *"), marges));
    lm->addWidget(marge(marges, "EdBottomMargin", ds, "BOTTOM_MARGIN"));
    lm->addWidget(new QLabel(QStringLiteral("mm"), marges));
    lm->addStretch();

    auto* mentions = new QGroupBox(QStringLiteral("Mention à afficher à l'impression"), this);
    auto* lc = new QVBoxLayout(mentions);
    auto* pre = caseLiee(
        mentions, "CbPreImprime",
        QStringLiteral("Utilisation de papier pré-imprimé avec mentions obligatoires déjà présentes"), ds,
        "PRE_IMPRIME");
    lc->addWidget(pre);
    // Rows and mentions_ go together by index, eight for eight. The loop below stops at
    // mentions_.size(): a ninth row would not be shown, and a missing one would be read past the
    // end of the table. The logo must stay in row 0, since mentions_[0] is wired to CbLogoClick.
    const struct {
        const char *nom, *texte, *colonne;
    } cases[] = {
        {"CbLogo", "Logo de l'auto-entreprise", "LOGO_ENTREPRISE"},
        {"CbAdresse", "Adresse de l'auto-entreprise", "BLOCK_ADRESSE"},
        {"CbCGA", "Membre d'une association agréée, le règlement par chèques est accepté", "MEMBRE_CGA"},
        {"CbRCS", "Inscrit RCS", "INSCRIT_RCS"},
        {"CbRM", "Inscrit RM", "INSCRIT_RM"},
        {"CbTVA", "TVA non applicable art. 293 B du CGI", "TVA_NON_APPLIC"},
        {"CbSIRET", "SIRET & NAF", "SIRET_NAF"},
        {"CbART441", "Art. D. 441-5. - Le montant de l'indemnité forfaitaire pour frais de recouvrement...",
         "ART_441"},
    };
    for (size_t i = 0; i < mentions_.size(); ++i) {
        mentions_[i] =
            caseLiee(mentions, cases[i].nom, QString::fromUtf8(cases[i].texte), ds, cases[i].colonne);
        lc->addWidget(mentions_[i]);
    }
    // Left out of mentions_, so the choice of paper neither enables nor disables this box.
    lc->addWidget(
        caseLiee(mentions, "DBAdvOfficeCheckBox1",
                 QStringLiteral("Imprimer vos coordonnées bancaires pour les règlements par virement"), ds,
                 "IMP_VIREMENT"));
    QPushButton* defaut = Bouton(this, "HTMLButton1", QStringLiteral("Défaut"))
                              .bulle(QStringLiteral("Remettre les marges et les mentions par défaut"))
                              .minimum(110, 32)
                              .gris();
    auto* l = new QVBoxLayout(this);
    l->addWidget(marges);
    l->addWidget(mentions);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(defaut);
    l->addLayout(bas);
    l->addStretch();

    RelierGarde(defaut, &QPushButton::clicked, this, &TPageParamEdtGeneral::HTMLButton1Click);
    // clicked comes from the user's action and not from setChecked, so a box refreshed from its
    // data does not start a write here.
    RelierGarde(pre, &QCheckBox::clicked, this, &TPageParamEdtGeneral::CbPreImprimeClick);
    RelierGarde(mentions_[0], &QCheckBox::clicked, this, &TPageParamEdtGeneral::CbLogoClick);
}

// The constructor does not look at the paper setting; this call brings the mention boxes in line
// with the module's state.
void TPageParamEdtGeneral::Ouvrir() {
    if (fenetre_.Module().MentionsAuChoix())
        ActiverMentions();
    else
        DesactiverMentions();
}

void TPageParamEdtGeneral::ActiverMentions() {
    for (QCheckBox* c : mentions_)
        c->setEnabled(true);
}

// Only the access changes: a disabled box keeps its tick.
void TPageParamEdtGeneral::DesactiverMentions() {
    for (QCheckBox* c : mentions_)
        c->setEnabled(false);
}

void TPageParamEdtGeneral::HTMLButton1Click() {
    EcrireLayout([this] { fenetre_.Module().ValeursDefaut(); });
    DesactiverMentions();
}

// coche is the state after the click: true opens the eight boxes of mentions_, false locks them.
void TPageParamEdtGeneral::CbPreImprimeClick(bool coche) {
    EcrireLayout([this, coche] { fenetre_.Module().PapierPreImprime(coche); });
    if (coche)
        ActiverMentions();
    else
        DesactiverMentions();
}

// The box is already bound to LOGO_ENTREPRISE; the click also hands the new state to the module,
// through EcrireLayout because that write can fail.
void TPageParamEdtGeneral::CbLogoClick(bool coche) {
    EcrireLayout([this, coche] { fenetre_.Module().LogoEntreprise(coche); });
}

TPageParamEdtLogo::TPageParamEdtLogo(IFenetreParamEdt& fenetre) : fenetre_(fenetre) {
    setObjectName(QStringLiteral("PageLogo"));
    auto* cadre = new QGroupBox(QStringLiteral("Logo de l'entreprise"), this);
    AdvPicture = new QLabel(cadre);
    AdvPicture->setObjectName(QStringLiteral("AdvPicture"));
    // This fixed size is also the one AfficherLogo scales to, so it is known before the layout has
    // run.
    AdvPicture->setFixedSize(300, 200);
    AdvPicture->setAlignment(Qt::AlignCenter);
    // Without a logo its place stays, empty, and "Charger" beside it.
    QSizePolicy place = AdvPicture->sizePolicy();
    place.setRetainSizeWhenHidden(true);
    // sizePolicy() gave a copy: the change counts only once it is set back.
    AdvPicture->setSizePolicy(place);
    QPushButton* charger = Bouton(cadre, "BtnCharger", QStringLiteral("Charger"))
                               .bulle(QStringLiteral("Choisir l'image du logo de l'entreprise"))
                               .minimum(110, 32)
                               .gris();
    auto* lc = new QHBoxLayout(cadre);
    lc->addWidget(AdvPicture);
    auto* boutons = new QVBoxLayout;
    boutons->addWidget(charger);
    boutons->addStretch();
    lc->addLayout(boutons);
    lc->addStretch();
    auto* l = new QVBoxLayout(this);
    l->addWidget(cadre);
    l->addStretch();
    RelierGarde(charger, &QPushButton::clicked, this, &TPageParamEdtLogo::BtnChargerClick);
}

void TPageParamEdtLogo::AfficherLogo() {
    QImage im;
    // A file that exists but cannot be read as an image ends in the else branch, just like a
    // missing one.
    if (QFile::exists(FichierLogoEntreprise()) && im.load(FichierLogoEntreprise())) {
        // The largest size that fits in 300 x 200 with the proportions kept, enlarging if need be:
        // 150 x 300 becomes 100 x 200, and 100 x 100 becomes 200 x 200.
        AdvPicture->setPixmap(
            QPixmap::fromImage(im.scaled(AdvPicture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        AdvPicture->show();
    } else {
        AdvPicture->clear();
        AdvPicture->hide();
    }
}

void TPageParamEdtLogo::BtnChargerClick() {
    // A chooser set in AppContext takes the place of Qt's file dialog. An empty name from either
    // means no choice, and the present logo stays.
    const QString f =
        AppContext.pictureChoice
            ? AppContext.pictureChoice(window())
            : QFileDialog::getOpenFileName(this, QStringLiteral("Logo de l'entreprise"), QString(),
                                           QStringLiteral("Images JPEG (*.jpg *.jpeg)"));
    if (f.isEmpty())
        return;
    // The settings window's own way: the picture becomes logo.jpg, at the logo's size.
    const bool force = ParamTailleLogo && ParamTailleLogo->ForcerTaille();
    // ParamTailleLogo can be null, hence the test before ForcerTaille(); in that case, or when the
    // size is not forced, 150 and 300 are passed. LogoCharge follows only a successful
    // installation, and it is through the window, not by a direct AfficherLogo, that the new
    // picture gets shown.
    if (InstallerLogoEntreprise(f, force ? ParamTailleLogo->LogoWidth() : 150,
                                force ? ParamTailleLogo->LogoHeight() : 300))
        fenetre_.LogoCharge();
}
