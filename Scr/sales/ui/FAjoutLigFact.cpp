#include "sales/ui/FAjoutLigFact.h"

#include "sales/core/MFactures.h"

QPointer<TFrmAjoutLigFact> FrmAjoutLigFact;

struct TFrmAjoutLigFact::Controles {};

TFrmAjoutLigFact::TFrmAjoutLigFact(TMdFactures& md, QWidget* parent)
    : TForm(parent), c_(new Controles), md_(&md) {
    setObjectName(QStringLiteral("FrmAjoutLigFact"));
}

TFrmAjoutLigFact::~TFrmAjoutLigFact() {
    delete c_;
}

void TFrmAjoutLigFact::MontrerControle(const QString&) {}
void TFrmAjoutLigFact::ActiverTarif(bool) {}
void TFrmAjoutLigFact::ActiverPrix(bool, bool, bool) {}
void TFrmAjoutLigFact::MontrerRemiseLigne(bool, const QString&) {}
void TFrmAjoutLigFact::ActualiserDesignation() {}
void TFrmAjoutLigFact::MontrerPageServicesPersonne(bool) {}
bool TFrmAjoutLigFact::PageServicesPersonne() const {
    return false;
}
void TFrmAjoutLigFact::MontrerPeriode(bool) {}
void TFrmAjoutLigFact::SaisirInterventions() {}
void TFrmAjoutLigFact::EcrireDesignation(const QString&) {}
void TFrmAjoutLigFact::BtnEnregistrerClick() {}
void TFrmAjoutLigFact::BtnNouvelleLigneClick() {}
void TFrmAjoutLigFact::BtnFermerClick() {
    close();
}
void TFrmAjoutLigFact::BtnRechArticleClick() {}

int SaisieLigneFacture(TMdFactures& md, QWidget* parent) {
    TFrmAjoutLigFact fenetre(md, parent);
    return fenetre.exec();
}
