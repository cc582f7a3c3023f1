#include "Messagerie/ui/InstallationDocuments.h"

#include "Messagerie/core/MDocuments.h"
#include "Messagerie/core/MVisuDocument.h"
#include "Messagerie/ui/FAideDeclaNOVA.h"
#include "Messagerie/ui/FAjoutDocStd.h"
#include "Messagerie/ui/FDocuments.h"
#include "Messagerie/ui/FEAttestationFiscaleSP.h"
#include "Messagerie/ui/FLstFacturesSP.h"
#include "Messagerie/ui/FParam_Doc.h"
#include "Messagerie/ui/FScanDoc.h"
#include "Messagerie/ui/FSelAttestationFiscaleSP.h"
#include "Messagerie/ui/FVisuDocStd.h"
#include "common/ui/FormOpener.h"
#include "common/ui/Ouvreurs.h"
#include "printing/ui/FEditionOther.h"

#include <QPointer>

namespace {
QPointer<TFrmDocuments> FrmDocuments;
QPointer<TFrmParam_Doc> FrmParam_Doc;
QPointer<TFrmAjoutDocStd> FrmAjoutDocStd;
QPointer<TFrmScanDoc> FrmScanDoc;
QPointer<TFrmVisuDocuments> FrmVisuDocuments;
QPointer<TFrmLstFacturesSP> FrmLstFacturesSP;
QPointer<TFrmAideDeclaNOVA> FrmAideDeclaNOVA;
QPointer<TFrmSelAttestationFiscaleSP> FrmSelAttestationFiscaleSP;
} // namespace

bool TServicesDocumentsFenetres::Rattacher(const RattachementDocument& r, QWidget* parent) {
    return CreerFicheSelect(FrmAjoutDocStd, [&] {
               auto* md = new TMdDocuments;
               auto* f = new TFrmAjoutDocStd(*md, r, parent);
               // the window owns the screen's module: it goes with it
               md->setParent(f);
               return f;
           }) == QDialog::Accepted;
}

bool TServicesDocumentsFenetres::Numeriser(const RattachementDocument& r, QWidget* parent) {
    return CreerFicheSelect(FrmScanDoc, [&] { return new TFrmScanDoc(QString(), r, parent); }) ==
           QDialog::Accepted;
}

void TServicesDocumentsFenetres::Visualiser(const RattachementDocument& r, QWidget* parent) {
    CreerFicheSelect(FrmVisuDocuments, [&] { return new TFrmVisuDocuments(r, parent); });
}

bool TServicesDocumentsFenetres::ADesDocuments(const RattachementDocument& r) {
    return NombreDocuments(r) > 0;
}

void InstallerFenetresDocuments() {
    InstallerServicesDocuments(std::make_shared<TServicesDocumentsFenetres>());
    EnregistrerOuvreur(QStringLiteral("TFrmDocuments"), [](QWidget* parent) {
        CreerFicheSelect(FrmDocuments, [parent] { return new TFrmDocuments(parent); });
    });
    EnregistrerOuvreur(QStringLiteral("TFrmParam_Doc"), [](QWidget* parent) {
        CreerFicheSelect(FrmParam_Doc, [parent] { return new TFrmParam_Doc(parent); });
    });
    EnregistrerOuvreur(QStringLiteral("TFrmLstFacturesSP"), [](QWidget* parent) {
        CreerFicheSelect(FrmLstFacturesSP, [parent] { return new TFrmLstFacturesSP(parent); });
    });
    EnregistrerOuvreur(QStringLiteral("TFrmAideDeclaNOVA"), [](QWidget* parent) {
        CreerFicheSelect(FrmAideDeclaNOVA, [parent] { return new TFrmAideDeclaNOVA(parent); });
    });
    EnregistrerOuvreur(QStringLiteral("TFrmSelAttestationFiscaleSP"), [](QWidget* parent) {
        CreerFicheSelect(FrmSelAttestationFiscaleSP,
                         [parent] { return new TFrmSelAttestationFiscaleSP(parent); });
    });
    // The certificates' preview writes the PDF layout of the lines it shows (the year's).
    EnregistrerEtatPdf(
        QStringLiteral("FI"),
        {NomFichierEtat::Unique,
         [](const TValeursEtat& v) { return QStringLiteral("Attestation Fiscale - ") + v.Texte + ".pdf"; },
         [](QObject* owner, const TValeursEtat& v, bool noirEtBlanc) {
             auto etat = std::make_unique<TFrmEAttestationFiscaleSPPDF>(owner, noirEtBlanc, v.Texte);
             rpt::Report* report = etat->QRFactDev;
             return EditionConstruite{std::move(etat), report};
         }});
}
