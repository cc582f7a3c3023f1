#pragma once
// The pages of the settings window (TFrmParametrage): what a page knows of the window, the base
// of the pages, one class per page (or per kind of page: the four legal-mentions pages, the
// languages and the trading entities), and the building blocks of their controls. Each page
// builds its controls and holds its behaviour; the window shows one at a time and tells it when
// it comes to the front (Entrer).
#include "common/core/QrSigma.h"
#include "common/ui/AdresseRecherche.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/ControlesLies.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <array>
#include <initializer_list>
#include <optional>

class QStackedWidget;
class TEditeurPied;
class TMdParametrage;

// What a page of the settings window knows of the window.
class IFenetrePages {
public:
    virtual ~IFenetrePages() = default;
    // The settings data module the window edits.
    virtual TMdParametrage* Module() const = 0;
    // The stack of the pages: their parent.
    virtual QStackedWidget* Pages() const = 0;
    // The working copies of the twelve document folders, in the order of TChemins, saved with the
    // company record.
    virtual std::array<QString, 12>& CheminsSaisis() = 0;
    // Another page's entry step (the password page shows the period choice's state).
    virtual void EntrerPage(int page) = 0;
    // Puts the tree on the node of that caption.
    virtual void MontrerNoeud(const QString& texte) = 0;
};

// A page of the settings window. Its controls are found by their component names in the whole
// window (C<T>("EdRaisoc")), as the checks of the settings module name them.
class TPageParametrage : public QWidget {
    Q_OBJECT
public:
    explicit TPageParametrage(IFenetrePages& fenetre);

    // The page comes to the front: its entry step.
    virtual void Entrer() {}

protected:
    template <class T> T* C(const char* nom) const {
        return window()->findChild<T*>(QString::fromLatin1(nom));
    }
    void ecrire(TDataSet* ds, const char* colonne, const QVariant& valeur);
    void entrepriseEnEdition();
    void activer(std::initializer_list<const char*> noms, bool actif);
    // The folder dialog for one of the working folders, shown in the label named.
    void choisirDossier(int index, const char* libelle);

    IFenetrePages& fenetre_;
    TMdParametrage* md_;
    std::array<QString, 12>& FCheminsSaisis;
};

// "Coordonnées" (0): the company's name, phones, mail, head office and invoicing address.
class TPageParamCoord : public TPageParametrage {
    Q_OBJECT
public:
    explicit TPageParamCoord(IFenetrePages& fenetre);
    void Entrer() override;
    void ActiverAdrFacturation(bool actif);
    AdresseRecherche& AdresseSiege() { return adrSiege_; }
    AdresseRecherche& AdresseFacturation() { return adrFact_; }
    // The look-up of the field the focus leaves.
    void SortieChamp(const RequetesCodesPostaux& r, QObject* objet, QEvent* e);

private:
    AdresseRecherche adrSiege_, adrFact_;
    bool FChoixListeSiege = false, FChoixListeFact = false;
};

// "Immatriculation" (1): SIRET, SIREN, NAF and the registers.
class TPageParamImmatriculation : public TPageParametrage {
    Q_OBJECT
public:
    explicit TPageParamImmatriculation(IFenetrePages& fenetre);
    void Entrer() override { reglesImmatriculation(); }

private:
    void reglesImmatriculation();
};

// "Activités" (2): the kind of activity and its detail, the company's situation, the ACRE, the
// flat-rate tax option, the SSI attachment and the tourist tax.
class TPageParamActivite : public TPageParametrage {
    Q_OBJECT
public:
    explicit TPageParamActivite(IFenetrePages& fenetre);
    void Entrer() override { AfficherActivite(); }
    void AfficherActivite();
    // The page's exit: stores the code; false (the message shown) when no valid one.
    bool AdvActiviteExit();

    // Activity letter and states of the page.
    QString WLettreActivite;
    bool WBiensRSI = false, WServicesRSI = false, WLiberalRSI = false, WBiensCIPAV = false,
         WLiberalCIPAV = false, WDom = false, WProfReglementee = false, WSSI = false;
};

// "Logo / Couleurs" (3): the logo, its size and preview, the documents' colours.
class TPageParamLogo : public TPageParametrage {
    Q_OBJECT
public:
    explicit TPageParamLogo(IFenetrePages& fenetre);
    void Entrer() override { AfficherTailleLogo(); }
    void AfficherTailleLogo();
    void chargerApercu();
    // The colour selector of that type reports a colour.
    bool Couleur(int type) const { return couleurs_[size_t(type)].has_value(); }

private:
    void etapesLogo(int largeur, int hauteur);
    void couleurChoisie(int type, int index);
    void choixCouleur(int type, int index);

    std::array<std::optional<QColor>, 7> couleurs_;
    bool apercuLogo_ = false;
};

// "Numérotation" (4): the numbering patterns and prefixes.
class TPageParamNumerotation : public TPageParametrage {
    Q_OBJECT
public:
    explicit TPageParamNumerotation(IFenetrePages& fenetre);
    void Entrer() override { AfficherNumerotation(); }
    void AfficherNumerotation();
};

// "Mentions Légales" of quotes (5), invoices (6), orders (7) and contracts (25): the footer in
// rich text with its toolbar.
class TPageParamMentions : public TPageParametrage {
    Q_OBJECT
public:
    TPageParamMentions(IFenetrePages& fenetre, int page);
    // The footer's printed height.
    int Hauteur() const;

private:
    TEditeurPied* editeur_;
};

// "CAPE" (8): the contract supporting the business project.
class TPageParamCAPE : public TPageParametrage {
    Q_OBJECT
public:
    explicit TPageParamCAPE(IFenetrePages& fenetre);
    void Entrer() override { AfficherCAPE(); }
    void AfficherCAPE();
    void ActiverCAPE(bool actif);
    AdresseRecherche& Adresse() { return adrCAPE_; }

private:
    AdresseRecherche adrCAPE_;
    bool FChoixListeCAPE = false;
};

// "Services à la Personne" (9).
class TPageParamSP : public TPageParametrage {
    Q_OBJECT
public:
    explicit TPageParamSP(IFenetrePages& fenetre);
    void Entrer() override { AfficherConnexionUrssaf(); }

private:
    void AfficherConnexionUrssaf();
};

// "Mot de passe" (10).
class TPageParamMDP : public TPageParametrage {
    Q_OBJECT
public:
    explicit TPageParamMDP(IFenetrePages& fenetre);
    void Entrer() override { AfficherMotDePasse(); }

private:
    void AfficherMotDePasse();
};

// "Sauvegarde / Restauration" (11).
class TPageParamSvgRest : public TPageParametrage {
    Q_OBJECT
public:
    explicit TPageParamSvgRest(IFenetrePages& fenetre);
    void Entrer() override { AfficherSauvegarde(); }

private:
    void AfficherSauvegarde();
};

// "Editions" (12): margins, fonts and the printed parts.
class TPageParamEditionGeneral : public TPageParametrage {
    Q_OBJECT
public:
    explicit TPageParamEditionGeneral(IFenetrePages& fenetre);
    void Entrer() override { AfficherEdition(); }

private:
    void AfficherEdition();
};

// "Editions / PDF" (13): the documents' folders.
class TPageParamPDF : public TPageParametrage {
    Q_OBJECT
public:
    explicit TPageParamPDF(IFenetrePages& fenetre);
    void Entrer() override { AfficherCheminsPDF(); }

private:
    void AfficherCheminsPDF();
};

// What the assistants of the languages and of the trading entities (TFrmLangueEtape1,
// TFrmEntites, registered by the set-up) are opened on: the settings module, whose current row of
// QrLanguage or QrEntites the page has appended ("Créer": creation) or put into edit ("Modifier").
struct SaisieListeParametrage {
    TMdParametrage* module;
    bool creation;
};

// "Editions / Multi-lingue" (14) and "Multi-Entités commerciales" (24): a list created and
// modified in its own assistant.
class TPageParamListe : public TPageParametrage {
    Q_OBJECT
public:
    TPageParamListe(IFenetrePages& fenetre, bool entites);
    void Entrer() override { etatsListe(entites_); }
    // The entity may be deleted (no document, purchase or schedule names it); says why not.
    bool VerifSuppEntite();

private:
    void etatsListe(bool entites);
    // "Créer" (creation) or "Modifier": the row appended or put into edit, then the assistant.
    void ouvrirAssistant(bool creation);

    bool entites_;
    bool FCreationLangue = false, FCreationEntite = false;
};

// "Options générales" (15): the dashboard's period, the costs and the Excel folder.
class TPageParamDivers : public TPageParametrage {
    Q_OBJECT
public:
    explicit TPageParamDivers(IFenetrePages& fenetre);
    void Entrer() override { AfficherChoixPeriode(); }

private:
    void AfficherChoixPeriode();
};

// "Assurance RC PRO" (16).
class TPageParamAssurance : public TPageParametrage {
    Q_OBJECT
public:
    explicit TPageParamAssurance(IFenetrePages& fenetre);
    void Entrer() override { AfficherAssurance(); }
    void ActiverAssurance(bool actif);

private:
    void AfficherAssurance();
};

// "Edition / Paramétrage impression" (17).
class TPageParamImpression : public TPageParametrage {
    Q_OBJECT
public:
    explicit TPageParamImpression(IFenetrePages& fenetre);
    void Entrer() override { AfficherChoixImpression(); }

private:
    void AfficherChoixImpression();
};

// "Indemnités kilométriques" (18): the method and the mileage scale.
class TPageParamIK : public TPageParametrage {
    Q_OBJECT
public:
    explicit TPageParamIK(IFenetrePages& fenetre);
    void Entrer() override { AfficherParamIK(); }
    void AfficherParamIK();
};

// "Scanner" (19).
class TPageParamScanner : public TPageParametrage {
    Q_OBJECT
public:
    explicit TPageParamScanner(IFenetrePages& fenetre);
    void Entrer() override;
};

// "Programme fidelité" (20): the two loyalty rules.
class TPageParamFidelite : public TPageParametrage {
    Q_OBJECT
public:
    explicit TPageParamFidelite(IFenetrePages& fenetre);
    void Entrer() override { AfficherFidelite(); }

private:
    void ActiverFidelite(int regle, bool actif);
    void AfficherFidelite();
};

// The promotion page (21), empty.
class TPageParamPromotion : public TPageParametrage {
    Q_OBJECT
public:
    explicit TPageParamPromotion(IFenetrePages& fenetre);
};

// "Editions / Mise en page" (22).
class TPageParamMiseEnPage : public TPageParametrage {
    Q_OBJECT
public:
    explicit TPageParamMiseEnPage(IFenetrePages& fenetre);
    void Entrer() override { AfficherMiseEnPage(); }

private:
    void AfficherMiseEnPage();
};

// "Options - Articles / Devis / Bdc / Factures..." (23).
class TPageParamDivers2 : public TPageParametrage {
    Q_OBJECT
public:
    explicit TPageParamDivers2(IFenetrePages& fenetre);
    void Entrer() override;
};

// "Compléments d'informations" (26): the lines over the invoices and the manager.
class TPageParamComplement : public TPageParametrage {
    Q_OBJECT
public:
    explicit TPageParamComplement(IFenetrePages& fenetre);
    void Entrer() override;
    // The manager's title from the company record.
    void AfficherCivilite();
};

namespace PagesParametrage {

enum class Filtre { Libre, Chiffres, PlusChiffres, Majuscules, Nombre };

// A bound edit with its maximum length and key filter; Enter moves to the next control.
inline TDBAdvEdit* champ(QWidget* parent, const char* nom, TDataSource* ds, const char* colonne, int longueur,
                         Filtre filtre = Filtre::Libre, const QString& indication = {}) {
    TDBAdvEdit* e = ControlesLies::edit(parent, nom, ds, colonne);
    if (longueur > 0)
        e->setMaxLength(longueur);
    switch (filtre) {
    case Filtre::Chiffres:
        e->setEditType(TAdvEditType::etValidChars);
        e->ValidChars = QStringLiteral("0123456789");
        break;
    case Filtre::PlusChiffres:
        e->setEditType(TAdvEditType::etValidChars);
        e->ValidChars = QStringLiteral("+0123456789");
        break;
    case Filtre::Majuscules:
        e->setEditType(TAdvEditType::etUppercase);
        break;
    case Filtre::Nombre:
        e->setEditType(TAdvEditType::etFloat);
        break;
    case Filtre::Libre:
        break;
    }
    if (!indication.isEmpty())
        e->setPlaceholderText(indication);
    e->setProperty("entreeSuivant", true);
    return e;
}

inline QCheckBox* caseChamp(QWidget* parent, const char* nom, const QString& texte, TDataSource* ds,
                            const char* colonne) {
    // "&" is shown as written, not taken as a shortcut mark.
    QCheckBox* c = ControlesLies::caseLiee(
        parent, nom, QString(texte).replace(QLatin1Char('&'), QStringLiteral("&&")), ds, colonne);
    c->setProperty("entreeSuivant", true);
    return c;
}

// A label with a component name, for the labels the page rules enable or rename.
inline QLabel* etiquette(QWidget* parent, const char* nom, const QString& texte) {
    return ControlesLies::libelle(parent, nom, texte);
}

inline QLabel* titre(QWidget* parent, const QString& texte) {
    auto* l = new QLabel(QStringLiteral("<b>%1</b>").arg(texte.toHtmlEscaped()), parent);
    return l;
}

} // namespace PagesParametrage
