#include "catalogue/core/ImportArticles.h"

#include "common/core/UPaiCom1.h"
#include "db/BasePrincipale.h"
#include "db/procedures/Catalogue.h"
#include "db/procedures/Imports.h"
#include "platform/core/DatePicture.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/Database.h"
#include "platform/data/DbTypes.h"
#include "platform/office/Workbook.h"
#include "platform/os/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace import_articles {

const QString kTirets(75, QLatin1Char('-'));
const QString kImpossible = QStringLiteral(" - Importation de cette ligne impossible");
const QString kBiens = QStringLiteral("Biens");
const QString kServices = QStringLiteral("Services");

// The engine's codes of a connection that is gone: the run cannot go on.
bool connexionPerdue(const EDatabaseError& e) {
    const auto* moteur = dynamic_cast<const EDBEngineError*>(&e);
    if (!moteur)
        return false;
    // network error, read and write errors on the network, connection lost, shutdown
    for (long code : {335544721L, 335544726L, 335544727L, 335544741L, 335544528L, 335545069L})
        if (moteur->hasGdsCode(code))
            return true;
    return false;
}

// "T" for "Oui", "F" for "Non", whatever the case and the blanks around; nothing otherwise.
std::optional<QString> ouiNon(const QString& cellule) {
    const QString t = cellule.trimmed();
    if (t.compare(QLatin1String("Oui"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("T");
    if (t.compare(QLatin1String("Non"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("F");
    return std::nullopt;
}

QString tf(bool b) {
    return b ? QStringLiteral("T") : QStringLiteral("F");
}

// The task log, open for the whole run; a line it cannot write stops the run.
class Journal {
public:
    explicit Journal(const QString& chemin) : fichier_(chemin) {}
    void ligne(const QString& texte) {
        if (!fichier_.isOpen()) {
            const QFileInfo info(fichier_.fileName());
            QDir().mkpath(info.absolutePath());
            if (!fichier_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
                throw EImportArticlesInterrompu(QStringLiteral("le journal ") +
                                                QDir::toNativeSeparators(fichier_.fileName()) +
                                                QStringLiteral(" ne peut être écrit"));
        }
        const QByteArray octets = (texte + QLatin1Char('\n')).toUtf8();
        if (fichier_.write(octets) != octets.size() || !fichier_.flush())
            throw EImportArticlesInterrompu(QStringLiteral("le journal ") +
                                            QDir::toNativeSeparators(fichier_.fileName()) +
                                            QStringLiteral(" ne peut être écrit"));
    }

private:
    QFile fichier_;
};

// What the checks read, loaded once for the run.
struct References {
    QSet<QString> articles;
    QSet<QString> fournisseurs;
    QHash<QString, QStringList> fournisseursParNom;
    QSet<QString> familles;
    QSet<QString> sousFamilles;            // the codes, whatever their family
    QSet<QPair<QString, QString>> couples; // family, sub-family

    References() {
        TSQuery q;
        q.SetDatabaseName(kNomBasePrincipale);
        const auto lire = [&q](const QString& sql, const std::function<void()>& chaque) {
            q.SetSQL(sql);
            q.Open();
            for (q.First(); !q.Eof(); q.Next())
                chaque();
            q.Close();
        };
        lire(QStringLiteral("SELECT ART_CODE FROM ARTICLES"),
             [&] { articles.insert(q.Field(0).AsString()); });
        lire(QStringLiteral("SELECT FOU_CODE, FOU_RAISOC FROM FOURNISSEUR"), [&] {
            fournisseurs.insert(q.Field(0).AsString());
            fournisseursParNom[q.Field(1).AsString()] << q.Field(0).AsString();
        });
        lire(QStringLiteral("SELECT CODE_FAMILLE FROM FAMILLE"),
             [&] { familles.insert(q.Field(0).AsString()); });
        lire(QStringLiteral("SELECT CODE_FAMILLE, CODE_SOUS_FAMILLE FROM SOUS_FAMILLE"), [&] {
            sousFamilles.insert(q.Field(1).AsString());
            couples.insert({q.Field(0).AsString(), q.Field(1).AsString()});
        });
    }
};

class Import {
public:
    Import(const ColonnesImportArticles& c, const QVector<QStringList>& feuille, const QString& log)
        : c_(c), feuille_(feuille), log_(log) {}
    CompteursImportArticles executer(const SuiviImportArticles& suivi);

private:
    QString cellule(int colonne) const {
        const QStringList& l = feuille_[ligne_];
        return colonne > 0 && colonne <= l.size() ? l[colonne - 1] : QString();
    }
    QString numero() const { return QString::number(ligne_ + 1); }
    void erreur(const QString& texte) {
        log_.ligne(QStringLiteral("Erreur ligne : ") + numero() + texte);
        ++n_.erreurs;
        valide_ = false;
    }
    void ligne();
    Bdd::IMPORT_PRODUITS_Entrees entrees();
    std::optional<QString> fournisseur(const QString& cellule);
    void sommaire();

    const ColonnesImportArticles& c_;
    const QVector<QStringList>& feuille_;
    Journal log_;
    std::optional<References> refs_;
    CompteursImportArticles n_;
    int ligne_ = 0;
    bool valide_ = true;
    // What the checks resolved for the row.
    QString fournisseurLigne_, familleLigne_, sousFamilleLigne_;
};

// The supplier of a cell: its first 7 characters as a code, else its name from the 11th
// character on (the list shows "code - name"); an error logged when none or several match.
std::optional<QString> Import::fournisseur(const QString& brute) {
    const QString t = brute.trimmed();
    if (t.isEmpty())
        return QString(); // no supplier
    const QString code = StrFill(t.left(7), 7);
    if (refs_->fournisseurs.contains(code))
        return code;
    const QStringList codes = refs_->fournisseursParNom.value(t.mid(10));
    if (codes.size() == 1)
        return codes.front();
    erreur(
        codes.isEmpty()
            ? QStringLiteral(
                  " Le fournisseur présent dans le fichier Excel est inconnu d'Brevalis ME, veuillez "
                  "créer vos fournisseurs avant de lancer l'import") +
                  kImpossible
            : QStringLiteral(" Plusieurs fournisseurs avec cette valeur sont connus d'Brevalis ME, veuillez "
                             "saisir dans le fichier Excel un fournisseur unique") +
                  kImpossible);
    return std::nullopt;
}

void Import::ligne() {
    valide_ = true;
    fournisseurLigne_.clear();
    familleLigne_.clear();
    sousFamilleLigne_.clear();
    const QString reference = cellule(c_.code);
    if (reference.trimmed().isEmpty())
        erreur(QStringLiteral(" La référence Articles/Prestations est obligatoire") + kImpossible);
    else if (reference.size() > 15)
        erreur(QStringLiteral(" La longeur de la référence Articles/Prestations ") + reference +
               QStringLiteral(" ne peut être supérieure à 15 caractères") + kImpossible);
    if (cellule(c_.libCourt).trimmed().isEmpty())
        erreur(QStringLiteral(" Le libellé court est obligatoire") + kImpossible);
    if (c_.type) {
        const QString type = cellule(c_.type);
        if (type != kBiens && type != kServices)
            erreur(QStringLiteral(" La valeur du type de produit doit être Biens ou Services") + kImpossible);
    }
    if (c_.prixAchat && !NombreImport(cellule(c_.prixAchat)))
        erreur(QStringLiteral(" La valeur du prix d'achat (valeur numérique attendue) est incorrecte") +
               kImpossible);
    if (c_.fournisseur) {
        if (const auto f = fournisseur(cellule(c_.fournisseur)))
            fournisseurLigne_ = *f;
    }
    if (c_.refFournisseur && cellule(c_.refFournisseur).trimmed().size() > 100)
        erreur(QStringLiteral(" La longueur de la référence fournisseur est supérieure à la limite de 100 "
                              "caractères, ") +
               kImpossible);
    if (c_.libTarif && cellule(c_.libTarif).trimmed().size() > 60)
        erreur(
            QStringLiteral(" La longueur du libellé du tarif est supérieur à la limite de 60 caractères, ") +
            kImpossible);
    if (c_.gestionStock && !ouiNon(cellule(c_.gestionStock)))
        erreur(QStringLiteral(
                   " Valeur incorrecte pour la colonne Gestion de stock. Valeur attendue : Oui ou Non") +
               kImpossible);
    if (c_.alerteStock && !ouiNon(cellule(c_.alerteStock)))
        erreur(
            QStringLiteral(" Valeur incorrecte pour la colonne Alerte stock. Valeur attendue : Oui ou Non") +
            kImpossible);
    if (c_.stockLimite && !NombreImport(cellule(c_.stockLimite)))
        erreur(QStringLiteral(" La valeur du stock limite (valeur numérique attendue) est incorrecte") +
               kImpossible);
    bool familleValide = false;
    if (c_.famille) {
        const QString famille = cellule(c_.famille).trimmed();
        if (famille.size() > 7)
            erreur(QStringLiteral(" La longueur du code famille est supérieur à 7 caractères") + kImpossible);
        else if (!famille.isEmpty() && !refs_->familles.contains(famille))
            erreur(QStringLiteral(
                       " Le code famille n'existe pas, veuillez créer les codes dans l'application avant "
                       "l'importation des articles attachés à cette famille") +
                   kImpossible);
        else {
            familleLigne_ = famille;
            familleValide = !famille.isEmpty();
        }
    }
    if (c_.sousFamille) {
        const QString sous = cellule(c_.sousFamille).trimmed();
        if (sous.size() > 7)
            erreur(QStringLiteral(" La longueur du code sous-famille est supérieur à 7 caractères") +
                   kImpossible);
        else if (!sous.isEmpty()) {
            if (!familleValide)
                erreur(QStringLiteral(
                           " Le code famille doit être renseigné si le code sous-famille est valorisé") +
                       kImpossible);
            else if (!refs_->sousFamilles.contains(sous))
                erreur(QStringLiteral(
                           " Le code sous-famille n'existe pas, veuillez créer les codes dans "
                           "l'application avant l'importation des articles attachés à cette famille") +
                       kImpossible);
            else if (!refs_->couples.contains({familleLigne_, sous}))
                erreur(QStringLiteral(
                           " Le couple famille/sous-famille n'existe pas, veuillez créer les codes dans "
                           "l'application avant l'importation des articles attachés à cette famille") +
                       kImpossible);
            else
                sousFamilleLigne_ = sous;
        }
    }
    if (c_.prixVente && !NombreImport(cellule(c_.prixVente)))
        erreur(QStringLiteral(" La valeur du prix de vente (valeur numérique attendue) est incorrecte") +
               kImpossible);
    if (!valide_)
        return;

    ++n_.traites;
    const Bdd::IMPORT_PRODUITS_Entrees e = entrees();
    Bdd::IMPORT_PRODUITS_Sorties r;
    try {
        r = Bdd::IMPORT_PRODUITS(e);
    } catch (const EDatabaseError& err) {
        if (connexionPerdue(err))
            throw;
        // The call is undone whole by the engine; the run goes on.
        log_.ligne(QStringLiteral("Une erreur s'est produite sur la ligne ") + numero() +
                   QStringLiteral(" - ") + reference.trimmed() + QStringLiteral(" - ") +
                   (c_.designation ? cellule(c_.designation) : QString()) + QLatin1Char(' ') + err.message());
        ++n_.erreurs;
        return;
    }
    if (r.OK == QLatin1String("F")) {
        log_.ligne(QStringLiteral(
                       "Une erreur s'est produite sur la ligne, plusieurs articles possède le même libellé "
                       "de tarif, importation impossible, ligne : ") +
                   numero());
        ++n_.erreurs;
    } else if (r.RESULTAT == QLatin1String("I")) {
        ++n_.crees;
        refs_->articles.insert(*e.ART_CODE);
    } else {
        ++n_.majs;
    }
}

// The inputs of the row: a field without column keeps the stored value of an existing article
// (no input) and takes its default for a new one.
Bdd::IMPORT_PRODUITS_Entrees Import::entrees() {
    const QString code = cellule(c_.code).trimmed();
    const bool creation = !refs_->articles.contains(code);
    // The value of a field: its cell when it has a column, else the default of a creation.
    const auto champ = [&](int colonne, const auto& depuisCellule,
                           const auto& defaut) -> std::optional<std::decay_t<decltype(defaut)>> {
        if (colonne)
            return depuisCellule(cellule(colonne));
        if (creation)
            return defaut;
        return std::nullopt;
    };
    const auto texte = [](const QString& s) { return s.trimmed(); };
    const auto montant = [](const QString& s) { return NombreImport(s).value_or(0); };
    Bdd::IMPORT_PRODUITS_Entrees e;
    e.ART_CODE = code;
    if (creation || c_.libCourt)
        e.LIB_COURT = cellule(c_.libCourt).trimmed().left(100);
    if (c_.designation)
        e.DESIGNATION = cellule(c_.designation);
    else if (c_.designationParLibelle)
        e.DESIGNATION = cellule(c_.libCourt);
    else if (creation)
        e.DESIGNATION = QString();
    e.TYPE_ARTICLE = champ(c_.type, texte, c_.typeDefaut);
    e.PRIX_ACHAT = champ(c_.prixAchat, montant, c_.prixAchatDefaut);
    if (c_.fournisseur)
        e.FOU_CODE = fournisseurLigne_;
    else if (creation)
        e.FOU_CODE = c_.fournisseurDefaut.left(7).trimmed();
    e.ART_REF_FOU = champ(c_.refFournisseur, texte, QString());
    const auto stock = [](const QString& s) { return ouiNon(s).value_or(QStringLiteral("F")); };
    e.ART_GESTION_STOCK = champ(c_.gestionStock, stock, tf(c_.gestionStockDefaut));
    e.ART_ALERTE_STOCK =
        champ(c_.alerteStock, stock,
              c_.alerteStockDefaut ? e.ART_GESTION_STOCK.value_or(QStringLiteral("F")) : QStringLiteral("F"));
    e.ART_STOCK_LIMITE = champ(c_.stockLimite, montant, c_.stockLimiteDefaut);
    e.QUANTITE_STOCK = c_.quantiteStock ? montant(cellule(c_.quantiteStock)) : 0.0;
    e.PRIX_BRUT = champ(c_.prixVente, montant, c_.prixVenteDefaut);
    if (c_.libTarif) {
        const QString lib = cellule(c_.libTarif).trimmed();
        // A blank label is the default's for a new article, the default tariff for another.
        if (!lib.isEmpty())
            e.ART_TAR_LIB = lib;
        else if (creation)
            e.ART_TAR_LIB = c_.libTarifDefaut;
    } else if (creation) {
        e.ART_TAR_LIB = c_.libTarifDefaut;
    }
    e.UNITE = champ(c_.unite, texte, QString());
    if (c_.famille)
        e.FAMILLE = familleLigne_;
    else if (creation)
        e.FAMILLE = QString();
    if (c_.sousFamille)
        e.SOUS_FAMILLE = sousFamilleLigne_;
    else if (creation)
        e.SOUS_FAMILLE = QString();
    if (c_.prixUnique)
        e.PRIX_REVIENT = e.PRIX_ACHAT;
    else if (c_.rattacherPrixAchat) {
        if (c_.prixAchatTarif)
            e.PRIX_REVIENT = NombreImport(cellule(c_.prixAchatTarif));
        else
            e.PRIX_REVIENT = c_.prixAchatTarifDefaut;
    }
    return e;
}

void Import::sommaire() {
    log_.ligne(QString());
    log_.ligne(QStringLiteral("Nombre d'articles/prestations dans le fichier : %1").arg(n_.total));
    log_.ligne(QStringLiteral("Nombre d'articles/prestations créés           : %1").arg(n_.crees));
    log_.ligne(QStringLiteral("Nombre d'articles/prestations mis à jour      : %1").arg(n_.majs));
    log_.ligne(QStringLiteral("Nombre d' erreurs dans le fichier importé     : %1").arg(n_.erreurs));
    log_.ligne(QStringLiteral("Nombre d'articles/prestations traités         : %1").arg(n_.traites));
    log_.ligne(QString());
    log_.ligne(kTirets);
    log_.ligne(core::dateTimeText(Clock::now()) +
               QStringLiteral(" FIN DU TRAITEMENT D'IMPORT DES ARTICLES / PRESTATIONS"));
    log_.ligne(kTirets);
}

CompteursImportArticles Import::executer(const SuiviImportArticles& suivi) {
    const int premiere = c_.entete ? 1 : 0;
    const int derniere = int(feuille_.size()) - 1;
    n_.total = std::max(0, derniere - premiere + 1);
    TDatabase* db = Session::FindDatabase(kNomBasePrincipale);
    if (!db)
        throw EImportArticlesInterrompu(QStringLiteral("la base de données n'est pas ouverte"));
    // A caller's own transaction is left to it.
    const bool propre = !db->InTransaction();
    try {
        log_.ligne(kTirets);
        log_.ligne(core::dateTimeText(Clock::now()) +
                   QStringLiteral(" DEBUT DU TRAITEMENT D'IMPORT DES ARTICLES / PRESTATIONS"));
        log_.ligne(kTirets);
        if (propre)
            db->StartTransaction();
        refs_.emplace();
        for (ligne_ = premiere; ligne_ <= derniere; ++ligne_) {
            ligne();
            if (suivi) {
                const int fait = ligne_ - premiere + 1;
                suivi(n_, n_.total <= 1 ? 100 : int(std::lround(fait * 100.0 / n_.total)));
            }
        }
        // The tariffs' elements by the catalogue's rule, for the rows written and every other.
        Bdd::MAJ_MARGES_ARTICLES({.PU3DEC = tf(c_.troisDecimales), .ART_PU_UNIQUE = tf(c_.prixUnique)});
        if (propre)
            db->Commit();
    } catch (...) {
        QString message;
        try {
            throw;
        } catch (const EImportArticlesInterrompu& e) {
            message = e.message();
        } catch (const EDatabaseError& e) {
            message = e.message();
        } catch (const std::exception& e) {
            message = QString::fromLocal8Bit(e.what());
        } catch (...) {
            message = QStringLiteral("erreur inconnue");
        }
        if (propre && db->InTransaction()) {
            try {
                db->Rollback();
            } catch (...) {
            }
        }
        try {
            sommaire();
            log_.ligne(MessageImportInterrompu(message));
        } catch (...) {
        }
        throw EImportArticlesInterrompu(message);
    }
    sommaire();
    return n_;
}

} // namespace import_articles

using namespace import_articles;

std::optional<DepartImportArticles> ControleDepartImportArticles(const ColonnesImportArticles& c) {
    if (!c.code)
        return DepartImportArticles{
            QStringLiteral("Vous devez renseigner un numéro de colonne pour la référence de "
                           "vos articles/prestations, importation impossible"),
            QStringLiteral("SEArtCode")};
    if (!c.libCourt)
        return DepartImportArticles{
            QStringLiteral("Vous devez renseigner un numéro de colonne pour la description "
                           "de vos articles/prestations, importation impossible"),
            QStringLiteral("SEDescr")};
    if (!c.type && c.typeDefaut.isEmpty())
        return DepartImportArticles{
            QStringLiteral(
                "Vous devez renseigner un numéro de colonne (ou un type par défaut) pour le type de "
                "produit de vos articles/prestations, importation impossible"),
            QStringLiteral("SETypeArt")};
    if (!c.prixVente && !(c.prixVenteDefaut > 0))
        return DepartImportArticles{
            QStringLiteral("Vous devez renseigner un numéro de colonne (ou un prix de vente "
                           "par défaut) pour vos articles/prestations"),
            QStringLiteral("SEPrixVente")};
    return std::nullopt;
}

CompteursImportArticles ImporterArticles(const ColonnesImportArticles& colonnes,
                                         const QVector<QStringList>& feuille, const QString& cheminLog,
                                         const SuiviImportArticles& suivi) {
    Import import(colonnes, feuille, cheminLog);
    return import.executer(suivi);
}

QString BilanImportArticles(int erreurs) {
    if (erreurs == 0)
        return QStringLiteral("Traitement Terminé avec succès");
    return QStringLiteral("Traitement Terminé - ") +
           core::formatFloat(QStringLiteral("### ##0;### ##0;0"), erreurs) +
           (erreurs == 1 ? QStringLiteral(" erreur détectée") : QStringLiteral(" erreurs détectées"));
}

std::optional<double> NombreImport(const QString& texte) {
    QString t = texte.trimmed();
    t.remove(QLatin1Char(' '));
    t.remove(QChar(0x00A0));
    t.remove(QChar(0x202F));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString MessageImportInterrompu(const QString& message) {
    return QStringLiteral("Traitement interrompu, aucun article/prestation n'a été importé : ") + message;
}

std::optional<QVector<QStringList>> LireClasseurArticles(const QString& chemin, bool entete,
                                                         QString& erreur) {
    QVector<QStringList> feuille;
    try {
        feuille = office::ReadImportSheet(chemin);
    } catch (const office::EWorkbookError&) {
        erreur =
            QStringLiteral("Le fichier <B>") + QFileInfo(chemin).fileName() +
            QStringLiteral("</B> n'est pas un classeur Excel lisible (xlsx ou xls), importation impossible");
        return std::nullopt;
    }
    // Blank rows at the end of the sheet are no rows to import.
    while (!feuille.isEmpty() && std::all_of(feuille.back().cbegin(), feuille.back().cend(),
                                             [](const QString& s) { return s.trimmed().isEmpty(); }))
        feuille.removeLast();
    if (feuille.size() <= (entete ? 1 : 0)) {
        erreur = QStringLiteral("Le fichier ne contient aucune ligne à importer");
        return std::nullopt;
    }
    return feuille;
}
