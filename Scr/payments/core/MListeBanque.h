#pragma once
#include "settings/core/MReference.h"

// The bank names, in order: the list, and the drop-downs of the posts and of the cheques.
inline const QString kSqlNomsBanques = QStringLiteral("SELECT BANQUE FROM LISTE_BANQUE ORDER BY BANQUE");

// The component of the bank-name entry that a refused check focuses.
inline const QString kEdListeBanque = QStringLiteral("EdBanque");

// The bank names (LISTE_BANQUE) a treasury post and a cheque take their bank from. Names are
// added and deleted, never edited; a name a treasury post carries cannot be deleted.
class TMdListeBanque : public TMdReference {
    Q_OBJECT
public:
    explicit TMdListeBanque(QObject* parent = nullptr);

    TSQuery* TblListeBanque;
    TSQuery* QrTestListeBanque; // the name, trimmed, among the names
    TSQuery* QrRechBanque;      // the name, trimmed, among the treasury posts' banks

    // For a new name: not one of the names (blanks around it aside), then not blank.
    Controle Controler(TDataSet& ds) override;
    // Deletes the current name unless a treasury post carries it (then says so); false when
    // refused.
    bool Supprimer();
};
