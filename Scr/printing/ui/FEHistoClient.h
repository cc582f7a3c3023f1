#pragma once
#include "printing/ui/FEListe.h"

#include <QDateTime>

class TSQuery;

// "HISTORIQUE CLIENT": the client's code, civility, name and address, the balance, the summary
// of its quotes, invoices, payments and credit notes (the history's dashboard row, CdsTablBord),
// then one row per document of the history (CdsFactClient), over a period ("Période du … au …",
// none for a history from 01/01/2009) and, when asked, only the invoices awaiting payment. A4
// portrait, report QrHistoClient, titled "Historique client".
class TFrmEHistoClient : public TFrmEListe {
    Q_OBJECT
public:
    TFrmEHistoClient(QObject* owner, const QString& codeClient, const QString& raisonSociale,
                     const QDateTime& debut, const QDateTime& fin, bool enAttente, double solde,
                     bool noirEtBlanc, TDataSet& documents, TDataSet& tableauBord);
    ~TFrmEHistoClient() override;
    rpt::Report* QrHistoClient;

    QString FCodeClient, FRaisonSociale;
    QDateTime FDateDebut, FDateFin;
    bool FEnAttente = false;
    double FSolde = 0;
    QColor FCouleurLigne;   // the shaded rows of the summary ($F4F4F3)
    QColor FCouleurLibelle; // the captions in black and white ($1A1A1A)
    // The client with its civility, and its address.
    TSQuery* TblClient;
    TSQuery* TblCliAdr;

protected:
    TFrmEHistoClient(QObject* owner, const QString& codeClient, const QString& raisonSociale,
                     const QDateTime& debut, const QDateTime& fin, bool enAttente, double solde,
                     bool noirEtBlanc, TDataSet& documents, TDataSet& tableauBord, bool pdf);
    void remplir() override; // QrHistoClientBeforePrint

private:
    void concevoirEntete();
    void QrBandDetailBeforePrint();
    void colorer();
    TDataSet* documents_;
    std::unique_ptr<rpt::DataSetRowSource> tableauBord_, adresse_;
};

// The same report for its PDF (two footer items placed otherwise).
class TFrmEHistoClientPDF : public TFrmEHistoClient {
    Q_OBJECT
public:
    TFrmEHistoClientPDF(QObject* owner, const QString& codeClient, const QString& raisonSociale,
                        const QDateTime& debut, const QDateTime& fin, bool enAttente, double solde,
                        bool noirEtBlanc, TDataSet& documents, TDataSet& tableauBord);
};

// The date that stands for "no period" in a history.
QDate DebutSansPeriodeHistorique();
