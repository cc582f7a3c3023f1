#include "documents/ui/InstallationDocuments.h"

#include "common/ui/FormOpener.h"
#include "common/ui/Ouvreurs.h"
#include "documents/core/MDocuments.h"
#include "documents/core/MVisuDocument.h"
#include "documents/ui/FAjoutDocStd.h"
#include "documents/ui/FDocuments.h"
#include "documents/ui/FParam_Doc.h"
#include "documents/ui/FScanDoc.h"
#include "documents/ui/FVisuDocStd.h"

#include <QPointer>

namespace {
QPointer<TFrmDocuments> FrmDocuments;
QPointer<TFrmParam_Doc> FrmParam_Doc;
QPointer<TFrmAjoutDocStd> FrmAjoutDocStd;
QPointer<TFrmScanDoc> FrmScanDoc;
QPointer<TFrmVisuDocuments> FrmVisuDocuments;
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
}
