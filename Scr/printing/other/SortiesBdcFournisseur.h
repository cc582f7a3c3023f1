#pragma once
#include <QString>
#include <memory>

class TDataSet;
class TMdBdcFournisseur;
class TMdBaseFactDev;

// One supplier order read again from the database for an output: its header with our customer
// number at the supplier (NUM_CLIENT), its delivery address, and its lines in the central module's
// CdsLigFact. An order that no longer exists raises EDatabaseError with its French message.
class TBdcEdition {
public:
    TBdcEdition(const QString& dfNum, TMdBaseFactDev& central);
    ~TBdcEdition();
    TBdcEdition(const TBdcEdition&) = delete;
    TBdcEdition& operator=(const TBdcEdition&) = delete;

    TDataSet& Entete() const;
    TDataSet& Livraison() const;
    TMdBdcFournisseur& Module() const { return *md_; }
    QString Numero() const { return numero_; }

private:
    QString numero_;
    std::unique_ptr<TMdBdcFournisseur> md_;
    std::unique_ptr<TDataSet> entete_;
};

// Registers the outputs of the supplier order "CF" (common/ui/ApercuEtats.h): the preview, the
// print, the PDF, the mail to the supplier's contacts and the print choice, each on the order read
// again.
void InstallerSortiesBdcFournisseur();
