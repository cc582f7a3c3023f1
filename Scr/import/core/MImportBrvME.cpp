#include "import/core/MImportBrvME.h"

#include "common/core/LEA.h"
#include "common/core/LogTaches.h"
#include "common/core/MessageDlg.h"
#include "common/core/TexteRiche.h"
#include "db/FusionNotes.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/os/SecretStore.h"
#include "settings/objects/TEntreprise.h"

#include <QDateTime>

#include <memory>
#include <vector>

using FbDriver::FbConnection;
using FbDriver::FbStatement;

namespace {

// A name of the older tables or of the procedures as the engine stores it, quoted.
QString nomSql(const QString& nom) {
    return QLatin1Char('"') + nom.toUpper() + QLatin1Char('"');
}

// The older editions wrote an empty date as the zero of their date type.
bool dateZero(const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime d = v.toDateTime();
        return d.date() == QDate(1899, 12, 30) && d.time() == QTime(0, 0);
    }
    return v.typeId() == QMetaType::QDate && v.toDate() == QDate(1899, 12, 30);
}

// The inputs of a procedure, in their order.
QStringList entreesProcedure(FbConnection& cible, const QString& procedure) {
    auto existe =
        cible.prepare(QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = :N"));
    existe->setParam(QStringLiteral("N"), procedure.toUpper());
    QVariant n;
    existe->open();
    existe->fetch(&n);
    existe->close();
    if (n.toInt() == 0)
        throw EDatabaseError(QStringLiteral("La procédure stockée %1 n'existe pas").arg(procedure));
    auto st = cible.prepare(QStringLiteral("SELECT TRIM(RDB$PARAMETER_NAME) FROM RDB$PROCEDURE_PARAMETERS "
                                           "WHERE RDB$PROCEDURE_NAME = :N AND RDB$PARAMETER_TYPE = 0 "
                                           "ORDER BY RDB$PARAMETER_NUMBER"));
    st->setParam(QStringLiteral("N"), procedure.toUpper());
    QStringList noms;
    QVariant nom;
    st->open();
    while (st->fetch(&nom))
        noms << nom.toString();
    return noms;
}

int compterLignes(FbConnection& source, const QString& table) {
    auto st = source.prepare(QStringLiteral("SELECT COUNT(*) FROM ") + nomSql(table));
    QVariant n;
    st->open(true);
    st->fetch(&n);
    st->close();
    return n.toInt();
}

} // namespace

QString ErreurTableImport(const QString& table, const QString& message) {
    return QStringLiteral("Table %1 - message d'erreur : %2").arg(table, message);
}

EImportInterrompu::EImportInterrompu(const QString& table, const QString& detail)
    : EDatabaseError(ErreurTableImport(table, detail)), table_(table), detail_(detail) {}

// One step ready to run: its statement, and for each input where its value comes from.
struct TMdImportBrvME::Preparee {
    struct Entree {
        EntreeImport def;
        int source = -1; // the source column, -1 when the older table has none
        int param = -1;  // the statement's parameter
    };
    std::unique_ptr<FbStatement> ecriture;
    std::vector<Entree> entrees;
    int dom = -1, cp = -1; // ENT_DOM and ENT_CP, for ENT_MGR
    int motDePasse = -1;   // APP_MDP, the password switch, off with a password not taken over

    QVariant valeur(const Entree& e, const QVariant* ligne, const QString& raison,
                    bool* empreinteNonReprise) const {
        QVariant v;
        switch (e.def.origine) {
        case OrigineEntree::Constante:
            return e.def.valeur;
        case OrigineEntree::RaisonSociale:
            return raison;
        case OrigineEntree::Colonne:
            v = ligne[e.source];
            break;
        case OrigineEntree::ParNom:
            v = e.source >= 0 ? ligne[e.source] : e.def.valeur;
            break;
        case OrigineEntree::OutreMer:
            if (e.source >= 0) {
                v = ligne[e.source];
                break;
            }
            return outreMer(ligne);
        }
        // Also where a date column is read as text: a reminder due on the zero date would be
        // overdue since 1899.
        if (dateZero(v))
            return QVariant();
        if (e.def.type == TypeEntree::Empreinte && v.isValid() && !v.toString().isEmpty() &&
            HexToHash(v.toString()).isEmpty()) {
            // A digest of a former kind that no password can match: kept, it would lock the user
            // out of the program.
            *empreinteNonReprise = true;
            return QString();
        }
        if (e.def.type == TypeEntree::Secret && v.isValid()) {
            // Secrets are kept sealed: the older editions kept them in clear.
            const QString texte = v.toString();
            if (!texte.isEmpty() && !SecretStore::isSealed(texte))
                return SecretStore::seal(texte);
        }
        return v;
    }

    // Guadeloupe, Martinique and La Réunion keep the overseas rates (not Guyane nor Mayotte).
    QString outreMer(const QVariant* ligne) const {
        const bool dom = this->dom >= 0 && ligne[this->dom].toString() == QLatin1String("T");
        const QString departement = cp >= 0 ? ligne[cp].toString().left(3) : QString();
        const bool mgr = dom && (departement == QLatin1String("971") || departement == QLatin1String("972") ||
                                 departement == QLatin1String("974"));
        return mgr ? QStringLiteral("T") : QStringLiteral("F");
    }
};

TMdImportBrvME::TMdImportBrvME(FbConnection& source, FbConnection& cible, IAttenteImport& attente,
                               const QString& journal)
    : source_(source), cible_(cible), attente_(attente), journal_(journal) {}

TMdImportBrvME::~TMdImportBrvME() = default;

void TMdImportBrvME::ImporterEditionEntree() {
    Copier(EtapesEditionEntree());
}

void TMdImportBrvMEA::ImporterEditionSuperieure() {
    Copier(EtapesEditionSuperieure());
}

void TMdImportBrvME::Copier(std::span<const EtapeImport> etapes) {
    const std::vector<int> tailles = TaillesGroupes(etapes);
    attente_.MasquerImagesOK();
    depuisPeinture_.start();
    int k = 0;
    for (size_t i = 0; i < etapes.size(); ++i) {
        const EtapeImport& etape = etapes[i];
        try {
            executerEtape(etape);
        } catch (const EImportInterrompu&) {
            throw;
        } catch (const EDatabaseError& e) {
            throw EImportInterrompu(QString::fromUtf8(etape.libelleErreur), e.message());
        } catch (const std::exception& e) {
            throw EImportInterrompu(QString::fromUtf8(etape.libelleErreur), QString::fromUtf8(e.what()));
        }
        const GroupeImport groupe = etape.groupe();
        ++k;
        attente_.Barre(groupe, qRound(100.0 * k / tailles[size_t(groupe)]));
        repeindre();
        if (i + 1 == etapes.size() || etapes[i + 1].groupe() != groupe) {
            attente_.GroupeTermine(groupe);
            repeindre();
            k = 0;
        }
    }
}

void TMdImportBrvME::executerEtape(const EtapeImport& etape) {
    if (etape.forme == FormeEtape::SansSource)
        executerSansSource(etape);
    else
        executerLignes(etape);
}

void TMdImportBrvME::executerSansSource(const EtapeImport& etape) {
    if (etape.libelle)
        attente_.ImportEnCours(QString::fromUtf8(etape.libelle));
    attente_.NbEnreg(QString());
    repeindre();
    // Every input of the procedure stays empty: it puts its row in place by itself.
    const QStringList entrees = entreesProcedure(cible_, QString::fromUtf8(etape.procedure));
    QStringList params;
    for (const QString& e : entrees)
        params << QLatin1Char(':') + e;
    auto appel = cible_.prepare(
        QStringLiteral("EXECUTE PROCEDURE ") + nomSql(QString::fromUtf8(etape.procedure)) +
        (params.isEmpty() ? QString()
                          : QLatin1Char('(') + params.join(QStringLiteral(", ")) + QLatin1Char(')')));
    if (!etape.protegee) {
        appel->execute();
        return;
    }
    try {
        appel->execute();
    } catch (const std::exception& e) {
        const auto* db = dynamic_cast<const EDatabaseError*>(&e);
        refuser(etape, db ? db->message() : QString::fromUtf8(e.what()));
    }
}

void TMdImportBrvME::executerLignes(const EtapeImport& etape) {
    const QString table = QString::fromUtf8(etape.table);
    const int total = compterLignes(source_, table);
    auto lecture = source_.prepare(QStringLiteral("SELECT * FROM ") + nomSql(table));

    // The source columns by name.
    const auto& colonnes = lecture->columns();
    const auto colonne = [&](const QString& nom) {
        for (size_t c = 0; c < colonnes.size(); ++c)
            if (colonnes[c].name.compare(nom, Qt::CaseInsensitive) == 0)
                return int(c);
        return -1;
    };

    Preparee p;
    QStringList noms;
    for (const EntreeImport& e : etape.Entrees()) {
        Preparee::Entree entree{e, colonne(e.colonne), -1};
        if (e.origine == OrigineEntree::Colonne && entree.source < 0)
            throw EDatabaseError(QStringLiteral("colonne %1.%2 absente").arg(table, e.colonne));
        p.entrees.push_back(entree);
        noms << e.nom;
    }
    p.dom = colonne(QStringLiteral("ENT_DOM"));
    p.cp = colonne(QStringLiteral("ENT_CP"));
    if (etape.procedure) {
        const QString procedure = QString::fromUtf8(etape.procedure);
        const QStringList entrees = entreesProcedure(cible_, procedure);
        for (const QString& n : noms)
            if (!entrees.contains(n, Qt::CaseInsensitive))
                throw EDatabaseError(QStringLiteral("La procédure %1 n'a pas d'entrée %2").arg(procedure, n));
        QStringList params;
        for (const QString& e : entrees)
            params << QLatin1Char(':') + e;
        p.ecriture = cible_.prepare(QStringLiteral("EXECUTE PROCEDURE ") + nomSql(procedure) +
                                    QLatin1Char('(') + params.join(QStringLiteral(", ")) + QLatin1Char(')'));
    } else {
        QStringList champs, params;
        for (const QString& n : noms) {
            champs << nomSql(n);
            params << QLatin1Char(':') + n;
        }
        p.ecriture =
            cible_.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(nomSql(QString::fromUtf8(etape.cible)), champs.join(QStringLiteral(", ")),
                                    params.join(QStringLiteral(", "))));
    }
    for (Preparee::Entree& e : p.entrees)
        e.param = p.ecriture->paramIndex(e.def.nom);
    p.motDePasse = p.ecriture->paramIndex(QStringLiteral("APP_MDP"));

    if (etape.libelle) {
        attente_.ImportEnCours(QString::fromUtf8(etape.libelle));
        compteur(0, total);
    }
    repeindre();

    std::vector<QVariant> ligne(colonnes.size());
    lecture->open(true);
    const bool ligneUnique = etape.forme == FormeEtape::LigneUnique;
    bool lue = lecture->fetch(ligne.data());
    if (table == QLatin1String("ENTREPRISE")) {
        // The company name of the older edition, for this step and the later ones.
        const int c = colonne(QStringLiteral("ENT_RAISOC"));
        raison_ = lue && c >= 0 ? ligne[size_t(c)].toString() : QString();
        if (ParamEnt)
            ParamEnt->SetEntRaisoc(raison_);
    }
    const bool notes = etape.cible && QLatin1String(etape.cible) == QLatin1String("CLI_NOTES");
    const auto ecrire = [&] {
        p.ecriture->clearParams();
        bool empreinteNonReprise = false;
        QVariantMap valeurs;
        for (const Preparee::Entree& e : p.entrees) {
            const QVariant v = p.valeur(e, ligne.data(), raison_, &empreinteNonReprise);
            p.ecriture->setParam(e.param, v);
            if (notes)
                valeurs.insert(e.def.nom, v);
        }
        if (notes && fusionnerNote(valeurs))
            return;
        if (empreinteNonReprise && p.motDePasse >= 0)
            p.ecriture->setParam(p.motDePasse, QStringLiteral("F"));
        p.ecriture->execute();
        motDePasseNonRepris_ = motDePasseNonRepris_ || empreinteNonReprise;
    };
    int fait = 0;
    while (lue) {
        if (!etape.protegee) {
            ecrire();
        } else {
            try {
                ecrire();
            } catch (const std::exception& e) {
                const auto* db = dynamic_cast<const EDatabaseError*>(&e);
                refuser(etape, db ? db->message() : QString::fromUtf8(e.what()));
            }
        }
        ++fait;
        if (ligneUnique)
            break;
        if (depuisPeinture_.elapsed() >= 100) {
            compteur(fait, total);
            repeindre();
        }
        lue = lecture->fetch(ligne.data());
    }
    lecture->close();
    if (etape.libelle)
        compteur(fait, total);
}

bool TMdImportBrvME::fusionnerNote(const QVariantMap& v) {
    const QString code = v.value(QStringLiteral("CLI_CODE")).toString();
    auto lecture = cible_.prepare(QStringLiteral(
        "SELECT CLI_COMMENTAIRE, CLI_NOTE_DATE_CREAT, CLI_NOTE_DATE_MOD, CLI_NOTE_DATE_ECHEANCE, "
        "CLI_NOTE_RAPPEL, STATUS, PRIORITE FROM CLI_NOTES WHERE CLI_CODE = :CODE"));
    lecture->setParam(QStringLiteral("CODE"), code);
    lecture->open(true);
    std::vector<QVariant> l(7);
    const bool existe = lecture->fetch(l.data());
    lecture->close();
    if (!existe)
        return false;
    const NoteClient copiee{l[0].toString(), l[1].toDateTime(), l[2].toDateTime(), l[3].toDateTime(),
                            l[4].toString(), l[5].toInt(),      l[6].toInt()};
    const NoteClient lue{v.value(QStringLiteral("CLI_COMMENTAIRE")).toString(),
                         v.value(QStringLiteral("CLI_NOTE_DATE_CREAT")).toDateTime(),
                         v.value(QStringLiteral("CLI_NOTE_DATE_MOD")).toDateTime(),
                         v.value(QStringLiteral("CLI_NOTE_DATE_ECHEANCE")).toDateTime(),
                         v.value(QStringLiteral("CLI_NOTE_RAPPEL")).toString(),
                         v.value(QStringLiteral("STATUS")).toInt(),
                         v.value(QStringLiteral("PRIORITE")).toInt()};
    const NoteClient n =
        FusionnerNotes({copiee, lue}, [](const QString& texte) { return TexteRiche().EnHtml(texte); });
    const auto date = [](const QDateTime& d) { return d.isValid() ? QVariant(d) : QVariant(); };
    auto maj = cible_.prepare(QStringLiteral("UPDATE CLI_NOTES SET CLI_COMMENTAIRE = :TEXTE, "
                                             "CLI_NOTE_DATE_CREAT = :CREAT, CLI_NOTE_DATE_MOD = :MODIF, "
                                             "CLI_NOTE_DATE_ECHEANCE = :ECHEANCE, CLI_NOTE_RAPPEL = :RAPPEL, "
                                             "STATUS = :STATUS, PRIORITE = :PRIORITE "
                                             "WHERE CLI_CODE = :CODE"));
    maj->setParam(QStringLiteral("TEXTE"), n.texte);
    maj->setParam(QStringLiteral("CREAT"), date(n.creation));
    maj->setParam(QStringLiteral("MODIF"), date(n.modification));
    maj->setParam(QStringLiteral("ECHEANCE"), date(n.echeance));
    maj->setParam(QStringLiteral("RAPPEL"), n.rappel);
    maj->setParam(QStringLiteral("STATUS"), n.status);
    maj->setParam(QStringLiteral("PRIORITE"), n.priorite);
    maj->setParam(QStringLiteral("CODE"), code);
    maj->execute();
    return true;
}

void TMdImportBrvME::refuser(const EtapeImport& etape, const QString& message) {
    ++refus_;
    const QString texte = ErreurTableImport(QString::fromUtf8(etape.libelleErreur), message.simplified());
    LogLineArticle(journal_, texte);
    // Told at once as well: the log and the closing count are for reading them again afterwards.
    MessageDlgErreur(QStringLiteral("Une erreur s'est produite lors de l'importation, ") + texte);
}

void TMdImportBrvME::compteur(int fait, int total) {
    attente_.NbEnreg(QStringLiteral("%1/%2").arg(fait).arg(total));
}

void TMdImportBrvME::repeindre() {
    attente_.Repeindre();
    depuisPeinture_.restart();
}
