#pragma once
#include "settings/core/ControlesSaisie.h"

#include <QList>
#include <QObject>
#include <QString>
#include <array>
#include <optional>

class TDataSet;
class TDataSource;
class TField;
class TSDataSource;
class TSQuery;
class IFenetreOptions;
struct EtatFenetreOptions;

// The data module of the older options window: the company record with its activity, the
// general settings, the numbering and footers, the first fiscal year, the yearly periods and the
// print settings, each with cached updates. As in the general settings window, every change puts
// the company record into edit and posting it is the save: its before-post checks everything and
// rewrites the yearly rates of the activity in the cache, writing nothing; its after-post writes
// it all in one transaction and refreshes the settings objects. A refusal shows its message and
// leaves every record in edit with what was typed; this window changes no page and focuses nothing.
class TMdOptions : public QObject {
    Q_OBJECT
public:
    explicit TMdOptions(QObject* parent = nullptr);
    ~TMdOptions() override;

    TSQuery* TblEntreprise;
    TSQuery* QrParamGene;
    TSQuery* QrPrefixe;
    TSQuery* QrExercice;
    TSQuery* QrPeriode;
    TSQuery* TblParam_Edt;
    TSQuery* QrTestCodeNAF; // the CODE_NAF row of :CODE
    TSQuery* QrRechCP;      // postcodes starting with :CODE_POSTAL
    TSQuery* QrListeVille;  // towns starting with :VILLE of the postcodes starting with :CODE_POSTAL
    TSQuery* QrCodePostaux; // postcodes of the towns starting with :VILLE
    TSDataSource* DsEntreprise;
    TSDataSource* DsParamGene;
    TSDataSource* DsPrefixe;
    TSDataSource* DsListeVille;
    TSDataSource* DsCodePostaux;

    void SetFenetre(IFenetreOptions* fenetre) { fenetre_ = fenetre; }
    IFenetreOptions* Fenetre() const { return fenetre_; }

    // What the window's creation does to the module: the company record, the general settings
    // and the numbering read afresh, the password mark cleared.
    void Ouvrir();

    // The password edits were typed in since the window was created (set by the window).
    bool MdpModifie() const { return FMdpModifie; }
    void SetMdpModifie(bool modifie) { FMdpModifie = modifie; }

    // The window's "Enregistrer": the print-settings record is posted into its cache (created
    // with its defaults when the table has none), then the company record when it is being
    // edited, which checks and saves everything. True when a save was written; false when nothing
    // was edited, a check refused or the save failed (its message shown).
    bool Enregistrer();
    // The window's "Annuler": the changes of the general settings, the company and the numbering
    // dropped, without a question.
    void AnnulerModifications();

    // The checks, each giving its failure without showing it.
    Controle ControleEntreprise();
    Controle ControleParamGene();
    Controle ControleExercice();
    // The yearly rates of the activity, written into the periods' cache (the years whose rates
    // it knows, 2013 and before); the activity's ACRE defaults are given by the save.
    void MajPeriodes(int activite);

    void TblEntrepriseBeforePost(TDataSet& ds);
    void TblEntrepriseAfterPost(TDataSet& ds);
    void TblEntrepriseAfterScroll(TDataSet& ds);
    void TblEntrepriseNewRecord(TDataSet& ds);
    void TblEntrepriseENT_SIRETValidate(TField& champ);
    void DsEntrepriseStateChange(TDataSource& source);
    void QrParamGeneBeforePost(TDataSet& ds);
    void QrParamGeneNewRecord(TDataSet& ds);
    void QrExerciceBeforePost(TDataSet& ds);
    void TblParam_EdtNewRecord(TDataSet& ds);

private:
    void lier();
    void mettreEntrepriseEnEdition();
    EtatFenetreOptions etatFenetre() const;
    [[noreturn]] void refuser(const EchecControle& echec);
    void rafraichirObjets(const EtatFenetreOptions& etat, const std::array<quint32, 7>& couleurs);

    IFenetreOptions* fenetre_ = nullptr;
    bool FMdpModifie = false;
    bool FEnregistrement = false;
    // The activity whose ACRE defaults the save writes (set by the yearly rates).
    std::optional<int> FActiviteAccre;
};
