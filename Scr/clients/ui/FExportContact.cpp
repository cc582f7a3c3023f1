#include "clients/ui/FExportContact.h"

#include "clients/core/ExportContacts.h"
#include "common/core/MessageDlg.h"
#include "common/core/Sablier.h"
#include "common/ui/Bouton.h"
#include "common/ui/FormOpener.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "settings/objects/TParamGeneraux.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace {
QPointer<TFrmExportContact> FrmExportContact;
} // namespace

TFrmExportContact::TFrmExportContact(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmExportContact"));
    setWindowTitle(QStringLiteral("Exportation des contacts clients"));
    EchapFerme(Fermeture::Reject);
    auto* titre = new QLabel(QStringLiteral("Format d'exportation"), this);
    titre->setObjectName(QStringLiteral("LblFormat"));
    RgFormat = new TRadioGroup(
        QStringLiteral("RgFormat"), QString(),
        {QStringLiteral("Format CSV Google (importation dans un compte Google GMail)"),
         QStringLiteral("Format CSV Outlook (importation dans Outlook ou une autre application)"),
         QStringLiteral("VCard, un seul fichier : (recommandé pour les utilisateurs de Palm Desktop)"),
         QStringLiteral("VCard, un fichier .VCF par contact : (compatible Outlook)"),
         QStringLiteral("Format Netscape/Thunderbird")},
        this);
    RgFormat->setToolTip(QStringLiteral("Sélectionner le format d'exportation des contacts"));
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler"))
                     .bulle(QStringLiteral("Fermer la fenêtre sans exporter"))
                     .taille(110, 34);
    BtnExporter = Bouton(this, "BtnExporter", QStringLiteral("Exporter"))
                      .bulle(QStringLiteral("Exporter les contacts clients au format sélectionné"))
                      .taille(110, 34);
    connect(BtnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    RelierGarde(BtnExporter, &QPushButton::clicked, this, &TFrmExportContact::BtnExporterClick);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnAnnuler);
    bas->addWidget(BtnExporter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titre);
    layout->addWidget(RgFormat, 1);
    layout->addLayout(bas);
    setTabOrder(RgFormat->Item(RgFormat->Count() - 1), BtnAnnuler);
    setTabOrder(BtnAnnuler, BtnExporter);
    resize(560, 300);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
}

void TFrmExportContact::BtnExporterClick() {
    const int choix = RgFormat->ItemIndex();
    if (choix < 0) {
        MessageDlgErreur(QStringLiteral("La sélection du format d'exportation est obligatoire"));
        RgFormat->Item(0)->setFocus();
        return;
    }
    const QString dossier = DossierExportContacts();
    try {
        HourglassGuard sablier;
        ExporterContacts(static_cast<FormatContacts>(choix), LireContactsExport(), dossier);
    } catch (const std::runtime_error& e) {
        MessageDlgErreur(QString::fromUtf8(e.what()));
        return;
    }
    MessageDlgInfo(QStringLiteral("Les contacts ont été exportés dans le répertoire : ") +
                   QDir::toNativeSeparators(dossier));
}

void OuvrirExportContacts(QWidget* parent) {
    CreerFicheSelect(FrmExportContact, [parent] { return new TFrmExportContact(parent); });
}
