#pragma once
#include "common/ui/Form.h"

class QPushButton;
class QToolButton;
class TDBAdvEdit;
class TEditeurDesignation;
class TMdBdcFournisseur;
class TSDBLookupComboBox;
class TSDBText;

// "Ajout / Modification d'une ligne du bon de commande": the order's current line, put in insert
// or edit by the editor: an article of the order's supplier or a free line, its designation, the
// supplier's reference, quantity, price, unit and discount. "Enregistrer" (Ctrl+S) posts it and
// closes; "Nouvelle ligne" (Ctrl+N) posts it and starts another; "Fermer" asks whether to keep a
// line still being typed. A changed line keeps at least the quantity it had received.
class TFrmAjoutLigBdcFour : public TForm {
    Q_OBJECT
public:
    explicit TFrmAjoutLigBdcFour(TMdBdcFournisseur& md, QWidget* parent = nullptr);
    ~TFrmAjoutLigBdcFour() override;

    TDBAdvEdit* EdArtCode = nullptr;
    QToolButton* BtnAideArticle = nullptr;
    QToolButton* BtnAjoutArticle = nullptr;
    TEditeurDesignation* rve = nullptr;
    TDBAdvEdit* EdRefFournisseur = nullptr;
    TDBAdvEdit* EdArtQte = nullptr;
    TDBAdvEdit* EdArtPU = nullptr;
    TSDBLookupComboBox* EdUnite = nullptr;
    QToolButton* BtnAjoutUnite = nullptr;
    TSDBLookupComboBox* EdTypeArt = nullptr;
    TSDBLookupComboBox* EdTypeRemise = nullptr;
    TDBAdvEdit* EdMntRemise = nullptr;
    TSDBText* DBTMntLig = nullptr;
    TSDBText* DBTMntLigNet = nullptr;
    QPushButton* BtnNouveau = nullptr;
    QPushButton* BtnEnregistrer = nullptr;
    QPushButton* BtnFermer = nullptr;

    void BtnEnregistrerClick();
    void BtnNouveauClick();
    void BtnFermerClick();
    void BtnAideArticleClick();
    void BtnAjoutArticleClick();
    void BtnAjoutUniteClick();
    // The plain twin of the designation into the line.
    void ConvertirDesignationTexte();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    bool fermer();
    void activerArticle(bool actif);
    void insererImage();
    TMdBdcFournisseur* md_;
    double recue_ = 0;
    bool fermeture_ = false;
};

// Shows the line editor on the module's current line; its modal result.
int SaisieLigneBdcFournisseur(TMdBdcFournisseur& md, QWidget* parent = nullptr);
