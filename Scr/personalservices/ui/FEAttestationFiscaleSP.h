#pragma once
#include <QObject>
#include <QString>
#include <memory>

class TDataSet;

namespace rpt {
class DataSetRowSource;
class Element;
class Report;
} // namespace rpt

// The yearly fiscal certificates of personal services, from the certificate lines of the central
// module (one page at least per client): the organism's block with its declaration and approval,
// the client's address, the yearly amounts with their notices, then the interventions by service
// with a total per service and the year's total. One design for paper and PDF; the PDF twin
// leaves out the box of the prefinanced CESU in the instruction line.
class TFrmEAttestationFiscaleSP : public QObject {
    Q_OBJECT
public:
    TFrmEAttestationFiscaleSP(QObject* owner, bool noirEtBlanc, const QString& annee);
    ~TFrmEAttestationFiscaleSP() override;

    rpt::Report* QRFactDev;
    bool FNoirEtBlanc;
    QString FAnnee;
    // A control by its name; null once removed by the fill.
    rpt::Element* Controle(const QString& nom) const;

protected:
    TFrmEAttestationFiscaleSP(QObject* owner, bool noirEtBlanc, const QString& annee, bool pdf);

private:
    void Concevoir(bool pdf);
    void Remplir();
    void RemplirLogo();
    int AfficherLignesActivite(int haut, int gauche);
    void PositionnerAdrEnt(int haut, bool complete);
    TDataSet& lignes_;
    std::unique_ptr<rpt::DataSetRowSource> source_;
};

class TFrmEAttestationFiscaleSPPDF : public TFrmEAttestationFiscaleSP {
    Q_OBJECT
public:
    TFrmEAttestationFiscaleSPPDF(QObject* owner, bool noirEtBlanc, const QString& annee);
};
