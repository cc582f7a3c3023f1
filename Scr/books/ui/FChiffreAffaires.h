#pragma once
#include "books/core/ChiffreAffaires.h"
#include "common/ui/FSelection.h"
#include "printing/ui/FEListe.h"

#include <memory>

class TClientDataSet;

// The period of the turnover by client ("CL") and by payment mode ("MO"): "Valider" checks the
// period, ranks the receipts, asks the print choice and prints or previews; the dialog closes.
class TFrmSelCAClient : public TFrmSelection {
    Q_OBJECT
public:
    explicit TFrmSelCAClient(QWidget* parent = nullptr);

protected:
    void BtnOuiClick() override;
};

class TFrmSelCAModPai : public TFrmSelection {
    Q_OBJECT
public:
    explicit TFrmSelCAModPai(QWidget* parent = nullptr);

protected:
    void BtnOuiClick() override;
};

// "Selection de la période" of the turnover by product, in one of the four kinds; it stays open
// for another run. Its dates are not bound to the first fiscal year.
class TFrmSelCAArticle : public TFrmSelection {
    Q_OBJECT
public:
    explicit TFrmSelCAArticle(int genre = 0, QWidget* parent = nullptr);
    int Genre() const { return genre_; }

protected:
    void BtnOuiClick() override;

private:
    int genre_;
};

// The three ranking layouts (A4 landscape): the period as typed, the heading, the columns of the
// list in its order (largest first) and the listings' footer. Each has its PDF twin.
class TFrmECA : public TFrmEListe {
    Q_OBJECT
public:
    ~TFrmECA() override;
    rpt::Report* QrECA;
    // The rows the layout prints, from the ranking it was given.
    TClientDataSet& Lignes() const { return *lignes_; }

protected:
    TFrmECA(QObject* owner, const QString& nomEtat, const QString& titre, bool pdf, bool noirEtBlanc,
            const ClassementCA& classement, const QString& debut, const QString& fin);
    void entete(const QString& intitule);
    // The columns of the client and payment-mode rankings: the label, the amount, the count and
    // the share; and the footer.
    void colonnesClassement(const char* libelle, const char* nombre);
    void remplir() override;

private:
    std::unique_ptr<TClientDataSet> lignes_;
    QString debut_, fin_;
};

class TFrmECAClient : public TFrmECA {
    Q_OBJECT
public:
    TFrmECAClient(QObject* owner, bool noirEtBlanc, const ClassementCA& c, const QString& debut,
                  const QString& fin, bool pdf = false);
};
class TFrmECAClientPDF : public TFrmECAClient {
    Q_OBJECT
public:
    TFrmECAClientPDF(QObject* owner, bool noirEtBlanc, const ClassementCA& c, const QString& debut,
                     const QString& fin);
};

class TFrmECAModPai : public TFrmECA {
    Q_OBJECT
public:
    TFrmECAModPai(QObject* owner, bool noirEtBlanc, const ClassementCA& c, const QString& debut,
                  const QString& fin, bool pdf = false);
};
class TFrmECAModPaiPDF : public TFrmECAModPai {
    Q_OBJECT
public:
    TFrmECAModPaiPDF(QObject* owner, bool noirEtBlanc, const ClassementCA& c, const QString& debut,
                     const QString& fin);
};

class TFrmECAArticle : public TFrmECA {
    Q_OBJECT
public:
    TFrmECAArticle(QObject* owner, bool noirEtBlanc, const ClassementCA& c, const QString& debut,
                   const QString& fin, int genre, bool pdf = false);
};
class TFrmECAArticlePDF : public TFrmECAArticle {
    Q_OBJECT
public:
    TFrmECAArticlePDF(QObject* owner, bool noirEtBlanc, const ClassementCA& c, const QString& debut,
                      const QString& fin, int genre);
};

// The headings of the product layout by kind.
QString IntituleCAArticle(int genre);

// Registers the PDFs of "CL", "MO" and "FAM".
void InstallerEtatsCA();
