#include "clients/ui/FicheClientComplements.h"

#include "clients/core/MClient.h"
#include "common/core/QrSigma.h"
#include "common/ui/Bouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/TSDBLookupComboBox.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ControlesLies;
using namespace FicheClient;

TPageClientComplements::TPageClientComplements(IFicheClient& fiche)
    : TPageFicheSimple("AdvComplements", fiche) {
    dsClient_ = Source(this, md().TblClient);
    dsTel_ = Source(this, md().TblCliTel);
    dsTypePaiement_ = Source(this, md().QrTypePaiement);
    QWidget* p = this;
    auto* f = new QFormLayout;
    EdSiteWeb = saisie(p, "EdSiteWeb", dsClient_, "CLI_SITE_WEB", 60);
    EdSiteWeb->setStyleSheet(QStringLiteral("color: #0000ee; text-decoration: underline;"));
    f->addRow(QStringLiteral("Site Web"), EdSiteWeb);
    EdActivite = saisie(p, "EdActivite", dsClient_, "CLI_ACTIVITE", 60);
    f->addRow(QStringLiteral("Activité"), EdActivite);
    const auto telephone = [&](const char* titre, TDBAdvEdit*& pref, const char* nomPref, const char* colPref,
                               TDBAdvEdit*& num, const char* nomNum, const char* colNum,
                               const QString& hint) {
        pref = saisie(p, nomPref, dsTel_, colPref, 5, TAdvEditType::etValidChars, kPlusChiffres);
        pref->setToolTip(kTelPrefixe);
        pref->setFixedWidth(60);
        num = saisie(p, nomNum, dsTel_, colNum, 10, TAdvEditType::etNumeric);
        num->setToolTip(hint);
        num->setFixedWidth(130);
        f->addRow(QString::fromUtf8(titre), ligne({pref, num}, true));
    };
    telephone("Téléphone", EdCliPRefTel, "EdCliPRefTel", "CLI_PREF_TEL", EdCliTel, "EdCliTel", "CLI_TEL_FIXE",
              kTelFixe);
    telephone("Portable", EdPrefPort, "EdPrefPort", "CLI_PREF_PORT", EdCliPort, "EdCliPort", "CLI_PORT",
              kTelPortable);
    telephone("Fax", EdCliPRefFax, "EdCliPRefFax", "CLI_PREF_FAX", EdCliFax, "EdCliFax", "CLI_FAX", kTelFax);
    EdRemise = saisie(p, "EdRemise", dsClient_, "CLI_REMISE", 5, TAdvEditType::etFloat);
    EdRemise->NbDecimales = 2;
    EdRemise->setFixedWidth(60);
    f->addRow(QStringLiteral("Remise Client"), ligne({EdRemise, new QLabel(QStringLiteral("%"), p)}, true));
    EdModePaiement =
        listeLiee(p, "EdModePaiement", dsClient_, "DF_TYPE_PAIEMENT", dsTypePaiement_, "CODE", "LIBELLE");
    BtnAjoutModePaiement = BoutonOutil(p, "BtnAjoutModePaiement", QStringLiteral("+"),
                                       QStringLiteral("Ajouter un mode de paiement"));
    f->addRow(QStringLiteral("Mode paiement"), ligne({EdModePaiement, BtnAjoutModePaiement}));
    CbxPrgFidelite = caseLiee(p, "CbxPrgFidelite", QStringLiteral("Eligible au programme fidélité client"),
                              dsClient_, "PRG_FIDELITE");
    f->addRow(QString(), CbxPrgFidelite);
    auto* h = new QHBoxLayout;
    h->addLayout(f, 3);
    h->addStretch(2);
    auto* v = new QVBoxLayout(p);
    v->addLayout(h);
    v->addStretch();

    connect(BtnAjoutModePaiement, &QToolButton::clicked, this,
            &TPageClientComplements::BtnAjoutModePaiementClick);
    // Payment modes are added once their window is there.
    BtnAjoutModePaiement->setEnabled(OuvreurDisponible(QStringLiteral("TFrmAjoutModPai")));
}

QList<QWidget*> TPageClientComplements::OrdreTabulation() const {
    return {EdSiteWeb,    EdActivite, EdCliPRefTel, EdCliTel,       EdPrefPort,           EdCliPort,
            EdCliPRefFax, EdCliFax,   EdRemise,     EdModePaiement, BtnAjoutModePaiement, CbxPrgFidelite};
}

void TPageClientComplements::Ouvrir() {
    EdModePaiement->RefreshList();
}

void TPageClientComplements::BtnAjoutModePaiementClick() {
    if (!OuvrirFenetre(QStringLiteral("TFrmAjoutModPai"), window()))
        return;
    md().QrTypePaiement->Close();
    md().QrTypePaiement->Open();
    EdModePaiement->RefreshList();
    EdModePaiement->setFocus();
}
