#pragma once
#include <QObject>

class TSQuery;
class TSDataSource;
class TDataSet;

// The data module of the header designer TFrmParamEdt (MdParamEdt): the print settings row of
// PARAM_EDT (margins and the legal mentions to print) edited through DsParam_Edt and saved in one
// transaction, then given to the print settings ParamEdt; and the company row, opened with it.
class TMdParamEdt : public QObject {
    Q_OBJECT
public:
    explicit TMdParamEdt(QObject* parent = nullptr);
    ~TMdParamEdt() override;

    TSQuery* TblParam_Edt = nullptr;
    TSQuery* TblEntreprise = nullptr;
    TSDataSource* DsParam_Edt = nullptr;

    // Opens the company and the print settings, the numbering query QrPrefixe2 again; the
    // print settings row in edit, or a new one (ID 1, margins 5 mm, every mention, plain paper,
    // no transfer details) when PARAM_EDT has none.
    void Ouvrir();
    // The eight mentions the paper lets the user choose: pre-printed paper only.
    bool MentionsAuChoix() const;
    // "Défaut" of the general page: margins 5 mm, plain paper, every mention, no transfer details,
    // and the logo shown in the header's layout.
    void ValeursDefaut();
    // Plain paper prints every mention: unticked, the mentions and the logo are set back on.
    void PapierPreImprime(bool preImprime);
    // The logo box: the logo shown or not in the header's layout.
    void LogoEntreprise(bool affiche);
    // Writes the row in one transaction (an error rolls it back and reaches the caller, the row
    // still pending), then gives ParamEdt its margins and mentions and the header's layout the
    // logo's switches (the logo's own fixed switch).
    void Enregistrer();
    // Throws away the pending changes of the row.
    void Annuler();

private:
    void mentions(bool coche);
};
