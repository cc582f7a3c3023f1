#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <any>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// Objects of the layers above, known here by name only.
class TMdBaseFactDev;
class TEntreprise;
class TParamEdt;
class TParamGeneraux;
class TPrefixe;
class TChemins;
class TParamImp;
class TParamMEP;
class TParamScan;
class TParamFidelite;
class TParamTailleLogo;
class TParamEntite;
struct TIconesMenu;
class IBoitesMessages;
class ITexteRiche;
class IAttente;
class IMessagerieLocale;
class IServicesCotisations;
class IServicesLivres;
class IServicesMessagerie;
class IServicesBanques;
class IServicesDocuments;
class IServicesPrincipale;
class IServicesReglements;
class IServicesUrssaf;
class QWidget;
class TDatabase;
namespace rpt {
class PrinterPort;
}

// The objects a context owns, each with the deleter of its own type (taken where the object was
// made, so that the context needs no definition of it). Freed on release: the other objects in
// reverse order of creation, then the settings objects in their order of creation, last of all,
// so that nothing freed before them is left holding a setting.
class OwnedObjects {
public:
    OwnedObjects() = default;
    OwnedObjects(OwnedObjects&& other) noexcept;
    OwnedObjects& operator=(OwnedObjects&& other) noexcept;
    ~OwnedObjects();
    OwnedObjects(const OwnedObjects&) = delete;
    OwnedObjects& operator=(const OwnedObjects&) = delete;

    template <class T> T* adopt(std::unique_ptr<T> object, bool setting) {
        items_.reserve(items_.size() + 1); // may throw: the object is still the caller's then
        T* raw = object.release();
        items_.push_back({raw, [](void* p) { delete static_cast<T*>(p); }, setting});
        return raw;
    }
    void release();

private:
    struct Item {
        void* object;
        void (*destroy)(void*);
        bool setting;
    };
    std::vector<Item> items_;
};

// Every program-wide value of the main program: each subsystem's values in its own part (the
// common services' central data module and document state, the books' fiscal year, the settings
// objects, the main window's, the start-up's and the set-up wizard's values), and the services and
// seams the rules reach the windows and the system through.
//
// There is one context, AppContext, at a fixed address. The program's names for its members
// (WExercice, MdBaseFactDev, ParamGene…) are references to them, declared in the units that
// own each name (MBaseFactDev.h, Numerotation.h, TParamGeneraux.h…): `WExercice = id;` writes
// the member, and the rules need nothing passed to reach it. A test swaps the whole state aside and
// back (tests/support/ContextGuard.h); the references keep pointing at the same object, which
// then holds the test's state.
//
// No data module of a window is here: a window's data comes to it from its opener (the client
// card gets the client list's module), never through the context.
//
// The settings objects belong to the settings subsystem, above the common services: those read
// them through these pointers and the objects' inline read accessors, so they include the
// settings' headers but never link the settings. The start-up creates the ten of them before
// anything reads them, and stops when one cannot be loaded: a reader counts on them.
struct ApplicationContext {
    // The common services (common/core): the central data module, created by the start-up and
    // owned by the context (adopt); the current document type; the trace log.
    struct Commun {
        TMdBaseFactDev* MdBaseFactDev = nullptr;
        QString WTypeDoc; // current document type, set by the document openers
        bool WArretAppli = false;
        bool WModeTrace = false;
        QString WFichierTrace;
        bool WErreurMiseAJour = false;
    } commun;

    // The books: the current fiscal year.
    struct Livres {
        int WExercice = 0; // current fiscal year (ID of EXERCICES), 0 when none is chosen
        QDate WDtDebEx;    // its start
        QDate WDtFinEx;    // its end
    } livres;

    // The settings objects, created by the start-up and owned by the context (adoptSetting); the
    // trading entity of the document being printed, made by the layouts (none at start-up); the
    // manual numbering they set.
    struct Parametres {
        TEntreprise* ParamEnt = nullptr;
        TParamEdt* ParamEdt = nullptr;
        TParamGeneraux* ParamGene = nullptr;
        TPrefixe* ParamPref = nullptr;
        TChemins* ParamChem = nullptr;
        TParamImp* ParamImp = nullptr;
        TParamMEP* ParamMEP = nullptr;
        TParamScan* ParamScan = nullptr;
        TParamFidelite* ParamFid = nullptr;
        TParamTailleLogo* ParamTailleLogo = nullptr;
        std::shared_ptr<TParamEntite> ParamEntite;
        // The numbering settings read: numbers of the type typed by hand (TPrefixe), client codes
        // typed by hand (TParamGeneraux).
        bool WSaisieManuelleFA = false;
        bool WSaisieManuelleDV = false;
        bool WSaisieManuelleAC = false;
        bool WSaisieManuelleAV = false;
        bool WSaisieManuelleAA = false;
        bool WSaisieManuelleBC = false;
        bool WSaisieManuelleCF = false;
        bool WSaisieManuelleCO = false;
        bool WSaisieManuelleCli = false;
    } parametres;

    // The printed documents (printing): what the print actions hand the document layouts: print
    // as a duplicate; the stamp of the first, second or last reminder (at most one set, all
    // cleared after the output); the page count of the last counting preparation of a document.
    struct Impression {
        bool WDuplicata = false;
        bool WPremiereRelance = false;
        bool WSecondeRelance = false;
        bool WDerniereRelance = false;
        int WNbPages = 0;
    } impression;

    // The main window: what the dashboard shows and the screen it is laid out for.
    struct Principale {
        // A window changed what the dashboard and the gauges show: list windows clear it when they
        // are made, entry windows set it after a save or a deletion (common/core/ServicesPrincipale.h).
        bool WMajTdB = false;
        int WHauteurEcran = 0;
        int WLargeurEcran = 0;
        bool WTdbMasque = false;
        double WRatioHauteur = 1;
        double WRatioLargeur = 1;
    } principale;

    // The start-up's (mainwindow/core/Demarrage.h) and the start of the day's
    // (mainwindow/core/ControlesDemarrage.h).
    struct Demarrage {
        bool WNouveautes = false;    // the user declined the news window
        bool WNouveautesSAP = false; // and the personal-services notice
        QString WDerniereVersion;    // line 1 of the version file
        QString WNomInstalleur;      // line 2: the installer's base name
    } demarrage;

    // The companion program's (companion/core): its start-up's state, the URSSAF services and what
    // its main window's close runs.
    struct Compagnon {
        bool WErreur = false;   // a step stopped the start-up
        bool WTestConn = false; // the version file was downloaded
        QString Version;        // its first line
        // The URSSAF API's client (companion/core/ServicesUrssaf.h), registered by its subsystem;
        // unset: the commands that need it stay disabled and the status refresh does nothing.
        std::shared_ptr<IServicesUrssaf> servicesUrssaf;
        // What the main window's close does before the program ends (the backup), registered at
        // start-up; unset: nothing.
        std::function<void()> fermeturePrincipale;
    } compagnon;

    // The first-run set-up wizard's answers (common/core/GlobalesFinParametrage.h).
    struct Installation {
        QString WInfoClientCP;
        QString WInfoClientMail;
        int WInfoClientTrouve = -1;
        QString WInfoClientSecteur;
        // A backup was restored or an older edition's data taken over: the program must be started
        // again before it shows its main window.
        bool WDonneesImportees = false;
    } installation;

    // What the rules ask of the windows (message boxes; hourglass and waiting windows): the
    // window kit installs its own at start-up, tests the message seam. Unset, a box goes to the
    // standard error output and no hourglass nor waiting window shows.
    std::shared_ptr<IBoitesMessages> messageBoxes;
    std::shared_ptr<IAttente> waiting;
    // The reader of the documents' rich texts (common/core/TexteRiche.h), which the window kit
    // installs; unset, a simple reader without Qt Gui.
    std::shared_ptr<ITexteRiche> richText;
    // The social contributions' services (common/core/ServicesCotisations.h), registered by their
    // subsystem at start-up; unset: they do nothing.
    std::shared_ptr<IServicesCotisations> servicesCotisations;
    // The books' services (common/core/ServicesLivres.h), registered likewise.
    std::shared_ptr<IServicesLivres> servicesLivres;
    // The mailing route (common/core/ServicesMessagerie.h), registered by the mail subsystem.
    std::shared_ptr<IServicesMessagerie> servicesMessagerie;
    // The account pickers of the payments (common/core/ServicesBanques.h), registered likewise.
    std::shared_ptr<IServicesBanques> servicesBanques;
    // The attached documents of a record (common/core/ServicesDocuments.h), registered by the
    // documents' windows.
    std::shared_ptr<IServicesDocuments> servicesDocuments;
    // The payment dialogs of the sales documents (common/core/ServicesReglements.h), registered
    // by the payments subsystem.
    std::shared_ptr<IServicesReglements> servicesReglements;
    // The main window's services (common/core/ServicesPrincipale.h), while it exists.
    std::shared_ptr<IServicesPrincipale> servicesPrincipale;
    // The windows other subsystems open by name (common/ui/Ouvreurs.h), registered at start-up;
    // each takes what its caller gives it (empty when nothing).
    std::map<QString, std::function<void(QWidget* parent, const std::any& donnees)>> ouvreurs;

    // Seams, each giving the system's own behaviour while unset.
    QDateTime fixedNow;                   // the clock stopped at this moment; invalid: it runs
    rpt::PrinterPort* printers = nullptr; // the printers; null: the system's (made, and owned, on first use)
    std::optional<bool> internetState;    // the connection state reported; unset: the system's
    QString kelvostFolder;  // the folder the vendor library is loaded from; empty: the program's
    QString norvalisFolder; // the folder the name-check library is loaded from; empty: the program's
    // The file the PDF printer produced, asked of the user; unset: the open-file dialog.
    std::function<QString(const QString& titre, const QString& dossier)> pdfFileChoice;
    // A folder shown in the desktop's file manager (the batch of a year's documents opens the
    // invoices' one); unset: the desktop's own, through QDesktopServices.
    std::function<void(const QString& dossier)> openFolder;
    // The folder chosen in the folder dialog of the settings windows; unset: the dialog.
    std::function<QString(QWidget* parent, const QString& titre, const QString& dossier)> folderChoice;
    // The picture file chosen for the company logo; unset: the open-picture dialog.
    std::function<QString(QWidget* parent)> pictureChoice;
    // A link followed from a rich text (already checked to be a web or mail address); unset: the
    // desktop's browser or mail program.
    std::function<void(const QString& adresse)> openLink;
    // The file chosen to attach to a record; unset: the open-file dialog.
    std::function<QString(QWidget* parent)> documentFileChoice;
    // A document or a folder handed to the desktop's program for it (already checked to be a
    // plain file or a folder); unset: the desktop's own opening. False when it failed.
    std::function<bool(const QString& chemin)> openPath;
    // The backup file of "Restauration manuelle"; unset: the open-file dialog.
    std::function<QString(QWidget* parent)> restoreFileChoice;
    // The file an import reads (an older edition's database, a workbook of clients); unset: the
    // open-file dialog.
    std::function<QString(QWidget* parent, const QString& titre, const QString& dossier)> importFileChoice;
    // What a restore does to the program's connections; unset: closes every open one, then opens
    // them again.
    std::function<void()> closeConnections;
    std::function<void()> openConnections;
    IMessagerieLocale* localMail = nullptr; // the mail data module, while it exists
    // The session: the connections open in this context, in the order they were opened.
    std::vector<TDatabase*> openDatabases;
    // How data-aware controls report a failure raised while they write; unset: the log.
    std::function<void(const std::exception&)> dataAwareErrors;
    bool terminated = false;                // the application was asked to terminate
    std::function<void()> terminateHandler; // what that does besides; unset: leave every event loop
    std::optional<int> screenWidth;         // the screen's width in pixels; unset: the primary screen's
    // What the main window offers the settings dialogs while it exists: laying its icon bar out
    // again with the flags chosen, and giving its menu bar the look of a style index. Unset:
    // nothing to lay out.
    std::function<void(const TIconesMenu&)> layoutIconBar;
    std::function<void(int)> applyMenuStyle;

    // Takes ownership of an object the context holds (a data module): freed in reverse order of
    // creation. Returns the object, for the member that names it.
    template <class T> T* adopt(std::unique_ptr<T> object) { return owned.adopt(std::move(object), false); }
    // The same for a settings object: freed after everything else, in order of creation.
    template <class T> T* adoptSetting(std::unique_ptr<T> object) {
        return owned.adopt(std::move(object), true);
    }
    // Frees what the context owns, in the order above, and clears the members that name objects.
    void release();

    OwnedObjects owned;
};

// The program's one context.
extern ApplicationContext AppContext;
