#include "printing/ui/FImpAper.h"

#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/report/PrinterPort.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TParamImp.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <memory>

namespace {
constexpr unsigned kIaBleu = 0x9C5A18;
constexpr unsigned kIaGris = 0xA6A6A6;
} // namespace

TFrmImpAper::TFrmImpAper(QWidget* parent) : TFrmImpAper(false, parent) {}

TFrmImpAper::TFrmImpAper(bool bonDeCommande, QWidget* parent) : TForm(parent), bonDeCommande_(bonDeCommande) {
    setObjectName(bonDeCommande ? QStringLiteral("FrmImpAperBdC") : QStringLiteral("FrmImpAper"));
    setWindowTitle(QStringLiteral("Choix de l'impression"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    const int largeur = bonDeCommande ? 578 : 521, hauteur = bonDeCommande ? 248 : 279;
    resize(largeur, hauteur);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    EchapAppelle([this] { BtnAnnulerClick(); });
    EntreeValide([this] { BtnValiderClick(); });

    // the options
    RgChoixImpression =
        new TRadioGroup(QStringLiteral("RgChoixImpression"), QString(),
                        {QStringLiteral("Impression directe"), QStringLiteral("Prévisualisation")}, this);
    RgChoixImpression->setFlat(true);
    RgChoixImpression->setStyleSheet(QStringLiteral("QGroupBox { background: #f5f5f5; border: none; }"));
    RgChoixImpression->setToolTip(QStringLiteral("Sélectionner le type d'impression"));
    RgChoixImpression->setGeometry(16, 16, 220, 76);
    const int x = 256;
    auto caseACocher = [this, x](const char* nom, const QString& texte, const QString& bulle, int y) {
        auto* c = new QCheckBox(texte, this);
        c->setObjectName(QString::fromLatin1(nom));
        c->setToolTip(bulle);
        c->setGeometry(x, y, largeurCase(), 24);
        return c;
    };
    CbxEnvoiMail = caseACocher(
        "CbxEnvoiMail",
        bonDeCommande ? QStringLiteral("Envoyer le bon de commande par mail")
                      : QStringLiteral("Envoyer le document par mail"),
        bonDeCommande
            ? QStringLiteral(
                  "Cocher cette case si vous souhaitez envoyer le bon de commande par mail à votre "
                  "client")
            : QStringLiteral("Cocher cette case si vous souhaitez envoyer le devis ou la facture par mail à "
                             "votre client"),
        18);
    CbxDuplicata =
        bonDeCommande
            ? nullptr
            : caseACocher(
                  "CbxDuplicata", QStringLiteral("Editer un duplicata du document"),
                  QStringLiteral("Cocher cette case si vous souhaitez éditer un duplicata du document"), 44);
    CbxNoirEtBlanc =
        caseACocher("CbxNoirEtBlanc", QStringLiteral("Imprimer en noir && blanc"),
                    QStringLiteral("Cocher cette case si vous souhaitez imprimer en noir & blanc"),
                    bonDeCommande ? 44 : 70);
    const int yImprimante = bonDeCommande ? 104 : 128;
    Label5 = new QLabel(QStringLiteral("Imprimante sélectionnée : "), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setGeometry(16, yImprimante, 160, 20);
    LblImpDefaut = new QLabel(this);
    LblImpDefaut->setObjectName(QStringLiteral("LblImpDefaut"));
    QFont italique = LblImpDefaut->font();
    italique.setItalic(true);
    LblImpDefaut->setFont(italique);
    LblImpDefaut->setStyleSheet(QStringLiteral("color: %1;").arg(CouleurHtml(kIaBleu)));
    LblImpDefaut->setGeometry(176, yImprimante, largeur - 192, 20);

    // the button strip, under a light line
    auto* ligne = new QFrame(this);
    ligne->setObjectName(QStringLiteral("Bevel1"));
    ligne->setStyleSheet(QStringLiteral("background: #f5f5f5; border: none;"));
    ligne->setGeometry(0, hauteur - 66, largeur, 2);
    const int yBoutons = hauteur - 52;
    BtnChoixImprimante = Bouton(this, "BtnChoixImprimante", QStringLiteral("Choix Imprimante"))
                             .bulle(QStringLiteral("Sélection de l'imprimante"))
                             .taille(150, 38);
    BtnChoixImprimante->move(16, yBoutons);
    BtnValider = Bouton(this, bonDeCommande ? "BtnOk" : "BtnValider", QStringLiteral("Valider"))
                     .bulle(bonDeCommande ? QStringLiteral("Valider l'impression")
                                          : QStringLiteral("Valider la sélection du client"))
                     .taille(100, 38)
                     .accent();
    BtnValider->move(largeur - 232, yBoutons);
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler"))
                     .bulle(bonDeCommande ? QStringLiteral("Annuler l'impression")
                                          : QStringLiteral("Annuler la sélection"))
                     .taille(100, 38)
                     .gris();
    BtnAnnuler->move(largeur - 116, yBoutons);
    if (bonDeCommande) {
        ColorerBouton(BtnChoixImprimante, kIaGris);
        connect(BtnChoixImprimante, &QPushButton::pressed, this,
                [this] { ColorerBouton(BtnChoixImprimante, CouleursBouton::kAccent); });
    } else {
        ColorerBouton(BtnChoixImprimante, kIaBleu);
    }

    setTabOrder(RgChoixImpression->Item(0), RgChoixImpression->Item(1));
    QWidget* precedent = RgChoixImpression->Item(1);
    for (QWidget* w : {static_cast<QWidget*>(CbxEnvoiMail), static_cast<QWidget*>(CbxDuplicata),
                       static_cast<QWidget*>(CbxNoirEtBlanc), static_cast<QWidget*>(BtnChoixImprimante),
                       static_cast<QWidget*>(BtnValider), static_cast<QWidget*>(BtnAnnuler)}) {
        if (!w)
            continue;
        setTabOrder(precedent, w);
        precedent = w;
    }
    RelierGarde(BtnValider, &QPushButton::clicked, this, &TFrmImpAper::BtnValiderClick);
    RelierGarde(BtnAnnuler, &QPushButton::clicked, this, &TFrmImpAper::BtnAnnulerClick);
    RelierGarde(BtnChoixImprimante, &QPushButton::clicked, this, &TFrmImpAper::BtnChoixImprimanteClick);
    FormCreate();
}

int TFrmImpAper::largeurCase() const {
    return width() - 256 - 12;
}

void TFrmImpAper::FormCreate() {
    // Every new print choice starts from the system's default printer.
    rpt::PrinterPort& port = rpt::PrinterPort::current();
    port.setCurrentPrinterName(port.defaultPrinterName());
    afficherImprimante();
}

void TFrmImpAper::afficherImprimante() {
    const QString nom = rpt::PrinterPort::current().currentPrinterName();
    LblImpDefaut->setText(nom.isEmpty() ? QStringLiteral("Aucune imprimante") : nom);
}

void TFrmImpAper::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    FormShow();
}

void TFrmImpAper::FormShow() {
    AfficherHint(*this, ParamGene->AppBulleAide());
    RgChoixImpression->SetItemIndex(ParamImp->ImpValDef() == QLatin1String("I") ? 0 : 1);
    CbxEnvoiMail->setChecked(mailPossible_ && ParamImp->ImpEnvoiMail());
    CbxEnvoiMail->setEnabled(mailPossible_);
    CbxNoirEtBlanc->setChecked(ParamImp->ImpNoirEtBlanc());
    if (CbxDuplicata)
        CbxDuplicata->setChecked(false);
}

void TFrmImpAper::BtnValiderClick() {
    accept();
}

void TFrmImpAper::BtnAnnulerClick() {
    reject();
}

void TFrmImpAper::BtnChoixImprimanteClick() {
    rpt::PrinterPort& port = rpt::PrinterPort::current();
    rpt::PrintJob job{port.currentPrinterName(), 1, QString()};
    if (!port.printDialog(this, job))
        return;
    port.setCurrentPrinterName(job.printerName);
    afficherImprimante();
}

TChoixImpression TFrmImpAper::Choix() const {
    TChoixImpression c;
    c.Choix = RgChoixImpression->ItemIndex() == 0 ? 0 : 1;
    c.EnvoiMail = !CbxEnvoiMail->isHidden() && CbxEnvoiMail->isEnabled() && CbxEnvoiMail->isChecked();
    c.Duplicata = CbxDuplicata && !CbxDuplicata->isHidden() && CbxDuplicata->isChecked();
    c.NoirEtBlanc = !CbxNoirEtBlanc->isHidden() && CbxNoirEtBlanc->isChecked();
    return c;
}

std::optional<TChoixImpression> TFrmImpAper::Demander() {
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return Choix();
}

std::optional<TChoixImpression> ChoixImpression(QWidget* parent) {
    TFrmImpAper frm(parent);
    frm.CbxEnvoiMail->hide();
    frm.CbxDuplicata->hide();
    return frm.Demander();
}

std::optional<TChoixImpression> ChoixImpressionMail(QWidget* parent, bool mail) {
    TFrmImpAper frm(parent);
    frm.CbxDuplicata->hide();
    frm.SetMailPossible(mail);
    return frm.Demander();
}

std::optional<TChoixImpression> ChoixImpressionDuplicata(QWidget* parent, bool mail) {
    TFrmImpAper frm(parent);
    frm.CbxEnvoiMail->show();
    frm.SetMailPossible(mail);
    return frm.Demander();
}
