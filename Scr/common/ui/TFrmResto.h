#pragma once
#include "common/core/RestaurerSauvegarde.h"

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
class QTableWidget;

// "Liste des sauvegardes de l'application Brevalis ae": the backup history, from which a backup
// is restored or deleted, and the restore of a backup file chosen on disk (the open-file dialog,
// or the application context's restoreFileChoice).
class TFrmResto : public QDialog {
    Q_OBJECT
public:
    explicit TFrmResto(QWidget* parent = nullptr);

public slots:
    void BtnRestaurerClick();
    void BtnRestManuelleClick();
    void BtnSupprimerClick();
    void BtnPremierClick();
    void BtnPrecedentClick();
    void BtnSuivantClick();
    void BtnDernierClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ChargerListe();
    void AfficherListe();
    void MajBoutons();
    int Courant() const;
    void Positionner(int ligne);

    QList<TLigneSauvegarde> CdsSauvegarde;
    QTableWidget* GrdSauvegarde;
    QPushButton* BtnRestaurer;
    QPushButton* BtnRestManuelle;
    QPushButton* BtnFermer;
    QPushButton* BtnSupprimer;
    QLabel* LblSupprimer;
    QPushButton* BtnPremier;
    QPushButton* BtnPrecedent;
    QPushButton* BtnSuivant;
    QPushButton* BtnDernier;
};
