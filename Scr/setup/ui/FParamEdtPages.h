#pragma once
#include "setup/core/EnteteEdition.h"
#include "setup/core/PlacementEntete.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QImage;
class QLabel;
class QPushButton;
class TCadreApercu;
class TMdParamEdt;

// What the pages of the header designer TFrmParamEdt ask of their window.
class IFenetreParamEdt {
public:
    virtual ~IFenetreParamEdt() = default;
    virtual TMdParamEdt& Module() = 0;
    // The company logo was loaded anew: every page showing it shows it again.
    virtual void LogoCharge() = 0;
};

// Runs a write of the header's layout: a settings file that cannot be written is told and the
// caller applies nothing (false).
bool EcrireLayout(const std::function<void()>& ecrire);

// "Général": the print margins and the legal mentions to print, bound to the print settings row.
class TPageParamEdtGeneral : public QWidget {
    Q_OBJECT
public:
    explicit TPageParamEdtGeneral(IFenetreParamEdt& fenetre);
    // The mentions follow the paper: chosen on pre-printed paper only.
    void ActiverMentions();
    void DesactiverMentions();
    void Ouvrir();

private:
    void HTMLButton1Click();
    void CbPreImprimeClick(bool coche);
    void CbLogoClick(bool coche);
    IFenetreParamEdt& fenetre_;
    std::array<QCheckBox*, 8> mentions_{};
};

// "Logo et couleurs": the company logo and its "Charger".
class TPageParamEdtLogo : public QWidget {
    Q_OBJECT
public:
    explicit TPageParamEdtLogo(IFenetreParamEdt& fenetre);
    // Shows the logo file, or hides its picture when there is none.
    void AfficherLogo();

private:
    void BtnChargerClick();
    IFenetreParamEdt& fenetre_;
    QLabel* AdvPicture = nullptr;
};

// "Entête de page": the page preview on which the header's elements are placed with the mouse,
// the list of the elements with "Paramétrer" and "Défaut", and the values of the element chosen.
class TPageParamEdtEntete : public QWidget {
    Q_OBJECT
public:
    explicit TPageParamEdtEntete(IFenetreParamEdt& fenetre);
    ~TPageParamEdtEntete() override;

    // At the window's opening: the texts and the reference table from the layout.
    void Ouvrir();
    // The page comes to the front: the logo, the line and the company's texts again.
    void Entrer();
    void AfficherLogo();

protected:
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    struct Glisse;
    void construireApercu(QWidget* apercu);
    void CbxSelectionChange(int index);
    void BtnParametrerClick();
    void BtnDefautEnteteClick();
    void AfficherValeurs(bool visible);
    void AfficherValeursElement(const ElementEntete& e);
    void AfficherValeursImage(const ElementEntete& e);
    void AppliquerElement(QLabel* label, const ElementEntete& e, bool libelle);
    void PlacerControle(QWidget* controle, const ElementEntete& e);
    void AppliquerEnteteTableau(const TableauReference& t);
    void AppliquerLignesTableau(const TableauReference& t);
    void AppliquerAdresseClient(const StyleCadre& c);
    void AfficherExempleReference();
    void remplirSociete();
    TableauReference tableauApercu() const;
    QLabel* label(const QString& section) const;
    QString section(const QObject* label) const;
    // The mouse on the preview.
    bool MouseCadre(QWidget* cadre, QEvent* e, bool image);
    bool MouseEtiquette(QLabel* label, QEvent* e);
    void suivreLignes(QWidget* cadre, int zone);

    IFenetreParamEdt& fenetre_;
    ElementEntete element_;    // the element last read or set
    TableauReference tableau_; // the reference table as the preview shows it
    std::unique_ptr<Glisse> glisse_;

    QComboBox* CbxSelection = nullptr;
    QPushButton *BtnParametrer = nullptr, *BtnDefautEntete = nullptr;
    QWidget* PnlValeurs = nullptr;
    QLabel *LblValX = nullptr, *LblValY = nullptr, *LblValPolice = nullptr, *LblValTaille = nullptr,
           *LblValCouleur = nullptr, *LblValGras = nullptr, *LblValItalique = nullptr,
           *LblValSouligne = nullptr, *LblValVisible = nullptr, *LblValFige = nullptr;
    std::array<QWidget*, 5> lignesPolice_{}; // the rows of the value panel that only texts have
    QLabel* LogoEdt = nullptr;
    QFrame* LigneVerticalImg = nullptr;
    std::map<QString, QLabel*> societe_; // the twenty company labels, by section
    TCadreApercu *PnlEntete = nullptr, *PnlLignes = nullptr, *PnlAdresse = nullptr, *PnlImgFond = nullptr,
                 *PnlRCSRM = nullptr, *PnlCommentaire = nullptr;
    std::array<QLabel*, 5> colonnes_{}, valeurs_{};
    QLabel *LblReference = nullptr, *LblRefDocument = nullptr, *LblCommentaire = nullptr,
           *LblNomDocument = nullptr, *ImgPaye = nullptr;
};
