#pragma once
#include "common/ui/FAideBase.h"

#include <optional>

class QLabel;

// The article picker "Sélection de l'article": one row per tariff of each active article, so
// that an article and its tariff are picked in one click; in supplier mode the articles of one
// supplier, those without tariff included (once, with empty tariff columns). Read-only. The
// stock panel under the list follows the current row.
class TFrmSelArticles : public TFrmAideBase {
    Q_OBJECT
public:
    // supplier mode: the list restricted to the articles of `codeFournisseur`
    TFrmSelArticles(bool modeFournisseur, const QString& codeFournisseur, QWidget* parent = nullptr);

    TSQuery* QrSelect() const { return Query(); }
    QLabel* LblValStock = nullptr;
    QLabel* LblValStockVirtuel = nullptr;
    QLabel* LblValTotal = nullptr;

    // The stock panel of the current row.
    void QrSelectAfterScroll();
    // The navigation buttons by the current row.
    void EtatNavigation() { MajBoutons(); }

protected:
    void ApresRecherche() override;

private:
    bool modeFournisseur_;
};

// What a sales or contract line takes from the row chosen. Each flag is true exactly when its
// column holds "T"; an empty list gives empty texts, zeros and false flags.
struct TArticleVente {
    QString code;          // ART_CODE
    QString designation;   // ART_DESIGNATION, rich text as stored
    QString intervenant;   // INT_CODE
    QString unite;         // UNITE
    QString codeNature;    // SAP_CODE_NATURE
    QString codeActivite;  // SAP_CODE_ACTIVITE
    bool servPers = false; // SERV_PERS
    int unitJH = 0;        // UNIT_J_H
    int tarId = 0;         // ART_TAR_ID
    double prixBrut = 0;   // ART_PRIX_BRUT
    bool mntAZero = false; // MNT_A_ZERO
    bool appliquerForfait = false;
    bool spDescriptionSap = false;
    double prixForfait = 0; // ART_PRIX_FORFAIT
    QString libCourt;       // ART_LIBCOURT
    QString lienWeb;        // ART_LIEN_WEB
};

// What a supplier-order line takes from the row chosen.
struct TArticleAchat {
    QString code;                 // ART_CODE
    QString referenceFournisseur; // ART_REF_FOURNISSEUR
    QString designation;          // ART_DESIGNATION, rich text as stored
    QString unite;                // UNITE
};

// The picker in sales mode; nothing when it is closed without "Valider".
std::optional<TArticleVente> SelectionnerArticleVente();
// The picker for a supplier order: in supplier mode the articles of that supplier.
std::optional<TArticleAchat> SelectionnerArticle(const QString& codeFournisseur, bool modeFournisseur);

// The row of the picker as each routine reads it (the dialog having been validated).
TArticleVente LireArticleVente(TFrmSelArticles& dlg);
TArticleAchat LireArticleAchat(TFrmSelArticles& dlg);
