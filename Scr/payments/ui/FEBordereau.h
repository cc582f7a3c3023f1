#pragma once
#include <QObject>
#include <memory>

class QWidget;
class TDataSet;

namespace rpt {
class DataSetRowSource;
class Report;
} // namespace rpt

// The printed cheque remittance slip: one A4 landscape page with the bank's copy above and the
// client's copy below, printed from the one-row copy of the slip (CdsBordereau of TMdBordereau).
// TFrmEBordereau prints the post's RIB (report code "RM"), TFrmEBordereauIBANBIC its IBAN and
// BIC, with the RIB once between the copies ("RM2"). The slip's number, the post's code, label
// and domiciliation are not printed; an amount of 0 prints nothing.
class TFrmEBordereau : public QObject {
    Q_OBJECT
public:
    // noirEtBlanc: the print dialog's choice (the slip prints in black whatever it is).
    TFrmEBordereau(TDataSet& cdsBordereau, bool noirEtBlanc, QObject* owner = nullptr);
    ~TFrmEBordereau() override;

    rpt::Report* QrBordereau;

protected:
    TFrmEBordereau(TDataSet& cdsBordereau, bool noirEtBlanc, bool ibanBic, QObject* owner);

private:
    std::unique_ptr<rpt::DataSetRowSource> source_;
};

class TFrmEBordereauIBANBIC : public TFrmEBordereau {
    Q_OBJECT
public:
    TFrmEBordereauIBANBIC(TDataSet& cdsBordereau, bool noirEtBlanc, QObject* owner = nullptr);
};

// The layout the slip's IMP_RIB_IBAN names (0 the RIB, 1 the IBAN and BIC), built over the copy:
// the one builder of both layouts, for the preview, the print and the PDF.
std::unique_ptr<TFrmEBordereau> CreerEtatBordereau(TDataSet& cdsBordereau, bool noirEtBlanc);
// The report code of that layout: "RM" or "RM2".
QString CodeEtatBordereau(const TDataSet& cdsBordereau);

// The preview of the slip copied into cdsBordereau under its report code, the slip's number as its
// text; its PDF button writes "Bordereau Remise de chèques - " + that number + ".pdf" into the
// results folder from the layout built again (black and white as the PDF setting says).
void PrevisualiserBordereau(QWidget* parent, TDataSet& cdsBordereau, bool noirEtBlanc);
// Registers "RM" and "RM2" with the report preview's PDF table (at start-up).
void InstallerEtatsBordereau();
// The PDF of the slip's layout in the results folder; the path written.
QString GenererPDFBordereau(TDataSet& cdsBordereau);
