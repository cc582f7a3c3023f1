#pragma once
#include "common/ui/Form.h"
#include "common/ui/Navigation.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <optional>

class QLabel;
class QPushButton;
class QTableView;
class THistoriqueClient;
class TSDataSource;

// The widths of the document grid's columns after "Type" (N°, Référence, Date, Validée,
// Acc./Régl. le..., le..., Annulée, Montant, Montant réglé) for a document-number length and
// the reference setting; nothing for a length the designed widths keep.
std::optional<std::array<int, 9>> LargeursColonnesHistorique(int longueurNumero, bool referenceAffichee);

// "Historique Client": the client's dashboard figures over the period, its documents with what
// was paid on each, its balance, the printed history and the preview of a listed document. It
// shows the datasets of the history computation in place.
class TFrmHistoriqueClient : public TForm {
    Q_OBJECT
public:
    TFrmHistoriqueClient(QWidget* owner, const QString& cliCode, const QString& raisonSociale,
                         const QDateTime& debut, const QDateTime& fin, bool nonReglees, double solde,
                         THistoriqueClient& donnees);
    ~TFrmHistoriqueClient() override;

    QLabel* LblPeriode = nullptr;
    QLabel* LblTitreNonReglees = nullptr;
    QTableView* GrdHistorique = nullptr;
    QLabel* LblSolde = nullptr;
    QLabel* LblMntSolde = nullptr;
    QPushButton* BtnFermer = nullptr;
    QPushButton* BtnImprimer = nullptr;
    QPushButton* BtnStatsAchat = nullptr;
    QPushButton* BtnApercu = nullptr;
    BoutonsNavigation Navigation;

    // The label showing one figure of the dashboard row, by its field name.
    QLabel* Figure(const QString& champ) const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();
    void EtatBoutons();
    void BtnImprimerClick();
    void BtnStatsAchatClick();
    void BtnApercuClick();

    QString cliCode_;
    QString raisonSociale_;
    QDateTime debut_;
    QDateTime fin_;
    bool nonReglees_;
    double solde_;
    THistoriqueClient& donnees_;
    TSDataSource* DsFactClient = nullptr;
};
