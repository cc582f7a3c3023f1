#pragma once
#include "companion/ui/FAjoutDataRef.h"

class TDBAdvEdit;
class TMdAjoutCommune;
class TMdInscrireClient;

// "Création d'une commune de naissance absente du référentiel": a commune typed into the local
// reference (its INSEE code, a postal code and its name), then given to the client being
// registered when the user agrees.
namespace sap {
class TFrmAjoutCommune : public TFrmAjoutDataRef {
    Q_OBJECT
public:
    TFrmAjoutCommune(TMdInscrireClient& inscription, QWidget* parent = nullptr);

    TMdAjoutCommune& Donnees() const { return *md_; }

    TDBAdvEdit* EdCodeInsee;
    TDBAdvEdit* EdCodePostal;
    TDBAdvEdit* EdSAPCommune;

    void ActSauvegarderExecute() override;
    void ActAnnulerExecute();

private:
    TMdAjoutCommune* md_;
    TMdInscrireClient& inscription_;
};
} // namespace sap
