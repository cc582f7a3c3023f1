// Renders every window of the gallery into a folder (scripts/gallery.sh): gallery [FOLDER] [--jeu],
// on the small sample below, or with --jeu on the sample business of the fixtures (two years).
#include "common/core/ConfigBDE.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/VclDeriv.h"
#include "common/ui/PlacementFenetres.h"
#include "db/CreationBase.h"
#include "gallery/Galerie.h"
#include "mainwindow/ui/ProgrammeBrevalisME.h"
#include "platform/data/DbTypes.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/os/DatabaseLocation.h"
#include "platform/os/WorkFolder.h"
#include "settings/core/ObjetsParametres.h"
#include "support/EcranHorsEcran.h"
#include "support/fixture/JeuDonnees.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScopeGuard>
#include <QSettings>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

// A small business with a few of everything the windows list.
const char* const kDonnees = R"sql(
INSERT INTO ENTREPRISE (ENT_RAISOC, ENT_MAIL, ENT_SIRET, ENT_AUTO_ENTREPRENEUR, ACTIVITE)
  VALUES ('Atelier Lune', 'contact@atelier-lune.fr', '73282932000074', 'T', 2);
INSERT INTO PARAM_GENE_APPLI (ID, APP_BULLE_AIDE, OPE_CONF_SUPP, PREF_CLI_NB, NUM_DEP_CLI, MENU_STYLE,
  SAISIE_REFERENCE, CHARTTYPE) VALUES (1, 'T', 'T', 5, 1, 13, 'T', 'CtBar');
INSERT INTO PREFIXE (ID, PREF_FACT, PREF_DEV, PREF_BDC, PREF_BDC_FOU, PREF_CONTRAT, DF_DUR_VAL_DEV)
  VALUES (1, 'FA-AAAA-', 'DV-AAAA-', 'BC-AAAA-', 'CF-AAAA-', 'CO-AAAA-', 30);
INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT)
  VALUES (1, '2024-01-01', '2024-12-31', 'F', 'T');
INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC, ACTIF, COD_CIV) VALUES ('C0001', 'L''ÉPICERIE DU COIN', 'T', 'PP');
INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC, ACTIF, COD_CIV) VALUES ('C0002', 'DUPONT & FILS', 'T', 'EI');
INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC, ACTIF, COD_CIV) VALUES ('C0003', 'MARTIN Sophie', 'T', 'EI');
INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC, ACTIF, COD_CIV) VALUES ('C0004', 'BOULANGERIE DES HALLES', 'T', 'EI');
INSERT INTO CLI_ADR (CLI_CODE, CLI_CP, CLI_VILLE) VALUES ('C0001', '75011', 'Paris');
INSERT INTO CLI_ADR (CLI_CODE, CLI_CP, CLI_VILLE) VALUES ('C0002', '69001', 'Lyon');
INSERT INTO CLI_ADR (CLI_CODE, CLI_CP, CLI_VILLE) VALUES ('C0003', '13001', 'Marseille');
INSERT INTO CLI_ADR (CLI_CODE, CLI_CP, CLI_VILLE) VALUES ('C0004', '33000', 'Bordeaux');
INSERT INTO CLI_SAP (CLI_CODE, STATUT_DP) VALUES ('C0001', 'OK');
INSERT INTO CLI_SAP (CLI_CODE, STATUT_DP) VALUES ('C0002', 'KO');
INSERT INTO FOURNISSEUR (FOU_CODE, FOU_RAISOC) VALUES ('F0001', 'PAPETERIE CENTRALE');
INSERT INTO FOURNISSEUR (FOU_CODE, FOU_RAISOC) VALUES ('F0002', 'BOIS ET VERNIS DU SUD');
INSERT INTO FOU_ADR (FOU_CODE, FOU_CP, FOU_VILLE) VALUES ('F0001', '75001', 'Paris');
INSERT INTO FOU_ADR (FOU_CODE, FOU_CP, FOU_VILLE) VALUES ('F0002', '34000', 'Montpellier');
INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_RAISOC, DF_REF, DF_DATE)
  VALUES ('FA-2024-00011', 'FA', 'DUPONT & FILS', 'Commande 18', '2024-03-04');
INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_RAISOC, DF_REF, DF_DATE)
  VALUES ('FA-2024-00012', 'FA', 'L''ÉPICERIE DU COIN', 'Vitrine', '2024-03-12');
INSERT INTO FOU_BDC (DF_NUM, DF_TYPE, FOU_RAISOC, DF_REF, DF_DATE)
  VALUES ('CF-2024-00003', 'CF', 'BOIS ET VERNIS DU SUD', 'Vernis mat', '2024-02-20');
INSERT INTO ACHAT (ID_EXERCICE, ID, AC_DATE, AC_REF, AC_MONTANT) VALUES (1, 1, '2024-01-05', 'Loyer janvier', 500);
INSERT INTO ACHAT (ID_EXERCICE, ID, AC_DATE, AC_REF, AC_MONTANT) VALUES (1, 2, '2024-01-18', 'Encre', 20.9);
INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_REF, RC_MONTANT)
  VALUES (1, 1, 1, '2024-03-15', 'Règlement FA-2024-00011', 1336.5);
INSERT INTO SAUVEGARDE (DATE_SVG, CHEMIN, NOM_FIC, VERSION_APP, VERSION_MOT)
  VALUES ('2024-03-01 18:30', '/home/atelier/BRV-AE/', 'FACTDEV_20240301_183000.fbk', '2024-Update-3.08', '2024-Update-3.08');
INSERT INTO SAUVEGARDE (DATE_SVG, CHEMIN, NOM_FIC, VERSION_APP, VERSION_MOT)
  VALUES ('2024-03-08 18:45', '/home/atelier/BRV-AE/', 'FACTDEV_20240308_184500.fbk', '2024-Update-3.08', '2024-Update-3.08');
)sql";

// Runs the event loop for three spells of 30 ms, about 90 ms in total, so that the show, layout
// and paint events queued by a new window or a page change are handled before its picture is
// taken. A plain sleep would block the thread and deliver none of them.
void gmAttendre() {
    for (int i = 0; i < 3; ++i) {
        QEventLoop boucle;
        QTimer::singleShot(30, &boucle, &QEventLoop::quit);
        boucle.exec();
    }
}

// The page's own name, else its tab's caption without accents nor blanks.
QString gmNomPage(QWidget* page, const QString& onglet) {
    if (!page->objectName().isEmpty())
        return page->objectName();
    QString nom;
    // Form D splits an accented letter into its base letter and a combining mark; the mark is
    // neither letter nor digit and falls out, so "Général" gives "General" and "Devis / BdC" gives
    // "DevisBdC". Captions that differ only in what is dropped end up with the same name.
    for (const QChar c : onglet.normalized(QString::NormalizationForm_D))
        if (c.isLetterOrNumber() && c.unicode() < 128)
            nom += c;
    return nom;
}

// The window as the user sees it: its content under a title band with its caption, since the
// offscreen platform draws no frame.
QImage gmImage(QWidget* w) {
    const QPixmap contenu = w->grab();
    const int bande = 26;
    // Two extra columns and one extra row leave a one-pixel border of the fill colour around the
    // band and the content: a 400 × 300 content makes a 402 × 327 image. The band covers rows 1 to
    // 25, and the content starts right under it at row 26.
    QImage image(contenu.width() + 2, contenu.height() + bande + 1, QImage::Format_RGB32);
    image.fill(QColor(0x9a, 0x9a, 0xa0));
    QPainter p(&image);
    p.fillRect(QRect(1, 1, contenu.width(), bande - 1), QColor(0xe8, 0xe8, 0xec));
    QFont f = w->font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(10, 1, contenu.width() - 20, bande - 1), Qt::AlignVCenter | Qt::AlignLeft,
               w->windowTitle());
    p.drawPixmap(1, bande, contenu);
    return image;
}

// QImage picks the format from the file's extension. The result is a bool so that gmRendre can add
// it to its count: a failed save adds 0 and the remaining pages are still attempted.
bool gmEnregistrer(QWidget* w, const QString& fichier) {
    const bool ok = gmImage(w).save(fichier);
    if (!ok)
        std::fprintf(stderr, "galerie : impossible d'écrire %s\n", qPrintable(fichier));
    return ok;
}

// The windows that do not fit the screen: whose minimum size exceeds its available area, or that
// opened beyond it.
QStringList g_tropGrandes;
// gmVerifierEcran fills both lists while the windows are rendered, and main prints them at the
// end. What they hold is a report and does not change the exit code.
QStringList g_horsEcran;

// Must run once the window has been shown and its events handled, because its frame geometry is
// read here. A window can land in both lists, as the two checks are independent.
void gmVerifierEcran(const EntreeGalerie& e, QWidget* w) {
    const QRect zone = ZoneDisponible(w);
    // An empty size means that there is nothing to report. When MinimumAvantDefilement gives a
    // size, the entry is marked "défile", as in "(minimum 1400 × 700, défile)"; otherwise
    // TailleMinimale is asked for, and then only if the window is larger than the screen, and the
    // mark is left out.
    QSize m = MinimumAvantDefilement(w);
    if (m.isEmpty() && PlusGrandeQueLEcran(w))
        m = TailleMinimale(w);
    if (!m.isEmpty())
        g_tropGrandes << QStringLiteral("%1 (minimum %2 × %3%4)")
                             .arg(e.classe)
                             .arg(m.width())
                             .arg(m.height())
                             .arg(MinimumAvantDefilement(w).isEmpty() ? QString()
                                                                      : QStringLiteral(", défile"));
    // The whole frame has to lie inside the available area; one edge sticking out by a pixel is
    // enough to list the window.
    if (!zone.contains(w->frameGeometry()))
        g_horsEcran << QStringLiteral("%1 (%2 × %3)")
                           .arg(e.classe)
                           .arg(w->frameGeometry().width())
                           .arg(w->frameGeometry().height());
}

// The images of one window; how many were written.
int gmRendre(const EntreeGalerie& e, const QString& dossier) {
    // An entry with an image function draws itself: no window is shown, no title band is added and
    // the screen is not checked. A null image is reported in the same way as a failed save.
    if (e.image) {
        const QImage image = e.image();
        const QString fichier = dossier + e.classe + QStringLiteral(".png");
        if (image.isNull() || !image.save(fichier)) {
            std::fprintf(stderr, "galerie : impossible d'écrire %s\n", qPrintable(fichier));
            return 0;
        }
        return 1;
    }
    // The window belongs to this call and is destroyed on return, also when an exception leaves
    // it, so one entry's window is gone before the next is created.
    std::unique_ptr<QWidget> w = e.creer();
    w->show();
    gmAttendre();
    // Checked once, on the page the window opens with, before the loops below switch pages.
    gmVerifierEcran(e, w.get());
    const QString base = dossier + e.classe;
    if (e.pager.isEmpty())
        return gmEnregistrer(w.get(), base + QStringLiteral(".png")) ? 1 : 0;
    int n = 0;
    // The pager is looked up by object name at any depth, first as a tab widget and then as a
    // stacked widget. Pages whose names come out equal would write to the same file and still be
    // counted separately.
    if (auto* onglets = w->findChild<QTabWidget*>(e.pager)) {
        for (int i = 0; i < onglets->count(); ++i) {
            onglets->setCurrentIndex(i);
            // The newly current page needs its own events handled before it is grabbed, or the
            // picture could show it before its layout is done.
            gmAttendre();
            n += gmEnregistrer(w.get(),
                               base + '-' + gmNomPage(onglets->widget(i), onglets->tabText(i)) + ".png");
        }
    } else if (auto* pages = w->findChild<QStackedWidget*>(e.pager)) {
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            gmAttendre();
            // Stacked pages have no caption to fall back on, so an unnamed page takes its position
            // counted from 1: the third one ends in "-3.png".
            n += gmEnregistrer(w.get(),
                               base + '-' + gmNomPage(pages->widget(i), QString::number(i + 1)) + ".png");
        }
    } else {
        std::fprintf(stderr, "galerie : %s n'a pas de pages nommées %s\n", qPrintable(e.classe),
                     qPrintable(e.pager));
    }
    return n;
}

} // namespace

// Prepares a private environment and database, renders the entries one after the other, then
// prints the report. Returns 2 for an unusable screen size, 1 when the preparation fails or a
// window throws, and 0 otherwise.
int main(int argc, char** argv) {
    // The screen the windows open on: 1366 × 768 unless "--ecran LxH" says otherwise.
    QSize taille(1366, 768);
    // Read from argv because the screen has to be known before QApplication exists. The bound i +
    // 1 < argc ignores a trailing "--ecran" without a value, which leaves the default; if the
    // option is repeated, the last value counts.
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--ecran")
            taille = EcranHorsEcran::Lire(QString::fromLocal8Bit(argv[i + 1]));
    if (taille.isEmpty()) {
        std::fprintf(stderr, "galerie : écran attendu sous la forme 1366x768\n");
        return 2;
    }
    // Comes before QApplication, whose constructor loads the platform and its screens. Being
    // declared first, it is also destroyed after the application.
    const EcranHorsEcran ecran(taille);
    QApplication app(argc, argv);
    InstallerPlacementFenetres();
    QStringList args = app.arguments().mid(1);
    const bool jeu = args.removeAll(QStringLiteral("--jeu")) > 0;
    // Takes out the option with its value so that the first argument left is the folder: "--ecran
    // 1024x768 out" leaves "out". When the option stands last, size minus index is 1 and the
    // minimum keeps the removal inside the list.
    if (const qsizetype i = args.indexOf(QStringLiteral("--ecran")); i >= 0)
        args.remove(i, std::min<qsizetype>(2, args.size() - i));
    // The final slash is required, since gmRendre appends the file names directly to this string.
    const QString dossier =
        QDir(!args.isEmpty() ? args.first() : QStringLiteral("build/gallery")).absolutePath() +
        QLatin1Char('/');
    if (!QDir().mkpath(dossier)) {
        std::fprintf(stderr, "galerie : impossible de créer le dossier %s\n", qPrintable(dossier));
        return 1;
    }
    // A work folder and settings key of its own: nothing of the user's is read or written.
    QTemporaryDir travail;
    // Both variables have to be set before the database location and the settings are first used
    // below. The temporary folder is declared before the database objects, so it is removed after
    // they are destroyed.
    qputenv("BRV_HOME", QFile::encodeName(travail.path() + QStringLiteral("/home")));
    qputenv("BRV_SETTINGS_DIR", QFile::encodeName(travail.path() + QStringLiteral("/settings")));
    // No box may wait for an answer while the windows are made.
    MessageSeam::install();
    // On every return from here on, locals are undone in reverse order: the global module pointer
    // is cleared, the module and then the database are destroyed, AppContext is released, and the
    // temporary folder goes last.
    const auto liberation = qScopeGuard([] { AppContext.release(); });
    TSDataBase db;
    std::unique_ptr<TMdBaseFactDev> central;
    const auto sansModule = qScopeGuard([] { MdBaseFactDev = nullptr; });
    try {
        if (jeu) {
            CreerBaseJeuDonnees({.contrats = 5});
        } else {
            CreerBaseDonneesSiAbsente(DatabaseLocation::location());
        }
        OuvrirBasePrincipale(db);
        // The sample rows go in before the parameter objects and the central module are created,
        // so that these start on a filled database. The fixture business needs no script here.
        if (!jeu)
            db.Connection().executeScript(QString::fromUtf8(kDonnees));
        UserSettings::open()->setValue(QStringLiteral("icones/Article"), QStringLiteral("Oui"));
        CreerObjetsParametres();
        central = std::make_unique<TMdBaseFactDev>();
        // The global pointer does not own the module; central does, and sansModule clears the
        // pointer before central is destroyed.
        MdBaseFactDev = central.get();
    } catch (const EDatabaseError& e) {
        std::fprintf(stderr, "galerie : base d'exemple impossible : %s\n", qPrintable(e.message()));
        return 1;
    } catch (const EAbort&) {
        std::fprintf(stderr, "galerie : paramètres d'exemple impossibles\n");
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "galerie : %s\n", e.what());
        return 1;
    }
    // The sample's one fiscal year, or the open year of the sample business.
    WExercice = jeu ? 2 : 1;
    // These bounds serve both samples and match the EXERCICES row of the small one, 2024-01-01 to
    // 2024-12-31.
    WDtDebEx = QDate(2024, 1, 1);
    WDtFinEx = QDate(2024, 12, 31);
    // A fixed clock keeps dates in the pictures the same from run to run. 18 March 2024 lies
    // within the fiscal year and after the small sample's latest row, the receipt of 15 March.
    AppContext.fixedNow = QDateTime(QDate(2024, 3, 18), QTime(10, 0));
    // The program's windows known by name, as Brevalis_ME registers them, so that the entries and
    // icons that open them show enabled and the others disabled, as the user sees them; but
    // opening nothing while the gallery draws, and with no service of another subsystem showing
    // its boxes.
    {
        // Copies taken before the registration and put back after it, so that whatever it installs
        // in these two places is undone while the window names stay registered.
        const auto cotisations = AppContext.servicesCotisations;
        const auto livres = AppContext.servicesLivres;
        InstallerFenetresBrevalisME();
        // The reference is needed to replace the openers inside the map; the names remain as keys,
        // so looking one up still succeeds.
        for (auto& [nom, ouvreur] : AppContext.ouvreurs)
            ouvreur = [](QWidget*, const std::any&) {};
        AppContext.servicesCotisations = cotisations;
        AppContext.servicesLivres = livres;
    }

    int images = 0;
    bool echec = false;
    // Each entry has its own try block, so a window that throws does not stop the following ones.
    // Images it had written before throwing stay on disk but are missing from the count, because
    // gmRendre did not return.
    for (const EntreeGalerie& e : FenetresGalerie()) {
        try {
            images += gmRendre(e, dossier);
        } catch (const std::exception& ex) {
            // A database error carries its text as a QString from message(); other exceptions are
            // reported through what().
            const auto* erreur = dynamic_cast<const EDatabaseError*>(&ex);
            std::fprintf(stderr, "galerie : %s : %s\n", qPrintable(e.classe),
                         erreur ? qPrintable(erreur->message()) : ex.what());
            echec = true;
        }
    }
    // Boxes that MessageSeam recorded instead of waiting for an answer are listed on stderr, to
    // show which windows wanted to say something.
    for (const MessageSeam::Shown& s : MessageSeam::shown())
        std::fprintf(stderr, "galerie : message affiché : %s\n", qPrintable(s.text));
    const QString nomEcran = QStringLiteral("%1x%2").arg(taille.width()).arg(taille.height());
    if (g_tropGrandes.isEmpty())
        std::printf("galerie : écran %s : aucune fenêtre dont la taille minimale dépasse l'écran\n",
                    qPrintable(nomEcran));
    for (const QString& f : g_tropGrandes)
        std::printf("galerie : écran %s : taille minimale plus grande que l'écran : %s\n",
                    qPrintable(nomEcran), qPrintable(f));
    if (g_horsEcran.isEmpty())
        std::printf("galerie : écran %s : toutes les fenêtres s'ouvrent dans l'écran\n",
                    qPrintable(nomEcran));
    for (const QString& f : g_horsEcran)
        std::printf("galerie : écran %s : ouverte hors de l'écran : %s\n", qPrintable(nomEcran),
                    qPrintable(f));
    std::printf("galerie : %d images dans %s\n", images, qPrintable(dossier));
    return echec ? 1 : 0;
}
