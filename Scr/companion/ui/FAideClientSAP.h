#pragma once
#include "companion/core/OuvreursCompagnon.h"
#include "companion/ui/FSelection_Aide.h"

#include <optional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QRadioButton;

// The two client look-ups of the immediate advance ("Sélection client"), searched by code, name,
// postal code and commune, each typed text matched as itself, sorted on the server by a click on a
// column's header (the first click descending):
// - TFrmAideClientSAP: every client with an address, whether registered ("Inscrit") or not; the
//   registered ones green when their URSSAF account is activated, red when it is refused;
// - TFrmAideClientSAPDDE: the clients a payment request may be made for: registered, active, and
//   with their account activated (unless SAP_PARAM.SAP_AUTORISER_ACCES lets every registered
//   client through).
namespace sap {

class TFrmAideClientSAPBase : public TFrmSelection_Aide {
    Q_OBJECT
public:
    QLineEdit* EdRechClient = nullptr;
    QLineEdit* EdRechRaisoc = nullptr;
    QLineEdit* EdRechCP = nullptr;
    QLineEdit* EdRechVille = nullptr;
    // The list's statement, "%s" where the search goes.
    QString SqlClient;

    // The list again with the boxes' texts and the current order, on its first row.
    void Recherche();
    // A click on the header of column `colonne`: the order flipped, on that column's field.
    void DbgListeCanSort(int colonne);
    void imgMenuClick() override;
    // The current row's client.
    ClientSAPChoisi Choisi() const;

protected:
    TFrmAideClientSAPBase(QWidget* parent, const QString& titre, QString sqlClient,
                          std::vector<DatasetTableModel::Column> colonnes);
    // The conditions of the window's own choices, each beginning with " AND ".
    virtual QString ClauseChoix() const { return {}; }
    QHBoxLayout* BarreChoix() const { return barreChoix_; }
    void showEvent(QShowEvent* e) override;

private:
    QString ClauseRequete(QVariantMap& parametres) const;
    // The search boxes as wide as their columns.
    void AlignerRecherche();

    QHBoxLayout* barreChoix_ = nullptr;
    QString ordre_;
    bool descendant_ = false;
    bool montree_ = false;
};

class TFrmAideClientSAP : public TFrmAideClientSAPBase {
    Q_OBJECT
public:
    explicit TFrmAideClientSAP(QWidget* parent = nullptr);

    QRadioButton* RbTous = nullptr;
    QRadioButton* RbInscrits = nullptr;
    QRadioButton* RbNonInscrits = nullptr;

protected:
    QString ClauseChoix() const override;
};

class TFrmAideClientSAPDDE : public TFrmAideClientSAPBase {
    Q_OBJECT
public:
    explicit TFrmAideClientSAPDDE(QWidget* parent = nullptr);

    QLabel* LblInfo = nullptr;
    // The statement by the option "SAP_AUTORISER_ACCES" ("T": the accounts not activated too).
    static QString SqlClients(bool autoriserAcces);
};

// The look-ups run modally: the client chosen, or nothing when the user left or the list was
// empty.
std::optional<ClientSAPChoisi> SelectClientSAP(QWidget* parent = nullptr);
std::optional<ClientSAPChoisi> SelectClientSAPDDE(QWidget* parent = nullptr);

// The openers of both look-ups (Ouvreurs::AideClientSAP, Ouvreurs::AideClientSAPDDE): they fill
// the ClientSAPChoisi given on a choice and leave it as it was otherwise.
void EnregistrerAidesClientSAP();

} // namespace sap
