#pragma once
#include "settings/core/MReference.h"

// The article families (FAMILLE), highest code first, with the stock flag and the default
// calculation mode of their articles.
class TMdFamille : public TMdReference {
    Q_OBJECT
public:
    explicit TMdFamille(QObject* parent = nullptr);
    TSQuery* TblFamille;

    // For a new family, no family already under the code; then code and label required.
    Controle Controler(TDataSet& ds) override;
    // The default calculation mode as the editor leaves it, by COEF_DEFAUT: 0 a margin, 1 a
    // coefficient, anything else none.
    static void NormaliserCalcul(TDataSet& ds);
    // The families' sub-families count.
    static bool ASousFamilles(const QString& famille);
    // Deletes the current family and its sub-families, its articles left without family.
    void Supprimer();
};
