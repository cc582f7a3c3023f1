/*
 * Feeds a sheet of text cells to the IMPORT_CLIENTS procedure, one call for each accepted row, and
 * writes a log of refusals and remarks. ControleDepartImport checks the column choice first;
 * ImporterClients then builds an Import, whose executer() walks the rows and commits them in
 * batches. For each row, ligne() reads and checks the cells, adresse() and contact() resolve their
 * blocks, and appeler() sends the result. These methods share the current row index, the refusal
 * flag and the counters. Lookup lists and automatic codes are kept for the whole run, so rows must
 * be handled one after another.
 */
#include "clients/core/ImportClients.h"

#include "common/core/LogTaches.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/Numerotation.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "common/core/UPaiCom1.h"
#include "db/BasePrincipale.h"
#include "db/procedures/Imports.h"
#include "platform/core/DatePicture.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/Database.h"
#include "platform/data/DbTypes.h"
#include "platform/office/Workbook.h"
#include "platform/os/Clock.h"
#include "settings/objects/TParamGeneraux.h"

#include <QHash>
#include <QSet>
#include <cmath>

namespace import_clients {

// Frames the opening and closing banners of a run in the log.
const QString kTirets(75, QLatin1Char('-'));
// Rows written between two commits.
constexpr int kLotImport = 200;
// Shown in messages only: the matching uses the lists in groupeCivilite(), so a spelling added
// there must be added here too. The closing blank keeps the list apart from the cell value that
// the messages append.
const QString kListeCivilites =
    QStringLiteral("MONSIEUR, M, M., MR, MR.,MADEMOISELLE, MLE, MLE., MLLE, MADAME, MME, ME.,ME ");

// Carries no stored value, because clients and contacts number the same civilities differently:
// ligne() and contact() each translate the group into their own scale.
enum class GroupeCivilite { Monsieur, Mademoiselle, Madame, Aucun };

// The whole cell must equal one of the spellings once trimmed and upper-cased: " mlle " gives
// Mademoiselle, while a title followed by a name gives Aucun, as does a blank cell.
GroupeCivilite groupeCivilite(const QString& cellule) {
    const QString c = cellule.trimmed().toUpper();
    if (QStringList{"MONSIEUR", "M", "M.", "MR", "MR."}.contains(c))
        return GroupeCivilite::Monsieur;
    if (QStringList{"MADEMOISELLE", "MLE", "MLE.", "MLLE"}.contains(c))
        return GroupeCivilite::Mademoiselle;
    if (QStringList{"MADAME", "MME", "ME.", "ME"}.contains(c))
        return GroupeCivilite::Madame;
    return GroupeCivilite::Aucun;
}

// A phone as the import passes it: blanks, ".", "-", "_" and "/" removed.
QString nettoyerTelephone(QString t) {
    // Other characters stay and count in the length checks: "01.02 03-04/05" becomes the 10
    // characters "0102030405", but a number starting with "+33" keeps its plus sign and comes out
    // longer than 10.
    static const QString retires = QStringLiteral(" .-_/");
    t.removeIf([](QChar c) { return retires.contains(c); });
    return t;
}

// A town written as La Poste writes it: upper case without accents.
QString villeReference(const QString& ville) {
    // Form D splits an accented letter into its base letter and a combining mark, and the loop
    // drops the marks: "Saint-Étienne" gives "SAINT-ETIENNE". Hyphens and blanks are kept, so
    // "SAINT ETIENNE" remains a different town.
    const QString d = ville.trimmed().toUpper().normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(d.size());
    for (QChar c : d)
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    return out;
}

// One row of CODE_POSTAUX. pays holds the country code as stored there, which paysCode() turns
// into a name.
struct Commune {
    QString ville, pays;
    int canton = 0;
};

// The reference lists the checks read, each loaded once for the whole run.
class References {
public:
    // Runs when Import is constructed, before the first log line of the run, so a query that fails
    // here stops the import before any row is read.
    References() {
        TSQuery q;
        q.SetSQL(QStringLiteral("SELECT CODE_CIV FROM CIVILITES"));
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            categories_.insert(q.Field(0).AsString());
        q.Close();
        q.SetSQL(QStringLiteral("SELECT LIBELLE FROM PROSPECT"));
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            prospects_.insert(q.Field(0).AsString());
        q.Close();
        q.SetSQL(QStringLiteral("SELECT CODE_ISO, LIB_PAYS FROM PAYS"));
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            const QString lib = q.Field(1).AsString();
            // Keys are trimmed and upper-cased for the search, while the value keeps the spelling
            // of PAYS, which is what the import sends.
            paysIso_.insert(q.Field(0).AsString().trimmed().toUpper(), lib);
            paysLib_.insert(lib.trimmed().toUpper(), lib);
        }
        q.Close();
        // Only the text is set here; communes() opens the query with a postal code when one is
        // first met.
        communes_.SetSQL(QStringLiteral(
            "SELECT VILLE, PAYS, CODE_CANTON FROM CODE_POSTAUX WHERE CODE_POSTAL = :CP ORDER BY VILLE"));
    }

    // Exact comparison: case and surrounding blanks count, on the stored code as on the cell.
    bool categorie(const QString& code) const { return categories_.contains(code); }
    bool prospect(const QString& libelle) const { return prospects_.contains(libelle); }
    // Called after a successful import call, so that the next row with the same label is no longer
    // reported as new.
    void ajouterProspect(const QString& libelle) { prospects_.insert(libelle); }

    // The communes of a postal code, queried once and then served from the cache. An unknown code
    // is cached as an empty list, so it is not queried again. The reference points into cache_ and
    // may be invalidated by the next insertion: use it before asking for another code.
    const QVector<Commune>& communes(const QString& cp) {
        auto it = cache_.find(cp);
        if (it != cache_.end())
            return *it;
        QVector<Commune> liste;
        // The query is shared by the successive lookups and has to be closed before its parameter
        // changes.
        communes_.Close();
        communes_.ParamByName(QStringLiteral("CP")).SetAsString(cp);
        communes_.Open();
        for (communes_.First(); !communes_.Eof(); communes_.Next())
            liste << Commune{communes_.Field(0).AsString(), communes_.Field(1).AsString(),
                             communes_.Field(2).AsInteger()};
        communes_.Close();
        return *cache_.insert(cp, liste);
    }

    // A country by its ISO code or its name, as PAYS writes it; empty when unknown.
    QString pays(const QString& cellule) const {
        // A cell of up to three characters is tried as an ISO code first, so "fr" is looked up as
        // "FR"; when that fails it is still tried as a country name.
        const QString c = cellule.trimmed().toUpper();
        if (c.isEmpty())
            return {};
        if (c.size() <= 3)
            if (const auto it = paysIso_.constFind(c); it != paysIso_.constEnd())
                return *it;
        return paysLib_.value(c);
    }
    // The country of a postal code: the reference holds its ISO code.
    QString paysCode(const QString& code) const {
        // Unlike pays(), an unknown code comes back as it was given instead of empty. A blank one
        // gives an empty string, which lets adresse() turn to the country column.
        const QString c = code.trimmed().toUpper();
        return c.isEmpty() ? QString() : paysIso_.value(c, code);
    }

private:
    QSet<QString> categories_, prospects_;
    // Both lead to the country name, one from the ISO code and the other from the name itself,
    // with upper-case keys.
    QHash<QString, QString> paysIso_, paysLib_;
    // Kept for the whole run, as the same postal codes tend to come back from row to row; empty
    // lists are kept as well.
    QHash<QString, QVector<Commune>> cache_;
    TSQuery communes_;
};

// The client codes the run draws: the next free code once, then stepped; a code taken on another
// workstation meanwhile is passed over.
class CodesAutomatiques {
public:
    // Gives a code that has no row in CLIENT at the time of the query. The search starts after the
    // last code drawn, whether or not its row was imported, so a code given to a row that then
    // failed is not given again in the run.
    QString suivant() {
        const TParamGeneraux* pg = ParamGene;
        // The prefix value is read only when the setting that enables it is on; otherwise codes
        // are stepped with an empty prefix.
        const QString prefixe = pg->PrefCli() ? pg->PrefCliVal() : QString();
        dernier_ = dernier_.isEmpty()
                       ? MdBaseFactDev->NouveauCodeClient()
                       : CodeClientSuivant(prefixe, pg->PrefCliNb(), pg->NumDepCli(), {dernier_});
        existe_.SetSQL(QStringLiteral("SELECT 1 FROM CLIENT WHERE CLI_CODE = :C"));
        // Ends on the first free code: if the candidate is taken and the one after it is free, the
        // query runs twice and the second code is returned.
        for (;;) {
            existe_.Close();
            existe_.ParamByName(QStringLiteral("C")).SetAsString(dernier_);
            existe_.Open();
            const bool pris = !existe_.IsEmpty();
            existe_.Close();
            if (!pris)
                return dernier_;
            dernier_ = CodeClientSuivant(prefixe, pg->PrefCliNb(), pg->NumDepCli(), {dernier_});
        }
    }

private:
    // Empty until the first draw, which is how suivant() knows that it must ask for a fresh code
    // rather than step from the previous one.
    QString dernier_;
    TSQuery existe_;
};

// What one block of address gives the call.
struct AdresseImportee {
    // ville stays empty when no town could be settled, and appeler() relies on that to tell that
    // there is no separate delivery address.
    QString adr1, adr2, lieuDit, bp, cp, ville, pays;
    // Filled for the billing address only, the one whose canton the call sends.
    int canton = 0;
    // inconnue: both address line columns are chosen but blank in this row. forcee: the postal
    // code and town do not form a known pair and the town is kept as typed.
    bool inconnue = false, forcee = false;
};

// One contact block, ready for the call. The default values are those of a contact without any
// column: blank texts, civility 0 and no sending.
struct ContactImporte {
    // An empty or unknown civility is stored as 0, the stored civility of a contact being 0 to 2.
    int civilite = 0;
    // The three phone numbers have been through nettoyerTelephone() and hold at most 10
    // characters; mail is trimmed, and empty when the address was rejected.
    QString nom, fonction, mail, tel, fax, port;
    bool envoi = false;
};

// One run over the sheet: the row being read, its refusal and the counters.
class Import {
public:
    // Columns and sheet are kept by reference and must outlive the object; the log path is copied.
    // Building the object also loads the reference lists from the database.
    Import(const ColonnesImport& c, const QVector<QStringList>& feuille, const QString& log)
        : c_(c), feuille_(feuille), log_(log) {}

    CompteursImport executer(const SuiviImport& suivi);

private:
    // Columns are numbered from 1, and 0 means that the user chose none. A row may hold fewer
    // cells than the sheet has columns: column 3 of a two-cell row reads as empty. Since an
    // unchosen column and a blank cell look alike here, callers test the column number where the
    // difference matters.
    QString cellule(int colonne) const {
        if (colonne <= 0 || ligne_ >= feuille_.size())
            return {};
        const QStringList& l = feuille_[ligne_];
        return colonne - 1 < l.size() ? l[colonne - 1] : QString();
    }
    // Row number counted from 1, as a user reads it: index 0 is logged as 1.
    QString numero() const { return QString::number(ligne_ + 1); }
    // Refuses the current row without leaving the checks, so the log shows its other problems too.
    // The counter goes up once per message: a row with two texts that are too long adds 2. The
    // texts begin with a blank because they directly follow the row number.
    void erreur(const QString& texte) {
        LogLineArticle(log_, QStringLiteral("Erreur ligne : ") + numero() + texte);
        refuse_ = true;
        ++n_.erreurs;
    }
    // Leaves the row importable. With compte false the remark is logged without raising the
    // counter, as for the legal category and a malformed e-mail.
    void info(const QString& texte, bool compte = true) {
        LogLineArticle(log_, QStringLiteral("Information ligne : ") + numero() + texte);
        if (compte)
            ++n_.infos;
    }
    // The limit applies to the cleaned number, while the message shows the cell as typed. A number
    // that is too long is dropped and the rest of the row is still imported.
    QString telephone(int colonne, const QString& debut) {
        if (!colonne)
            return {};
        const QString v = cellule(colonne);
        const QString t = nettoyerTelephone(v);
        if (t.size() > 10) {
            info(debut + v +
                 QStringLiteral(
                     " est supérieure à 10 caractères - La valeur de cette colonne ne sera pas importée "
                     "pour ce client"));
            return {};
        }
        return t;
    }
    AdresseImportee adresse(const ColonnesImport::Bloc& b, bool livraison);
    ContactImporte contact(int n);
    void ligne();
    void appeler(const QString& code, int civilite, const QString& categorie, const QString& raisoc,
                 const QString& activite, const QString& site, const QString& prospect, const QString& tel,
                 const QString& fax, const QString& port, const AdresseImportee& fact,
                 const AdresseImportee& liv, const std::array<ContactImporte, 4>& contacts,
                 const QString& siret, const QString& tva);

    // References to the caller's data, valid for the duration of ImporterClients().
    const ColonnesImport& c_;
    const QVector<QStringList>& feuille_;
    QString log_;
    References refs_;
    CodesAutomatiques codes_;
    // Raised row by row, and partly set back by executer() when a batch cannot be committed.
    CompteursImport n_;
    // Index from 0 of the row being read. The loop of executer() moves it, and cellule() and
    // numero() depend on it.
    int ligne_ = 0;
    // Cleared at the start of each row, set by erreur() and tested once, after the last check.
    bool refuse_ = false;
};

// Reads one address block, then settles its town and country. Problems go through erreur() and
// info(), so the returned value is fit for the call only if the row has not been refused by the
// end of ligne().
AdresseImportee Import::adresse(const ColonnesImport::Bloc& b, bool livraison) {
    AdresseImportee a;
    // The texts are kept with their surrounding blanks, which therefore count in the length limits
    // below.
    a.adr1 = cellule(b.adr1);
    a.adr2 = cellule(b.adr2);
    a.lieuDit = cellule(b.lieuDit);
    a.bp = cellule(b.bp);
    a.cp = cellule(b.cp);
    // A block the user gave no column is not imported (the delivery address then is the billing one).
    if (b.aucune())
        return a;
    const QString liv = livraison ? QStringLiteral(" (livraison)") : QString();
    // Needs both columns: if only one of them was chosen, a blank cell is no unknown address. The
    // early return skips the length checks and the town search, so such a row is not refused for
    // lack of a town, and its town, country and canton stay empty.
    if (b.adr1 && b.adr2 && a.adr1.trimmed().isEmpty() && a.adr2.trimmed().isEmpty()) {
        info(QStringLiteral(" Les lignes d'adresse") + liv +
             QStringLiteral(
                 " ne sont pas renseignée  - La ligne est importée avec un forçage sur adresse inconnue, "
                 "pensez à vérifier votre fichier client"));
        a.inconnue = true;
        return a;
    }
    const QString fin38 =
        QStringLiteral(" ne peut être supérieure à 38 caractères - Importation de cette ligne impossible");
    // Address texts that are too long refuse the whole row rather than being cut or dropped like
    // other fields: 38 characters pass, 39 do not.
    if (a.adr1.size() > 38)
        erreur(QStringLiteral(" La longeur de la ligne d'adresse 1") + liv + QStringLiteral(" du client ") +
               a.adr1 + fin38);
    if (a.adr2.size() > 38)
        erreur(QStringLiteral(" La longeur de la ligne d'adresse 2") + liv + QStringLiteral(" du client ") +
               a.adr2 + fin38);
    if (a.lieuDit.size() > 38)
        erreur((livraison
                    ? QStringLiteral(" La longeur de la ligne d'adresse (lieu dit - livraison) du client ")
                    : QStringLiteral(" La longeur de la ligne d'adresse (lieu dit) du client ")) +
               a.lieuDit + fin38);
    if (a.bp.size() > 15)
        erreur((livraison ? QStringLiteral(
                                " La longeur de la ligne d'adresse (Boite Postale - Livraison) du client ")
                          : QStringLiteral(" La longeur de la ligne d'adresse (Boite Postale) du client ")) +
               a.bp +
               QStringLiteral(
                   " ne peut être supérieure à 15 caractères - Importation de cette ligne impossible"));
    // Kept in a flag because a refused code must neither be looked up nor forced. It then ends in
    // the missing-town branch as well, which logs a second error for the same row.
    const bool cpTropLong = a.cp.size() > 10;
    if (cpTropLong)
        erreur((livraison
                    ? QStringLiteral(" La longeur de la ligne d'adresse (Code Postal - livraison) du client ")
                    : QStringLiteral(" La longeur de la ligne d'adresse (Code Postal) du client ")) +
               a.cp +
               QStringLiteral(
                   " ne peut être supérieure à 10 caractères - Importation de cette ligne impossible"));
    const QString cp = a.cp.trimmed();
    const QString ville = cellule(b.ville).trimmed();
    bool trouve = false;
    if (b.cp && !cpTropLong && !cp.isEmpty()) {
        // No other postal code is asked for while this reference and the pointer taken from it are
        // in use, which keeps both valid.
        const QVector<Commune>& communes = refs_.communes(cp);
        const QString cherchee = villeReference(ville);
        const Commune* prise = nullptr;
        if (!b.ville) {
            // Without a town column a postal code of one commune gives it.
            if (communes.size() == 1)
                prise = &communes.front();
        } else {
            // Compared without case or accents. The loop runs to the end, so if several communes
            // of the code match, the last one in VILLE order is kept.
            for (const Commune& co : communes)
                if (villeReference(co.ville) == cherchee)
                    prise = &co;
        }
        // The town takes the spelling of the reference rather than that of the sheet, and the
        // country comes from the same row. The country column is read further down only if this
        // leaves the country empty.
        if (prise) {
            trouve = true;
            a.ville = prise->ville;
            a.pays = refs_.paysCode(prise->pays);
            // The call has a single canton, that of the billing address.
            if (!livraison)
                a.canton = prise->canton;
        }
    }
    // Both values are present but do not form a known pair: the town is kept as typed and the row
    // goes on, flagged as forced. No country or canton comes from the reference in this case.
    if (!trouve && b.ville && !cp.isEmpty() && !ville.isEmpty() && !cpTropLong) {
        a.forcee = true;
        a.ville = ville;
        info(livraison ? QStringLiteral(
                             " Le couple code postal / ville (Adresse de livraison) n'est pas référencé dans "
                             "l'application  - La ligne est importée avec un forçage sur le code postal, "
                             "pensez à vérifier votre fichier client")
                       : QStringLiteral(
                             " Le couple code postal / ville (Adresse de facturation) n'est pas référencé "
                             "dans Tessaly  - La ligne est importée avec un forçage sur le code postal, "
                             "pensez à vérifier votre fichier client"));
    } else if (a.ville.isEmpty()) {
        // A block with columns must end with a town, for delivery as for billing, or the row is
        // refused. With a town column the usual cause is a blank code or town; without one, it is
        // a code that has no commune or several. A row with blank delivery cells passes only
        // through the unknown-address return above.
        if (b.ville)
            erreur((livraison
                        ? QStringLiteral(" Aucune ville trouvée pour le code postal (Adresse de livraison) ")
                        : QStringLiteral(
                              " Aucune ville trouvée pour le code postal (Adresse de facturation) ")) +
                   a.cp + QStringLiteral(" - Importation de cette ligne impossible"));
        else
            erreur(QStringLiteral(
                       " Aucune ville trouvée pour le code postal (plusieurs communes pour le code postal "
                       "renseigné) - Adresse de ") +
                   (livraison ? QStringLiteral("livraison ") : QStringLiteral("facturation ")) + a.cp +
                   QStringLiteral(" - Importation de cette ligne impossible"));
    }
    // Reached when the pair was not found or its commune has no country. A blank or unknown cell
    // is logged, and the address is imported without a country.
    if (a.pays.isEmpty() && b.pays) {
        const QString v = cellule(b.pays);
        a.pays = refs_.pays(v);
        if (a.pays.isEmpty()) {
            const QString quoi = livraison ? QStringLiteral("livraison") : QStringLiteral("facturation");
            info(QStringLiteral(" Le pays pour l'adresse de ") + quoi +
                 QStringLiteral(" n'est pas référencé sous ce format dans l'application, ") + v +
                 QStringLiteral(" - Aucun pays positionné pour l'adresse de ") + quoi);
        }
    }
    return a;
}

// n runs from 0 to 3 and is shown to the user as #1 to #4.
ContactImporte Import::contact(int n) {
    const ColonnesImport::Contact& k = c_.contacts[size_t(n)];
    const QString diese = QStringLiteral("#%1").arg(n + 1);
    ContactImporte r;
    if (k.civilite) {
        const QString v = cellule(k.civilite);
        // A blank civility is accepted silently for a contact, whereas the client's own is
        // reported in ligne().
        if (!v.trimmed().isEmpty()) {
            // Each value is one below that of the client scale in ligne(): Monsieur is 2 here and
            // 3 there, Madame 1 and 2, Mademoiselle 0 and 1.
            switch (groupeCivilite(v)) {
            case GroupeCivilite::Monsieur:
                r.civilite = 2;
                break;
            case GroupeCivilite::Madame:
                r.civilite = 1;
                break;
            case GroupeCivilite::Mademoiselle:
                r.civilite = 0;
                break;
            case GroupeCivilite::Aucun:
                info(QStringLiteral(" La civilité pour le contact ") + diese +
                     QStringLiteral(" est inconnue dans l'application, les valeurs autorisées sont : ") +
                     kListeCivilites + v + QStringLiteral(" - Aucune civilité positionnée pour ce contact"));
                break;
            }
        }
    }
    const QString fin50 =
        QStringLiteral(" ne peut être supérieure à 50 caractères - Importation de cette ligne impossible");
    // Name and function refuse the row beyond 50 characters, even if the contact is otherwise
    // blank.
    r.nom = cellule(k.nom);
    if (r.nom.size() > 50)
        erreur(QStringLiteral(" La longeur de la ligne \"Interlocteur\" du contact ") + diese +
               QStringLiteral(" client ") + r.nom + fin50);
    r.fonction = cellule(k.fonction);
    if (r.fonction.size() > 50)
        erreur(QStringLiteral(" La longeur de la ligne \"Fonction\" du contact ") + diese +
               QStringLiteral(" client ") + r.fonction + fin50);
    if (k.mail) {
        const QString m = cellule(k.mail);
        // Three outcomes: more than 100 characters refuses the row, a malformed address is dropped
        // with a remark that is not counted, and anything else is kept trimmed. A blank cell takes
        // the last path and leaves the address empty.
        if (m.size() > 100)
            erreur(QStringLiteral(" La longeur de la ligne \"e-mail\" du contact ") + diese +
                   QStringLiteral(" client ") + m +
                   QStringLiteral(
                       " ne peut être supérieure à 100 caractères - Importation de cette ligne impossible"));
        else if (!m.trimmed().isEmpty() && !EmailValide(m))
            info(QStringLiteral(" L' \"e-mail\" du contact ") + diese +
                     QStringLiteral(" client est incorrect, celui-ci ne sera pas importée "),
                 false);
        else
            r.mail = m.trimmed();
    }
    // Only a contact whose address was passed receives the documents by mail.
    r.envoi = !r.mail.isEmpty();
    const QString du = QStringLiteral(" du contact ") + diese + QStringLiteral(" du client ");
    // Same rule as telephone(), with a message that names the contact; a change to the
    // 10-character limit has to be made in both.
    auto tel = [&](int col, const QString& quoi) -> QString {
        if (!col)
            return {};
        const QString v = cellule(col);
        const QString t = nettoyerTelephone(v);
        if (t.size() > 10) {
            info(QStringLiteral(" La longeur pour le N° de ") + quoi + du + v +
                 QStringLiteral(
                     " est supérieure à 10 caractères - La valeur de cette colonne ne sera pas importée "
                     "pour ce client"));
            return {};
        }
        return t;
    };
    r.tel = tel(k.tel, QStringLiteral("téléphone"));
    r.fax = tel(k.fax, QStringLiteral("fax"));
    r.port = tel(k.portable, QStringLiteral("portable"));
    return r;
}

// Handles the row at ligne_: the checks are run to the end before refuse_ is looked at, so one
// import shows the user as many problems of the row as possible. Nothing is written to the
// database before that test.
void Import::ligne() {
    refuse_ = false;
    const QString code = cellule(c_.code);
    // The raw cell is measured, blanks included, although the code is trimmed before it is sent.
    if (c_.code && code.size() > 7)
        erreur(QStringLiteral(" La longeur du code client ") + code +
               QStringLiteral(
                   " ne peut être supérieure à 7 caractères - Importation de cette ligne impossible"));
    int civilite = 0;
    if (c_.civilite) {
        const QString v = cellule(c_.civilite);
        // Client scale: 3, 1 and 2, with 0 for none. A blank cell in a chosen column falls into
        // Aucun and is logged like an unknown spelling.
        switch (groupeCivilite(v)) {
        case GroupeCivilite::Monsieur:
            civilite = 3;
            break;
        case GroupeCivilite::Mademoiselle:
            civilite = 1;
            break;
        case GroupeCivilite::Madame:
            civilite = 2;
            break;
        case GroupeCivilite::Aucun:
            info(QStringLiteral(
                     " La civilité est inconnue dans l'application, les valeurs autorisées sont : ") +
                 kListeCivilites + v + QStringLiteral(" - Aucune civilité positionnée pour ce client"));
            break;
        }
    }
    // A blank category is passed empty: a new client takes "IMP", an existing one keeps its own.
    QString categorie;
    // Without a category column the rows are sent with "IMP", including those of clients that
    // already exist.
    if (!c_.catJur) {
        categorie = QStringLiteral("IMP");
    } else {
        const QString v = cellule(c_.catJur);
        // Neither a category that is too long nor an unknown one refuses the row: both are
        // replaced by "IMP" with a remark that is not counted.
        if (v.size() > 5) {
            info(QStringLiteral(" La longeur de la catégorie juridique ") + v +
                     QStringLiteral(
                         " ne peut être supérieure à 5 caractères - la catégorie juridique positionnée est "
                         "'IMP' pour \"Importation\""),
                 false);
            categorie = QStringLiteral("IMP");
        } else if (!v.trimmed().isEmpty() && !refs_.categorie(v)) {
            info(QStringLiteral(" La Catégorie juridique ") + v +
                     QStringLiteral(
                         " n'est pas référencée dans l'application - la catégorie juridique positionnée est "
                         "'IMP' pour \"Importation\""),
                 false);
            categorie = QStringLiteral("IMP");
        } else {
            categorie = v.trimmed();
        }
    }
    QString siret;
    if (c_.siret) {
        const QString v = cellule(c_.siret);
        if (!v.trimmed().isEmpty()) {
            // Measured as typed: a number written in groups of 3, 3, 3 and 5 digits with blanks
            // between them has 17 characters and is dropped. The client is still imported, without
            // its SIRET.
            if (v.size() != 14)
                info(QStringLiteral(" La longeur du N° de SIRET ") + v +
                     QStringLiteral(
                         " doit être égale à 14 caractères - le N° de SIRET ne sera pas importée pour ce "
                         "client "));
            else if (!SIRETValide(v))
                info(QStringLiteral(" Le N° de SIRET ") + v +
                     QStringLiteral(" est invalide - le N° de SIRET ne sera pas importée pour ce client "));
            else
                siret = v;
        }
    }
    QString tva;
    if (c_.tva) {
        const QString v = cellule(c_.tva);
        if (!v.trimmed().isEmpty()) {
            // Same treatment as the SIRET: a wrong length or a failed check drops the number and
            // keeps the row.
            if (v.size() != 13)
                info(QStringLiteral(" La longeur du N° de TVA Intracommunautaire ") + v +
                     QStringLiteral(
                         " doit être égale à 13 caractères - le N° de TVA intracommunautaire ne sera pas "
                         "importé pour ce client "));
            else if (!NumTVAIntraValide(v))
                info(QStringLiteral(" Le N° de TVA intracommunautaire ") + v +
                     QStringLiteral(
                         " est invalide - le N° de TVA intracommunautaire ne sera pas importée pour ce "
                         "client "));
            else
                tva = v.trimmed();
        }
    }
    const QString raisocCellule = cellule(c_.raisoc);
    if (c_.raisoc && raisocCellule.size() > 60)
        erreur(QStringLiteral(" La longeur de la raison sociale du client ") + raisocCellule +
               QStringLiteral(
                   " ne peut être supérieure à 60 caractères - Importation de cette ligne impossible"));
    const QString nom = cellule(c_.nom);
    const QString prenom = cellule(c_.prenom);
    // Checked on the two cells together, and even when the row has a company name and these cells
    // will not be used for it.
    if (nom.size() + prenom.size() > 60)
        erreur(QStringLiteral(" La longeur du nom & prénom du client ") + (c_.nom ? nom : prenom) +
               QStringLiteral(
                   " ne peut être supérieure à 60 caractères - Importation de cette ligne impossible"));
    QString activite = cellule(c_.activite);
    // The activity is free text and is shortened to fit; the web site below is dropped instead,
    // since a cut address would no longer lead anywhere.
    if (activite.size() > 60) {
        info(QStringLiteral(" La longeur pour l'activité du client ") + activite +
             QStringLiteral(
                 " est supérieure à 60 caractères - Seuls les 60 premiers caractères sont importés"));
        activite = activite.left(60);
    }
    QString site = cellule(c_.siteWeb);
    if (site.size() > 40) {
        info(QStringLiteral(" La longeur pour le site web du client ") + site +
             QStringLiteral(
                 " est supérieure à 40 caractères - La valeur de cette colonne ne sera pas importée pour ce "
                 "client"));
        site.clear();
    }
    const QString tel = telephone(c_.telFixe, QStringLiteral(" La longeur pour le téléphone du client "));
    const QString fax = telephone(c_.fax, QStringLiteral(" La longeur pour le fax du client "));
    const QString port =
        telephone(c_.portable, QStringLiteral(" La longeur pour le N° de portable du client "));
    QString prospect;
    if (c_.prospect) {
        const QString v = cellule(c_.prospect);
        const QString t = v.trimmed();
        if (t.size() > 30) {
            info(QStringLiteral(" La longeur pour le prospect ") + v +
                 QStringLiteral(
                     " est supérieure à 30 caractères - La valeur de cette colonne ne sera pas importée pour "
                     "ce client"));
        } else {
            // A new label does not stop the row. It is logged before the call and joins the known
            // labels only once the call has succeeded.
            if (!t.isEmpty() && !refs_.prospect(t))
                info(QStringLiteral(" Le prospect pour le client ") + v +
                     QStringLiteral(
                         " n'existe pas dans l'application - Celui-ci a été créé lors de l'importation"));
            prospect = t;
        }
    }
    // Billing comes first, which also sets the order of the messages in the log. The two blocks
    // are compared later, in appeler().
    const AdresseImportee fact = adresse(c_.fact, false);
    const AdresseImportee liv = adresse(c_.liv, true);
    std::array<ContactImporte, 4> contacts;
    for (int n = 0; n < 4; ++n)
        contacts[size_t(n)] = contact(n);
    // Counts the rows read, refused ones included, so it can exceed the sum of created and updated
    // clients.
    ++n_.traites;
    // Leaves before an automatic code is drawn, so a refused row uses up none.
    if (refuse_)
        return;

    QString raisoc = raisocCellule.trimmed();
    if (!c_.raisoc || raisoc.isEmpty()) {
        // Fallback for a missing company name: the first name if it is the only name column,
        // otherwise the name followed by the first name. The fixed text serves when neither column
        // was chosen and the company name cell is blank.
        if (c_.prenom && !c_.nom)
            raisoc = prenom;
        else if (c_.nom)
            raisoc = nom + QLatin1Char(' ') + (c_.prenom ? prenom : QString());
        else
            raisoc = QStringLiteral("Non renseigné");
    }
    // A blank cell in a chosen code column also gets an automatic code, like a sheet without that
    // column.
    const QString codeCli = c_.code && !code.trimmed().isEmpty() ? code.trimmed() : codes_.suivant();
    try {
        appeler(codeCli, civilite, categorie, raisoc, activite, site, prospect, tel, fax, port, fact, liv,
                contacts, siret, tva);
        // Placed after the call so that a failed row does not make its label pass for an existing
        // one.
        if (!prospect.isEmpty())
            refs_.ajouterProspect(prospect);
    } catch (const EAbort&) {
        // An abandon must reach executer(), which commits the rows done and ends the run; any
        // other failure costs this row alone.
        throw;
    } catch (...) {
        // The server's message stays out of the log: the line number tells where to look.
        LogLineArticle(log_, QStringLiteral("Une erreur s'est produite sur la ligne ") + numero());
        // The call threw before its result was read, so neither the created nor the updated
        // counter has moved for this row.
        ++n_.erreurs;
    }
}

// Maps the checked values onto the procedure's parameters. The names with _FACT take the billing
// address and the plain CLI_ADR1 to CLI_PAYS the delivery one; swapping the two blocks would
// compile without a warning.
void Import::appeler(const QString& code, int civilite, const QString& categorie, const QString& raisoc,
                     const QString& activite, const QString& site, const QString& prospect,
                     const QString& tel, const QString& fax, const QString& port, const AdresseImportee& fact,
                     const AdresseImportee& liv, const std::array<ContactImporte, 4>& k, const QString& siret,
                     const QString& tva) {
    // The procedure takes these flags as the letters T and F, while CLI_ADR_F is a number, 0 or 1.
    auto tf = [](bool b) { return b ? QStringLiteral("T") : QStringLiteral("F"); };
    // Without a delivery city the delivery is not another address.
    const int autreLivraison = !liv.ville.isEmpty() && liv.ville != fact.ville ? 1 : 0;
    // Designated initialisers must follow the order in which the fields are declared, so a new
    // parameter goes at the same place here as in its structure. Discount, payment type and the
    // contacts' preferred numbers are sent with fixed values.
    const auto r = Bdd::IMPORT_CLIENTS({
        .CLI_CODE = code,
        .COD_CIV = categorie,
        .CLI_RAISOC = raisoc,
        .CLI_ACTIVITE = activite,
        .CLI_SITE_WEB = site,
        .CLI_REMISE = 0.0,
        .DF_TYPE_PAIEMENT = QString(),
        .CIVILITE = civilite,
        .CODE_PROSPECT = prospect,
        .CLI_ADR1 = liv.adr1,
        .CLI_ADR2 = liv.adr2,
        .CLI_LIEU_DIT = liv.lieuDit,
        .CLI_BP = liv.bp,
        .CLI_CP = liv.cp,
        .CLI_VILLE = liv.ville,
        .CLI_PAYS = liv.pays,
        .CLI_ADR1_FACT = fact.adr1,
        .CLI_ADR2_FACT = fact.adr2,
        .CLI_LIEU_DIT_FACT = fact.lieuDit,
        .CLI_BP_FACT = fact.bp,
        .CLI_CP_FACT = fact.cp,
        .CLI_VILLE_FACT = fact.ville,
        .CLI_PAYS_FACT = fact.pays,
        .CLI_TEL_FIXE = tel,
        .CLI_FAX = fax,
        .CLI_PORT = port,
        .CLI_ADR_F = autreLivraison,
        .CONT1_CLI_CIVILITE = k[0].civilite,
        .CONT1_CLI_INTERLOCUTEUR = k[0].nom,
        .CONT1_CLI_FONCTION = k[0].fonction,
        .CONT1_CLI_MAIL = k[0].mail,
        .CONT1_ENVOI_FACT = tf(k[0].envoi),
        .CONT1_CLI_TEL = k[0].tel,
        .CONT1_CLI_FAX = k[0].fax,
        .CONT1_CLI_PORT = k[0].port,
        .CONT1_CLI_PREF_PORT = QString(),
        .CONT1_CLI_PREF_TEL = QString(),
        .CONT2_CLI_CIVILITE = k[1].civilite,
        .CONT2_CLI_INTERLOCUTEUR = k[1].nom,
        .CONT2_CLI_FONCTION = k[1].fonction,
        .CONT2_CLI_MAIL = k[1].mail,
        .CONT2_ENVOI_FACT = tf(k[1].envoi),
        .CONT2_CLI_TEL = k[1].tel,
        .CONT2_CLI_FAX = k[1].fax,
        .CONT2_CLI_PORT = k[1].port,
        .CONT2_CLI_PREF_PORT = QString(),
        .CONT2_CLI_PREF_TEL = QString(),
        .CONT3_CLI_CIVILITE = k[2].civilite,
        .CONT3_CLI_INTERLOCUTEUR = k[2].nom,
        .CONT3_CLI_FONCTION = k[2].fonction,
        .CONT3_CLI_MAIL = k[2].mail,
        .CONT3_ENVOI_FACT = tf(k[2].envoi),
        .CONT3_CLI_TEL = k[2].tel,
        .CONT3_CLI_FAX = k[2].fax,
        .CONT3_CLI_PORT = k[2].port,
        .CONT3_CLI_PREF_PORT = QString(),
        .CONT3_CLI_PREF_TEL = QString(),
        .CONT4_CLI_CIVILITE = k[3].civilite,
        .CONT4_CLI_INTERLOCUTEUR = k[3].nom,
        .CONT4_CLI_FONCTION = k[3].fonction,
        .CONT4_CLI_MAIL = k[3].mail,
        .CONT4_ENVOI_FACT = tf(k[3].envoi),
        .CONT4_CLI_TEL = k[3].tel,
        .CONT4_CLI_FAX = k[3].fax,
        .CONT4_CLI_PORT = k[3].port,
        .CONT4_CLI_PREF_PORT = QString(),
        .CONT4_CLI_PREF_TEL = QString(),
        .ADR_FACT_INCONNUE = tf(fact.inconnue),
        .ADR_FACT_CP_FORC = tf(fact.forcee),
        .ADR_LIV_INCONNUE = tf(liv.inconnue),
        .ADR_LIV_CP_FORC = tf(liv.forcee),
        .CODE_CANTON = fact.canton,
        .SIRET = siret,
        .NUM_TVA_INTRA = tva,
    });
    // "I" counts as a creation and any other result as an update. These two counters are the ones
    // set back when a commit fails.
    if (r.RESULTAT == QLatin1String("I"))
        ++n_.crees;
    else
        ++n_.majs;
}

// Runs the whole import between two log banners. The closing figures are written on success and on
// failure alike; on failure the exception then goes on to the caller.
CompteursImport Import::executer(const SuiviImport& suivi) {
    // Indexes start at 0. A header sets the first row to at least 1 but is not added to a later
    // start: header with premiereLigne 0 gives 1, header with 4 gives 4.
    const int premiere = std::max(c_.entete ? 1 : 0, c_.premiereLigne);
    const int derniere = int(feuille_.size()) - 1;
    // A sheet of 11 rows with a header gives 10 - 1 + 1 = 10. An empty sheet gives 0: the loop
    // does not run and the log holds just its banners and zero counts.
    n_.total = std::max(0, derniere - premiere + 1);
    LogLineArticle(log_, kTirets);
    LogLineArticle(log_, core::dateTimeText(Clock::now()) +
                             QStringLiteral(" DEBUT DU TRAITEMENT D'IMPORT DES CLIENTS"));
    LogLineArticle(log_, kTirets);
    // Reads the counters when it is called, so it has to come after the last valider(), which may
    // still correct them.
    auto fin = [this] {
        LogLineArticle(log_, QString());
        LogLineArticle(log_, QStringLiteral("Nombre de clients dans le fichier : %1").arg(n_.total));
        LogLineArticle(log_, QStringLiteral("Nombre de clients créés           : %1").arg(n_.crees));
        LogLineArticle(log_, QStringLiteral("Nombre de clients mis à jour      : %1").arg(n_.majs));
        LogLineArticle(log_, QStringLiteral("Nombre de clients en erreur       : %1").arg(n_.erreurs));
        LogLineArticle(log_, QStringLiteral("Nombre de clients traités         : %1").arg(n_.traites));
        LogLineArticle(log_, QString());
        LogLineArticle(log_, kTirets);
        LogLineArticle(log_, core::dateTimeText(Clock::now()) +
                                 QStringLiteral(" FIN DU TRAITEMENT D'IMPORT DES CLIENTS"));
        LogLineArticle(log_, kTirets);
    };
    // The rows are committed by batches: a commit per row writes every page it touched to disk
    // once a row. Each call stays whole: one the server refuses is undone entirely and the batch
    // goes on. A caller's own transaction is left to it.
    TDatabase* db = Session::FindDatabase(kNomBasePrincipale);
    // False when the caller already has a transaction open: no commit or rollback is then done
    // here, and valider() does nothing.
    const bool parLots = db && !db->InTransaction();
    CompteursImport valides = n_; // the counters as the last commit left them
    // Rows handled since the last commit, refused ones included.
    int dansLot = 0;
    // Commits the current batch, and does nothing when no transaction is open, so it can be called
    // again after a commit or a rollback.
    const auto valider = [&] {
        if (!parLots || !db->InTransaction())
            return;
        try {
            db->Commit();
        } catch (...) {
            // Nothing of the batch stays: its rows count as errors.
            db->Rollback();
            // If the last commit stood at 180 created and 10 updated and the counters now read 330
            // and 30, then 150 + 20 = 170 rows become errors and the counters go back to 180 and
            // 10. Errors already counted stay.
            n_.erreurs += (n_.crees - valides.crees) + (n_.majs - valides.majs);
            n_.crees = valides.crees;
            n_.majs = valides.majs;
            // Ends the run through the outer handler, whose own call of valider() finds no open
            // transaction and returns at once.
            throw;
        }
        // Taken only once the commit has succeeded, since the next rollback sets the counters back
        // to this point.
        valides = n_;
        dansLot = 0;
    };
    try {
        for (ligne_ = premiere; ligne_ <= derniere; ++ligne_) {
            // Opened just before a row needs it, so no empty transaction is left open after the
            // last commit.
            if (parLots && !db->InTransaction())
                db->StartTransaction();
            ligne();
            // With 450 rows, commits come after rows 200 and 400, and the final call below writes
            // the remaining 50. The commit comes before the progress call, so a stop at that
            // moment finds the batch already saved.
            if (++dansLot >= kLotImport)
                valider();
            if (suivi) {
                // A sheet of one row to import goes straight to the end of the bar.
                const int fait = ligne_ - premiere + 1;
                // Rounded percentage of the rows handled: 2 of 3 gives 67. An exception thrown by
                // the callback lands in the handler below and stops the run.
                suivi(n_, n_.total <= 1 ? 100 : int(std::lround(fait * 100.0 / n_.total)));
            }
        }
        // Writes the last, incomplete batch.
        valider();
    } catch (...) {
        // An abandon keeps the rows done so far.
        try {
            // A commit that fails here is swallowed so that the exception that stopped the run is
            // the one passed on; valider() has by then rolled back and corrected the counters.
            valider();
        } catch (...) {
        }
        fin();
        throw;
    }
    fin();
    return n_;
}

} // namespace import_clients

using namespace import_clients;

// Returns the first obstacle to starting, with its messages and the name of the field to go to, or
// nothing when the import can run. Cases are tested in a fixed order, so the user is told of one
// at a time.
std::optional<DepartImport> ControleDepartImport(const ColonnesImport& c, bool codeAutomatiqueAccepte) {
    // A question rather than a refusal, and the one case that sets the last member to true.
    // Calling again with codeAutomatiqueAccepte true passes this test and goes on to the others.
    if (!c.code && !codeAutomatiqueAccepte)
        return DepartImport{
            {QStringLiteral("Vous n'avez pas sélectionné de numéro de colonne dans votre fichier pour "
                            "le code client"),
             QStringLiteral("Confirmez-vous une génération automatique du code client par rapport au "
                            "paramétrage d'Brevalis ME ?")},
            QStringLiteral("SECodeCli"),
            true};
    // One of the three columns is enough, since ligne() can build the company name from the name
    // or the first name.
    if (!c.raisoc && !c.nom && !c.prenom)
        return DepartImport{
            {QStringLiteral("Vous devez renseigner un numéro de colonne pour la raison sociale ou le "
                            "Nom/Prénom de vos clients, importation impossible")},
            QStringLiteral("SERaisoc")};
    if (!c.fact.adr1 && !c.fact.adr2 && !c.fact.lieuDit)
        return DepartImport{
            {QStringLiteral("Vous devez renseigner un numéro de colonne pour l'adresse du client, au "
                            "moins la colonne \"Adresse Ligne 1\", \"Adresse Ligne 2\" ou \"Lieu dit\"")},
            QStringLiteral("SEFactAdr1")};
    // adresse() can neither look up nor force a town without a postal code. The town column stays
    // optional, because a code with a single commune supplies it.
    if (!c.fact.cp)
        return DepartImport{
            {QStringLiteral("Vous devez renseigner un numéro de colonne pour le code postal du client")},
            QStringLiteral("SEFactCP")};
    // Name and civility columns go in pairs: either one alone is refused, and both cases send the
    // user to the civility field, "SECont1Civ" for the first contact.
    for (int n = 0; n < 4; ++n) {
        const auto& k = c.contacts[size_t(n)];
        const QString focus = QStringLiteral("SECont%1Civ").arg(n + 1);
        if (k.nom && !k.civilite)
            return DepartImport{
                {QStringLiteral("Vous devez renseigner un numéro de colonne pour la civilité dès lors "
                                "qu'un numéro de colonne est affecté à la colonne \"Interlocuteur\"")},
                focus};
        if (k.civilite && !k.nom)
            return DepartImport{
                {QStringLiteral("Vous devez renseigner un numéro de colonne pour l'interlocuteur dès "
                                "lors qu'un numéro de colonne est affecté à la colonne \"Civilité\"")},
                focus};
    }
    return std::nullopt;
}

// The run object lives for this call only, which is what allows it to keep references to the
// arguments. When the run is stopped by an exception no counters are returned; the log holds the
// figures.
CompteursImport ImporterClients(const ColonnesImport& colonnes, const QVector<QStringList>& feuille,
                                const QString& cheminLog, const SuiviImport& suivi) {
    Import import(colonnes, feuille, cheminLog);
    return import.executer(suivi);
}

// Closing message by number of errors, with its own wording for none and for one; remarks that
// refuse nothing play no part in it.
QString BilanImportClients(int erreurs) {
    if (erreurs == 0)
        return QStringLiteral("Traitement Terminé avec succès ");
    if (erreurs == 1)
        return QStringLiteral("Traitement Terminé - 1 erreur détectée");
    return QStringLiteral("Traitement Terminé - ") +
           core::formatFloat(QStringLiteral("### ##0;### ##0;0"), erreurs) +
           QStringLiteral(" erreurs détectées");
}
