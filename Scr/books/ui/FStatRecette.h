#pragma once
#include "books/core/StatRecette.h"
#include "common/ui/Form.h"
#include "printing/ui/FEListe.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;
class TClientDataSet;

// "Positionner les postes à visualiser": the revenue type and the client of the statistics, over
// every fiscal year of the entity given ("TOUTES": every entity), printed with or without a page
// and sub-totals per fiscal year ("Sous-total par exercice"). Enter prints, Escape closes.
class TFrmStatRecette : public TForm {
    Q_OBJECT
public:
    explicit TFrmStatRecette(const QString& entite = QStringLiteral("TOUTES"), QWidget* parent = nullptr);
    QComboBox* CbPosteRecette;
    QComboBox* CbClient;
    QCheckBox* CbssTot;
    QPushButton* BtnOui;
    QPushButton* BtnFermer;
    void BtnOuiClick();
    // The filter of the combos' choice.
    FiltreStatRecette Filtre() const;

private:
    QString entite_;
};

// "Statistiques recette" (A4 landscape): the rows by revenue type with their sub-totals, on a page
// per fiscal year with its total (TFrmEStatRecette, "Recette") or in one list
// (TFrmEStatRecette_2, "Recettes"), then the total with the initial turnover.
class TFrmEStatRecette : public TFrmEListe {
    Q_OBJECT
public:
    TFrmEStatRecette(QObject* owner, const StatRecette& stat, const QString& texteClient,
                     const QString& texteType, bool noirEtBlanc, bool pdf = false);
    ~TFrmEStatRecette() override;
    rpt::Report* QrStat;

protected:
    TFrmEStatRecette(QObject* owner, const StatRecette& stat, const QString& texteClient,
                     const QString& texteType, bool noirEtBlanc, bool pdf, bool parExercice);
    void remplir() override;

private:
    std::unique_ptr<TClientDataSet> lignes_;
    StatRecette stat_;
    QString client_, type_;
    bool parExercice_;
};
class TFrmEStatRecettePDF : public TFrmEStatRecette {
    Q_OBJECT
public:
    TFrmEStatRecettePDF(QObject* owner, const StatRecette& stat, const QString& texteClient,
                        const QString& texteType, bool noirEtBlanc);
};

class TFrmEStatRecette_2 : public TFrmEStatRecette {
    Q_OBJECT
public:
    TFrmEStatRecette_2(QObject* owner, const StatRecette& stat, const QString& texteClient,
                       const QString& texteType, bool noirEtBlanc, bool pdf = false);
};
class TFrmEStatRecette_2PDF : public TFrmEStatRecette_2 {
    Q_OBJECT
public:
    TFrmEStatRecette_2PDF(QObject* owner, const StatRecette& stat, const QString& texteClient,
                          const QString& texteType, bool noirEtBlanc);
};

// Registers the PDF of "SR1".
void InstallerEtatStatRecette();
