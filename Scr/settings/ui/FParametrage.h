#pragma once
#include "common/ui/Form.h"
#include "settings/core/FenetreParametrage.h"
#include "settings/ui/FParametragePages.h"

#include <QPointer>
#include <array>

class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TDataSet;
class TMdParametrage;

// "Paramétrage": the general settings window, a tree of topics and 27 pages edited through the
// data module TMdParametrage, whose posting of the company record is the save. Each page is a class
// of its own (FParametragePages.h); the window shows one at a time, tells it when it comes to the
// front, and offers the pages the module and what they share (IFenetrePages).
class TFrmParametrage : public TForm, public IFenetreParametrage, public IFenetrePages {
    Q_OBJECT
public:
    explicit TFrmParametrage(int page = 0, QWidget* parent = nullptr);
    ~TFrmParametrage() override;

    TMdParametrage* MdParametrage() const { return md_; }

    // IFenetreParametrage
    EtatFenetreParametrage Etat() const override;
    void MontrerControle(const QString& page, const QString& controle) override;
    void ActiverControle(const QString& nom, bool actif) override;
    void AfficherActivite() override;

    // IFenetrePages
    TMdParametrage* Module() const override { return md_; }
    QStackedWidget* Pages() const override { return AdvPrincipale; }
    std::array<QString, 12>& CheminsSaisis() override { return FCheminsSaisis; }
    void EntrerPage(int page) override;
    void MontrerNoeud(const QString& texte) override;

    // The title of each page when it becomes active (empty: the title is kept).
    static QString TitrePage(int page);
    int PageActive() const;
    void ActiverPage(int page);
    // The activity page and its states.
    TPageParamActivite* PageActivite() const { return activite_; }

    QTreeWidget* TreeView;
    QStackedWidget* AdvPrincipale;
    QPushButton* BtnFermer;
    QPushButton* BtnEnregistrer;
    QPushButton* BtnAnnuler;

    int FPage;

public slots:
    void BtnEnregistrerClick();
    void BtnAnnulerClick();
    void BtnFermerClick();
    void TreeViewClick();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    template <class T> T* C(const char* nom) const { return findChild<T*>(QString::fromLatin1(nom)); }
    template <class T> T* ajouter(int index, T* page);
    void construire();
    void construireArbre();
    void AdvPrincipaleChange(int page);
    void FormShow();
    void chaineTabulation(std::initializer_list<const char*> noms);

    TMdParametrage* md_ = nullptr;
    std::array<TPageParametrage*, 27> pages_{};
    TPageParamCoord* coord_ = nullptr;
    TPageParamActivite* activite_ = nullptr;
    TPageParamLogo* logo_ = nullptr;
    TPageParamNumerotation* numerotation_ = nullptr;
    TPageParamCAPE* cape_ = nullptr;
    TPageParamAssurance* assurance_ = nullptr;
    TPageParamComplement* complement_ = nullptr;
    std::array<TPageParamMentions*, 4> mentions_{}; // quotes, invoices, orders, contracts
    std::array<QString, 12> FCheminsSaisis;
    bool fermeture_ = false;
    bool dansActivite_ = false;
};

// The one settings window (cleared when it closes).
extern QPointer<TFrmParametrage> FrmParametrage;
