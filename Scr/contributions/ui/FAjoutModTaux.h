#pragma once
#include "contributions/ui/FTableAnnuelle.h"

#include <QPointer>

class TMdTaux;

// The rate forms of a year of PERIODES: one form whose members (TFrmAjoutModTaux,
// TFrmAjoutModTauxBiens … TFrmAjoutModTauxDOMServices_2021) differ by their caption, their
// groups of fields and a few behaviours, all told by the members table (FAjoutModTaux.cpp). The
// rate edits follow "Forcer les taux ": enabled when ticked; unticked, the defaults of the year
// take their place.
class TFrmAjoutModTaux : public TFrmSaisieAnnuelle {
    Q_OBJECT
public:
    // membre: the member's class name; an unknown name gives the first member.
    TFrmAjoutModTaux(TMdTaux* md, const QString& membre, QWidget* parent = nullptr);

    // The class names of the members, in the table's order.
    static QStringList Membres();
    const QString& Membre() const { return membre_; }
    struct Definition;

protected:
    void FormShow() override;
    void ForcerClick(bool coche) override;

private:
    void ConstruireGroupe(QBoxLayout* zone, bool biens, const Definition& d);
    void AnneeSaisie();
    TMdTaux* md_;
    QString membre_;
    const Definition* def_;
    TDBAdvEdit* EdNbExo_ = nullptr;
};

extern QPointer<TFrmAjoutModTaux> FrmAjoutModTaux;
