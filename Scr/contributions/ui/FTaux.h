#pragma once
#include "contributions/ui/FTableAnnuelle.h"

#include <QPointer>

class TMdTaux;

// "Paramétrage des taux de cotisations et d'imposition": one row per year in the grid of the
// company's activity group (goods, services or both); "Créer" and "Modifier" open the rate form
// of the company's activity, overseas flag and, when modifying, the row's year.
class TFrmTaux : public TFrmListeAnnuelle {
    Q_OBJECT
public:
    explicit TFrmTaux(QWidget* parent = nullptr);
    TMdTaux* MdTaux() const;

    QTableView* DbgTauxBiens;
    QTableView* DbgTaux;
    QTableView* DbgTauxServ;

    // The class of the form "Créer" (creation) or "Modifier" opens for a company and a year;
    // empty for an activity of no group.
    static QString FormulaireDe(int activite, bool dom, bool creation, int annee);

protected:
    void FormShow() override;
    bool PeutSaisir() override;
    void OuvrirDialogue() override;
    void Supprimer() override;
};

extern QPointer<TFrmTaux> FrmTaux;
