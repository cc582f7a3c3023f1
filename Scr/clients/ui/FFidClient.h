#pragma once
#include "common/ui/Form.h"
#include "common/ui/Navigation.h"

class QLabel;
class QPushButton;
class QTableView;
class TAdvEdit;
class TMdFidClient;
class TSQuery;

// The clients of the loyalty programme with what their counting rows hold, searched by client
// code and company name: the detail of a client's rows, the recalculation of the programme by
// the database (the list then read again) and the workbook export of the list.
class TFrmFidListe : public TForm {
    Q_OBJECT
public:
    ~TFrmFidListe() override;
    TMdFidClient* Module() const { return md_; }

    TAdvEdit* EdRechCode = nullptr;
    TAdvEdit* EdRechRaisoc = nullptr;
    QTableView* GrdFidelite = nullptr;
    BoutonsNavigation Navigation;
    QPushButton* BtnCalcul = nullptr;
    QPushButton* BtnDetail = nullptr;
    QPushButton* BtnExport = nullptr;
    QPushButton* BtnFermer = nullptr;

    // The list read again under the search typed.
    void Rechercher();
    void EtatBoutons();
    void BtnCalculClick();
    void BtnDetailClick();
    void BtnExportClick();

protected:
    TFrmFidListe(bool factures, QWidget* parent);
    void showEvent(QShowEvent* e) override;

private:
    TSQuery* liste() const;
    TMdFidClient* md_;
    bool factures_;
    bool ouvert_ = false;
};

// "Points fidélité client": the points each client holds (the points rule).
class TFrmFidClient : public TFrmFidListe {
    Q_OBJECT
public:
    explicit TFrmFidClient(QWidget* parent = nullptr);
};

// "Programme fidelité client": the paid invoices of each client (the invoices rule), with the
// recalculation also on the grid's context menu.
class TFrmFidClientFact : public TFrmFidListe {
    Q_OBJECT
public:
    explicit TFrmFidClientFact(QWidget* parent = nullptr);
};

// The rows of one client in a loyalty detail, expired rows and rows used for a reward struck
// through in their colours, with the export of the rows.
class TFrmFidDetail : public TForm {
    Q_OBJECT
public:
    ~TFrmFidDetail() override;

    QLabel* LblCode = nullptr;
    QLabel* LblRaisoc = nullptr;
    QTableView* GrdDetail = nullptr;
    BoutonsNavigation Navigation;
    QPushButton* BtnExport = nullptr;
    QPushButton* BtnFermer = nullptr;

    virtual void EtatBoutons();
    void BtnExportClick();

protected:
    TFrmFidDetail(TMdFidClient& md, bool points, const QString& code, const QString& raisoc, QWidget* parent);
    void done(int r) override;
    TMdFidClient* md_;
    QString code_, raisoc_;
    bool points_;
};

// "Détail du programme fidélité": the rows of a client of the points list, with the forcing of
// the points of a row that still counts.
class TFrmFidClientDetail : public TFrmFidDetail {
    Q_OBJECT
public:
    TFrmFidClientDetail(TMdFidClient& md, const QString& code, const QString& raisoc, const QString& points,
                        QWidget* parent = nullptr);

    QLabel* LblPoints = nullptr;
    QPushButton* BtnForcage = nullptr;

    void EtatBoutons() override;
    void BtnForcageClick();
};

// "Programme fidelité client": the rows of a client of the invoice list.
class TFrmFidDetailClientFact : public TFrmFidDetail {
    Q_OBJECT
public:
    TFrmFidDetailClientFact(TMdFidClient& md, const QString& code, const QString& raisoc,
                            const QString& montant, const QString& nombre, QWidget* parent = nullptr);

    QLabel* LblMontant = nullptr;
    QLabel* LblNombre = nullptr;
};

// "Forçage points": the points of the current detail row set by hand, its remaining points
// following the change.
class TFrmForcagePoints : public TForm {
    Q_OBJECT
public:
    explicit TFrmForcagePoints(TMdFidClient& md, QWidget* parent = nullptr);
    ~TFrmForcagePoints() override;

    TAdvEdit* EdPointsAcquis = nullptr;
    TAdvEdit* EdPoints = nullptr;
    TAdvEdit* EdPointsRestants = nullptr;
    QPushButton* BtnAnnuler = nullptr;
    QPushButton* BtnEnregistrer = nullptr;

    // "Points restants" from the points typed.
    void CalculerRestants();
    void BtnEnregistrerClick();
    void BtnAnnulerClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    TMdFidClient* md_;
    int acquis_ = 0;
    int restants_ = 0;
};
