#pragma once
#include "settings/core/MReference.h"

// The component of the per-entity dialogs that a refused check focuses.
inline const QString kEdEntiteInitCA = QStringLiteral("EdEntite");

// The turnover and expenses cashed before the program was used (INIT_CA): one row per year and
// trading entity, twelve months of goods, services, invoice counts and expenses. A row is always
// addressed by its year and its entity, so that saving one entity's months never touches
// another's. The rest of the program reads them only through CALCUL_CA_INIT and
// CALCUL_CA_INIT_DEP.
class TMdInitCAEnt : public TMdReference {
    Q_OBJECT
public:
    explicit TMdInitCAEnt(QObject* parent = nullptr);

    TSQuery* QrInitCA;

    // The calendar year of the first fiscal year's start: the year of every new row (0 without
    // fiscal year).
    int Annee() const { return annee_; }
    // The entity of a new row and of the single screens: the company's name.
    static QString EntitePrincipale();

    // The single screens: the company's row of that year, put in edit, or a new one (all zeros)
    // when there is none.
    void OuvrirLigneEntreprise();

    // Entity not blank; an entity other than the company's known in ENTITE; in creation, no row
    // of that year and entity yet.
    Controle Controler(TDataSet& ds) override;
    // Deletes the current row (written at once); false on an empty list.
    bool Supprimer();

private:
    int annee_ = 0;
};

// Which months a company's activity lets it type: the goods-only activities type no services,
// the services-only ones no goods.
struct ColonnesInitCA {
    bool biens = true;
    bool services = true;
};
ColonnesInitCA ColonnesInitCASaisissables(int activite);

// The column of month m (1 to 12): "BIENS_01"…
QString ColonneInitCA(const char* prefixe, int mois);
